#include "game/tz_hud.h"

// No cockpit pictures yet.
void TZ_InitTarnoHud() {}
void TZ_ShutDownTarnoHud() {}

void TZ_DrawTarnoHud() {}
