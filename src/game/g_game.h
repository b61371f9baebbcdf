// The game flow's state as start-up sets it: the pending request, the game
// started, the movement tables and the game's event taker.
#pragma once

#include <cstdint>

#include "world/g_flowstate.h"

struct event_t;

enum gamerequest_t : uint8_t {
  ga_nothing = 0,
  ga_loadlevel = 1,
  ga_newgame = 2,
  ga_loadgame = 3,
  ga_savegame = 4,
  ga_playdemo = 5,
  ga_completed = 6,
  ga_finale = 7,
  ga_nextlevel = 8,
  ga_screenshot = 9,
};

extern gamerequest_t gamerequest;
// The player whose view is drawn (F12 cycles it).
extern int32_t displayplayer;
// Each player's expected consistency value by tic mod 12; the game ticker
// fills it as the level runs.
extern int16_t consistancy[MAXPLAYERS][12];
// A game was started by the user or the network.
extern bool usergame;
// The clock's tics when the level started.
extern int32_t levelstarttime;
// A savegame's level is being loaded.
extern bool loadinggame;

// -forcecompatibilitymode; the compatibility setting demo playback restores.
extern bool forcecompatibilitymode;
extern bool savedcompatibilitymode;

// Moves by speed index (walk, run, afterburner); -turbo scales the first two.
extern int32_t forwardmove[3];
extern int32_t sidemove[3];
extern int32_t angleturn[3];

// The last taker of an event: the game's input state (g_input.cpp).
bool G_HandleEvent(const event_t& ev);
// One game tic: requests, commands into the players, the screen's ticker.
// Nothing until the game flow exists.
void G_Ticker();
// Starts a game at the skill, episode and map.
void G_StartNewGame(int32_t skill, int32_t episode, int32_t map);

// Tests only: no request, no game, the movement tables as at start.
void G_ResetGame();
