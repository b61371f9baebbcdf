/*
 * Turns window events and quit signals into state the program can act on, and supplies waiting,
 * tic pacing and the main thread's priority. I_ProcessWindowsMessages feeds events to
 * I_WindowProc, which records focus and minimising through SetInactive or starts the quit. Once
 * I_IsShuttingDown is set, events are dropped. Signals take another way: the handler only sets a
 * flag, which I_TakeQuitSignal collects later.
 */
#include "Base/i_system.h"

#include <csignal>
#include <cstdlib>
#include <thread>

#include "Base/i_clock.h"
#include "Base/platform/i_osfiles.h"
#include "Base/platform/i_osthread.h"

TInputActivation I_ActivateInputHook = nullptr;
bool I_IsShuttingDown = false;
bool windowinactive = true;
bool diskbusy = false;
int32_t desktopwidth = 0;
int32_t desktopheight = 0;

namespace {

// Marks a priority that could not be read; it lies far outside the range of nice values.
constexpr int INVALIDPRIORITY = 2147483647;
// The nice value of the time-critical mode; without the right to raise it the
// call fails and the loop runs at normal priority.
constexpr int CRITICALPRIORITY = -20;

// Activation and minimising are separate facts under SDL; the window is
// inactive while either says so.
bool windowfocused = false;
bool windowminimised = false;

int savedpriority = INVALIDPRIORITY;
bool priorityraised = false;
// The thread that ran the static initialisation: the main thread.
const int64_t mainthread = I_OSThreadId();

const uint8_t emptyticcmd[TICCMDSIZE] = {};

// A window activated while minimised stays inactive until Restore arrives. The hook is called for
// each such event, even when the result is the same as before.
void SetInactive(bool focused, bool minimised) {
  windowfocused = focused;
  windowminimised = minimised;
  windowinactive = !focused || minimised;
  if (I_ActivateInputHook) I_ActivateInputHook(!windowinactive);
}

}  // namespace

void I_WindowProc(const TWindowEvent& event) {
  if (I_IsShuttingDown) return;
  switch (event.kind) {
    case TWindowEventKind::Activate: SetInactive(true, windowminimised); break;
    case TWindowEventKind::Deactivate: SetInactive(false, windowminimised); break;
    case TWindowEventKind::Minimise: SetInactive(windowfocused, true); break;
    case TWindowEventKind::Restore: SetInactive(windowfocused, false); break;
    // A close that did nothing would look like a hang: it quits in order.
    case TWindowEventKind::Close: I_PostQuit(); break;
    case TWindowEventKind::Destroy:
      I_ShowMainWindow(false);
      I_Destroy(0);
  }
}

volatile std::sig_atomic_t I_QuitSignalled = 0;

namespace {

// Very little is allowed inside a signal handler, so it sets the flag and leaves the quitting to
// normal code.
void OnQuitSignal(int) { I_QuitSignalled = 1; }

}  // namespace

void I_InstallQuitSignals() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
}

bool I_TakeQuitSignal() {
  if (!I_QuitSignalled) return false;
  // Signals that arrived before this call count as one.
  I_QuitSignalled = 0;
  return true;
}

void I_ProcessWindowsMessages() { I_PollWindowEvents(I_WindowProc); }

void I_RaiseThreadPriority() {
  // A second raise would otherwise save the raised priority as the one to go back to.
  if (priorityraised) return;
  priorityraised = true;
  int32_t current = 0;
  savedpriority = I_OSGetThreadPriority(mainthread, current) ? current : INVALIDPRIORITY;
  // When the old value is unknown the priority stays as it is, since it could not be put back.
  if (savedpriority != INVALIDPRIORITY) I_OSSetThreadPriority(mainthread, CRITICALPRIORITY);
}

void I_RestoreThreadPriority() {
  if (!priorityraised) return;
  if (savedpriority != INVALIDPRIORITY)
    I_OSSetThreadPriority(mainthread, savedpriority);
  priorityraised = false;
}

void I_WaitMs(int32_t ms) {
  // Milliseconds become nanoseconds. The cast comes before the product, which would overflow 32
  // bits from 2148 ms on.
  if (I_AdvanceFakeClock(static_cast<int64_t>(ms) * 1000000)) return;
  // Yields in a loop instead of sleeping: this keeps a core busy but does not depend on how late a
  // sleep wakes up.
  long double start = I_GetSeconds();
  while ((I_GetSeconds() - start) * 1000 < ms) std::this_thread::yield();
}

void I_Sleep(int32_t ms) {
  if (I_AdvanceFakeClock(static_cast<int64_t>(ms > 0 ? ms : 0) * 1000000)) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0));
}

void I_RunEveryTic(bool (*pass)(int32_t tics)) {
  int32_t last = I_GetTics();
  bool done = false;
  while (!done) {
    int32_t now;
    while ((now = I_GetTics()) == last) I_Sleep(1);
    // The pass gets the tics since the previous one: 100 to 103 gives 3. Because last takes the
    // value read before the pass, tics that go by during it count towards the next.
    done = pass(now - last);
    last = now;
  }
}

int32_t I_DesktopWidth() { return desktopwidth; }
int32_t I_DesktopHeight() { return desktopheight; }

void I_RestoreDesktop() {}

void I_MarkDiskBusy() { diskbusy = true; }

const void* I_GetEmptyTiccmd() { return emptyticcmd; }

std::string I_GetFileVersionText(std::string_view file) {
  if (file.empty()) return MOX_VERSION_TEXT;
  const std::string self = I_OSExecutablePath();
  if (!self.empty() && file == self) return MOX_VERSION_TEXT;
  return "";
}

void I_ResetSystemState() {
  // Must run before savedpriority is cleared, as it restores from that value.
  I_RestoreThreadPriority();
  savedpriority = INVALIDPRIORITY;
  I_IsShuttingDown = false;
  I_QuitSignalled = 0;
  windowinactive = true;
  windowfocused = false;
  windowminimised = false;
  diskbusy = false;
  desktopwidth = 0;
  desktopheight = 0;
}
