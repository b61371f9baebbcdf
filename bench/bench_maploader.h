// Loads a map made by a test builder for a benchmark: its WAD is written to a
// temporary folder, made the lump directory and its geometry loaded by the
// geometry step of the level set-up (the WAD file itself
// is removed at once; the directory keeps it open). Any level loaded before is
// freed first.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/world/map_builder.h"
#include "../tests/world/room_grid.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_params.h"
#include "world/p_level.h"
#include "world/info_actions.h"
#include "world/p_mobj.h"
#include "world/p_setup.h"
#include "world/p_thinker.h"

inline void BenchLoadMap(const TMapBuilder& map) {
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  static bool zone = false;
  if (!zone) Z_Init();
  zone = true;
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  char folder[] = "/tmp/bench_map.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const int32_t marker = map.Install(folder);
  P_LoadMapGeometry(marker, nullptr);
  std::remove((std::string(folder) + "/" + map.name + ".wad").c_str());
  std::remove(folder);
  PrintHook = previous;
}

// The state and type tables, the map-object commands and an empty thinker
// ring, quietly.
inline void BenchLoadTables() {
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  I_InitInfo(true);
  MObj_Init();
  P_InitThinkers();
  PrintHook = previous;
}

// One 1024-unit room with the tables, loaded once for the whole program.
inline void BenchLoadRoomOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  BenchLoadMap(RoomGrid(1, 1, 1024));
  BenchLoadTables();
}

// A one-tic state of the action and its parameter text (nil: none).
inline int32_t BenchOneTicState(actionf_t action, const char* params, int32_t next) {
  const int32_t n = Info_GetNewState();
  states[n].sprite = 1;
  states[n].tics = 1;
  states[n].action = action;
  states[n].nextstate = static_cast<uint16_t>(next);
  if (params) states[n].params = new TCustomParamList(params);
  return n;
}

// Each iteration: `objects` objects of the type on a grid over the 1024-unit
// room, each handed to `prepare` and put into the start state, think for the
// tics and are removed; an item is one object's tic.
template <typename Prepare>
void BenchRunGrid(benchmark::State& state, int32_t type, int32_t start, int32_t objects, int32_t tics,
                  Prepare prepare) {
  for (auto _ : state) {
    std::vector<mobj_t*> spawned(static_cast<size_t>(objects));
    for (int32_t i = 0; i < objects; i++) {
      spawned[i] = P_SpawnMobj((16 + i % 992) << 16, (16 + i / 31 * 30 % 992) << 16, ONFLOORZ, nullptr, type);
      prepare(spawned[i]);
      P_SetMobjState(spawned[i], start);
    }
    for (int32_t t = 0; t < tics; t++) P_RunThinkers();
    for (mobj_t* mo : spawned) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * objects * tics);
}
