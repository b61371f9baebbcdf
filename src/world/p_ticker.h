// The world ticker: one tic of the level. It decides whether the world runs
// (pause, menu, console), fires the map-start script events on the first tic,
// lets each present player think, walks the thinker ring, runs the game's
// level logic and the sector specials, and advances the level time.
#pragma once

#include <cstdint>

#include "world/p_player.h"

// Tics since the level started: 0 during its first tic.
extern int32_t leveltime;
// While set only player map objects think and the level logic is skipped.
extern uint8_t gamefreezed;
// Set on every entry of P_Ticker, cleared once the tic really runs.
extern uint8_t tickerpaused;

// The steps P_Ticker calls besides the ring walk, in its order. The world's own
// steps default to their functions; the script events are set by the script
// system (PS_EventMapStart, PS_EventPlayerEnter, PS_EventTick,
// PS_EventTimerEverySecond, PS_EventTimerEveryMinute) and skipped while nil.
struct tickersteps_t {
  void (*MapStart)();
  void (*PlayerEnter)(int32_t player);
  void (*RunPlayer)(player_t* player);
  void (*RunForceFields)();
  void (*CheckTriggerGrid)();
  void (*RunActions)();
  void (*UpdateSpecials)();
  void (*UpdateAnimDefs)();
  void (*RespawnQueuedItems)();
  void (*Tick)(int32_t leveltime);
  void (*EverySecond)(int32_t seconds);
  void (*EveryMinute)(int32_t minutes);
};
extern tickersteps_t P_TickerSteps;
// The table as it starts: the world's functions and no script.
tickersteps_t P_DefaultTickerSteps();

// One world tic; called once per game tic while the level is on screen.
void P_Ticker();
