// A fake clock one tic on, with the net state set up, for one main-loop pass
// that runs a tic; and putting both back.
#pragma once

#include "Base/i_clock.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/d_ticks.h"

inline void StartOneTicPass() {
  I_SetFakeClockForTests(1'000'000'000);
  I_GetSeconds();  // base time
  D_ResetNetState();
  D_ResetTicRunners();
  D_TicCalls.DrawFrame = [] {};  // the title page's picture is not loaded here
  D_CheckNetGame();
  I_AdvanceFakeClock(1'000'000'000 / 35 + 1);
}

inline void EndTicPasses() {
  D_ResetNetState();
  I_ShutDownNetwork();
  I_ResetClock();
}
