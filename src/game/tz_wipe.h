// The fade from the last frame of one screen to the first of the next.
#pragma once

#include <cstdint>

// Captures the frame before and after the new screen is drawn; nothing until
// the fade exists.
void TZ_WipeStartScreen();
void TZ_WipeEndScreen();
// Advances the fade by the tics; true once it is over (at once until the fade
// exists).
bool TZ_WipeScreen(int32_t tics);
