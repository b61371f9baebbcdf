#include "game/d_ticks.h"

#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "game/d_event.h"
#include "game/i_main.h"

bool singletics = false;

namespace {

int32_t lasttic = 0;

void RunToNextTic() {
  const int32_t now = I_GetTics();
  while (I_GetTics() == now && !I_IsShuttingDown) I_Sleep(1);
  if (I_GetTics() == lasttic) return;
  lasttic = I_GetTics();
  I_StartTick();
  D_DispatchEvents();
}

}  // namespace

void D_RunMultipleTicks() { RunToNextTic(); }
void D_RunSingleTick() { RunToNextTic(); }
