// A map of columns x rows square rooms, each its own sector and subsector
// (room (c, r) is subsector r x columns + c) walled clockwise on its own, and
// a BSP that halves the longer side of the rooms until one is left: a
// partition on x runs north with the east half as child 0, one on y runs east
// with the south half as child 0. Tests and benchmarks share it.
#pragma once

#include <cstdint>
#include <vector>

#include "map_builder.h"
#include "world/p_maprecords.h"

// The BSP of a grid of rooms as described above.
inline std::vector<TMapNode> RoomGridNodes(int16_t columns, int16_t rows, int16_t size) {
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
  return nodes;
}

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
  map.segs = segs;
  map.subsectors = subsectors;
  map.nodes = RoomGridNodes(columns, rows, size);
  return map;
}

// The same grid and BSP with neighbouring rooms joined by two-sided lines
// (only the outer walls are one-sided); room (c, r) gets the floor
// floors(c, r) and a ceiling of 256 units.
template <class Floors>
TMapBuilder ConnectedRoomGrid(int16_t columns, int16_t rows, int16_t size, Floors floors) {
  TMapBuilder map;
  const auto room = [&](int32_t c, int32_t r) { return static_cast<uint16_t>(r * columns + c); };
  for (int16_t r = 0; r < rows; r++)
    for (int16_t c = 0; c < columns; c++) {
      TMapSector sector;
      sector.floor = floors(c, r);
      sector.ceiling = 256;
      map.AddSector(sector);
    }
  const auto vertex = [&](int32_t c, int32_t r) { return static_cast<uint16_t>(r * (columns + 1) + c); };
  for (int16_t r = 0; r <= rows; r++)
    for (int16_t c = 0; c <= columns; c++)
      map.AddVertex(static_cast<int16_t>(c * size), static_cast<int16_t>(r * size));
  // A line from v1 to v2 with `front` on its right and `back` (or none) on its left.
  const auto join = [&](uint16_t v1, uint16_t v2, int32_t front, int32_t back) {
    TMapLine line;
    line.v1 = v1;
    line.v2 = v2;
    line.front = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(front)));
    if (back >= 0) {
      line.flags = ML_TWOSIDED;
      line.back = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(back)));
    }
    return static_cast<uint16_t>(map.AddLine(line));
  };
  // Edge lines by room: west and south edges of each room, then the east and
  // north outer walls.
  std::vector<uint16_t> west(static_cast<size_t>(columns + 1) * rows), south(static_cast<size_t>(rows + 1) * columns);
  for (int16_t r = 0; r < rows; r++)
    for (int16_t c = 0; c <= columns; c++) {
      const size_t i = static_cast<size_t>(r) * (columns + 1) + c;
      if (c < columns) west[i] = join(vertex(c, r), vertex(c, r + 1), room(c, r), c > 0 ? room(c - 1, r) : -1);
      else west[i] = join(vertex(c, r + 1), vertex(c, r), room(c - 1, r), -1);
    }
  for (int16_t r = 0; r <= rows; r++)
    for (int16_t c = 0; c < columns; c++) {
      const size_t i = static_cast<size_t>(r) * columns + c;
      if (r > 0) south[i] = join(vertex(c, r), vertex(c + 1, r), room(c, r - 1), r < rows ? room(c, r) : -1);
      else south[i] = join(vertex(c + 1, r), vertex(c, r), room(c, r), -1);
    }
  // Each room's segs clockwise from its south-west corner, the room on their right.
  std::vector<TMapSeg> segs;
  std::vector<TMapSubsector> subsectors;
  const auto seg = [&](uint16_t v1, uint16_t v2, uint16_t line, uint16_t side) {
    segs.push_back({v1, v2, map.SegAngle(v1, v2), line, side, 0});
  };
  for (int16_t r = 0; r < rows; r++)
    for (int16_t c = 0; c < columns; c++) {
      subsectors.push_back({4, static_cast<uint16_t>(segs.size())});
      const size_t w = static_cast<size_t>(r) * (columns + 1) + c;
      seg(vertex(c, r), vertex(c, r + 1), west[w], 0);
      seg(vertex(c, r + 1), vertex(c + 1, r + 1), south[static_cast<size_t>(r + 1) * columns + c], 0);
      seg(vertex(c + 1, r + 1), vertex(c + 1, r), west[w + 1], c + 1 < columns ? 1 : 0);
      seg(vertex(c + 1, r), vertex(c, r), south[static_cast<size_t>(r) * columns + c], r > 0 ? 1 : 0);
    }
  map.segs = segs;
  map.subsectors = subsectors;
  map.nodes = RoomGridNodes(columns, rows, size);
  return map;
}
