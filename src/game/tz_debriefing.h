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

// Computes the ratings from the record; nothing until the screen exists.
void TZ_StartDebriefing();
// One tic and the drawing of the screen; nothing until it exists.
void TZ_DebriefingTicker();
void TZ_DrawDebriefing();
