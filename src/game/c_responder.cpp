// The console's event taker: the command queue, the console key, typing,
// the history and paging.
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "game/c_console.h"
#include "game/c_state.h"
#include "game/d_event.h"
#include "game/g_game.h"
#include "game/hu_fonts.h"

namespace {

// Lines queued while the pass runs are dropped with it.
void RunQueue() {
  if (con.queue.empty()) return;
  const size_t count = con.queue.size();
  const bool saved = C_CommandFromData;
  C_CommandFromData = true;
  for (size_t i = 0; i < count; i++) C_ExecuteCmd(con.queue[i]);
  C_CommandFromData = saved;
  con.queue.clear();
}

void ReleasePause() {
  // Cleared first, or C_AddLine would put each held line straight back into the pause buffer.
  con.paused = false;
  std::deque<std::string> held;
  held.swap(con.pausebuffer);
  for (const std::string& line : held) C_AddLine(line);
}

void EnterLine() {
  if (C_InputLineEmpty()) return;
  const std::string line = con.input;
  ConsolePrint(line + "\r\n");
  con.history[con.historywrite] = line;
  con.historywrite++;
  // Taken before the wrap, so that one step up finds the new line: a line written to slot 63
  // leaves historyrecall at 64, and up goes to 63 although the write position is back at 0.
  con.historyrecall = con.historywrite;
  if (con.historywrite >= CON_HISTORYSIZE) con.historywrite = 0;
  // The emptied slot marks where the history ends. Recall refuses to step onto it, which leaves at
  // most 63 lines in reach.
  con.history[con.historywrite].clear();
  C_RunCommandLine(line.substr(1));
  C_ResetInputLine();
}

void Recall(int32_t candidate) {
  if (con.history[candidate].empty()) return;
  con.input = con.history[candidate];
  con.historyrecall = candidate;
  con.redraw = true;
}

void TypeKey(int32_t key) {
  switch (key) {
    case CK_ENTER:
      EnterLine();
      return;
    case CK_ESCAPE:
      if (C_InputLineEmpty())
        con.state = cs_closing;
      else
        C_ResetInputLine();
      return;
    case CK_CONSOLE:
      con.state = cs_closing;
      return;
    case CK_BACKSPACE:
      // The prompt is part of the input and has to stay: C_InputLineEmpty compares with it and
      // EnterLine cuts one character off the front.
      if (!C_InputLineEmpty()) con.input.pop_back();
      con.redraw = true;
      return;
    case CK_UPARROW:
      Recall(con.historyrecall - 1 < 0 ? CON_HISTORYSIZE - 1 : con.historyrecall - 1);
      return;
    case CK_DOWNARROW:
      Recall(con.historyrecall + 1 > CON_HISTORYSIZE - 1 ? 0 : con.historyrecall + 1);
      return;
    case CK_PAGEUP:
      C_PageUp();
      return;
    case CK_PAGEDOWN:
      C_PageDown();
      return;
    default:
      break;
  }
  if (key < 32 || key > 128) return;
  if (con.shift) key = HU_ShiftChar(key);
  con.input.push_back(static_cast<char>(key));
  con.redraw = true;
}

}  // namespace

void C_ResetInputLine() {
  con.input = std::string(CON_PROMPT);
  con.redraw = true;
}

bool C_InputLineEmpty() { return con.input == CON_PROMPT; }

void C_RunCommandLine(const std::string& line) {
  if (!C_ExecuteCmd(line)) C_UnknownCommand();
}

void C_QueueCommand(const std::string& line) {
  if (con.initialised) con.queue.push_back(line);
}

bool C_HandleEvent(const event_t& ev) {
  if (!con.initialised) return false;
  if (con.autoexecpending) {
    // Cleared before the run, so an event handled from inside it does not start it again.
    con.autoexecpending = false;
    C_RunAutoExec();
  }
  // Comes before the type test, so mouse and joystick events drive the queue too.
  RunQueue();
  if (ev.type != ev_keydown && ev.type != ev_keyup) return false;
  const int32_t key = ev.data1;
  const bool down = ev.type == ev_keydown;
  // Followed in every console state, so shift is already right when the console opens with the key
  // held.
  if (key == CK_SHIFT) con.shift = down;
  if (con.state == cs_closed || con.state == cs_closing) {
    if (down && key == CK_CONSOLE) {
      con.state = cs_opening;
      return true;
    }
  } else if (down) {
    if (con.paused)
      ReleasePause();
    else
      TypeKey(key);
    return true;
  }
  // Key presses get here only while the console is closed or closing. Releases end in false in
  // every state, so the later takers see them.
  if (down && (key == CK_PRNT || (key == CK_F1 && devparm))) {
    gamerequest = ga_screenshot;
    return true;
  }
  return false;
}
