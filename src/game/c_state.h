// What the console's units share: its state, text storage, input line and
// metrics. Only the console's own units and its tests include this.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

enum conslide_t : uint8_t { cs_closed = 0, cs_closing = 1, cs_opening = 2, cs_open = 3 };

// The keys the console reacts to.
constexpr int32_t CK_BACKSPACECHAR = 8;
constexpr int32_t CK_ENTER = 13;
constexpr int32_t CK_ESCAPE = 27;
constexpr int32_t CK_CONSOLE = 126;
constexpr int32_t CK_BACKSPACE = 127;
constexpr int32_t CK_UPARROW = 173;
constexpr int32_t CK_DOWNARROW = 175;
constexpr int32_t CK_SHIFT = 182;
constexpr int32_t CK_F1 = 187;
constexpr int32_t CK_PAGEDOWN = 197;
constexpr int32_t CK_PAGEUP = 198;
constexpr int32_t CK_PRNT = 217;

constexpr int32_t CON_RINGSIZE = 256;
constexpr int32_t CON_HISTORYSIZE = 64;
constexpr int32_t CON_MAXLINES = 16384;
constexpr int32_t CON_TRIMLINES = 164;
constexpr int32_t CON_ROWHEIGHT = 9;
constexpr int32_t CON_CELLWIDTH = 8;
constexpr int32_t CON_BLINKTICS = 26;
constexpr int32_t CON_MAXCOLORMAP = 31;
constexpr const char* CON_PROMPT = "]";

struct conline_t {
  std::string text;
};

struct TConsole {
  bool initialised = false;
  conslide_t state = cs_closed;

  // Every completed line, oldest first.
  std::deque<std::string> lines;
  // The newest line at head, older ones at head + 1, ...; an empty entry ends them.
  std::array<conline_t, CON_RINGSIZE> ring;
  int32_t head = 0;
  std::string partial;
  // -1 while following the end, else the line index of the top shown line.
  int32_t firstshown = -1;
  bool paused = false;
  std::deque<std::string> pausebuffer;

  std::string input = CON_PROMPT;
  std::array<std::string, CON_HISTORYSIZE> history;
  int32_t historywrite = 0;
  int32_t historyrecall = 0;
  bool shift = false;

  int32_t slidespeed = 0;
  int32_t fullheight = 0;
  int32_t charsperline = 0;
  int32_t height = 0;
  int32_t visiblelines = 0;
  int32_t rightedge = 0;

  int32_t closedelay = 0;
  int32_t opendelay = 0;
  bool cursorvisible = false;
  int32_t blinkcount = CON_BLINKTICS;
  int32_t cursorx = 0, cursory = 0;
  bool redraw = true;
  bool cursorredraw = false;

  bool autoexecpending = true;
  std::vector<std::string> queue;
  // The full upper-cased paths of the command files being run.
  std::vector<std::string> running;
};

extern TConsole con;

// The input line back to the prompt alone.
void C_ResetInputLine();
bool C_InputLineEmpty();
// Each character of the text into the partial line; CR ends a line.
void C_FeedLines(const std::string& text);
void C_EmptyRing();
void C_PageUp();
void C_PageDown();
// Runs one command line as typed: the unknown-command message when nothing ran.
void C_RunCommandLine(const std::string& line);
// Runs a command file; name as the user gave it.
void C_ExecCommandFile(const std::string& name);
// Each trimmed line of the text that is neither empty nor a "//" comment.
void C_RunCommandText(const std::string& text);
// The weight (16.16) of the frame beneath in the copy of the visible rows:
// 0 when fully down.
int32_t C_BlendAlpha();
// The console's own commands (the table C_Init registers).
void C_RegisterConsoleCommands();
// "exec, execcommandfile".
void C_RegisterCommandFileCommands();
// The whole console back to its state before C_Init (tests).
void C_ResetState();
