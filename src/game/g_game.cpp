#include "game/g_game.h"

#include "game/d_event.h"
#include "game/d_main.h"
#include "world/g_flowstate.h"

gamerequest_t gamerequest = ga_nothing;
int32_t displayplayer = 0;
int16_t consistancy[MAXPLAYERS][12];
bool usergame = false;
int32_t levelstarttime = 0;
bool loadinggame = false;

bool forcecompatibilitymode = false;
bool savedcompatibilitymode = false;

int32_t forwardmove[3] = {36, 50, 70};
int32_t sidemove[3] = {32, 42, 50};
int32_t angleturn[3] = {640, 1280, 320};

void G_Ticker() {}

// The level itself loads once levels can be set up; the game's values are
// what the rest reads meanwhile.
void G_StartNewGame(int32_t skill, int32_t episode, int32_t map) {
  gameskill = skill;
  respawnmonsters = skill == sk_nightmare || respawnparm;
  gameepisode = episode;
  gamemap = map;
  usergame = true;
}

void G_ResetGame() {
  gamerequest = ga_nothing;
  gamescreen = GS_TITLEPAGE;
  displayplayer = 0;
  gameskill = 0;
  gameepisode = 1;
  gamemap = 1;
  usergame = false;
  deathmatch = 0;
  respawnmonsters = false;
  forcecompatibilitymode = false;
  savedcompatibilitymode = false;
  const int32_t forward[3] = {36, 50, 70}, side[3] = {32, 42, 50}, turn[3] = {640, 1280, 320};
  for (int i = 0; i < 3; i++) {
    forwardmove[i] = forward[i];
    sidemove[i] = side[i];
    angleturn[i] = turn[i];
  }
}
