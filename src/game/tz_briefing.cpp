/*
 * Turns a level's briefing script into a list of commands and plays it tic by tic into
 * briefingframe. TZ_LoadBriefing has to run first: it clears the state, tidies the text and parses
 * it. TZ_BriefingTicker then notes button presses, scrolls the map and runs the active commands
 * from the top until one asks to wait. Once a pass gets through the whole list the frame is marked
 * finished, and the next key press ends the briefing. briefingkey carries a press from the ticker
 * to the command that uses it up.
 */
#include "game/tz_briefing.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "game/d_event.h"
#include "game/d_frame.h"
#include "game/tz_briefingmap.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

rbcommand_t briefingcommands[MAXBRIEFINGCOMMANDS];
int32_t numbriefingcommands = 0;
rbframedrawinfo_t briefingframe;
uint8_t briefingkey = 0;

namespace {

// Comments and blank lines out, the first ':' a blank, a bare print made a
// print of an empty line; nothing left is no briefing.
std::string PrepareScript(const std::string& lump) {
  TDStringList lines;
  lines.SetTextStr(lump);
  std::string joined;
  for (int32_t i = 0; i < lines.Count(); i++) {
    std::string line = TrimText(lines[i]);
    if (line.empty() || line[0] == ';' || line.starts_with("//")) continue;
    // "DELAY:35" becomes "DELAY 35". Only the first colon goes, so later ones in a printed text
    // survive.
    if (const size_t colon = line.find(':'); colon != std::string::npos) line[colon] = ' ';
    const size_t blank = line.find(' ');
    const std::string word = UpperCaseAscii(line.substr(0, blank));
    const bool bare = blank == std::string::npos || TrimText(line.substr(blank)).empty();
    // PrintPiece turns this marker into nothing, so a bare PRINTLN still yields its line break.
    if (bare && (word == "PRINT" || word == "PRINTLN")) line = word + " \"$\"";
    if (!joined.empty()) joined += "\r\n";
    joined += line;
  }
  return joined;
}

// The raw rest of a print line: "$" a blank, "'" a grave accent.
std::string PrintPiece(std::string raw) {
  // Tested before the replacements, which would alter the marker's own '$'.
  if (TrimText(raw) == "\"$\"") return {};
  std::replace(raw.begin(), raw.end(), '$', ' ');
  std::replace(raw.begin(), raw.end(), '\'', '`');
  return raw;
}

bool IsPrintWord(const std::string& word) { return word == "PRINT" || word == "PRINTLN" || word == "PRINTNAME"; }

// A run of print words from the current one; the word after it is given back.
std::string ReadPrintRun(TScriptEngine& sc) {
  // Consecutive print lines become one text and so one command. The current token is already a
  // print word when this is called.
  std::string text;
  std::string word = UpperCaseAscii(sc.RawToken());
  for (;;) {
    if (word == "PRINTNAME") text += pilotname;
    else {
      text += PrintPiece(sc.GetRawLine());
      if (word == "PRINTLN") text += "\r\n";
    }
    if (!sc.GetString()) return text;
    word = UpperCaseAscii(sc.RawToken());
    if (!IsPrintWord(word)) {
      // The word that ended the run belongs to the next command; without giving it back
      // ParseScript would miss it.
      sc.UnGet();
      return text;
    }
  }
}

void ReadIntegers(TScriptEngine& sc, rbcommand_t& c, int32_t from, int32_t count) {
  // A number that cannot be read leaves its argument at the value it had.
  for (int32_t i = from; i < from + count; i++)
    if (sc.MustGetInteger()) c.args[i] = sc.Number();
}

void ReadName(TScriptEngine& sc, rbcommand_t& c) {
  if (sc.MustGetString()) c.text = sc.RawToken();
}

struct rbword_t {
  const char* word;
  rbhandler_t handler;
};
// The three print words share a handler because ReadPrintRun looks at the word itself. Words with
// RB_NOTHING take a place in the list but have no effect, whereas a word not found here is skipped
// by ParseScript.
constexpr rbword_t Words[] = {
    {"CLEARANIMWINDOW", RB_CLEARIMAGE}, {"CLEARTEXTWINDOW", RB_CLEARTEXT}, {"DELAY", RB_DELAY},
    {"DISPLAYANIMATION", RB_ANIMATE},   {"DISPLAYIMAGE", RB_SHOWIMAGE},    {"MAPPRINT", RB_MAPPRINT},
    {"NEXTPOINT", RB_NOTHING},          {"POINTMAP", RB_POINTMAP},         {"PRINT", RB_TYPETEXT},
    {"PRINTLN", RB_TYPETEXT},           {"PRINTNAME", RB_TYPETEXT},        {"SCROLLMAPX", RB_SCROLLMAP},
    {"SHOWSCREEN", RB_NOTHING},         {"WAITACTION", RB_WAITKEY},
};

rbhandler_t HandlerOf(const std::string& word) {
  for (const rbword_t& w : Words)
    if (word == w.word) return w.handler;
  return RB_NONE;
}

// The arguments of one command into c; false for a print run that collected nothing.
bool ReadCommand(TScriptEngine& sc, rbhandler_t handler, rbcommand_t& c) {
  switch (handler) {
    case RB_DELAY:
    case RB_SCROLLMAP: ReadIntegers(sc, c, 0, 1); break;
    // The three numbers are the frame count, the delay and the starting frame, as Animate reads
    // them.
    case RB_ANIMATE:
      ReadName(sc, c);
      ReadIntegers(sc, c, 0, 3);
      break;
    case RB_SHOWIMAGE:
      ReadName(sc, c);
      ReadIntegers(sc, c, 0, 2);
      break;
    case RB_MAPPRINT:
      ReadIntegers(sc, c, 0, 2);
      c.text = sc.GetStringEOL();
      break;
    case RB_POINTMAP: ReadIntegers(sc, c, 0, 5); break;
    case RB_TYPETEXT:
      c.text = ReadPrintRun(sc);
      return !c.text.empty();
    default: break;
  }
  return true;
}

void ParseScript(const std::string& script) {
  TScriptEngine sc(script);
  bool warned = false;
  while (sc.GetString()) {
    const rbhandler_t handler = HandlerOf(UpperCaseAscii(sc.RawToken()));
    // Only this one word is skipped, so whatever follows an unknown command is looked up as a
    // command in turn.
    if (handler == RB_NONE) continue;
    if (numbriefingcommands == MAXBRIEFINGCOMMANDS) {
      if (!warned) I_Warning("TZ_LoadBriefing(): more than %d commands, the rest ignored\r\n", MAXBRIEFINGCOMMANDS);
      warned = true;
      rbcommand_t spare;
      // The arguments are still read, into a throwaway, so that they are not taken for commands
      // themselves.
      ReadCommand(sc, handler, spare);
      continue;
    }
    rbcommand_t& c = briefingcommands[numbriefingcommands];
    // The slot may hold leftovers of a print run that collected nothing, as the count moves on
    // only after a successful read.
    c = {};
    c.active = 1;
    if (ReadCommand(sc, handler, c)) {
      c.handler = handler;
      numbriefingcommands++;
    }
  }
}

// --- the commands' tics: true when done for this tic ---

bool TakeKey() {
  if (!briefingkey) return false;
  briefingkey = 0;
  return true;
}

// Clearing active makes the ticker pass over the command from now on; returning true lets the next
// one run in the same tic.
bool Finish(rbcommand_t& c) {
  c.active = 0;
  return true;
}

// With n = 35 the command ends on its 35th tic. A key press ends it at once, as does an n of zero
// or less.
bool Delay(rbcommand_t& c) {
  const int32_t n = c.args[0];
  if (TakeKey()) c.counter = n;
  if (c.counter < n) c.counter++;
  return c.counter >= n ? Finish(c) : false;
}

// Never finishes: it stays active and returns true, so the picture keeps changing while later
// commands run.
bool Animate(rbcommand_t& c) {
  int32_t& frame = c.args[2];
  const int32_t frames = c.args[0], delay = c.args[1];
  if (frame == -1) frame = 1;
  if (c.counter < delay) {
    // The counter rises by 3 a tic. With a delay of 10 it goes 3, 6, 9, 12, and the fifth tic
    // changes the frame.
    c.counter += 3;
  } else {
    c.counter = 0;
    if (frames > 0 && ++frame > frames) frame = 1;
  }
  std::string name = c.text;
  // The last character of the name gives way to the frame number: "SHIP1" at frame 3 becomes
  // "SHIP3".
  if (!name.empty()) name.pop_back();
  briefingframe.image = name + std::to_string(frame);
  return true;
}

// Types one character a tic and holds up the commands after it. A text of 3 characters finishes on
// the fourth tic, while a key press shows it whole and finishes at once.
bool TypeText(rbcommand_t& c) {
  const auto length = static_cast<int32_t>(c.text.size());
  if (TakeKey()) {
    briefingframe.text = c.text;
    c.counter = length;
  }
  if (c.counter >= length) return Finish(c);
  briefingframe.text += c.text[static_cast<size_t>(c.counter++)];
  return false;
}

// Only sets the goal and the speed, then finishes; Scroll does the moving while the script goes
// on. A distance of 7000 gives speed 100, and from 17920 on the speed stays at 256.
bool ScrollMap(rbcommand_t& c) {
  briefingframe.target = c.args[0];
  const int64_t distance = std::abs(int64_t{briefingframe.position} - c.args[0]);
  briefingframe.speed = static_cast<int32_t>(std::min<int64_t>(distance / 70, 256));
  return Finish(c);
}

bool RunCommand(rbcommand_t& c) {
  switch (c.handler) {
    case RB_CLEARIMAGE: briefingframe.image.clear(); return Finish(c);
    case RB_CLEARTEXT: briefingframe.text.clear(); return Finish(c);
    case RB_DELAY: return Delay(c);
    case RB_ANIMATE: return Animate(c);
    // Not finished, so the picture is set again each tic; of several picture commands the last one
    // reached decides.
    case RB_SHOWIMAGE: briefingframe.image = c.text; return true;
    // The ticker builds the map before any command runs.
    case RB_MAPPRINT: TZ_BriefingMapPrint(c.args[0], c.args[1], c.text); return Finish(c);
    case RB_POINTMAP: TZ_BriefingMapPoint(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]); return Finish(c);
    case RB_TYPETEXT: return TypeText(c);
    case RB_SCROLLMAP: return ScrollMap(c);
    case RB_WAITKEY: return TakeKey() ? Finish(c) : false;
    default: return true;
  }
}

