// One tic of 2,000 force-field columns over transport pads (their particles
// living one tic), against the same tics with the pads' trigger disabled;
// the teleport burst against 1,000 plain spawns of its particle type, in the
// same run.
#include <benchmark/benchmark.h>

#include "../tests/world/timed_type.h"
#include "bench_maploader.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/p_gamelumps.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/tz_forcefields.h"
#include "world/tz_records.h"

namespace {

constexpr int32_t COLUMNS = 2000;
constexpr fixed_t U = FRACUNIT;

// The 1024-unit room (128 high: two slices a column) with one trigger and
// the columns over a 40 x 50 grid of pads.
void SetUpColumns() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  BenchLoadRoomOnce();
  TimedType("MT_FORCEFIELD", 1);
  TimedType("MT_TELEPORTFORCEFIELD", -1);
  TarnoTriggers = static_cast<tarnotrigger_t*>(P_AllocLevelArray(1, TARNOTRIGGER_SIZE, &TarnoTriggers, "triggers"));
  NumTarnoTriggers = 1;
  auto* columns = static_cast<forcefield_t*>(P_AllocLevelArray(COLUMNS, sizeof(forcefield_t), &ForceFields, "columns"));
  NumForceFields = COLUMNS;
  for (int32_t i = 0; i < COLUMNS; i++)
    columns[i] = {(16 + i % 40 * 24) * U, (16 + i / 40 * 20) * U, 0, 0, FF_TRIGGERCELL};
}

// Argument 1: the pads enabled, 0: disabled.
void BM_ForceFieldTic(benchmark::State& state) {
  SetUpColumns();
  TZ_SetTriggerDisabled(TarnoTriggers[0], state.range(0) ? 0 : 1);
  for (auto _ : state) {
    TZ_RunForceFields();
    P_RunThinkers();
  }
  P_RunThinkers();
  state.SetItemsProcessed(state.iterations() * COLUMNS);
}
BENCHMARK(BM_ForceFieldTic)->Arg(1)->Arg(0);

// Takes the particles out of the world, untimed.
void ClearParticles(benchmark::State& state, int32_t type) {
  state.PauseTiming();
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker && P_ThinkerMobj(t)->type == type) A_RemoveSelf(P_ThinkerMobj(t), nullptr, nullptr);
  P_RunThinkers();
  state.ResumeTiming();
}

void BM_TeleportEffect(benchmark::State& state) {
  SetUpColumns();
  const int32_t type = Info_GetMobjNumForName("MT_TELEPORTFORCEFIELD");
  static mobj_t* ship = P_SpawnMobj(512 * U, 512 * U, 40 * U, nullptr, MT_PLAYER);
  for (auto _ : state) {
    TZ_TeleportEffect(ship);
    ClearParticles(state, type);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TeleportEffect);

void BM_PlainSpawns(benchmark::State& state) {
  SetUpColumns();
  const int32_t type = Info_GetMobjNumForName("MT_TELEPORTFORCEFIELD");
  for (auto _ : state) {
    for (int32_t i = 0; i < 1000; i++) P_SpawnMobj((480 + i % 64) * U, (480 + i / 64) * U, 40 * U, nullptr, type);
    ClearParticles(state, type);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlainSpawns);

}  // namespace
