#include "game/ps_overlay.h"

void PS_ResizeOverlayScreenBuffer() {}
