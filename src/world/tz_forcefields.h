// The game's force fields (columns of rising particles over transport pads
// and force-field sectors, special bit 0x0400, and the push of a force-field line) and the
// teleport effect.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct line_t;
struct mobj_t;
struct player_t;

constexpr int32_t FF_TRIGGERCELL = 1;
constexpr int32_t FF_SECTORCELL = 2;

// One particle column: its corner, the sector whose floor and ceiling bound
// it, and the trigger whose disabled byte switches a trigger cell off (-1
// for a sector cell). Numbers, not pointers: the savegame copies the sectors
// and triggers in place.
struct forcefield_t {
  fixed_t x;
  fixed_t y;
  int32_t sector;
  int32_t trigger;
  int32_t kind;
};

// The level's columns, trigger cells in grid order, then sector cells in
// sector order; level memory (nil with count 0 once freed).
extern forcefield_t* ForceFields;
extern int32_t NumForceFields;
inline int32_t TZ_ForceFieldCount() { return ForceFields ? NumForceFields : 0; }

// The 64-unit cell of a coordinate, rounding down, except that an exact
// negative multiple of 64 units comes out one lower.
int32_t TZ_MapCellFloor(fixed_t c);

// Level start: a column over each map-grid point of a trigger that starts a
// transport action (kind 12), one per point, and one over each 64-unit cell
// of the box of every force-field sector.
void TZ_InitForceFields();
// One tic of every column, in list order.
void TZ_RunForceFields();
// One column: unless switched off, each 64-unit slice of its height may
// raise one MT_FORCEFIELD particle.
void TZ_ForceFieldTick(const forcefield_t& column);
// The force-field line throws the player's ship back out of the force-field
// sector at 30 units per tic, with an alarm.
void TZ_ForceFieldPush(player_t* player, line_t* line);
// A burst of 1000 MT_TELEPORTFORCEFIELD particles around the object, then
// the teleport sound.
void TZ_TeleportEffect(const mobj_t* mo);
