// The ship-weapons trace on the sample data is about the game's own
// projectiles and enemies: a run that fires nothing or finds no type would
// still repeat its hashes, so this checks what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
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
  void SetUp() override {
    const tracescenario_t* scenario = WT_FindScenario("ShipWeapons");
    ASSERT_NE(scenario, nullptr);
    ASSERT_TRUE(WT_ScenarioOptions(*scenario, dir.Path(), options, error)) << error;
  }
  void TearDown() override {
    WT_ResetWorld({});
    for (bool& present : playeringame) present = false;
    gamescreen = GS_TITLEPAGE;
  }

  TTempDir dir;
  traceoptions_t options;
  std::string error;
};

TEST_F(TraceShipWeapons, EveryProjectileFliesAnEnemyDiesAndNoTypeIsMissing) {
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

// The player's own settings that change the game, all on or all off.
void LocalRules(bool on) {
  g_fastweaponrefire = g_vanillalevel1neutroncannon = g_vanillalevel1plasmaspreader = on;
  g_vanillaplayerweapondamage = g_bigbarrelexplosion = g_bigdroneexplosion = on;
  continueafterplayerdeath = on;
}

// Two nodes of a network game whose players set these otherwise compute the
// same world: the settings count as off there, as in a demo. Alone they do
// change the scene, so the equality is no accident of it.
TEST_F(TraceShipWeapons, ThePlayersOwnSettingsDoNotPartNetworkNodes) {
  auto run = [&](bool on, bool net) {
    options.begin = nullptr;
    if (net) options.begin = [] { config_netgame = true; };
    LocalRules(on);
    traceresult_t result;
    TCapturePrint quiet;
    EXPECT_TRUE(WT_RunTrace(options, result, error)) << error;
    LocalRules(false);
    continueafterplayerdeath = true;  // its default
    return result;
  };
  const traceresult_t netoff = run(false, true), neton = run(true, true);
  EXPECT_EQ(WT_CompareTraces(netoff, neton), "");
  EXPECT_NE(WT_CompareTraces(run(false, false), run(true, false)), "");
}

}  // namespace
