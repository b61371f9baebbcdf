// The game's walls: lines that take damage and break.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

struct mobj_t;

// The line's wall takes the damage (game wall flag 0x8000000, 0x800 or 0x400
// only): hit points -= damage + damage x P_Random / 128. Below 1 it breaks:
// with 0x400 it fires its trigger (enabled first), with 0x8000000 its
// special (286 to 290) changes the sectors of its tag and its textures, and
// bands of explosions go off along it.
void TZ_DamageWall(line_t* line, int32_t damage);

// The bands of explosions of a breaking wall, one for each height step
// between its sides (a one-sided wall: floor to ceiling), each offset toward
// the lower side. Kind 1 cuts the explosions' first tics short, kind 0 adds
// to them.
void TZ_WallExplosions(const line_t* line, int32_t kind);
// One band between bottom and top along the wall from (x1, y1) to (x2, y2),
// 24 units off it toward its back or front, and the explosion sound at the
// wall's middle.
void TZ_WallExplosion(fixed_t x1, fixed_t x2, fixed_t y1, int32_t kind, fixed_t density, bool towardBack, fixed_t top,
                      fixed_t bottom, fixed_t y2);
// The explosions of a band of the height (whole units) along the wall: the
// density (16.16) per 4096 square units, at least 1.
int32_t TZ_WallExplosionCount(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, fixed_t density, int64_t height);
// A standing destructible wall: game wall flag 0x400 or 0x800 and hit points
// left.
bool TZ_WallAlive(const line_t* line);
// The object rebounds off the wall line when its move would cross it or come
// closer (its momentum mirrored along the line, its angle turned after it),
// then moves on; true when it moved.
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
// The same for the upper and lower tiers of a line beside a sloped plane:
// from the sectors' stored heights, never the default.
fixed_t TZ_SlopedWallTopTextureMid(const seg_t* seg);
fixed_t TZ_SlopedWallBottomTextureMid(const seg_t* seg);

// Moves (tox, toy) back to where the segment from (x, y) first crosses a
// one-sided line, and clamps toz between the floor and ceiling there (3D
// floors counted; of the hit line's front sector).
void TZ_TraceToSolidWall(fixed_t x, fixed_t y, fixed_t z, fixed_t& tox, fixed_t& toy, fixed_t& toz);
