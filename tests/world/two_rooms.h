// Two 256-unit squares side by side sharing the two-sided line 6 at x = 256:
// sector 0 left, 1 right. Tests pick the classic segs the map carries.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "map_builder.h"
#include "world/p_maprecords.h"

enum class TTwoRoomsSegs {
  None,     // no segs or subsectors: GL nodes supply them
  PerRoom,  // subsector 0 is the left room, 1 the right, four segs each
};

inline TMapBuilder TwoRooms(TTwoRoomsSegs segs) {
  TMapBuilder map;
  map.AddSector();
  map.AddSector();
  for (auto [x, y] : {std::pair{0, 0}, {256, 0}, {512, 0}, {512, 256}, {256, 256}, {0, 256}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  map.AddWall(0, 1, 0);
  map.AddWall(1, 2, 1);
  map.AddWall(2, 3, 1);
  map.AddWall(3, 4, 1);
  map.AddWall(4, 5, 0);
  map.AddWall(5, 0, 0);
  TMapLine shared;
  shared.v1 = 1;
  shared.v2 = 4;
  shared.flags = ML_TWOSIDED;
  shared.front = static_cast<uint16_t>(map.AddSide(0));
  shared.back = static_cast<uint16_t>(map.AddSide(1));
  map.AddLine(shared);
  if (segs == TTwoRoomsSegs::None) {
    map.segs = std::vector<TMapSeg>{};
    map.subsectors = std::vector<TMapSubsector>{};
  } else {
    map.segs = std::vector<TMapSeg>{{0, 1, 0, 0}, {1, 4, 0, 6, 0}, {4, 5, 0, 4}, {5, 0, 0, 5},
                                    {1, 2, 0, 1}, {2, 3, 0, 2}, {3, 4, 0, 3}, {4, 1, 0, 6, 1}};
    map.subsectors = std::vector<TMapSubsector>{{4, 0}, {4, 4}};
  }
  return map;
}
