// One drawn frame.
#pragma once

#include "game/g_game.h"

// The screen the last drawn frame showed; 0 before the first.
extern gamescreen_t lastframescreen;
// Draws the current screen and presents it; until the screens exist it only
// notes the screen it stood for.
void D_DrawFrame();
