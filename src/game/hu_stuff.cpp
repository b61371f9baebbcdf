#include "game/hu_stuff.h"

// No HUD fonts yet.
void HU_Init() {}
