// Two 256-unit rooms side by side sharing the two-sided line 6 at x = 256:
// sector 0 is (0..256) x (0..256), sector 1 (256..512) x (0..256).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "map_builder.h"
#include "world/p_maprecords.h"

constexpr int32_t TWO_ROOMS_SHARED_LINE = 6;

// The rooms' six vertices, six walls and the shared line, with the walls
// running clockwise or counter-clockwise.
inline void AddTwoRoomsLines(TMapBuilder& map, bool clockwise) {
  for (auto [x, y] : {std::pair{0, 0}, {256, 0}, {512, 0}, {512, 256}, {256, 256}, {0, 256}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  for (uint16_t i = 0; i < 6; i++) {
    const auto j = static_cast<uint16_t>((i + 1) % 6);
    const uint16_t sector = i >= 1 && i <= 3 ? 1 : 0;
    if (clockwise) map.AddWall(j, i, sector);
    else map.AddWall(i, j, sector);
  }
  TMapLine shared;
  shared.v1 = clockwise ? 4 : 1;
  shared.v2 = clockwise ? 1 : 4;
  shared.flags = ML_TWOSIDED;
  shared.front = static_cast<uint16_t>(map.AddSide(0));
  shared.back = static_cast<uint16_t>(map.AddSide(1));
  map.AddLine(shared);
}

// Walls run clockwise; the shared line runs south with sector 0 in front, and
// one node on x = 256 puts sector 0 (subsector 0) on its back. The whole map
// lies in a 5 x 3 blockmap from (0, 0).
inline TMapBuilder TwoRoomsWithNode(const TMapSector& a = {}, const TMapSector& b = {}) {
  TMapBuilder map;
  map.AddSector(a);
  map.AddSector(b);
  AddTwoRoomsLines(map, true);
  map.segs = std::vector<TMapSeg>{{1, 0, 0, 0}, {4, 1, 0, 6, 0}, {5, 4, 0, 4}, {0, 5, 0, 5},
                                  {2, 1, 0, 1}, {3, 2, 0, 2}, {4, 3, 0, 3}, {1, 4, 0, 6, 1}};
  map.subsectors = std::vector<TMapSubsector>{{4, 0}, {4, 4}};
  TMapNode node;
  node.x = 256;
  node.y = 0;
  node.dy = 256;
  node.children[0] = 0x8001;
  node.children[1] = 0x8000;
  map.nodes = std::vector<TMapNode>{node};
  return map;
}

enum class TTwoRoomsSegs {
  None,     // no segs or subsectors: GL nodes supply them
  PerRoom,  // subsector 0 is the left room, 1 the right, four segs each
};

// Walls run counter-clockwise and the shared line runs north. Tests pick the
// classic segs the map carries.
inline TMapBuilder TwoRooms(TTwoRoomsSegs segs) {
  TMapBuilder map;
  map.AddSector();
  map.AddSector();
  AddTwoRoomsLines(map, false);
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
