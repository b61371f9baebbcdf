// The debriefing screen after a level, and the level-completion record the
// game flow fills for it.
#pragma once

#include <cstdint>

#include "world/g_flowstate.h"

struct levelcompletionplayer_t {
  uint8_t ingame;
  int32_t kills;
  int32_t items;
  int32_t secrets;
  int32_t leveltime;  // tics
  uint8_t primarydone;
  int32_t impactcount;
  int32_t frags[MAXPLAYERS];
};

// Filled by level completion, in this field order.
struct levelcompletion_t {
  int32_t episode;  // 0-based
  uint8_t visitedsecret;
  int32_t lastmap;  // 0-based
  int32_t nextmap;  // 0-based
  int32_t maxkills;
  int32_t maxitems;
  int32_t maxsecret;
  int32_t unused;
  uint8_t primaryobjective;
  int32_t partime;  // tics
  int32_t consoleplayer;
  levelcompletionplayer_t players[MAXPLAYERS];
};

extern levelcompletion_t levelcompletion;

// The console player's ratings from the record into the player's mission
// rating and history, and the episode total into the score table.
void TZ_StartDebriefing();
// The first tic of the run starts the music; fire or use held by any player
// in the game goes on to the next level.
void TZ_DebriefingTicker();
// The page on work screen 4, copied onto the frame.
void TZ_DrawDebriefing();
// Tests: the run's first debriefing again, and the missing-page warning.
void TZ_ResetDebriefing();
