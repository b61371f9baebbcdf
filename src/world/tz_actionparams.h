// What the level actions on players, sounds, spawners and counters share: the
// parameters and working values of an action record read and written by
// offset, the game's points and sounds, the acting player and the level's
// sectors and lines by number.
#pragma once

#include <cstdint>
#include <string>

#include "Base/d_types.h"
#include "resources/m_lebytes.h"
#include "world/p_gamelumps.h"
#include "world/tz_actionparts.h"
#include "world/tz_records.h"

struct line_t;
struct player_t;
struct sector_t;

// The 16- and 32-bit fields are the records' own accessors (world/tz_records.h).
inline int32_t TZ_ActionByte(const tarnoaction_t& a, int32_t at) { return a.bytes[at]; }
inline uint16_t TZ_ActionUint16(const tarnoaction_t& a, int32_t at) { return GetLE16(a.bytes + at); }
inline void TZ_SetActionByte(tarnoaction_t& a, int32_t at, int32_t v) { a.bytes[at] = static_cast<uint8_t>(v); }

// A game point in fixed map coordinates: the map units of the conversion
// shifted left by 16, modulo 2^32.
fixed_t TZ_GamePointX(int32_t x);
fixed_t TZ_GamePointY(int32_t x, int32_t y);
// The game point of the action (x, y int32 at `game`) in map coordinates,
// converted on the first call and kept in the record (x, y int32 at `kept`,
// converted byte at `flag`).
void TZ_KeptGamePoint(tarnoaction_t& action, int32_t game, int32_t kept, int32_t flag, fixed_t& x, fixed_t& y);
// A game angle (256 a turn) times 0xFFFFFF, modulo 2^32.
angle_t TZ_GameAngle(int32_t angle);
// Game units to fixed, modulo 2^32.
fixed_t TZ_GameHeight(int32_t height);

// "tarno/" and the name of the game's sound 0..44; empty outside.
std::string TZ_GameSound(int32_t index);
// The length of the game's sound, 350 tics when it is unknown.
int32_t TZ_RepeatTics(int32_t index);

// The player the actions act on (the trigger check's current one) when it is
// in the game with a ship; nil otherwise, and the action waits.
player_t* TZ_ActingPlayer();

// The ship stands in the sector (by the sector of its own subsector).
bool TZ_ShipInSector(const player_t& player, const sector_t* sector);

// Enables and fires the trigger of the number, and finishes the action.
void TZ_OpenGate(tarnoaction_t& action, int32_t trigger);
