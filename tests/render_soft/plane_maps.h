// Small levels for the plane tests.
#pragma once

#include <cstdint>

#include "wall_maps.h"

// One closed room (x -128..128, y -128..128), floor 0, ceiling 128.
inline TMapBuilder ClosedRoom() {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 128);
  p.Line(-128, -128, -128, 128, room, -1, Wall("WALL"));
  p.Line(-128, 128, 128, 128, room, -1, Wall("GRID"));
  p.Line(128, 128, 128, -128, room, -1, Wall("WALL"));
  p.Line(128, -128, -128, -128, room, -1, Wall("GRID"));
  p.Subsector();
  p.map.nodes.reset();
  return p.map;
}
