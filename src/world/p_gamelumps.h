// The game's binary lumps of a map: trigger grid, map grid, actions and
// triggers. Each loader takes the lump from P_GetGameLump and accepts -1.
#pragma once

#include <cstdint>

constexpr int32_t TARNOACTION_SIZE = 168;
constexpr int32_t TARNOTRIGGER_SIZE = 1834;
constexpr int32_t RGRID_SIZE = 8 + 2 * 40960;
constexpr int32_t RMAPGRID_SIZE = 4 * 40960;

// One game action and one trigger, kept as loaded: the game logic works on
// the bytes in place and savegames store them as they stand.
struct tarnoaction_t {
  uint8_t bytes[TARNOACTION_SIZE];
};
struct tarnotrigger_t {
  uint8_t bytes[TARNOTRIGGER_SIZE];
};
static_assert(sizeof(tarnoaction_t) == TARNOACTION_SIZE && sizeof(tarnotrigger_t) == TARNOTRIGGER_SIZE);

// Level memory; nil with count 0 when the map has none.
extern tarnoaction_t* TarnoActions;
extern int32_t NumTarnoActions;
extern tarnotrigger_t* TarnoTriggers;
extern int32_t NumTarnoTriggers;

// The level's actions include kind 29 (its primary objective).
extern bool LevelHasAction29;

// The kind of an action (int16 at 32).
int16_t P_TarnoActionKind(const tarnoaction_t& action);

void P_LoadGrid(int32_t lump);
void P_LoadMapGrid(int32_t lump);
void P_LoadTarnoSprites(int32_t lump);
void P_LoadTarnoTriggers(int32_t lump);
