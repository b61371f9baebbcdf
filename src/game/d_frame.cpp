#include "game/d_frame.h"

gamescreen_t lastframescreen = static_cast<gamescreen_t>(0);

void D_DrawFrame() { lastframescreen = gamescreen; }
