// The program's one window and what the window system tells it, behind one
// interface: an SDL2 body, and a headless body that never opens anything.
#pragma once

#include <string>

enum class TWindowEventKind {
  Activate,    // the window got the input focus
  Deactivate,  // it lost the focus
  Minimise,
  Restore,
  Close,       // the window manager asks the window to close
  Destroy,     // posted by I_PostDestroyEvent: the ordered quit
};

struct TWindowEvent {
  TWindowEventKind kind;
};

using TWindowEventHandler = void (*)(const TWindowEvent& event);

// Headless when MOX_HEADLESS=1, when SDL is told to use its dummy or offscreen
// video driver, or when there is no display (or SDL cannot open it). Decided
// at the first call.
bool I_IsHeadless();

// Opens the (hidden) main window; false when the window system refuses.
bool I_CreateMainWindow(const std::string& title, bool borderless, bool topmost, int x, int y);
void I_DestroyMainWindow();
void I_ShowMainWindow(bool show);
void I_ShowWindowCursor(bool show);

// Hands every waiting event to `handler`, in order; returns when none is left.
void I_PollWindowEvents(TWindowEventHandler handler);
// Queues an event for the next poll (safe from any thread).
void I_PostWindowEvent(const TWindowEvent& event);
// The quit road: the next poll delivers TWindowEventKind::Destroy.
void I_PostDestroyEvent();

// A modal message box (leaving exclusive full screen first); headless, the
// text goes to stderr and nothing waits for a person.
void I_PlatformMessageBox(const std::string& title, const std::string& text, bool error);

// The primary screen's size in pixels.
void I_PlatformDesktopSize(int& width, int& height);

// Tests only: forget the headless decision and every queued event.
void I_ResetWindowLayer();
