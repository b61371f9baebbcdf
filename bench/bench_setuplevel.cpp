// The whole level set-up of a map of 10,000 lines against its geometry step
// alone: the fix-ups, slopes and matrix must stay near the loaders' cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "resources/i_tmpfiles.h"
#include "resources/w_wad.h"
#include "world/nd_glnodes.h"
#include "world/p_level.h"
#include "world/p_setup.h"

namespace {

bool NoBuilder(const std::vector<std::string>&, bool) { return false; }

// 50 x 50 rooms of 64 units, four walls each, in a folder of its own that
// also takes the node cache the set-up looks for.
int32_t InstallRooms() {
  static int32_t marker = -1;
  if (marker >= 0) return marker;
  PrintHook = [](const std::string&) {};
  Z_Init();
  char folder[] = "/tmp/bench_setup.XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  I_InitTempFiles();
  ND_ProgramRunner = NoBuilder;
  ND_GLBSPProgram = "sh";
  marker = RoomGrid(50, 50, 64).Install(folder);
  return marker;
}

void BM_GeometryStepAlone(benchmark::State& state) {
  const int32_t marker = InstallRooms();
  for (auto _ : state) {
    Z_FreeTags(ZONE_LEVEL, 99);
    P_ClearLevelArrays();
    P_LoadMapGeometry(marker, nullptr);
    benchmark::DoNotOptimize(NumLines);
  }
}
BENCHMARK(BM_GeometryStepAlone)->Unit(benchmark::kMillisecond);

void BM_WholeLevelSetup(benchmark::State& state) {
  InstallRooms();
  for (auto _ : state) {
    P_SetupLevel(1, 1);
    benchmark::DoNotOptimize(NumLines);
  }
}
BENCHMARK(BM_WholeLevelSetup)->Unit(benchmark::kMillisecond);

}  // namespace
