// The ordered shut-down: the one way out of the running program. Its steps
// name parts of higher libraries, so the list is handed in (I_ShutDownHook).
#include <cstdlib>

#include "Base/i_system.h"

TShutDownHook I_ShutDownHook = nullptr;

void I_PostQuit() { I_PostDestroyEvent(); }

void I_Destroy(int32_t code) {
  if (I_ShutDownHook) I_ShutDownHook(code);
  std::exit(code);
}
