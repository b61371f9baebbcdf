#include "Base/i_system.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_clock.h"
#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "game/d_main.h"
#include "game/i_input.h"
#include "sound/i_sound.h"

bool I_IsShuttingDown = false;
bool windowinactive = true;
bool diskbusy = false;
int32_t desktopwidth = 0;
int32_t desktopheight = 0;

namespace {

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
const pid_t mainthread = static_cast<pid_t>(syscall(SYS_gettid));

const uint8_t emptyticcmd[TICCMDSIZE] = {};

void SetInactive(bool focused, bool minimised) {
  windowfocused = focused;
  windowminimised = minimised;
  windowinactive = !focused || minimised;
  I_ActivateInput(!windowinactive);
}

}  // namespace

[[noreturn]] void I_Main() {
  I_PlatformDesktopSize(desktopwidth, desktopheight);
  std::string title = D_VersionString() + " - " + D_BuildString();
  if (!I_CreateMainWindow(title, true, soft_fullscreen == 1, soft_windowxpos, soft_windowypos))
    std::exit(1);
  I_ShowWindowCursor(false);
  D_KurnMain();
}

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

void I_ProcessWindowsMessages() { I_PollWindowEvents(I_WindowProc); }

void I_StartFrame() {
  I_ProcessWindowsMessages();
  I_UpdateMusic();
  I_PollInput();
}

void I_StartTick() {
  if (!windowinactive) I_PollInput();
}

void I_Init() {
  ConsolePrint("I_DetectOS: Detecting operating system.\r\n");
  I_DetectOS();
  ConsolePrint("I_InitSound: Initializing DirectSound.\r\n");
  I_InitSound();
  ConsolePrint("I_InitMusic: Initializing music.\r\n");
  I_InitMusic();
  ConsolePrint("I_InitInput: Initializing Input Devices.\r\n");
  I_InitInput();
  C_AddCmd("usemmx, mmx", I_CmdUseMMX);
}

void I_RaiseThreadPriority() {
  if (priorityraised) return;
  priorityraised = true;
  errno = 0;
  int current = getpriority(PRIO_PROCESS, static_cast<id_t>(mainthread));
  savedpriority = (current == -1 && errno != 0) ? INVALIDPRIORITY : current;
  if (savedpriority != INVALIDPRIORITY)
    setpriority(PRIO_PROCESS, static_cast<id_t>(mainthread), CRITICALPRIORITY);
}

void I_RestoreThreadPriority() {
  if (!priorityraised) return;
  if (savedpriority != INVALIDPRIORITY)
    setpriority(PRIO_PROCESS, static_cast<id_t>(mainthread), savedpriority);
  priorityraised = false;
}

void I_WaitMs(int32_t ms) {
  long double start = I_GetSeconds();
  while ((I_GetSeconds() - start) * 1000 < ms) std::this_thread::yield();
}

void I_Sleep(int32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0));
}

int32_t I_DesktopWidth() { return desktopwidth; }
int32_t I_DesktopHeight() { return desktopheight; }

void I_RestoreDesktop() {}

void I_MarkDiskBusy() { diskbusy = true; }

const void* I_GetEmptyTiccmd() { return emptyticcmd; }

std::string I_GetFileVersionText(std::string_view file) {
  if (file.empty()) return MOX_VERSION_TEXT;
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length > 0 && file == std::string_view(self, static_cast<size_t>(length)))
    return MOX_VERSION_TEXT;
  return "";
}

void I_ResetSystemState() {
  I_RestoreThreadPriority();
  savedpriority = INVALIDPRIORITY;
  I_IsShuttingDown = false;
  windowinactive = true;
  windowfocused = false;
  windowminimised = false;
  diskbusy = false;
  desktopwidth = 0;
  desktopheight = 0;
}