// A press, not a hold: the player's held flag follows the button.
void WatchButton(bool down, uint8_t& held) {
  // Only the change from up to down counts, so holding the button does not skip command after
  // command.
  if (down && !held) briefingkey = 1;
  held = down ? 1 : 0;
}

void Scroll() {
  rbframedrawinfo_t& f = briefingframe;
  if (f.target == f.position) return;
  const int64_t distance = std::abs(int64_t{f.position} - f.target);
  int64_t step = f.speed;
  // Slows down near the goal: at speed 100 a distance of 512 gives a step of 50, and a distance of
  // 100 gives the minimum of 16. The minimum also moves the map when ScrollMap's division gave
  // speed 0.
  if (distance < 1024) step = std::max<int64_t>(distance * f.speed / 1024, 16);
  // Keeps the last step from overshooting, so position lands exactly on target and the scrolling
  // stops.
  step = std::min(step, distance);
  f.position = static_cast<int32_t>(f.target < f.position ? f.position - step : f.position + step);
}

}  // namespace

int32_t TZ_LoadBriefing() {
  // Cleared before the lump is looked up, so a level without a briefing does not keep the previous
  // one's commands.
  briefingkey = 0;
  briefingframe = {};
  numbriefingcommands = 0;
  for (rbcommand_t& c : briefingcommands) c = {};
  // Most maps have no briefing: no lump is no briefing, not an error.
  const int32_t lump = W_CheckNumForName(FormatText("MissionBrief[%d][%d]", gameepisode, gamemap));
  if (lump < 0) return 0;
  const std::string script = PrepareScript(W_TextLumpNum(lump));
  if (script.empty()) return 0;
  ParseScript(script);
  return numbriefingcommands;
}

