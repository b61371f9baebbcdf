// Sector utilities and the per-tic effects of sectors and lines.
#pragma once

#include "Base/d_types.h"

struct line_t;
struct player_t;
struct sector_t;

// Lowest and highest starts of the surrounding-height scans.
constexpr fixed_t MAXSECTORHEIGHT = 32000 * FRACUNIT;
constexpr fixed_t MINSECTORHEIGHT = -32000 * FRACUNIT;

// The sector on the other side of the line, or nil when the line is one-sided
// or has the same sector on both sides.
sector_t* P_GetNextSector(const line_t* line, const sector_t* sector);

// The highest floor of the sector's neighbours across its two-sided lines;
// MINSECTORHEIGHT when it has none.
fixed_t P_FindHighestFloorSurrounding(const sector_t* sector);

// The per-tic update of sector and line effects. Nothing yet.
void P_UpdateSpecials();

// The sector's effects on a player in it at the given floor height, each
// tic. Nothing yet.
void P_PlayerInSpecialSector(player_t* player, sector_t* sector, fixed_t height);
