// 10,000 map objects spawned into a room and removed again (freed by the next
// ring walk), against as many bare 412-byte zone blocks allocated and freed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_blockmap.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_setup.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 10000;
constexpr int32_t kRecordSize = 412;

void Quiet(const std::string&) {}

// One 1024-unit room, its blockmap and line groups, and the tables.
void LoadRoom() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const TPrintHook previous = PrintHook;
  PrintHook = Quiet;
  Z_Init();
  I_InitInfo(true);
  MObj_Init();
  char folder[] = "/tmp/bench_mobjlife.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const int32_t marker = RoomGrid(1, 1, 1024).Install(folder);
  P_LoadVertexes(marker + ML_VERTEXES);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  P_LoadBlockMap();
  P_LoadSubsectors(marker + ML_SSECTORS);
  P_LoadNodes(marker + ML_NODES);
  P_LoadSegs(marker + ML_SEGS);
  P_GroupLines();
  P_InitThinkers();
  std::remove((std::string(folder) + "/E1M1.wad").c_str());
  std::remove(folder);
  PrintHook = previous;
}

void BM_SpawnAndRemoveMobjs(benchmark::State& state) {
  LoadRoom();
  std::vector<mobj_t*> spawned(kObjects);
  for (auto _ : state) {
    for (int32_t i = 0; i < kObjects; i++)
      spawned[i] = P_SpawnMobj((16 + i % 992) << 16, (16 + i / 11 % 992) << 16, ONFLOORZ, nullptr, MT_POSSESSED);
    for (mobj_t* mo : spawned) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SpawnAndRemoveMobjs);

void BM_ZoneRecordsOnly(benchmark::State& state) {
  LoadRoom();
  std::vector<void*> blocks(kObjects);
  for (auto _ : state) {
    for (int32_t i = 0; i < kObjects; i++) blocks[i] = Z_Malloc(kRecordSize, ZONE_LEVEL, nullptr);
    for (void* block : blocks) Z_Free(block);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ZoneRecordsOnly);

}  // namespace
