// A level of sloped sectors for the renderer's tests: a flat room to the
// south (y -256..0) looking into three sectors side by side to the north
// (y 0..384): the west one's floor rises northward under a ceiling that
// falls, the middle one's rotated floor falls northward (so that its walls
// with the west one show the lower texture as wedges), the east one's
// rippling floor rises eastward.
#pragma once

#include <cstdint>

#include "Base/tables.h"
#include "wall_maps.h"
#include "world/p_level.h"
#include "world/p_planesetters.h"

constexpr int32_t SLOPE_SOUTH = 0, SLOPE_WEST = 1, SLOPE_MIDDLE = 2, SLOPE_EAST = 3;

// The back side's seg of a two-sided line, closing the back subsector.
inline void BackSeg(TWallMapPlan& p, int32_t line) {
  const TMapLine& l = p.map.lines[static_cast<size_t>(line)];
  p.map.segs->push_back({l.v2, l.v1, p.map.SegAngle(l.v2, l.v1), static_cast<uint16_t>(line), 1, 0});
}

inline TMapBuilder SlopedRooms() {
  TWallMapPlan p;
  const int32_t south = p.Sector(0, 160);
  const int32_t west = p.Sector(0, 160, 192);
  const int32_t middle = p.Sector(0, 160, 144);
  const int32_t east = p.Sector(0, 160);
  TMapSide opening;
  opening.top = "WALL";
  opening.bottom = "STEP";
  const int32_t sw = p.Line(-256, 0, -64, 0, south, west, opening);
  const int32_t sm = p.Line(-64, 0, 64, 0, south, middle, opening);
  const int32_t se = p.Line(64, 0, 256, 0, south, east, opening);
  p.Line(256, 0, 256, -256, south, -1, Wall("WALL"));
  p.Line(256, -256, -256, -256, south, -1, Wall("WALL"));
  p.Line(-256, -256, -256, 0, south, -1, Wall("WALL"));
  const uint16_t southsub = p.Subsector();
  p.Line(-256, 0, -256, 384, west, -1, Wall("GRID"));
  p.Line(-256, 384, -64, 384, west, -1, Wall("GRID"));
  TMapSide between;
  between.bottom = "STEP";
  between.top = "WALL";
  const int32_t wm = p.Line(-64, 384, -64, 0, west, middle, between);
  BackSeg(p, sw);
  const uint16_t westsub = p.Subsector();
  BackSeg(p, wm);
  p.Line(-64, 384, 64, 384, middle, -1, Wall("GRID"));
  const int32_t me = p.Line(64, 384, 64, 0, middle, east, between);
  BackSeg(p, sm);
  const uint16_t middlesub = p.Subsector();
  BackSeg(p, me);
  p.Line(64, 384, 256, 384, east, -1, Wall("GRID"));
  p.Line(256, 384, 256, 0, east, -1, Wall("WALL"));
  BackSeg(p, se);
  const uint16_t eastsub = p.Subsector();
  const uint16_t eastnode = p.Node(64, 0, 0, 384, eastsub, {384, 0, 64, 256}, middlesub, {384, 0, -64, 64});
  const uint16_t north = p.Node(-64, 0, 0, 384, eastnode, {384, 0, -64, 256}, westsub, {384, 0, -256, -64});
  p.Node(-256, 0, 512, 0, southsub, {0, -256, -256, 256}, north, {384, 0, -256, 256});
  return p.map;
}

// The slopes themselves, once the level is loaded.
inline void SlopeTheRooms() {
  auto u = [](int32_t units) { return units << 16; };
  P_SetFloorSlope(SLOPE_WEST, u(-256), 0, 0, u(-64), 0, 0, u(-256), u(384), u(48));
  P_SetCeilingSlope(SLOPE_WEST, u(-256), 0, u(160), u(-64), 0, u(160), u(-256), u(384), u(112));
  P_SetFloorSlope(SLOPE_MIDDLE, u(-64), 0, u(48), u(64), 0, u(48), u(-64), u(384), 0);
  P_SetFloorSlope(SLOPE_EAST, u(64), 0, 0, u(64), u(384), 0, u(256), 0, u(32));
  sector_t& middle = Sectors[SLOPE_MIDDLE];
  middle.FloorAngle = ANG45 / 2;
  middle.FloorAngleX = 0;
  middle.FloorAngleY = u(192);
  Sectors[SLOPE_EAST].flags |= 0x01;  // rippling
}
