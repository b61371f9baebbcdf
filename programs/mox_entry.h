// The entry both programs share: process settings, last-chance handlers,
// then I_Main with the build each program installed.
#pragma once

#include <csignal>
#include <clocale>
#include <cstdlib>
#include <exception>

#include "Base/i_io.h"
#include "Base/i_system.h"
#include "game/d_main.h"
#include "game/i_main.h"

namespace entry {

inline volatile std::sig_atomic_t crashing = 0;

// Whatever was printed before the crash is the best clue; save it once.
inline void SaveCacheOnce() {
  if (crashing) return;
  crashing = 1;
  I_FlushStdOutCache();
}

[[noreturn]] inline void OnTerminate() {
  SaveCacheOnce();
  std::_Exit(1);
}

// Not async-signal-safe, and meant as a last try only: the default action
// runs afterwards, so the crash stays visible to the shell and to debuggers.
inline void OnCrashSignal(int signal) {
  SaveCacheOnce();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace entry

inline int MoxEntry(int argc, char** argv) {
  using namespace entry;
  // Numbers in texts and files always use '.'; the x86-64 default floating-point
  // state (every exception masked, round to nearest) is the one the engine wants.
  std::setlocale(LC_NUMERIC, "C");
  std::set_terminate(OnTerminate);
  std::signal(SIGSEGV, OnCrashSignal);
  std::signal(SIGABRT, OnCrashSignal);

  D_SetProgramArguments(argc, argv);
  try {
    I_Main();
  } catch (...) {
    // The ordered shut-down does not run on this road; a crash must not look
    // like a normal quit to scripts, so the code is 1.
    SaveCacheOnce();
    return 1;
  }
}
