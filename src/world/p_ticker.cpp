/*
 * Runs one tic of the world through a table of replaceable steps. P_Ticker first asks WorldHalted;
 * a halted tic changes nothing but tickerpaused, so leveltime stands still and the map-start
 * events wait. Then come the players, the thinker ring and the level logic, in that order.
 */
#include "world/p_ticker.h"

#include "Base/m_config.h"
#include "world/g_flowstate.h"
#include "world/p_animdefs.h"
#include "world/p_mapeffects.h"
#include "world/p_mobj.h"
#include "world/p_thinker.h"
#include "world/tz_actions.h"
#include "world/tz_forcefields.h"
#include "world/tz_triggers.h"

int32_t leveltime = 0;
uint8_t gamefreezed = 0;
uint8_t tickerpaused = 0;

tickersteps_t P_DefaultTickerSteps() {
  return {nullptr,        nullptr,        P_RunPlayer,   TZ_RunForceFields, TZ_CheckTriggerGrid, TZ_RunActions,
          P_UpdateSpecials, P_UpdateAnimDefs, P_RespawnQueuedItems, nullptr, nullptr, nullptr};
}

tickersteps_t P_TickerSteps = P_DefaultTickerSteps();

namespace {

// The set-up stores this raw view z for the console player; the first player
// think replaces it, so a level's first tic runs even under an open menu.
constexpr fixed_t FIRST_TIC_VIEWZ = 1;

bool WorldHalted() {
  if (paused) return true;
  if (!config_netgame && menuactive && !demoplayback && !demorecording && players[consoleplayer].viewz != FIRST_TIC_VIEWZ)
    return true;
  return !demoplayback && !demorecording && P_IsConsoleActive() && !config_netgame && leveltime != 0;
}

template <class F, class... A>
void Run(F* step, A... args) {
  if (step) step(args...);
}

}  // namespace

void P_Ticker() {
  tickerpaused = 1;
  if (WorldHalted()) return;
  tickerpaused = 0;

  const tickersteps_t& steps = P_TickerSteps;
  if (leveltime == 0) {
    Run(steps.MapStart);
    for (int32_t i = 0; i < MAXPLAYERS; i++)
      if (playeringame[i]) Run(steps.PlayerEnter, i);
  }
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i]) Run(steps.RunPlayer, &players[i]);
  // Comes after the player steps and before the ring walk, so a freeze set by a player's step does
  // not hold in a demo.
  if (demoplayback || demorecording) gamefreezed = 0;

  P_RunThinkers();

  if (!gamefreezed) {
    Run(steps.RunForceFields);
    Run(steps.CheckTriggerGrid);
    Run(steps.RunActions);
    Run(steps.UpdateSpecials);
    Run(steps.UpdateAnimDefs);
    Run(steps.RespawnQueuedItems);
    Run(steps.Tick, leveltime);
    // At leveltime 70 EverySecond gets 2; at 2100 it gets 60 and EveryMinute gets 1. On an
    // unfrozen first tic both fire with 0.
    if (leveltime % 35 == 0) {
      Run(steps.EverySecond, leveltime / 35);
      if (leveltime % 2100 == 0) Run(steps.EveryMinute, leveltime / 2100);
    }
  }
  // Counts frozen tics too, so a second or minute mark that falls in a freeze is skipped.
  leveltime++;
}
