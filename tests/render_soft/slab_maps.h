// SlopedRooms' layout with flat sectors and one 3D floor: the middle and
// east sectors hold the slab of a control sector (48..96, light 96, CEIL
// below and FLOOR on top, DOOR on its sides) made by a special-281 line that
// lies outside the walked map. The south room and the west sector have no
// slab, so the south room looks through windows onto it, and the middle and
// east sectors share it with no side between them.
#pragma once

#include <cstdint>

#include "slope_maps.h"
#include "world/p_3dfloors.h"

constexpr int16_t SLAB_BOTTOM = 48, SLAB_TOP = 96, SLAB_LIGHT = 96;

inline TMapBuilder SlabRooms() {
  TMapBuilder map = SlopedRooms();
  TMapSector control;
  control.floor = SLAB_BOTTOM;
  control.ceiling = SLAB_TOP;
  control.light = SLAB_LIGHT;
  control.floorpic = "CEIL";
  control.ceilingpic = "FLOOR";
  const int32_t slab = map.AddSector(control);
  constexpr int16_t tag = 7;
  map.sectors[SLOPE_MIDDLE].tag = tag;
  map.sectors[SLOPE_EAST].tag = tag;
  TMapSide side;
  side.middle = "DOOR";
  TMapLine line;
  line.v1 = static_cast<uint16_t>(map.AddVertex(1024, 1024));
  line.v2 = static_cast<uint16_t>(map.AddVertex(1024, 1088));
  line.special = SPECIAL_3DFLOOR;
  line.tag = tag;
  line.front = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(slab), side));
  map.AddLine(line);
  return map;
}

// What level set-up does for the slab once the level is loaded.
inline void SetupTheSlab() { LevelHas3dFloors = P_Setup3dFloors() > 0; }
