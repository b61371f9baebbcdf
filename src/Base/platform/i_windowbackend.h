// The table each window body fills in; i_window.cpp picks one at the first call.
#pragma once

#include "Base/platform/i_window.h"

struct TWindowBackend {
  bool (*create)(const std::string& title, bool borderless, bool topmost, int x, int y);
  void (*destroy)();
  void (*show)(bool show);
  void (*cursor)(bool show);
  void (*poll)(TWindowEventHandler handler);
  void (*post)(const TWindowEvent& event);
  void (*messagebox)(const std::string& title, const std::string& text, bool error);
  void (*desktopsize)(int& width, int& height);
  void (*reset)();
};

// Null when SDL cannot start its video subsystem (no display).
const TWindowBackend* I_SDLWindowBackend();
const TWindowBackend* I_DummyWindowBackend();
