// Sector and line specials: their effects on players, their start with the
// level and their per-tic update.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct line_t;
struct player_t;
struct sector_t;

// Sector special bits above the classic effect in the low five.
constexpr int32_t SPECIAL_EFFECTMASK = 0x1F;
constexpr int32_t SPECIAL_DAMAGEMASK = 0x60;
constexpr int32_t SPECIAL_DAMAGESHIFT = 5;
constexpr int32_t SPECIAL_SECRET = 0x80;
// Specials from here on are generalised.
constexpr int32_t SPECIAL_GENERALISED = 32;

// Game wall flag of a line that takes hits until it breaks.
constexpr uint32_t WF_HITPOINTS = 0x8000000;

// Lines whose front texture scrolls, in line order, and how many there are.
constexpr int32_t MAXLINEANIMS = 1024;
extern line_t* linespeciallist[MAXLINEANIMS];
extern int16_t numlinespecials;

// The deathmatch time limit: while it runs, the tics left.
extern bool levelTimer;
extern int32_t levelTimeCount;

// The sector's effects on a player standing in it at the given height, each
// tic.
void P_PlayerInSpecialSector(player_t* player, sector_t* sector, fixed_t height);
// Level start: sector and line specials become thinkers and sector properties.
void P_SpawnSpecials();
// Once per tic: level timer, range animations, ripple row, scrolling lines and
// buttons.
void P_UpdateSpecials();
