// A map of columns x rows square rooms, each its own sector and subsector
// (room (c, r) is subsector r x columns + c) walled clockwise on its own, and
// a BSP that halves the longer side of the rooms until one is left: a
// partition on x runs north with the east half as child 0, one on y runs east
// with the south half as child 0. Tests and benchmarks share it.
#pragma once

#include <cstdint>
#include <vector>

#include "map_builder.h"

inline TMapBuilder RoomGrid(int16_t columns, int16_t rows, int16_t size) {
  TMapBuilder map;
  for (int16_t r = 0; r < rows; r++)
    for (int16_t c = 0; c < columns; c++) {
      const auto x = static_cast<int16_t>(c * size), y = static_cast<int16_t>(r * size);
      map.AddPolygon({{x, y}, {x, static_cast<int16_t>(y + size)},
                      {static_cast<int16_t>(x + size), static_cast<int16_t>(y + size)},
                      {static_cast<int16_t>(x + size), y}});
    }
  std::vector<TMapSeg> segs;
  std::vector<TMapSubsector> subsectors;
  for (uint16_t i = 0; i < map.lines.size(); i++) {
    const TMapLine& l = map.lines[i];
    segs.push_back({l.v1, l.v2, map.SegAngle(l.v1, l.v2), i, 0, 0});
    if (i % 4 == 0) subsectors.push_back({4, i});
  }
  std::vector<TMapNode> nodes;
  // The child code of the rooms [c0, c1) x [r0, r1); parents follow children.
  auto split = [&](auto&& self, int16_t c0, int16_t c1, int16_t r0, int16_t r1) -> uint16_t {
    if (c1 - c0 == 1 && r1 - r0 == 1) return static_cast<uint16_t>(0x8000 | (r0 * columns + c0));
    TMapNode node;
    if (c1 - c0 >= r1 - r0) {
      const auto mid = static_cast<int16_t>((c0 + c1) / 2);
      node.x = static_cast<int16_t>(mid * size);
      node.y = static_cast<int16_t>(r0 * size);
      node.dy = static_cast<int16_t>((r1 - r0) * size);
      node.children[0] = self(self, mid, c1, r0, r1);
      node.children[1] = self(self, c0, mid, r0, r1);
    } else {
      const auto mid = static_cast<int16_t>((r0 + r1) / 2);
      node.x = static_cast<int16_t>(c0 * size);
      node.y = static_cast<int16_t>(mid * size);
      node.dx = static_cast<int16_t>((c1 - c0) * size);
      node.children[0] = self(self, c0, c1, r0, mid);
      node.children[1] = self(self, c0, c1, mid, r1);
    }
    nodes.push_back(node);
    return static_cast<uint16_t>(nodes.size() - 1);
  };
  split(split, 0, columns, 0, rows);
  map.segs = segs;
  map.subsectors = subsectors;
  map.nodes = nodes;
  return map;
}
