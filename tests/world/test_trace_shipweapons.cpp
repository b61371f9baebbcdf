// The ship-weapons trace on the sample data is about the game's own
// projectiles and enemies: a run that fires nothing or finds no type would
// still repeat its hashes, so this checks what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"

namespace {

constexpr const char* PROJECTILES[] = {
    "MT_TARNOPLASMA", "MT_TARNOPLASMASPREADLEFT", "MT_TARNOPLASMASPREADRIGHT", "MT_TARNOEPCSHELL",
    "MT_TARNOSEEKINGMISSILE", "MT_TARNONUKE", "MT_TARNOPHASETORPEDO", "MT_TARNOGRAVITYWAVE", "MT_ALDSLASER",
};

// The newest key seen, and by type name how many objects came after it,
// counted after every tic.
uint32_t lastkey = 0;
std::map<std::string, int32_t> spawned;

void CountNewObjects() {
  uint32_t newest = lastkey;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    const mobj_t* mo = P_ThinkerMobj(t);
    if (mo->key <= lastkey) continue;
    spawned[Info_GetMobjName(mo->type)]++;
    newest = std::max(newest, mo->key);
  }
  lastkey = newest;
}

class TraceShipWeapons : public ::testing::Test {
 protected:
  void TearDown() override {
    WT_ResetWorld({});
    for (bool& present : playeringame) present = false;
    gamescreen = GS_TITLEPAGE;
  }
};

TEST_F(TraceShipWeapons, EveryProjectileFliesAnEnemyDiesAndNoTypeIsMissing) {
  const tracescenario_t* scenario = WT_FindScenario("ShipWeapons");
  ASSERT_NE(scenario, nullptr);
  TTempDir dir;
  traceoptions_t options;
  std::string error;
  ASSERT_TRUE(WT_ScenarioOptions(*scenario, dir.Path(), options, error)) << error;
  options.frame = CountNewObjects;
  lastkey = 0;
  spawned.clear();
  traceresult_t result;
  std::string printed;
  {
    TCapturePrint capture;
    ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
    printed = result.setup + capture.Text();
  }
  for (const char* type : PROJECTILES) EXPECT_GT(spawned[type], 0) << type << " was never fired";
  EXPECT_GT(players[0].killcount, 0) << "no enemy died";
  EXPECT_GT(players[0].health, 0) << "the ship lived through the run";
  for (const char* word : {"not found", "Unknown", "unknown"})
    EXPECT_EQ(printed.find(word), std::string::npos) << "\"" << word << "\" in:\n" << printed;
}

}  // namespace
