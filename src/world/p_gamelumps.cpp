/*
 * Reads a map's binary lumps into the level. The two grids are decoded into temporary arrays of
 * exactly TZ_GRIDCELLS entries, padded when the lump is short, and handed to the grid code;
 * actions and triggers stay as raw record tables. Loading the actions also marks destructible
 * walls in Lines, so the map's lines must be loaded before them.
 */
#include "world/p_gamelumps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/tz_grid.h"
#include "world/tz_triggers.h"

tarnoaction_t* TarnoActions = nullptr;
int32_t NumTarnoActions = 0;
tarnotrigger_t* TarnoTriggers = nullptr;
int32_t NumTarnoTriggers = 0;
bool LevelHasAction29 = false;

namespace {

// Kinds whose first parameter names a destructible wall.
bool NamesWall(int16_t kind) { return kind == 21 || kind == 24 || kind == 25 || kind == 30; }

// The lump kept whole as a table of records; returns the record count.
template <class R>
int32_t KeepTable(int32_t lump, R*& table) {
  // The division drops an incomplete record at the end: three triggers and ten spare bytes count
  // as 3.
  return P_KeepLump(lump, &table) / static_cast<int32_t>(sizeof(R));
}

}  // namespace

int16_t P_TarnoActionKind(const tarnoaction_t& action) { return static_cast<int16_t>(GetLE16(action.bytes + 32)); }

void P_LoadGrid(int32_t lump) {
  // Comes before the early returns, so a map without a grid also starts with fresh trigger logic.
  TZ_ResetTriggerLogic();
  const std::vector<uint8_t> bytes = P_ReadLumpBytes(lump);
  if (lump < 0) {
    TZ_SetGridSize(0, 0, nullptr);
    return;
  }
  if (bytes.size() < 8) {
    I_Warning("P_LoadGrid(): RGRID holds %d bytes, no grid size\r\n", static_cast<int32_t>(bytes.size()));
    TZ_SetGridSize(0, 0, nullptr);
    return;
  }
  // Cells the lump doesn't reach stay -1. The first 8 bytes are the two grid sizes, so cell i lies
  // at 8 + 2 * i, and bytes past the last cell are ignored.
  std::vector<int16_t> cells(TZ_GRIDCELLS, -1);
  const size_t held = std::min<size_t>((bytes.size() - 8) / 2, TZ_GRIDCELLS);
  for (size_t i = 0; i < held; i++) cells[i] = static_cast<int16_t>(GetLE16(&bytes[8 + 2 * i]));
  if (held < TZ_GRIDCELLS)
    I_Warning("P_LoadGrid(): RGRID holds %d of %d cells\r\n", static_cast<int32_t>(held), TZ_GRIDCELLS);
  TZ_SetGridSize(GetLE32(&bytes[0]), GetLE32(&bytes[4]), cells.data());
}

void P_LoadMapGrid(int32_t lump) {
  const std::vector<uint8_t> bytes = P_ReadLumpBytes(lump);
  if (lump < 0) {
    TZ_SetMapGrid(nullptr);
    return;
  }
  // Four bytes a cell, two int16 each; cells beyond the lump's end stay 0, 0.
  std::vector<mapgridpoint_t> pairs(TZ_GRIDCELLS, mapgridpoint_t{0, 0});
  const size_t held = std::min<size_t>(bytes.size() / 4, TZ_GRIDCELLS);
  for (size_t i = 0; i < held; i++)
    pairs[i] = {static_cast<int16_t>(GetLE16(&bytes[4 * i])), static_cast<int16_t>(GetLE16(&bytes[4 * i + 2]))};
  if (held < TZ_GRIDCELLS)
    I_Warning("P_LoadMapGrid(): RMAPGRID holds %d of %d cells\r\n", static_cast<int32_t>(held), TZ_GRIDCELLS);
  TZ_SetMapGrid(pairs.data());
}

void P_LoadTarnoSprites(int32_t lump) {
  NumTarnoActions = KeepTable(lump, TarnoActions);
  for (int32_t i = 0; i < NumTarnoActions; i++) {
    const tarnoaction_t& action = TarnoActions[i];
    const int16_t kind = P_TarnoActionKind(action);
    if (kind == 29) LevelHasAction29 = true;
    if (!NamesWall(kind)) continue;
    const int16_t line = static_cast<int16_t>(GetLE16(action.bytes + 40));
    // The index comes straight from the lump, so it is checked before it reaches Lines.
    if (line < 0 || line >= NumLines) continue;
    Lines[line].wallflags |= WF_DESTRUCTIBLE;
    // Hit points already set on the line are kept; only a wall with none gets 100.
    if (Lines[line].wallhitpoints < 1) Lines[line].wallhitpoints = 100;
  }
}

void P_LoadTarnoTriggers(int32_t lump) { NumTarnoTriggers = KeepTable(lump, TarnoTriggers); }
