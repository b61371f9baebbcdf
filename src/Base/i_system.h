// The system layer: the main routine, the main window's event handling, the
// per-frame and per-tic calls, and small services of the operating system.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/platform/i_window.h"

// I_Main, I_Init, I_StartFrame, I_StartTick and the shut-down's step list
// name higher parts and live in game/i_main.h.

// Set by I_Destroy; while set the window's events get no handling.
extern bool I_IsShuttingDown;
// True while the main window is deactivated or minimised; true at start until
// the first activation.
extern bool windowinactive;
// Set by I_MarkDiskBusy, read (and cleared) by the frame's disk-busy icon.
extern bool diskbusy;
// Read by I_Main before the window opens.
extern int32_t desktopwidth;
extern int32_t desktopheight;

// The ordered shut-down (i_destroy.cpp): I_Destroy runs the step list the
// game sets at start-up (I_ShutDownSteps), then ends the process with the exit
// code; I_PostQuit asks for it through the window's event queue.
using TShutDownHook = void (*)(int32_t code);
extern TShutDownHook I_ShutDownHook;
[[noreturn]] void I_Destroy(int32_t code);
void I_PostQuit();

// What the window procedure did with each window event: activation changes
// set windowinactive and call I_ActivateInputHook (I_ActivateInput, set by the
// game at start-up); a close request starts the
// ordered quit (I_PostQuit); the destroy event hides the window and calls
// I_Destroy(0).
void I_WindowProc(const TWindowEvent& event);
using TInputActivation = void (*)(bool active);
extern TInputActivation I_ActivateInputHook;
// Hands every waiting window event to I_WindowProc.
void I_ProcessWindowsMessages();

// SIGINT and SIGTERM only set I_QuitSignalled; the next frame (I_StartFrame)
// takes it and quits in order, outside the signal handler.
extern volatile std::sig_atomic_t I_QuitSignalled;
void I_InstallQuitSignals();
// True once per signal: clears the flag.
bool I_TakeQuitSignal();

// The main loop's time-critical mode (best effort: failures are ignored).
void I_RaiseThreadPriority();
void I_RestoreThreadPriority();

// A thread running procedure(parameter). Created suspended it waits for Resume.
using TThreadProcedure = int32_t (*)(void* parameter);
class TSystemThread {
 public:
  virtual ~TSystemThread() = default;  // waits for the procedure to end
  virtual void Resume() = 0;
  // True when the procedure has ended within `ms` milliseconds (< 0: forever).
  virtual bool WaitFor(int32_t ms) = 0;
  // The procedure's result once it has ended.
  virtual int32_t ExitCode() const = 0;
};
std::unique_ptr<TSystemThread> I_CreateThread(TThreadProcedure procedure, void* parameter,
                                              bool suspended);

// Busy wait on I_GetSeconds, yielding the processor between readings; with
// the fake test clock both only move it on.
void I_WaitMs(int32_t ms);
void I_Sleep(int32_t ms);
// Calls pass with the tics elapsed, once each time the tic count moves
// (sleeping a millisecond at a time in between), until it returns true.
void I_RunEveryTic(bool (*pass)(int32_t tics));

int32_t I_DesktopWidth();
int32_t I_DesktopHeight();
// Asks the desktop to repaint (the window system does it by itself here).
void I_RestoreDesktop();

// The before-operation hook of file streams.
void I_MarkDiskBusy();

// The 15 zero bytes of an empty tic command.
constexpr int32_t TICCMDSIZE = 15;
const void* I_GetEmptyTiccmd();

// The version text of the program (empty name or the program's own path):
// the build's version; other files have none here, so "".
std::string I_GetFileVersionText(std::string_view file);

// Tests only: flags, desktop size and the priority toggle back to their start.
void I_ResetSystemState();
