// One tic of the thinker ring holding 500 floor and ceiling movers (half
// slow floors, half fast crushers) and 500 light thinkers of the four kinds,
// against the same level with an empty ring, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sectorlevel.h"
#include "world/p_ceilings.h"
#include "world/p_floor.h"
#include "world/p_lights.h"
#include "world/p_movers.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t MOVERS = 500;
constexpr int32_t LIGHTS = 500;
constexpr fixed_t U = FRACUNIT;

std::vector<sector_t> sectors(MOVERS + LIGHTS);

void SetUpLevel(bool busy) {
  BenchSectorLevel(sectors, 4096 * U, 200);
  P_ClearActiveCeilings();
  if (!busy) return;
  for (int32_t i = 0; i < MOVERS; i += 2) {
    // Far from its destination: it moves all through the run.
    P_NewFloorMover(&sectors[static_cast<size_t>(i)], FLOOR_LOWER, -1, 1, -30000 * U, false);
    auto* crusher = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
    crusher->sector = &sectors[static_cast<size_t>(i + 1)];
    crusher->type = CEILING_FASTCRUSHANDRAISE;
    crusher->bottomheight = 8 * U;
    crusher->topheight = 4096 * U;
    crusher->speed = crusher->oldspeed = 2 * U;
    crusher->crush = true;
    crusher->direction = -1;
  }
  void (*spawners[])(sector_t*) = {P_SpawnGlowLight, P_SpawnFlashLight, P_SpawnFlickerLight,
                                   [](sector_t* s) { P_SpawnStrobeLight(s, SLOWDARK, false); }};
  for (int32_t i = 0; i < LIGHTS; i++) spawners[i % 4](&sectors[static_cast<size_t>(MOVERS + i)]);
}

// Argument 1: the busy level, 0: the idle one.
void BM_MoverTic(benchmark::State& state) {
  SetUpLevel(state.range(0) != 0);
  BenchRunThinkerTics(state);
}
BENCHMARK(BM_MoverTic)->Arg(1)->Arg(0);

}  // namespace
