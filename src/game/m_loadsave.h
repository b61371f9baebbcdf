// The Load and Save pages, quick save and load, and typing a savegame
// description.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/mn_thumbnail.h"

constexpr int32_t SAVESLOTS = 10;

// The slots' descriptions and thumbnails as last read from their files.
extern std::array<std::string, SAVESLOTS> savegamestrings;
extern std::array<thumbnail_t, SAVESLOTS> savegamethumbnails;
// Description entry: the flag, the slot edited, its length and the
// description it had when entry began.
extern int32_t saveStringEnter;
extern int32_t saveSlot;
extern int32_t saveCharIndex;
extern std::string saveOldString;

void M_OpenLoadMenu();
void M_OpenSaveMenu();
void M_QuickSaveRequest();
void M_QuickLoadRequest();
// The ten slots' descriptions and thumbnails from their files; the Load
// items of missing files can not be chosen.
void M_ReadSaveStrings();
// Takes the key while a savegame description is typed; false while none is.
bool M_SaveStringResponder(int32_t key);
void M_LoadSelect(int32_t slot);
void M_SaveSelect(int32_t slot);
void M_SaveToSlot(int32_t slot);
// A 94 x 72 picture at (196, 14) of the menu screen, its 0 pixels left as
// they were.
void M_DrawThumbnail(const uint8_t* picture);

// The items and draw routines of the two pages.
void M_FillLoadSavePages();
// Tests only: no descriptions, no entry.
void M_ResetLoadSave();
