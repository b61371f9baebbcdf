#include "Base/platform/sdl/i_sdlwindow.h"

#include <strings.h>

#include <cstdio>

#include "Base/platform/i_dialogchild.h"
#include "Base/platform/i_windowbackend.h"
#include "Base/platform/sdl/i_sdlstartup.h"

namespace {

SDL_Window* window = nullptr;
Uint32 posttype = 0;  // our own event type, registered at start-up
TSDLEventHook eventhook = nullptr;

void DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 640;
    height = 480;
  }
}

bool Create(const std::string& title, bool borderless, bool topmost, int x, int y) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Full screen is the usual mode, and only a window manager would stretch a
  // smaller window to it: the window starts at the desktop's size. The video
  // layer sizes it for the other modes.
  int width = 0, height = 0;
  DesktopSize(width, height);
  window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  return window != nullptr;
}

void Destroy() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

void Show(bool show) {
  if (!window) return;
  if (show)
    SDL_ShowWindow(window);
  else
    SDL_HideWindow(window);
}

void Cursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void DispatchWindowEvent(const SDL_WindowEvent& event, TWindowEventHandler handler) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: handler({TWindowEventKind::Activate}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: handler({TWindowEventKind::Deactivate}); break;
    case SDL_WINDOWEVENT_MINIMIZED: handler({TWindowEventKind::Minimise}); break;
    case SDL_WINDOWEVENT_RESTORED: handler({TWindowEventKind::Restore}); break;
    case SDL_WINDOWEVENT_CLOSE: handler({TWindowEventKind::Close}); break;
    default: break;
  }
}

void Poll(TWindowEventHandler handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == posttype)
      handler({static_cast<TWindowEventKind>(event.user.code)});
    else if (event.type == SDL_WINDOWEVENT) {
      // The start-up window's own events are not the main window's.
      SDL_Window* startup = I_SDLStartUpWindow();
      if (!startup || event.window.windowID != SDL_GetWindowID(startup)) DispatchWindowEvent(event.window, handler);
    }
    else if (event.type == SDL_QUIT)  // Ctrl+C, or the session ends
      handler({TWindowEventKind::Close});
    else if (eventhook)
      eventhook(event);
  }
}

void Post(const TWindowEvent& event) {
  SDL_Event posted{};
  posted.type = posttype;
  posted.user.code = static_cast<Sint32>(event.kind);
  SDL_PushEvent(&posted);
}

void MessageBox(const std::string& title, const std::string& text, bool error) {
  // A box cannot show over an exclusive full screen.
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN)
    SDL_SetWindowFullscreen(window, 0);
  Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // While the start-up window shows, a box belongs to it.
  SDL_Window* owner = I_SDLStartUpWindow() ? I_SDLStartUpWindow() : window;
  // SDL shows the box from a child process and waits for it.
  TDialogChildGuard guard;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), owner) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
  }
}

void Reset() {
  Destroy();
  eventhook = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  posttype = 0;
}

const TWindowBackend sdlbackend = {Create, Destroy, Show, Cursor, Poll,
                                   Post, MessageBox, DesktopSize, Reset};

bool IsHeadlessDriver(const char* driver) {
  return driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0);
}

}  // namespace

const TWindowBackend* I_SDLWindowBackend() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  if (IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  posttype = SDL_RegisterEvents(1);
  if (posttype == static_cast<Uint32>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return &sdlbackend;
}

SDL_Window* I_SDLMainWindow() { return window; }

void I_SetSDLEventHook(TSDLEventHook hook) { eventhook = hook; }
