// One view that both renderers draw from the origin looking north, eye at
// 41: a room with a window into an alcove, walls out of sight beside and
// behind the eye, and a closet hidden behind the north wall. Each renderer's
// test marks the lines its walls were drawn for and holds them to the lines
// listed here (the automap and savegames read the marks).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "map_builder.h"

// Lines in order of adding: 0 west, 1 north-left, 2 window, 3 north-right,
// 4 east, 5 south; 6..8 the alcove's north, west and east; 9..12 the closet.
// The window joins two sectors that look alike and has no middle texture:
// both walks leave it out, so no wall marks it.
inline const std::set<int32_t> SEEN_LINES_EXPECTED = {1, 3, 6, 7, 8};

inline TMapBuilder SeenLinesMap() {
  TMapBuilder map;
  map.AddSector({0, 128, "FLOOR", "CEIL", 200});
  map.AddSector({0, 128, "FLOOR", "CEIL", 200});
  map.AddSector({0, 128, "FLOOR", "CEIL", 200});
  for (auto [x, y] : std::vector<std::pair<int16_t, int16_t>>{{-256, -64}, {-256, 128}, {-32, 128}, {32, 128},
                                                               {256, 128},  {256, -64},  {-32, 256}, {32, 256},
                                                               {64, 160},   {64, 200},   {128, 200}, {128, 160}})
    map.AddVertex(x, y);
  auto wall = [&](uint16_t a, uint16_t b, uint16_t sector) {
    const int32_t line = map.AddWall(a, b, sector);
    map.sides[map.lines[static_cast<size_t>(line)].front].middle = "WALL";
  };
  wall(0, 1, 0);
  wall(1, 2, 0);
  map.AddTwoSided(2, 3, 0, 1);
  wall(3, 4, 0);
  wall(4, 5, 0);
  wall(5, 0, 0);
  wall(6, 7, 1);
  wall(2, 6, 1);
  wall(7, 3, 1);
  for (uint16_t i = 0; i < 4; i++) wall(static_cast<uint16_t>(8 + i), static_cast<uint16_t>(8 + (i + 1) % 4), 2);
  // Subsector 0: the room; 1: the alcove; 2: the closet.
  auto seg = [&](uint16_t v1, uint16_t v2, uint16_t line, uint16_t side) {
    return TMapSeg{v1, v2, map.SegAngle(v1, v2), line, side, 0};
  };
  map.segs = std::vector<TMapSeg>{seg(0, 1, 0, 0), seg(1, 2, 1, 0), seg(2, 3, 2, 0), seg(3, 4, 3, 0),
                                  seg(4, 5, 4, 0), seg(5, 0, 5, 0), seg(3, 2, 2, 1), seg(6, 7, 6, 0),
                                  seg(2, 6, 7, 0), seg(7, 3, 8, 0), seg(8, 9, 9, 0), seg(9, 10, 10, 0),
                                  seg(10, 11, 11, 0), seg(11, 8, 12, 0)};
  map.subsectors = std::vector<TMapSubsector>{{6, 0}, {4, 6}, {4, 10}};
  // The root splits at y = 128 (east: the room on its right); the node
  // north of it at x = 48 (north: the closet on its right).
  TMapNode north;
  north.x = 48;
  north.y = 128;
  north.dy = 128;
  const int16_t closet[4] = {200, 160, 64, 128}, alcove[4] = {256, 128, -32, 32};
  for (int i = 0; i < 4; i++) {
    north.box[0][i] = closet[i];
    north.box[1][i] = alcove[i];
  }
  north.children[0] = 0x8002;
  north.children[1] = 0x8001;
  TMapNode root;
  root.x = -256;
  root.y = 128;
  root.dx = 512;
  const int16_t room[4] = {128, -64, -256, 256}, beyond[4] = {256, 128, -32, 128};
  for (int i = 0; i < 4; i++) {
    root.box[0][i] = room[i];
    root.box[1][i] = beyond[i];
  }
  root.children[0] = 0x8000;
  root.children[1] = 0;
  map.nodes = std::vector<TMapNode>{north, root};
  map.things = {{0, 0, 90, 1, 7}};
  return map;
}

// The lines a drawn frame marked seen (line flag 0x100).
template <class Line>
std::set<int32_t> SeenLines(const Line* lines, int32_t count) {
  std::set<int32_t> seen;
  for (int32_t i = 0; i < count; i++)
    if (lines[i].flags & 0x100) seen.insert(i);
  return seen;
}
