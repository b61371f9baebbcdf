// What the golden frames set in their levels after loading them, shared by
// the tests that draw the same frames in different ways (the frame steps one
// by one, every group of seg loops, the threaded frames). Things are placed
// with the test's own spawn(x, y) returning the mobj_t*.
#pragma once

#include <cstdint>

#include "Base/m_defaults.h"
#include "render_soft/core/r_view.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

// RoomWithPillar under the sky, its step's floor rotated about (160, -64);
// seen from (60, -180, 56) at ANG45 + ANG45 / 4.
inline void R_GoldenSkyAndRotatedStep() {
  Sectors[0].CeilingPicture = skyflatnum;
  Sectors[2].FloorAngle = ANG45 / 3;
  Sectors[2].FloorAngleX = 160 << 16;
  Sectors[2].FloorAngleY = -64 << 16;
}

// RoomWithPillar with the room's floor offset and darker; seen from
// (30, -150, 60) at ANG90 + ANG45 / 2.
inline void R_GoldenOffsetFlats() {
  Sectors[0].FloorXOffset = 20 << 16;
  Sectors[0].FloorYOffset = 7 << 16;
  Sectors[0].LightLevel = 96;
}

// WindowRooms under the sky with two balls, fully lit but for the two rooms'
// own levels when `lit` is off (then with fake contrast); seen from
// (0, -200, 41) at ANG90.
template <class Spawn>
void R_GoldenRooms(Spawn spawn, bool lit) {
  for (int32_t i = 0; i < NumSectors; i++) Sectors[i].LightLevel = 255;
  Sectors[0].CeilingPicture = skyflatnum;
  r_fakecontrast = false;
  spawn(40, -60)->z = 40 << 16;
  spawn(-30, -120);
  if (lit) return;
  Sectors[0].LightLevel = 160;
  Sectors[1].LightLevel = 208;
  r_fakecontrast = true;
}

// WindowRooms with translucent, additive, subtractive and transparent things
// before the translucent window.
template <class Spawn>
void R_GoldenBlendThings(Spawn spawn) {
  const struct {
    int32_t x;
    uint8_t style;
    fixed_t alpha;
  } things[] = {{-75, mrs_translucent, 0x8000}, {-25, mrs_add, 0xC000}, {25, mrs_subtract, 0x10000},
                {75, mrs_normal, 0}};
  for (const auto& t : things) {
    mobj_t* mo = spawn(t.x, -100);
    mo->z = 24 << 16;
    mo->renderstyle = t.style;
    mo->alpha = t.alpha;
    if (t.style == mrs_normal) mo->flags_ex |= 1;  // transparent
  }
  Lines[0].renderflags |= 0x02;  // the window
}
