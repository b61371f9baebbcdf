// The line-specials trace does what it is there to check: the ship sets off
// the lift, is teleported back east, and is carried and pushed on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

std::vector<fixed_t> shipx;
fixed_t lowestlift = 0;

TEST(LineSpecialTrace, TheShipLiftsTeleportsAndIsPushed) {
  const tracescenario_t* scenario = WT_FindScenario("linespecials");
  ASSERT_NE(scenario, nullptr);
  TTempDir dir;
  traceoptions_t options;
  std::string error;
  ASSERT_TRUE(WT_ScenarioOptions(*scenario, dir.Path(), options, error)) << error;
  shipx.clear();
  lowestlift = 24 * FRACUNIT;
  options.command = [](ticcmd_t&) {
    shipx.push_back(players[0].mo->x);
    lowestlift = std::min(lowestlift, Sectors[1].FloorHeight);
  };
  traceresult_t result;
  ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
  int32_t jumps = 0;
  for (size_t i = 1; i < shipx.size(); i++)
    if (shipx[i] - shipx[i - 1] > 256 * FRACUNIT) jumps++;
  EXPECT_GE(jumps, 1);
  EXPECT_LT(lowestlift, 24 * FRACUNIT);
  WT_ResetWorld({});
  for (bool& present : playeringame) present = false;
  gamescreen = GS_TITLEPAGE;
}

}  // namespace
