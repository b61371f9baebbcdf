// A row of rooms along x, each 256 units deep (y 0..256), joined by
// two-sided lines, with one subsector per room and a chain of nodes, so that
// every point finds its own room's sector.
#pragma once

#include <cstdint>
#include <vector>

#include "map_builder.h"
#include "world/p_maprecords.h"

struct TStripRoom {
  int16_t right = 256;  // x of the room's east side; the first room starts at 0
  int16_t floor = 0;
  int16_t ceiling = 128;
};

// Room i is sector i; the line between rooms i and i + 1 has room i + 1 in
// front and is line 3 i + 2 (lines 3 i and 3 i + 1 are room i's south and
// north walls, the last line the east wall after the west wall).
inline TMapBuilder StripMap(const std::vector<TStripRoom>& rooms) {
  TMapBuilder map;
  const auto n = static_cast<uint16_t>(rooms.size());
  std::vector<int16_t> xs{0};
  for (const TStripRoom& r : rooms) xs.push_back(r.right);
  for (int16_t x : xs) {
    map.AddVertex(x, 0);    // 2 i
    map.AddVertex(x, 256);  // 2 i + 1
  }
  for (uint16_t i = 0; i < n; i++) {
    TMapSector sector;
    sector.floor = rooms[i].floor;
    sector.ceiling = rooms[i].ceiling;
    map.AddSector(sector);
  }
  std::vector<TMapSeg> segs;
  std::vector<std::vector<TMapSeg>> byroom(n);
  for (uint16_t i = 0; i < n; i++) {
    const auto a = static_cast<uint16_t>(2 * i), b = static_cast<uint16_t>(2 * i + 2);
    const auto south = static_cast<uint16_t>(map.AddWall(b, a, i));
    const auto north = static_cast<uint16_t>(map.AddWall(static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), i));
    byroom[i].push_back({b, a, 0, south, 0});
    byroom[i].push_back({static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), 0, north, 0});
    if (i + 1 < n) {
      TMapLine shared;
      shared.v1 = b;
      shared.v2 = static_cast<uint16_t>(b + 1);
      shared.flags = ML_TWOSIDED;
      shared.front = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(i + 1)));
      shared.back = static_cast<uint16_t>(map.AddSide(i));
      const auto line = static_cast<uint16_t>(map.AddLine(shared));
      byroom[i].push_back({static_cast<uint16_t>(b + 1), b, 0, line, 1});
      byroom[i + 1].push_back({b, static_cast<uint16_t>(b + 1), 0, line, 0});
    }
  }
  const auto west = static_cast<uint16_t>(map.AddWall(0, 1, 0));
  byroom[0].push_back({0, 1, 0, west, 0});
  const auto last = static_cast<uint16_t>(2 * n);
  const auto east = static_cast<uint16_t>(map.AddWall(static_cast<uint16_t>(last + 1), last, static_cast<uint16_t>(n - 1)));
  byroom[n - 1].push_back({static_cast<uint16_t>(last + 1), last, 0, east, 0});
  std::vector<TMapSubsector> subsectors;
  for (const auto& list : byroom) {
    subsectors.push_back({static_cast<uint16_t>(list.size()), static_cast<uint16_t>(segs.size())});
    segs.insert(segs.end(), list.begin(), list.end());
  }
  // Node k splits at the east side of room k: east of it is room k + 1,
  // west of it node k - 1 (or room 0). The last node is the root.
  std::vector<TMapNode> nodes;
  for (uint16_t k = 0; k + 1 < n; k++) {
    TMapNode node;
    node.x = rooms[k].right;
    node.dy = 256;
    node.children[0] = static_cast<uint16_t>(0x8000 | (k + 1));
    node.children[1] = k == 0 ? uint16_t{0x8000} : static_cast<uint16_t>(k - 1);
    nodes.push_back(node);
  }
  map.segs = segs;
  map.subsectors = subsectors;
  map.nodes = nodes;
  return map;
}
