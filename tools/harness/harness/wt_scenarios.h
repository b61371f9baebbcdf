// The traces the harness knows by name: a map (or a level of the sample
// data), the objects put into it after the level's set-up and the script of
// tic commands. To add one, write its map builder
// (tests/world/map_builder.h), its populate step and its script
// in wt_scenarios.cpp and append a row to the table there; the trace tests
// run every row (see tools/harness/README.md).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class TMapBuilder;

struct tracescenario_t {
  const char* name;
  // The map, named ExMy; written into a WAD of its own for the run.
  TMapBuilder (*map)();
  // Spawns the scenario's objects once the level is set up; may be nil.
  void (*populate)();
  // The script text (harness/wt_script.h) and the tics a run lasts.
  const char* script;
  int32_t tics;
  // A level of the sample data (the build's MOXSAMPLE.DAT with MOX.pk3), run
  // instead of the map, which is then nil.
  const char* samplelevel = nullptr;
};

std::span<const tracescenario_t> WT_Scenarios();
// Nil for an unknown name.
const tracescenario_t* WT_FindScenario(std::string_view name);
