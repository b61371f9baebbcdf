// Scrollers, friction and pushers: thinkers made from line specials at level
// start that scroll walls and planes, carry objects on floors, change how a
// ship grips a floor, and push ships with wind, current or a point source.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_thinker.h"

struct mobj_t;

enum scrolltype_e : uint8_t { sc_side = 0, sc_floor = 1, sc_ceiling = 2, sc_carry = 3 };

struct scroll_t {
  thinker_t thinker;
  fixed_t dx, dy;
  int32_t affectee;  // side number for walls, else sector number
  int32_t control;   // sector whose height changes drive it; -1 none
  fixed_t last_height;
  fixed_t vdx, vdy;  // accumulated speed of an accelerative scroller
  uint8_t accel;
  uint8_t type;  // scrolltype_e
};

struct friction_t {
  thinker_t thinker;
  fixed_t friction;
  int32_t movefactor;
  int32_t affectee;  // sector number
};

enum pushtype_e : uint8_t { p_push = 0, p_wind = 2, p_current = 3 };

struct pusher_t {
  thinker_t thinker;
  uint8_t type;  // pushtype_e
  mobj_t* source;  // the point source; nil for wind and current
  int32_t x_mag, y_mag;  // whole units
  int32_t magnitude;
  fixed_t radius;
  fixed_t x, y;  // the source's place
  int32_t affectee;  // sector number
};

// Sector special bits that let friction and pushers act.
constexpr int16_t SECTOR_FRICTION = 0x100;
constexpr int16_t SECTOR_PUSH = 0x200;
// The carry speed per unit of control line, 0.09375.
constexpr fixed_t CARRYFACTOR = 6144;

void T_Scroll(thinker_t* thinker);
void T_Friction(thinker_t* thinker);
void T_Pusher(thinker_t* thinker);

// Level start, in this order.
void P_SpawnScrollers();
void P_SpawnFriction();
void P_SpawnPushers();

// The first push or pull source in the sector's thing list, nil when none.
mobj_t* P_GetPushThing(int32_t sector);
// A line of that length in whole units gives these.
fixed_t P_FrictionOfLength(int32_t length);
int32_t P_MoveFactorOfFriction(fixed_t friction);
