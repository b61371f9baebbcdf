// The map object: every object of a level, from the players' ships to the
// invisible sound sources. It begins with its thinker, so a map object's
// thinker and the object share one address. State, previous state and type are
// table numbers, since the tables grow by reallocation; other references are
// pointers. The record is trivially destructible: the zone frees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Base/d_types.h"
#include "world/p_maprecords.h"
#include "world/p_thinker.h"

struct player_t;
struct sectornode_t;

enum mobjrenderstyle_t : uint8_t { mrs_normal = 0, mrs_translucent = 1, mrs_add = 2, mrs_subtract = 3 };
constexpr int32_t NUMMOBJRENDERSTYLES = 4;

constexpr int32_t MOBJ_PARAM_NAME_SIZE = 64;

// One named integer of a map object; the list is singly linked, newest first.
struct mobjcustomparam_t {
  uint8_t namelength;  // 0..64
  char name[MOBJ_PARAM_NAME_SIZE];  // upper case, not terminated
  int32_t value;
  mobjcustomparam_t* next;
};

// x, y, z and angle of one tic, for frame interpolation.
struct mobjinterpolation_t {
  fixed_t x;
  fixed_t y;
  fixed_t z;
  angle_t angle;
};

struct mobj_t {
  thinker_t thinker;
  fixed_t x;
  fixed_t y;
  fixed_t z;
  mobj_t* sectornext;  // the sector's thing list
  mobj_t* sectorprev;
  angle_t angle;
  angle_t roll;  // a player's roll shifted left by 24
  int32_t sprite;
  int32_t frame;      // frame letter in the low bits, bright bit as in the states
  int32_t blockcell;  // -1: not in the blockmap
  int32_t blockslot;
  subsector_t* subsector;
  fixed_t floorz;
  fixed_t ceilingz;
  fixed_t radius;
  fixed_t height;
  fixed_t momx;
  fixed_t momy;
  fixed_t momz;
  fixed_t oldx;  // position at the start of the last tic
  fixed_t oldy;
  fixed_t oldz;
  fixed_t deltax;  // movement in the last tic
  fixed_t deltay;
  fixed_t deltaz;
  fixed_t movedxy;  // xy distance of that movement
  fixed_t moved;    // its distance with dz
  fixed_t idledistance;
  int32_t statestamp;
  int32_t refitstamp;
  int32_t type;
  int32_t tics;  // -1: for ever
  int32_t state;
  int32_t prevstate;
  uint32_t flags;
  uint32_t flags_ex;
  uint32_t flags2_ex;
  uint8_t renderstyle;  // mobjrenderstyle_t
  fixed_t alpha;
  int32_t bobphase;  // 0..63
  int32_t health;
  int32_t movedir;
  int32_t movecount;
  mobj_t* target;
  int32_t reactiontime;
  int32_t threshold;
  player_t* player;
  int32_t lastlook;
  mapthing_t spawnpoint;
  int32_t patrolrange;
  mobj_t* tracer;
  int32_t fastchasetics;
  fixed_t friction;
  int32_t movefactor;
  sectornode_t* touchingsectors;
  mobjcustomparam_t* customparams;
  uint32_t key;
  fixed_t floorclip;
  mobjinterpolation_t interpolationprev;
  mobjinterpolation_t interpolationthis;
  int32_t interpolationreset;
  int32_t customdropitem;
  int32_t ArmorInc;
  int32_t EnergyInc;
  int32_t ShieldInc;
  int32_t ArmorSet;
  int32_t EnergySet;
  int32_t ShieldSet;
  int32_t AmmoAdd[4];
  uint8_t WeaponAdd[9];
  int32_t bouncecount;
  fixed_t wallbouncefactor;
  mobj_t* master;
  int32_t trailsearchtime;  // no trail search before this level time
  int32_t trailfollowtime;  // a trail point is followed until this level time
  int32_t traillasttime;    // level time of the last trail point taken
  int32_t randomvalue;
  int32_t lightframe;  // renderer frame stamps
  fixed_t scale;
  fixed_t pushfactor;
  fixed_t gravity;
  uint32_t flags3_ex;
  uint32_t flags4_ex;
  int32_t spriteframe;

  // In memory only, never saved.
  uint32_t visitmark;  // compared with MobjVisitCount by thing-list walks
};

static_assert(std::is_standard_layout_v<mobj_t> && std::is_trivially_destructible_v<mobj_t>);
static_assert(offsetof(mobj_t, thinker) == 0);

inline mobj_t* P_ThinkerMobj(thinker_t* thinker) { return reinterpret_cast<mobj_t*>(thinker); }
inline const mobj_t* P_ThinkerMobj(const thinker_t* thinker) { return reinterpret_cast<const mobj_t*>(thinker); }
