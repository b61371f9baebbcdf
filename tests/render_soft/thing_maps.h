// The sprites and level of the thing tests and benchmarks: sprite names
// with TNT1 at its own number, the BALL picture, and two rooms joined by a
// window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../render_soft/core/render_lumps.h"
#include "wall_maps.h"
#include "wall_scene.h"
#include "world/info.h"

// Sprite 0 is BALL, TNT1 stands at its own number, the rest have no
// pictures.
inline std::vector<uint32_t> SceneSpriteNames() {
  std::vector<uint32_t> names;
  for (int32_t i = 0; i <= SPR_TNT1; i++) {
    char name[5];
    std::snprintf(name, sizeof(name), "Q%03d", i);
    names.push_back(Info_PackSpriteName(name));
  }
  names[0] = Info_PackSpriteName("BALL");
  names[SPR_TNT1] = Info_PackSpriteName("TNT1");
  names.push_back(0);
  return names;
}

// BALL A: 32 x 48, texel 100 + column + row, left offset 16, standing on its
// bottom row.
inline std::string BallPicture() {
  std::vector<TTestColumn> columns;
  for (int32_t x = 0; x < 32; x++) columns.push_back({PostOf(0, 48, 100 + x)});
  return PatchBytes(48, columns, 16, 48);
}

inline std::vector<TSpriteLump> SceneSprites() {
  return {{"BALLA0", BallPicture()}, {"TNT1A0", PatchBytes(1, {TTestColumn{}})}};
}

// A room south of y 0 and one north of it, with a window (middle texture
// STEP, 72 high, on both sides) between x -128 and 128, seen from either
// room; the north room is brighter.
inline TMapBuilder WindowRooms() {
  TWallMapPlan p;
  const int32_t south = p.Sector(0, 128, 160);
  const int32_t north = p.Sector(0, 128, 208);
  p.Line(-128, 0, 128, 0, south, north, Wall("STEP"));
  const TMapLine window = p.map.lines.back();
  p.map.sides[window.back].middle = "STEP";
  p.Line(128, 0, 160, 0, south, -1, Wall("WALL"));
  p.Line(160, 0, 160, -256, south, -1, Wall("WALL"));
  p.Line(160, -256, -160, -256, south, -1, Wall("WALL"));
  p.Line(-160, -256, -160, 0, south, -1, Wall("WALL"));
  p.Line(-160, 0, -128, 0, south, -1, Wall("WALL"));
  const uint16_t southsub = p.Subsector();
  p.Line(160, 256, 160, 0, north, -1, Wall("GRID"));
  p.Line(-160, 0, -160, 256, north, -1, Wall("GRID"));
  p.Line(-160, 256, 160, 256, north, -1, Wall("GRID"));
  p.map.segs->push_back({window.v2, window.v1, p.map.SegAngle(window.v2, window.v1), 0, 1, 0});
  const uint16_t northsub = p.Subsector();
  p.Node(-160, 0, 320, 0, southsub, {0, -256, -160, 160}, northsub, {256, 0, -160, 160});
  return p.map;
}

