// The status bar.
#pragma once

void ST_Init();

struct event_t;
// Takes the status bar's cheat keys; declines until it exists.
bool ST_Responder(const event_t& ev);

// One status-bar tic; nothing until it exists.
void ST_Tick();
// Restarts the status bar for the console player's new ship: the next frame
// sets the screen palette again.
void ST_StartLevel();
// The screen palette of this frame: palette 0 of "PALETTE" whenever another
// one is shown; the pain, bonus and power-up tints do not exist yet.
void ST_UpdatePalette();
// Tests only: no level started, no palette applied.
void ST_ResetPalette();
