// The Load and Save pages, quick save and load. Nothing until they exist.
#pragma once

#include <cstdint>

void M_OpenLoadMenu();
void M_OpenSaveMenu();
void M_QuickSaveRequest();
void M_QuickLoadRequest();
// The ten slots' descriptions from their files.
void M_ReadSaveStrings();
// Takes the key while a savegame description is typed; false while none is.
bool M_SaveStringResponder(int32_t key);
