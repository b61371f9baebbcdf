// The game's walls: lines that take damage and break.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

struct mobj_t;

// The line's wall takes the damage. Nothing yet.
void TZ_DamageWall(line_t* line, int32_t damage);
// A standing destructible wall: game wall flag 0x400 or 0x800 and hit points
// left.
bool TZ_WallAlive(const line_t* line);
// The object rebounds off the wall line and moves on; true when it moved.
// Nothing yet.
bool TZ_BounceOffWall(mobj_t* mo, line_t* line);

// The squared distance in whole units from (x, y) to the nearest point of the
// line's segment.
int64_t TZ_PointSegmentDistance(fixed_t x, fixed_t y, const line_t& line);

// Texture rows at the view centre of the tiers of a game wall, chosen by its
// game wall flags, relative to RendererLevelData's view z.
fixed_t TZ_WallMidTextureMid(const seg_t* seg);
fixed_t TZ_WallTopTextureMid(const seg_t* seg);
fixed_t TZ_WallBottomTextureMid(const seg_t* seg);
fixed_t TZ_WallDefaultTextureMid();

// Moves (tox, toy, toz) back to where the line from (x, y, z) first meets a
// solid game wall. Game walls stop nothing yet: the point stays.
void TZ_TraceToSolidWall(fixed_t x, fixed_t y, fixed_t z, fixed_t& tox, fixed_t& toy, fixed_t& toz);
