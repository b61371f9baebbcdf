// The trace script: the tic commands a trace feeds the players, as a small
// text file. One line is a run of tics of one player:
//
//   <tics> <player> [<field>=<value> ...]    # a comment
//
// tics is 1 to 100000, player 0 to 3, and each field a ticcmd_t field by its
// own name (forwardmove, sidemove, angleturn, consistancy, chatchar, buttons,
// buttons2, savegame, lookleftright, flyup, flydown, look) with a decimal or
// 0x hexadecimal value in the field's range (look also takes -32768..-1, kept
// modulo 65536). Fields left out are 0. Each player's runs follow one another
// from tic 0; after its last run a player's commands are 0. A player named on
// any line is present in the game; "players 0 2" makes players present
// without commands. "seed <0..255>" sets the level's RandomSeed (default 0).
// Blank lines and text after '#' do not count; lines may end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/d_ticcmd.h"
#include "world/g_flowstate.h"

constexpr int32_t WT_MAXRUNTICS = 100000;

struct tracerun_t {
  int32_t tics;
  ticcmd_t cmd;
};

struct tracescript_t {
  bool present[MAXPLAYERS] = {};
  int32_t seed = 0;
  std::vector<tracerun_t> runs[MAXPLAYERS];

  // The player's command on the tic (0 = the level's first).
  ticcmd_t CommandAt(int32_t player, int32_t tic) const;
  // The tics up to the end of the longest player's runs.
  int32_t Length() const;
};

// False with a message "WT_ParseScript(): line <n>: ..." in error for a line
// that is not a run, a directive or a comment; script is then unspecified.
bool WT_ParseScript(std::string_view text, tracescript_t& script, std::string& error);
