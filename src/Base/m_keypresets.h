// Keyboard presets over the key settings.
#pragma once

#include <cstdint>

// 0 arrows, 1 W A S D, 2 E S D F; any other mode changes nothing.
void M_SetKeyboardMode(int32_t mode);
// The first preset every key setting matches, 3 when none does.
int32_t M_GetKeyboardMode();
