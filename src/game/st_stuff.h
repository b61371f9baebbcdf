// The status bar.
#pragma once

void ST_Init();

struct event_t;
// Takes the status bar's cheat keys; declines until it exists.
bool ST_Responder(const event_t& ev);

// One status-bar tic; nothing until it exists.
void ST_Tick();
// Restarts the status bar for the console player's new ship; nothing until
// it exists.
void ST_StartLevel();
// The status bar's palette effects of this frame; nothing until they exist.
void ST_UpdatePalette();
