// The trace runner: puts every world global back to its start, sets up the
// level of a WAD, then per tic copies the script's commands into the present
// players and runs the world ticker, recording the world hash after each tic.
// Two runs of the same trace must give the same hashes, whatever process or
// worker count they run in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/wt_script.h"
#include "world/p_worldhash.h"

struct tracescenario_t;

// The level's RandomSeed comes from the script. A game data run's
// definitions, aliases, archive and patch values go too.
void WT_ResetWorld(const tracescript_t& script);

struct traceoptions_t {
  std::string wad;  // the WAD file holding the map
  // With a game data file the level comes from it, converted, instead of the
  // WAD, with the engine archive's lumps and definitions (archive may be
  // empty), read as the game's start-up reads them.
  std::string archive;
  std::string dat;
  std::string map = "E1M1";
  int32_t tics = 200;
  tracescript_t script;
  // 1: usemultithread off; more: on, the pools started for that many processors.
  int32_t workers = 1;
  void (*populate)() = nullptr;
  // Keep each tic's named dump, to tell where two runs part.
  bool keepdumps = false;
  // Runs after the world's reset, before the level's set-up (a demo starts
  // there); may be nil.
  void (*begin)() = nullptr;
  // Each present player's command passes through it before the ticker (a
  // demo records or replaces it there); may be nil.
  void (*command)(ticcmd_t& cmd) = nullptr;
  // Runs after each tic's ticker, before its hash (a renderer draws a frame
  // there, which must leave the world as it found it); may be nil.
  void (*frame)() = nullptr;
  // After this many tics (0: right after the populate step) the world is
  // saved into memory, the level set up again and the world loaded over it;
  // -1 never. The cursors, RandomSeed, the key counter and the level time,
  // which the savegame leaves to its header or does not carry, are put back.
  int32_t saveat = -1;
  // Hashes of the load form of the dump (p_worldhash.h), which a straight
  // run and a loaded one share.
  bool loaddump = false;
};

struct traceresult_t {
  std::string start;                // the hash after the set-up
  std::vector<std::string> hashes;  // after each tic
  std::vector<TWorldDump> dumps;    // the set-up's, then each tic's (keepdumps)
  std::string setup;                // what the set-up and the populate step printed
};

// The world's savegame blocks as one run of bytes, in their order.
std::vector<uint8_t> WT_SaveWorld();
// Sets the level up again and reads the blocks over it (the blocks' readers
// stop a damaged run through I_Error); then, with restore, puts back what the
// blocks do not carry as it was before.
void WT_LoadWorld(const std::vector<uint8_t>& bytes, bool restore = true);

// False with a message for a WAD or data file without the map, a data file
// without lumps, or a bad map name.
bool WT_RunTrace(const traceoptions_t& options, traceresult_t& result, std::string& error);

// The scenario's map written as a WAD in folder (or, for a row on the sample
// data, the build's MOXSAMPLE.DAT and MOX.pk3), its script, tics and
// objects; false with a message when the WAD can not be written.
bool WT_ScenarioOptions(const tracescenario_t& scenario, const std::string& folder, traceoptions_t& options,
                        std::string& error);
// Writes the scenario's map as a WAD in folder and runs it with its script.
bool WT_RunScenario(const tracescenario_t& scenario, const std::string& folder, int32_t workers, bool keepdumps,
                    traceresult_t& result, std::string& error);

// "start <hash>" then "tic <n> <hash>" per tic, one a line.
std::string WT_TraceText(const traceresult_t& result);

// "" when the traces agree; else the first tic they part at ("set-up" for
// the state before the first tic) and, with kept dumps, the first field.
std::string WT_CompareTraces(const traceresult_t& a, const traceresult_t& b);
// The same for two printed traces: the first line they differ in.
std::string WT_CompareTraceTexts(const std::string& a, const std::string& b);
