#include "game/tz_wipe.h"

void TZ_WipeStartScreen() {}
void TZ_WipeEndScreen() {}
bool TZ_WipeScreen(int32_t) { return true; }
