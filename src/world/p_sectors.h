// Sector and line queries shared by the specials and the movers.
#pragma once

#include "Base/d_types.h"

struct line_t;
struct player_t;
struct sector_t;
struct side_t;

// Lowest and highest starts of the surrounding-height scans.
constexpr fixed_t MAXSECTORHEIGHT = 32000 * FRACUNIT;
constexpr fixed_t MINSECTORHEIGHT = -32000 * FRACUNIT;

// At most this many neighbours count for the next-highest floor (fewer in
// compatibility mode).
constexpr int32_t MAXADJOININGSECTORS = 64;
constexpr int32_t MAXADJOININGSECTORS_COMPATIBLE = 20;

// Side s (0 front, 1 back) of the sector's line i, and its sector (nil when
// the line has no such side).
side_t* P_GetSide(const sector_t* sector, int32_t line, int32_t side);
sector_t* P_GetSector(const sector_t* sector, int32_t line, int32_t side);
// The sector's line i has a back side.
bool P_TwoSided(const sector_t* sector, int32_t line);

// The sector on the other side of the line, or nil when the line is one-sided
// or has the same sector on both sides.
sector_t* P_GetNextSector(const line_t* line, const sector_t* sector);

// Neighbours are the sectors across the sector's two-sided lines, in its line
// order. Heights are fixed point.
// The lowest floor among the neighbours and the sector itself.
fixed_t P_FindLowestFloorSurrounding(const sector_t* sector);
// The highest neighbouring floor; MINSECTORHEIGHT when it has none.
fixed_t P_FindHighestFloorSurrounding(const sector_t* sector);
// The lowest neighbouring floor above height; height when there is none.
fixed_t P_FindNextHighestFloor(const sector_t* sector, fixed_t height);
// The highest neighbouring floor below height; height when there is none. The
// scan starts at the first neighbour below height found before the last line.
fixed_t P_FindNextLowestFloor(const sector_t* sector, fixed_t height);
// The same scans for ceilings below and above height.
fixed_t P_FindNextLowestCeiling(const sector_t* sector, fixed_t height);
fixed_t P_FindNextHighestCeiling(const sector_t* sector, fixed_t height);
// MAXSECTORHEIGHT and MINSECTORHEIGHT without neighbours.
fixed_t P_FindLowestCeilingSurrounding(const sector_t* sector);
fixed_t P_FindHighestCeilingSurrounding(const sector_t* sector);
// The smallest lower (upper) texture height on the sides of the sector's
// two-sided lines, MAXSECTORHEIGHT when none has one.
fixed_t P_FindShortestTextureAround(const sector_t* sector);
fixed_t P_FindShortestUpperAround(const sector_t* sector);
// The first neighbour whose floor (ceiling) is at height; nil when none.
sector_t* P_FindModelFloorSector(fixed_t height, const sector_t* sector);
sector_t* P_FindModelCeilingSector(fixed_t height, const sector_t* sector);
// The next sector (line) number after start with the line's tag, -1 at the end.
int32_t P_FindSectorFromLineTag(const line_t* line, int32_t start);
int32_t P_FindLineFromLineTag(const line_t* line, int32_t start);
// The smallest neighbouring light level not above max.
int32_t P_FindMinSurroundingLight(const sector_t* sector, int32_t max);

// Which mover slot to ask P_SectorActiveKind about.
enum specialkind_t : int32_t { floor_special = 0, ceiling_special = 1, lighting_special = 2 };
// The sector's slot of that kind holds a mover; false for other kinds.
bool P_SectorActiveKind(int32_t kind, const sector_t* sector);

// The line may act: it has a tag, or its special works without one.
bool P_CheckTag(const line_t* line);

// The player holds the keys the line's generalised lock asks for; a refused
// player is told why and hears it.
bool P_CanUnlockGenDoor(const line_t* line, player_t* player);
