// What the map actions name in the level: sectors, lines and sides by number,
// the game's pictures and sounds by number, lights by game value, and the
// speeds of the movers.
#pragma once

#include <cstdint>
#include <string>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

// The level's record of the number; nil when the number is outside the
// level, warned once per action and level ("TZ_RunActions(): Action %d:
// sector %d is outside the level").
sector_t* TZ_ActionSector(int32_t action, int32_t number);
line_t* TZ_ActionLine(int32_t action, int32_t number);
// A side number below 0 is no side and nil without a warning.
side_t* TZ_ActionSide(int32_t action, int32_t number);

// The sector's light from a game light value, converted by the sector's game
// flags and kept as a byte. Nothing for a sector outside the level.
void TZ_SetActionLight(int32_t action, int32_t sector, int32_t value);

// Game picture n is texture "TZXW" and flat "TZXF" followed by n + 1 in four
// digits.
std::string TZ_GameTextureName(int32_t picture);
std::string TZ_GameFlatName(int32_t picture);

// Speed code c of a mover: 2^c units per tic below 11, 1024 from 11 on.
fixed_t TZ_MoverSpeed(int32_t code);

// The game's sound of the index (0..44) from a sound source at (x, y); any
// other index plays nothing.
void TZ_PlayGameSound(int32_t index, fixed_t x, fixed_t y);
