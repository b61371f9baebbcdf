// Flats: the lumps between the flat markers, numbered from FirstFlatLump,
// then every other lump a map or script names as a flat, appended on first
// use. Numbers never change while the table lives: savegames keep them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "world/r_leveldata.h"

extern int32_t FirstFlatLump;
extern int32_t LastFlatLump;
extern int32_t FlatCount;
// FlatCount records by number; the records themselves never move.
extern std::vector<flat_t*> FlatTable;

// Builds the table of the flat markers' range.
void R_InitFlatTable();
// The flat number of the name; -1 when no lump has it.
int32_t R_CheckFlatNumForName(std::string_view name);
// The lump shown for a flat: that of the flat its translation names. A
// number outside the table is fatal.
int32_t R_FlatLumpForNum(int32_t flat);
void R_FreeFlats();
