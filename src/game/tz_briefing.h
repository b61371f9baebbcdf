// The mission briefing screen: a per-map command script that types text,
// shows pictures and scrolls an outline of the level's walls.
#pragma once

#include <cstdint>
#include <string>

struct event_t;

// What a command does each tic; RB_NONE leaves the record free for the next.
enum rbhandler_t : uint8_t {
  RB_NONE,
  RB_CLEARIMAGE,
  RB_CLEARTEXT,
  RB_DELAY,
  RB_ANIMATE,
  RB_SHOWIMAGE,
  RB_MAPPRINT,
  RB_NOTHING,
  RB_POINTMAP,
  RB_TYPETEXT,
  RB_SCROLLMAP,
  RB_WAITKEY,
};

struct rbcommand_t {
  rbhandler_t handler = RB_NONE;
  std::string text;  // image name, map text or the collected print text
  int32_t args[5] = {};
  int32_t counter = 0;
  uint8_t active = 0;
};

struct rbframedrawinfo_t {
  int32_t position = 0;  // scroll position, target and speed in transformed map units
  int32_t target = 0;
  int32_t speed = 128;
  std::string text;   // the text window
  std::string image;  // the picture window's lump, "" for none
  bool mapbuilt = false;
  bool finished = false;
};

constexpr int32_t MAXBRIEFINGCOMMANDS = 513;

extern rbcommand_t briefingcommands[MAXBRIEFINGCOMMANDS];
extern int32_t numbriefingcommands;
extern rbframedrawinfo_t briefingframe;
// Fire or use pressed on this screen, waiting for a command to take it.
extern uint8_t briefingkey;

// Takes a key once the script has finished, ending the briefing.
bool TZ_BriefingResponder(const event_t& ev);

// Parses "MissionBrief[episode][map]" of the current level; the number of
// commands read, 0 when the map has none.
int32_t TZ_LoadBriefing();
// One tic of the script.
void TZ_BriefingTicker();
void TZ_DrawBriefing();
// Back to the frozen level; the next frame fades.
void TZ_EndBriefing();
