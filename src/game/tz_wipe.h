// The fade from the last frame of one screen to the first of the next: the
// old frame darkens to grey, the new one rises out of it, over 32 tics.
#pragma once

#include <cstdint>

#include "resources/tz_wipeblend.h"

// Capture the frame before and after the new screen is drawn.
void TZ_WipeStartScreen();
void TZ_WipeEndScreen();
// Advances the fade by the tics; true once it is over (the captures freed).
bool TZ_WipeScreen(int32_t tics);

// The pieces of a fade, for the frame loop's tests and the benchmark.
void TZ_WipeBegin();
bool TZ_WipeStep(int32_t tics);
// Blends pixels first .. last (inclusive) at the current weight.
void TZ_WipeBlendRange(int64_t first, int64_t last);
void TZ_WipeFreeScreens();
bool TZ_WipeHoldsScreens();
