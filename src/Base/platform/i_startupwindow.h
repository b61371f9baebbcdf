// The start-up console's bodies: a terminal one (no display, and every test)
// and an SDL2 window. src/Base/i_startup.cpp keeps the state and picks a body
// at the first open; a body only shows what it is told.
#pragma once

#include <string>
#include <vector>

// What a body shows; i_startup.cpp owns it and hands it over on every change.
struct TStartUpView {
  std::string caption;
  std::vector<std::string> memo;  // the memo's lines, CR and LF stripped
  int mainposition = 0;           // 0 to STARTUPBARMAX
  bool subvisible = false;
  int subposition = 0;
  bool titlevisible = false;
  std::string title;
  bool netvisible = false;
  std::string netmessage;
};

constexpr int STARTUPBARMAX = 100;

// Which part of the view changed, so that a window repaints only that.
enum class TStartUpPart { Memo, MainBar, SubBar, Layout };

struct TStartUpBackend {
  bool (*open)(const TStartUpView& view);
  void (*close)();
  void* (*window)();  // the native window, nil when the body has none
  // Printed text as given (line feeds and all); only a terminal shows it.
  void (*text)(const std::string& text);
  void (*repaint)(const TStartUpView& view, TStartUpPart part);
  // Handles the body's waiting input; true when the person asked to abort
  // (Esc or the button in the window, Ctrl-C in the terminal) since the last call.
  bool (*pollabort)();
  // While the network panel shows, Ctrl-C asks for the abort; restored after.
  void (*watchabort)(bool watch);
};

const TStartUpBackend* I_TerminalStartUpBackend();
// Null when SDL cannot open a window.
const TStartUpBackend* I_SDLStartUpBackend();

// Tests only: the body the next opens use instead of the usual pick; null
// restores the pick.
void I_ForceStartUpBackend(const TStartUpBackend* body);
