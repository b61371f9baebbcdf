// The game's cockpit HUD.
#pragma once

void TZ_InitTarnoHud();
void TZ_ShutDownTarnoHud();

// Draws the cockpit HUD over the view; nothing until its pictures exist.
void TZ_DrawTarnoHud();
