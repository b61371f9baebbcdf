// The game's cockpit HUD.
#pragma once

void TZ_InitTarnoHud();
void TZ_ShutDownTarnoHud();
