// The "actions" trace does what it is there to show: the counter counts, fires
// at the ship and sheds debris.
#include <gtest/gtest.h>

#include <string>

#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/test_support.h"
#include "world/info_lookup.h"
#include "world/p_interaction.h"
#include "world/p_customparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

// Plays the whole scenario, then checks it from two sides: a damage hook counts hits while it
// runs, and a walk over the objects left in the level counts what remains. The hook has to be in
// place before the run and is taken out right after it, since it is global.
TEST(ActionsTrace, CounterCountsFiresAndSheds) {
  const tracescenario_t* scenario = WT_FindScenario("actions");
  ASSERT_NE(scenario, nullptr);
  TTempDir dir;
  traceresult_t result;
  std::string error;
  // Static so that the hook, a lambda without captures, can reach it; the reset below it covers
  // repeated runs in one process.
  static int32_t shotsinflicted;
  shotsinflicted = 0;
  P_DamageMobjWatch = [](mobj_t* target, mobj_t* inflictor, mobj_t*, int32_t) {
    // Both tests come before the name is read because damage may have no inflictor. Hits on
    // anything but a player, or by other objects, don't count.
    if (target->player && inflictor && Info_GetMobjName(inflictor->type) == "Action Shot") shotsinflicted++;
  };
  ASSERT_TRUE(WT_RunScenario(*scenario, dir.Path(), 1, false, result, error)) << error;
  P_DamageMobjWatch = nullptr;
  const int32_t counter = Info_GetMobjNumForName("Counter");
  const int32_t chip = Info_GetMobjNumForName("Debris Chip");
  int32_t counters = 0, rounds = 0, chips = 0;
  // The thinkers form a ring closed by ThinkerRing itself, so coming back to it ends the walk.
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    // The ring holds more than objects. The function must be checked before the thinker is treated
    // as one.
    if (t->function != P_MobjThinker) continue;
    const mobj_t* mo = P_ThinkerMobj(t);
    if (mo->type == counter) {
      counters++;
      rounds = P_GetMobjCustomParamValue(mo, "ROUNDS", 0);
    }
    if (mo->type == chip) chips++;
  }
  EXPECT_EQ(counters, 1);
  EXPECT_GT(rounds, 20) << "it went on shedding after 20 rounds";
  EXPECT_GT(chips, 0);
  EXPECT_GT(shotsinflicted, 0) << "its shots hit the ship";
}

}  // namespace
