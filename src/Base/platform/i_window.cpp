/*
 * Forwards window calls to one cached table of functions, so callers need not know which body
 * runs. The first call that needs the table fixes the choice, from the environment first and then
 * from whether SDL could start. I_ResetWindowLayer clears it, and the next call chooses afresh.
 */
#include "Base/platform/i_window.h"

#include <strings.h>

#include <cstdlib>

#include "Base/platform/i_windowbackend.h"

namespace {

const TWindowBackend* backend = nullptr;

bool EnvironmentAsksHeadless() {
  const char* headless = std::getenv("MOX_HEADLESS");
  // Only the exact text 1 counts; any other value falls through to the tests below.
  if (headless && std::string(headless) == "1") return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0))
    return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display; either one being non-empty is enough to
  // try SDL.
  return (!x11 || !*x11) && (!wayland || !*wayland);
}

const TWindowBackend& Backend() {
  if (!backend) {
    if (!EnvironmentAsksHeadless()) backend = I_SDLWindowBackend();
    if (!backend) backend = I_DummyWindowBackend();
  }
  return *backend;
}

}  // namespace

bool I_IsHeadless() { return &Backend() == I_DummyWindowBackend(); }

bool I_CreateMainWindow(const std::string& title, bool borderless, bool topmost, int x, int y) {
  return Backend().create(title, borderless, topmost, x, y);
}

void I_DestroyMainWindow() { Backend().destroy(); }
void I_ShowMainWindow(bool show) { Backend().show(show); }
void I_ShowWindowCursor(bool show) { Backend().cursor(show); }
void I_PollWindowEvents(TWindowEventHandler handler) { Backend().poll(handler); }
void I_PostWindowEvent(const TWindowEvent& event) { Backend().post(event); }
void I_PostDestroyEvent() { I_PostWindowEvent({TWindowEventKind::Destroy}); }

void I_PlatformMessageBox(const std::string& title, const std::string& text, bool error) {
  Backend().messagebox(title, text, error);
}

void I_PlatformDesktopSize(int& width, int& height) { Backend().desktopsize(width, height); }

void I_ResetWindowLayer() {
  if (backend) backend->reset();
  backend = nullptr;
}
