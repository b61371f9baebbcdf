// The script-running action: each name of the state's list resolved once,
// then every known script run for the actor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixture.h"
#include "world/p_actscript.h"

namespace {

// Replaces the script engine with two hooks that write down what they are asked, so the tests can
// count lookups and runs separately. SetUp clears the records and installs the hooks; TearDown
// takes them out before the level goes.
class ScriptAction : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    lookups.clear();
    runs.clear();
    P_ActScriptHooks.GetScriptIndex = [](std::string_view name) {
      lookups.emplace_back(name);
      // HELLO is the one known script, number 3; other names get -1, which must not be run.
      return name == "HELLO" ? 3 : -1;
    };
    P_ActScriptHooks.RunScript = [](mobj_t* actor, int32_t index) {
      runs.push_back({actor, index});
      return true;
    };
  }
  void TearDown() override {
    P_ActScriptHooks = {};
    TActionTest::TearDown();
  }
  struct run_t {
    mobj_t* actor;
    int32_t index;
  };
  // Static, as the hooks are lambdas without captures; that is also why SetUp has to clear them
  // for each test.
  static inline std::vector<std::string> lookups;
  static inline std::vector<run_t> runs;
};

TEST_F(ScriptAction, ResolvesNamesOnceAndRunsKnownScriptsForTheActor) {
  const int32_t state = ActionState(A_RunScript, "(NOSUCH, HELLO)");
  mobj_t* first = Run(state);
  mobj_t* second = Run(state);
  // Two actors but one lookup per name: the second run uses the numbers stored in the state's
  // list, the failed one included.
  EXPECT_EQ(lookups, (std::vector<std::string>{"NOSUCH", "HELLO"}));
  // One run per actor, since NOSUCH is skipped without ending the list.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].actor, first);
  EXPECT_EQ(runs[1].actor, second);
  EXPECT_EQ(runs[0].index, 3);
  EXPECT_EQ(states[state].params->IntVal(0), -1);
}

TEST_F(ScriptAction, NothingRunsForAGuardedActorOrAStateWithoutList) {
  mobj_t* guarded = Spawn(monster);
  guarded->flags2_ex |= MF2_EX_DONTRUNSCRIPTS;
  P_SetMobjState(guarded, ActionState(A_RunScript, "(HELLO)"));
  Run(ActionState(A_RunScript, nullptr));
  EXPECT_TRUE(runs.empty());
  // The guard is tested before the names are resolved, so a guarded actor leaves the list
  // untouched.
  EXPECT_TRUE(lookups.empty());
}

}  // namespace