void TZ_BriefingTicker() {
  if (briefingframe.finished) return;
  if (!briefingframe.mapbuilt) {
    TZ_BuildBriefingMap();
    briefingframe.mapbuilt = true;
  }
  // Any player in the game can press; presses by several in the same tic count as one.
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    player_t& p = players[i];
    WatchButton(p.cmd.buttons & BT_ATTACK, p.attackdown);
    WatchButton(p.cmd.buttons & BT_USE, p.usedown);
  }
  // Runs before the commands, so a scroll that starts in this tic first moves the map in the next.
  Scroll();
  for (int32_t i = 0; i < numbriefingcommands; i++) {
    rbcommand_t& c = briefingcommands[i];
    // A command that returns false holds back everything after it. Each tic starts again at the
    // top, which refreshes the pictures still active.
    if (c.active && !RunCommand(c)) return;
  }
  briefingframe.finished = true;
}

bool TZ_BriefingResponder(const event_t& ev) {
  // Until the script is done keys are left to others; skipping ahead goes through the players'
  // buttons instead.
  if (ev.type != ev_keydown || !briefingframe.finished) return false;
  TZ_EndBriefing();
  return true;
}

void TZ_EndBriefing() {
  gamescreen = GS_LEVEL;
  wipegamescreen = -1;
}
