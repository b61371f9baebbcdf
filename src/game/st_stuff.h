// The status bar: the screen palette's effects, the cheat sequences typed in
// play and the console's cheat commands.
#pragma once

#include <cstdint>

struct player_t;

// Loads the status-bar lumps (missing ones are fatal), builds the cheat
// sequences and registers the cheat commands.
void ST_Init();

struct event_t;
// True when the key belonged to a cheat sequence, matched in part or whole.
bool ST_HandleEvent(const event_t& ev);

// One status-bar tic: the tic counter and one draw of M_MiscRandom.
void ST_Tick();
// The console player's new ship: the next frame sets the screen palette
// again, and every start but the first after ST_Init puts palette 0 back.
void ST_StartLevel();
// The screen palette of this frame: death, pain, plasma flash, bonus,
// radiation suit, else palette 0.
void ST_UpdatePalette();
// Tests only: no level started, no palette applied.
void ST_ResetPalette();

// The player the status bar follows (nil before the first level).
extern player_t* stplayer;
// False, after saying so on the console, during demos, in a network game,
// off the level or without a ship.
bool ST_CanCheat();
