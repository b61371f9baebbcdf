/*
 * Holds the console's state and moves it through its four states: closed, opening, open and
 * closing. C_Init resets the state, sizes the console, takes over the text printed so far and then
 * installs the print hook and the commands. After that C_Ticker drives everything: delays run out
 * into a slide, the slide changes the height until it settles, and the cursor blinks. Drawing is
 * requested through redraw flags in the shared state.
 */
#include "game/c_console.h"

#include "Base/c_print.h"
#include "Base/c_shellcmds.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/m_defaults.h"
#include "Base/m_fileprint.h"
#include "Base/m_stringlist.h"
#include "game/c_state.h"
#include "resources/v_video.h"
#include "resources/w_lumpcmds.h"
#include "world/g_flowstate.h"

TConsole con;

namespace {

constexpr int32_t CONSOLESCREEN = 2;

// The cache was already shown on standard output by the start-up hook: it
// goes to the mirror log and into the lines, not to the terminal again.
void TakeStartUpText() {
  const TDStringList* cache = I_StdOutCache();
  if (!cache) return;
  const std::string text = cache->GetTextStr();
  if (mirror_stdout) FilePrint(stdoutfile, text);
  C_FeedLines(text);
}

// Brings a bad setting to the nearer end after a warning: -3 becomes 0, and anything above the
// maximum becomes the maximum.
void ClampColormap() {
  if (console_colormap >= 0 && console_colormap <= CON_MAXCOLORMAP) return;
  I_Warning("C_Init(): console_colormap %d out of range [0..%d]\r\n", console_colormap, CON_MAXCOLORMAP);
  console_colormap = console_colormap < 0 ? 0 : CON_MAXCOLORMAP;
}

// A delay of 0 is idle. A delay of 1 fires on this very tic, and the state changes only on the
// step that reaches 0.
void TickDelay(int32_t& delay, conslide_t next) {
  if (delay <= 0) return;
  if (--delay == 0) con.state = next;
}

void Slide() {
  if (con.state == cs_opening) {
    con.height += con.slidespeed;
    if (con.height >= con.fullheight) {
      con.state = cs_open;
      // Settles on whole text rows: the rows counted in the step before, plus one. The full height
      // is changed along with it, so the closing slide measures from the height actually reached.
      con.fullheight = con.height = (con.visiblelines + 1) * CON_ROWHEIGHT;
    } else {
      con.visiblelines = con.height / CON_ROWHEIGHT;
    }
    con.redraw = true;
  } else if (con.state == cs_closing) {
    // The last fifth of the way up goes at double speed.
    con.height -= con.height > con.fullheight / 5 ? con.slidespeed : 2 * con.slidespeed;
    if (con.height <= 0) {
      con.state = cs_closed;
      con.height = con.visiblelines = 0;
    } else {
      con.visiblelines = con.height / CON_ROWHEIGHT;
    }
    con.redraw = true;
  }
}

void Blink() {
  if (--con.blinkcount > 0) return;
  con.blinkcount = CON_BLINKTICS;
  con.cursorvisible = !con.cursorvisible;
  // Showing the cursor only needs it drawn on top, while hiding it needs the image beneath
  // composed again.
  if (con.cursorvisible)
    con.cursorredraw = true;
  else
    con.redraw = true;
}

}  // namespace

void C_Init() {
  // Replaces the whole state, so it must come before anything here sets a field.
  C_ResetState();
  C_AdjustToScreen();
  con.initialised = true;
  ClampColormap();
  TakeStartUpText();
  PrintHook = C_PrintHook;
  P_ConsoleActive = C_IsConsoleActive;
  C_RegisterConsoleCommands();
  C_RegisterShellCommands();
  W_RegisterLumpCommands();
}

void C_ResetState() { con = TConsole(); }

void C_ShutDown() {
  con.initialised = false;
  con.running.clear();
  con.queue.clear();
  con.lines.clear();
}

void C_AdjustToScreen() {
  // A screen height of 200 gives a speed of 10 and a full height of 110, so opening takes 11 tics
  // at any size.
  con.slidespeed = V_GetScreenHeight(CONSOLESCREEN) / 20;
  con.fullheight = con.slidespeed * 11;
  con.charsperline = V_GetScreenWidth(CONSOLESCREEN) / CON_CELLWIDTH - 2;
  con.height = 0;
  con.rightedge = (con.charsperline + 1) * CON_CELLWIDTH;
  // With its height gone an open console would eat keys unseen: it slides
  // in again at the new size.
  if (con.state == cs_open) con.state = cs_opening;
  con.redraw = true;
}

bool C_IsConsoleActive() { return con.state != cs_closed; }
int32_t C_GetConsoleHeight() { return con.height; }

void C_Ticker() {
  if (!con.initialised) return;
  // Delays come before the slide, so one that runs out moves the console in the same tic. If both
  // run out together, opening wins because it is set last.
  TickDelay(con.closedelay, cs_closing);
  TickDelay(con.opendelay, cs_opening);
  Slide();
  Blink();
}
