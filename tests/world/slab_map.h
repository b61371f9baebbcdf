// A room with a 3D floor, for the cases around slabs.
#pragma once

#include "map_builder.h"
#include "world/p_3dfloors.h"

// Sector 0, the square (0,0)-(256,256) from 0 to 256 units, tagged 5; sector 1
// a control sector elsewhere, 64 to 96 units, whose first line has the 3D-floor
// special tagged 5. Without nodes every point is in sector 0.
inline TMapBuilder SlabMap() {
  TMapBuilder map;
  TMapSector room;
  room.ceiling = 256;
  room.tag = 5;
  map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, room);
  TMapSector control;
  control.floor = 64;
  control.ceiling = 96;
  map.AddPolygon({{1024, 1024}, {1088, 1024}, {1088, 1088}}, control);
  map.lines[4].special = SPECIAL_3DFLOOR;
  map.lines[4].tag = 5;
  return map;
}
