// The flow-control actions: jumps and go-tos on chance, distance, health,
// custom parameters and variables; the writes, the health actions and the
// console command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/m_numtext.h"
#include "action_fixture.h"
#include "world/p_statelabels.h"

namespace {

// "S_NULL+n": the go-to label of state n.
std::string Label(int32_t state) { return "S_NULL+" + std::to_string(state); }

// A list whose first entry reads 256 once, then 0: a go-to into its own
// state runs its action once more and stops there.
class TOnceParamList : public TCustomParamList {
 public:
  using TCustomParamList::TCustomParamList;
  // Only entry 0 is faked; any other index goes to the base list. The read that finds a count of 0
  // returns 256, a certain go-to, and each later one returns 0, so the chain ends after one extra
  // entry. Setting reads back to 0 arms it again.
  int32_t IntVal(int32_t index) override {
    if (index != 0) return TCustomParamList::IntVal(index);
    return reads++ == 0 ? 256 : 0;
  }
  int32_t reads = 0;
};

using FlowChance = TActionTest;

// The draw must be strictly below the chance: 198 passes 200, 200 does not, and 200 passes 201. A
// chance of 256 lies above the largest byte and goes on every draw, while 0 never goes. Both still
// use up one random number.
TEST_F(FlowChance, JumpDrawsOnceAndGoesOnlyBelowTheChance) {
  const struct {
    const char* params;
    uint8_t draw;
    bool jumps;
  } cases[] = {{"(256, 1)", 255, true}, {"(0, 1)", 0, false}, {"(200, 1)", 198, true}, {"(200, 1)", 200, false}, {"(201, 1)", 200, true}};
  for (const auto& c : cases) {
    // The jump's target is an offset from its own state, so "1" leads to jump + 1, the state made
    // next. Creating another state between these two lines would move the target.
    const int32_t jump = ActionState(A_Jump, c.params, -1);
    const int32_t target = NewState(-1, 0);
    mobj_t* mo = Spawn(monster);
    AdvanceTo(P_ExtRandom, c.draw);
    const int32_t before = P_ExtRandomIndex();
    P_SetMobjState(mo, jump);
    EXPECT_EQ(mo->state, c.jumps ? target : jump) << c.params << " draw " << int(c.draw);
    EXPECT_EQ(P_ExtRandomIndex() - before, 1);
  }
}

// The two forms differ when the target is the current state. The jump leaves tics at the hand-set
// 1, while the go-to enters the state again, restarting its duration of 5 and running the action
// once more.
TEST_F(FlowChance, JumpToOffsetZeroStaysGoToOwnLabelReenters) {
  const int32_t jump = ActionState(A_Jump, "(256, 0)", 5);
  mobj_t* mo = Run(jump);
  mo->tics = 1;
  A_Jump(mo, nullptr, nullptr);
  EXPECT_EQ(mo->tics, 1) << "a jump into the current state does nothing";

  // The label must name the state that holds it, so the number is taken before that state exists.
  // The ASSERT below stops the test if the new state got another number.
  const int32_t n = numstates;
  auto* list = new TOnceParamList("(chance, " + Label(n) + ")");
  ASSERT_EQ(ListState(A_GoTo, list, 5), n);
  mo = Run(n);
  EXPECT_EQ(list->reads, 2) << "entering ran the action, the go-to ran it again";
  mo->tics = 1;
  list->reads = 0;
  A_GoTo(mo, nullptr, nullptr);
  EXPECT_EQ(mo->state, n);
  EXPECT_EQ(mo->tics, 5) << "the duration restarts";
  EXPECT_EQ(list->reads, 2);
}

// Chance 256 makes each entry run a go-to into the same state, so P_SetMobjState nests without end
// and must give up with a fatal message. The second round repeats this with a new state but the
// same object, to see that the first failure left nothing behind.
TEST_F(FlowChance, GoToItselfForEverIsFatalNotAStackOverflow) {
  const int32_t n = numstates;
  ActionState(A_GoTo, ("(256, " + Label(n) + ")").c_str(), 5);
  mobj_t* mo = Spawn(monster);
  EXPECT_EQ(FatalText([&] { P_SetMobjState(mo, n); }),
            "P_SetMobjState(): Infinite state cycle detected in object \"Monster\"!");
  const int32_t m = numstates;
  ActionState(A_GoTo, ("(256, " + Label(m) + ")").c_str(), 5);
  EXPECT_EQ(FatalText([&] { P_SetMobjState(mo, m); }),
            "P_SetMobjState(): Infinite state cycle detected in object \"Monster\"!")
      << "the nesting count came back down";
}

// Counts calls of the label hook. An ordinary list keeps the state it found, so two runs cost one
// lookup. TUncachedParamList asks again on each run, which brings the total to 1 + 2 = 3.
TEST_F(FlowChance, ConstantLabelResolvesOnceUncachedEveryCall) {
  static int32_t resolutions;
  resolutions = 0;
  P_StateLabelHooks.GetStateFromLabel = [](mobj_t*, std::string_view text) {
    resolutions++;
    return TextToInt(text.substr(1));
  };
  const int32_t target = NewState(-1, 0);
  const int32_t go = ActionState(A_GoTo, ("(256, T" + std::to_string(target) + ")").c_str(), -1);
  Run(go);
  Run(go);
  EXPECT_EQ(resolutions, 1);
  auto* uncached = new TUncachedParamList("(256, T" + std::to_string(target) + ")");
  const int32_t go2 = ListState(A_GoTo, uncached, -1);
  EXPECT_EQ(Run(go2)->state, target);
  Run(go2);
  EXPECT_EQ(resolutions, 3);
  // The hooks are global; left in place, this one would answer label lookups in later tests.
  P_StateLabelHooks = {nullptr, nullptr};
}

// Chance 256 rules out a lost draw, so the object can stay only because the target fails: an
// unknown name, a label far too high or a number far below zero.
TEST_F(FlowChance, UnresolvedTargetKeepsTheState) {
  for (actionf_t action : {A_Jump, A_GoTo}) {
    for (const char* params : {"(256, Nowhere)", "(256, S_NULL+100000)", "(256, -100000)"}) {
      const int32_t state = ActionState(action, params, -1);
      EXPECT_EQ(Run(state)->state, state) << params;
    }
  }
}

struct conditioncase_t {
  actionf_t jump;
  actionf_t go;
  const char* params;  // the target entry follows
  std::function<void(mobj_t*, TActionTest*)> setup;
  bool holds;
};

class FlowConditions : public TActionTest, public ::testing::WithParamInterface<conditioncase_t> {
 public:
  // A second object holding custom parameter A = 5, 100 units east.
  static mobj_t* Other(TActionTest* t) {
    // The cast holds because the parameterized test passes its own this, whose class derives from
    // FlowConditions. With the actor at x = 64 the distance is exactly 100, the limit that the
    // closer cases probe.
    mobj_t* o = P_SpawnMobj(164 * FRACUNIT, 64 * FRACUNIT, ONFLOORZ, nullptr, static_cast<FlowConditions*>(t)->monster);
    P_SetMobjCustomParam(o, "A", 5);
    return o;
  }
};

TEST_P(FlowConditions, JumpAndGoToChangeStateOnlyWhenTheConditionHolds) {
  const conditioncase_t& c = GetParam();
  for (bool isgoto : {false, true}) {
    // Both numbers are fixed before either state exists, as the go-to's text needs the target's
    // label. The two states must then be created in this order with nothing between them, so that
    // offset 1 and the label mean the same state.
    const int32_t state = numstates;
    const int32_t target = state + 1;
    const std::string text = std::string("(") + c.params + ", " + (isgoto ? Label(target) : "1") + ")";
    ActionState(isgoto ? c.go : c.jump, text.c_str(), -1);
    NewState(-1, 0);
    mobj_t* mo = Spawn(monster);
    // Must come before the state is entered, because entering it runs the action and tests the
    // condition.
    if (c.setup) c.setup(mo, this);
    P_SetMobjState(mo, state);
    EXPECT_EQ(mo->state, c.holds ? target : state) << text;
  }
}

auto WithTarget = [](mobj_t* mo, TActionTest* t) { mo->target = FlowConditions::Other(t); };
auto WithMaster = [](mobj_t* mo, TActionTest* t) { mo->master = FlowConditions::Other(t); };
auto WithTracer = [](mobj_t* mo, TActionTest* t) { mo->tracer = FlowConditions::Other(t); };
// The map and world stores share names but not values: N is 3 in one and -2 in the other, so
// reading the wrong store changes the result. The world gets no F, which leaves a missing variable
// to test.
auto WithMapVars = [](mobj_t*, TActionTest*) {
  SetMapString("V", "a");
  SetMapInteger("N", 3);
  SetMapFloat("F", 0.1f);
  SetWorldInteger("N", -2);
  // Byte 233 sorts after 'z' (122) when bytes are compared as unsigned; as a signed char it would
  // be -23 and sort before it.
  SetWorldString("V", "\xE9");
};

// Both comparisons are strict: health 100 is lower than 101 but not than 100, and a target 100
// away is closer than 101 but not than 100. Without a target the condition fails even at 1000.
INSTANTIATE_TEST_SUITE_P(
    Health, FlowConditions,
    ::testing::Values(conditioncase_t{A_JumpIfHealthLower, A_GoToIfHealthLower, "101", nullptr, true},
                      conditioncase_t{A_JumpIfHealthLower, A_GoToIfHealthLower, "100", nullptr, false},
                      conditioncase_t{A_JumpIfCloser, A_GoToIfCloser, "101", WithTarget, true},
                      conditioncase_t{A_JumpIfCloser, A_GoToIfCloser, "100", WithTarget, false},
                      conditioncase_t{A_JumpIfCloser, A_GoToIfCloser, "1000", nullptr, false}));

// A parameter the object lacks reads as 0, so it equals 0 and is less than 1. A missing target,
// master or tracer is different: the condition fails even for "A, 0". The tracer case with only a
// master set shows that one link does not stand in for another. Names ignore case, as "a, 5" finds
// A.
INSTANTIATE_TEST_SUITE_P(
    CustomParams, FlowConditions,
    ::testing::Values(
        conditioncase_t{A_JumpIfCustomParam, A_GoToIfCustomParam, "A, 0", nullptr, true},
        conditioncase_t{A_JumpIfCustomParamLess, A_GoToIfCustomParamLess, "A, 1", nullptr, true},
        conditioncase_t{A_JumpIfCustomParamGreater, A_GoToIfCustomParamGreater, "A, 0", nullptr, false},
        conditioncase_t{A_JumpIfTargetCustomParam, A_GoToIfTargetCustomParam, "A, 0", nullptr, false},
        conditioncase_t{A_JumpIfTargetCustomParam, A_GoToIfTargetCustomParam, "a, 5", WithTarget, true},
        conditioncase_t{A_JumpIfTargetCustomParamGreater, A_GoToIfTargetCustomParamGreater, "A, 4", WithTarget,
                        true},
        conditioncase_t{A_JumpIfTargetCustomParamLess, A_GoToIfTargetCustomParamLess, "A, 5", WithTarget, false},
        conditioncase_t{A_JumpIfMasterCustomParam, A_GoToIfMasterCustomParam, "A, 0", nullptr, false},
        conditioncase_t{A_JumpIfMasterCustomParamLess, A_GoToIfMasterCustomParamLess, "A, 6", WithMaster, true},
        conditioncase_t{A_JumpIfTracerCustomParam, A_GoToIfTracerCustomParam, "A, 0", WithMaster, false},
        conditioncase_t{A_JumpIfTracerCustomParamGreater, A_GoToIfTracerCustomParamGreater, "A, 4", WithTracer,
                        true}));

// Names ignore case but string values do not: "v" finds V, while 'a' (97) is not below 'B' (66).
// An absent number reads as 0, so "missing" is greater than -1 and the world's F equals 0. The
// float forms also read an integer variable: N gives -2.0, which is above -2.5.
INSTANTIATE_TEST_SUITE_P(
    Variables, FlowConditions,
    ::testing::Values(
        conditioncase_t{A_JumpIfMapStringEqual, A_GoToIfMapStringEqual, "V, a", WithMapVars, true},
        conditioncase_t{A_JumpIfMapStringEqual, A_GoToIfMapStringEqual, "V, A", WithMapVars, false},
        conditioncase_t{A_JumpIfMapStringLess, A_GoToIfMapStringLess, "v, b", WithMapVars, true},
        conditioncase_t{A_JumpIfMapStringLess, A_GoToIfMapStringLess, "V, B", WithMapVars, false},
        conditioncase_t{A_JumpIfMapStringGreater, A_GoToIfMapStringGreater, "none, \"\"", WithMapVars, false},
        conditioncase_t{A_JumpIfWorldStringGreater, A_GoToIfWorldStringGreater, "V, z", WithMapVars, true},
        conditioncase_t{A_JumpIfMapIntegerEqual, A_GoToIfMapIntegerEqual, "N, 3", WithMapVars, true},
        conditioncase_t{A_JumpIfMapIntegerLess, A_GoToIfMapIntegerLess, "N, 3", WithMapVars, false},
        conditioncase_t{A_JumpIfMapIntegerGreater, A_GoToIfMapIntegerGreater, "missing, -1", WithMapVars, true},
        conditioncase_t{A_JumpIfWorldIntegerLess, A_GoToIfWorldIntegerLess, "N, -1", WithMapVars, true},
        conditioncase_t{A_JumpIfWorldIntegerEqual, A_GoToIfWorldIntegerEqual, "N, 3", WithMapVars, false},
        conditioncase_t{A_JumpIfMapFloatEqual, A_GoToIfMapFloatEqual, "F, 0.1", WithMapVars, true},
        conditioncase_t{A_JumpIfMapFloatGreater, A_GoToIfMapFloatGreater, "F, 0.1", WithMapVars, false},
        conditioncase_t{A_JumpIfMapFloatLess, A_GoToIfMapFloatLess, "F, 0.11", WithMapVars, true},
        conditioncase_t{A_JumpIfWorldFloatGreater, A_GoToIfWorldFloatGreater, "N, -2.5", WithMapVars, true},
        conditioncase_t{A_JumpIfWorldFloatEqual, A_GoToIfWorldFloatEqual, "F, 0", WithMapVars, true},
        conditioncase_t{A_JumpIfWorldFloatLess, A_GoToIfWorldFloatLess, "F, 0", WithMapVars, false}));

// The word true counts in either case, quoted or bare, but the number 1 does not, so this entry is
// not read as an integer.
TEST_F(FlowChance, JumpIfReadsTheBoolean) {
  const struct {
    const char* params;
    bool jumps;
  } cases[] = {{"(true, 1)", true}, {"(\"TRUE\", 1)", true}, {"(1, 1)", false}, {"(false, 1)", false}};
  for (const auto& c : cases) {
    const int32_t state = ActionState(A_JumpIf, c.params, -1);
    const int32_t target = NewState(-1, 0);
    EXPECT_EQ(Run(state)->state, c.jumps ? target : state) << c.params;
  }
}

// With three labels the draws 0, 4, 8 and 255 leave remainders 0, 1, 2 and 0, so each label is
// reached. The entries are labels, not offsets from the current state.
TEST_F(FlowChance, RandomGotoTakesTheDrawModuloTheCount) {
  const int32_t state = numstates;
  const std::string text = "(" + Label(state + 1) + ", " + Label(state + 2) + ", " + Label(state + 3) + ")";
  ActionState(A_RandomGoto, text.c_str(), -1);
  for (int32_t i = 0; i < 3; i++) NewState(-1, 0);
  for (uint8_t draw : {0, 4, 8, 255}) {
    mobj_t* mo = Spawn(monster);
    AdvanceTo(P_ExtRandom, draw);
    P_SetMobjState(mo, state);
    EXPECT_EQ(mo->state, state + 1 + draw % 3) << int(draw);
  }
}

using FlowWrites = TActionTest;

TEST_F(FlowWrites, CustomParamWritesStartFromZero) {
  mobj_t* mo = Run(ActionState(A_SubtractCustomParam, "(\"A\", 5)"));
  EXPECT_EQ(Param(mo, "A"), -5);
  P_SetMobjState(mo, ActionState(A_AddCustomParam, "(B, 5)"));
  EXPECT_EQ(Param(mo, "B"), 5);
  P_SetMobjState(mo, ActionState(A_AddCustomParam, "(A, 8)"));
  EXPECT_EQ(Param(mo, "A"), 3);
  P_SetMobjState(mo, ActionState(A_SetCustomParam, "(A, 11)"));
  EXPECT_EQ(Param(mo, "A"), 11);
  P_SetMobjState(mo, ActionState(A_SetCustomParam, "(A, 1, 2)"));
  EXPECT_EQ(Param(mo, "A"), 11) << "a wrong count writes nothing";
}

// Without the link the action does nothing; it does not fall back to the acting object. With it,
// the other object is written and the actor's own value stays 0.
TEST_F(FlowWrites, OtherObjectsWritesNeedTheObject) {
  const struct {
    actionf_t action;
    mobj_t* mobj_t::*who;
    int32_t value;
  } cases[] = {{A_SetTargetCustomParam, &mobj_t::target, 4},     {A_AddTargetCustomParam, &mobj_t::target, 4},
               {A_SubtractTargetCustomParam, &mobj_t::target, -4}, {A_SetMasterCustomParam, &mobj_t::master, 4},
               {A_AddMasterCustomParam, &mobj_t::master, 4},     {A_SubtractMasterCustomParam, &mobj_t::master, -4},
               {A_SetTracerCustomParam, &mobj_t::tracer, 4},     {A_AddTracerCustomParam, &mobj_t::tracer, 4},
               {A_SubtractTracerCustomParam, &mobj_t::tracer, -4}};
  for (const auto& c : cases) {
    const int32_t state = ActionState(c.action, "(A, 4)", -1);
    mobj_t* alone = Run(state);
    EXPECT_EQ(Param(alone, "A"), 0);
    mobj_t* other = Spawn(monster, ONFLOORZ, 128 * U);
    mobj_t* mo = Spawn(monster);
    mo->*c.who = other;
    P_SetMobjState(mo, state);
    EXPECT_EQ(Param(other, "A"), c.value);
    EXPECT_EQ(Param(mo, "A"), 0);
  }
}

// Entries after the name are joined with one space. The string setter also takes the name alone
// and then clears the variable, while the integer setter refuses such a list and keeps -7. The map
// and world values of N and F stay separate.
TEST_F(FlowWrites, VariablesTakeTheirEntries) {
  mobj_t* mo = Run(ActionState(A_SetMapStr, "(V, a, \"b\")"));
  EXPECT_EQ(GetMapString("V"), "a b");
  P_SetMobjState(mo, ActionState(A_SetWorldStr, "(V, x)"));
  EXPECT_EQ(GetWorldString("v"), "x");
  P_SetMobjState(mo, ActionState(A_SetMapStr, "(V)"));
  EXPECT_EQ(GetMapString("V"), "");
  P_SetMobjState(mo, ActionState(A_SetMapInt, "(N, -7)"));
  P_SetMobjState(mo, ActionState(A_SetWorldInt, "(N, 9)"));
  EXPECT_EQ(GetMapInteger("N"), -7);
  EXPECT_EQ(GetWorldInteger("N"), 9);
  P_SetMobjState(mo, ActionState(A_SetMapFloat, "(F, 0.1)"));
  P_SetMobjState(mo, ActionState(A_SetWorldFloat, "(F, 2)"));
  EXPECT_EQ(GetMapFloat("F"), 0.1f);
  EXPECT_EQ(GetWorldFloat("F"), 2.0f);
  P_SetMobjState(mo, ActionState(A_SetMapInt, "(N)"));
  EXPECT_EQ(GetMapInteger("N"), -7) << "a wrong count writes nothing";
}

class FlowHealth : public TActionTest {
 protected:
  TDamageLog log;
  std::vector<TDamageLog::hit_t>& damages = TDamageLog::hits;
};

// Health 0 goes through the damage code, with 10000 points and no inflictor or source, so the
// object enters its normal death state. Once dead it ignores both a second 0 and a positive value,
// and the log still holds one hit.
TEST_F(FlowHealth, ZeroKillsTheLivingAndLeavesTheDead) {
  const int32_t kill = ActionState(A_SetHealth, "(0)");
  mobj_t* mo = Run(kill);
  ASSERT_EQ(damages.size(), 1u);
  EXPECT_EQ(damages[0].target, mo);
  EXPECT_EQ(damages[0].inflictor, nullptr);
  EXPECT_EQ(damages[0].source, nullptr);
  EXPECT_EQ(damages[0].damage, 10000);
  EXPECT_LE(mo->health, 0);
  EXPECT_EQ(mo->state, mobjinfo[monster].DeathState);
  EXPECT_FALSE(P_MobjRemoved(mo)) << "a corpse is left";
  P_SetMobjState(mo, kill);
  P_SetMobjState(mo, ActionState(A_SetHealth, "(50)"));
  EXPECT_EQ(damages.size(), 1u);
  EXPECT_LE(mo->health, 0) << "the dead stay dead";
}

// Player health is kept twice, in the object and in the player, and both must end at 50. The reset
// reads SpawnHealth when it runs: changed to 70 after the spawn, it gives 70.
TEST_F(FlowHealth, PositiveValuesSetHealthPlayersToo) {
  mobj_t* mo = Spawn(monster);
  players[0].mo = mo;
  mo->player = &players[0];
  players[0].health = 100;
  P_SetMobjState(mo, ActionState(A_SetHealth, "(50)"));
  EXPECT_EQ(mo->health, 50);
  EXPECT_EQ(players[0].health, 50);
  mo->player = nullptr;
  players[0].mo = nullptr;
  mobjinfo[monster].SpawnHealth = 70;
  P_SetMobjState(mo, ActionState(A_ResetHealth, nullptr));
  EXPECT_EQ(mo->health, 70);
}

TEST_F(FlowHealth, TargetFormsNeedATarget) {
  mobj_t* alone = Run(ActionState(A_SetTargetHealth, "(0)"));
  P_SetMobjState(alone, ActionState(A_ResetTargetHealth, nullptr));
  EXPECT_TRUE(damages.empty());
  mobj_t* other = Spawn(monster, ONFLOORZ, 128 * U);
  mobj_t* mo = Spawn(monster);
  mo->target = other;
  P_SetMobjState(mo, ActionState(A_SetTargetHealth, "(3)"));
  EXPECT_EQ(other->health, 3);
  P_SetMobjState(mo, ActionState(A_ResetTargetHealth, nullptr));
  EXPECT_EQ(other->health, 100);
  EXPECT_EQ(mo->health, 100);
}

class ConsoleCommand : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    queued.clear();
    G_FlowHooks.QueueConsoleCommand = [](const std::string& line) { queued.push_back(line); };
  }
  void TearDown() override {
    G_FlowHooks = {};
    TActionTest::TearDown();
  }
  // Static so that the hook's lambda can fill it without a capture. It lives on from test to test,
  // which is why SetUp clears it.
  static inline std::vector<std::string> queued;
};

TEST_F(ConsoleCommand, QueuesTheJoinedWords) {
  Run(ActionState(A_ConsoleCommand, "(echo, \"hello\", 3)"));
  EXPECT_EQ(queued, std::vector<std::string>{"echo hello 3"});
  EXPECT_EQ(print.Text(), "");
}

// A case without a flag is refused for its command word. The echo cases use a command that the
// test above accepts, so there the raised flag alone causes the refusal. The warning repeats the
// whole joined line.
TEST_F(ConsoleCommand, RefusesShellFileSaveLoadAndQuitAndNetworkOrDemoPlay) {
  const struct {
    const char* params;
    bool* flag;
    const char* line;
  } cases[] = {{"(dir)", nullptr, "dir"},
               {"(LS, /)", nullptr, "LS /"},
               {"(cd, ..)", nullptr, "cd .."},
               {"(pwd)", nullptr, "pwd"},
               {"(type, a.txt)", nullptr, "type a.txt"},
               {"(cat, a.txt)", nullptr, "cat a.txt"},
               {"(gotowebpage, x)", nullptr, "gotowebpage x"},
               {"(createeditingwad)", nullptr, "createeditingwad"},
               {"(SaveGame, 1)", nullptr, "SaveGame 1"},
               {"(save, 1)", nullptr, "save 1"},
               {"(load, 1)", nullptr, "load 1"},
               {"(loadgame, 1)", nullptr, "loadgame 1"},
               {"(halt)", nullptr, "halt"},
               {"(DEH_SaveCurrentSettings, a.deh)", nullptr, "DEH_SaveCurrentSettings a.deh"},
               {"(bex_savetofile, a.bex)", nullptr, "bex_savetofile a.bex"},
               {"(DEH_SaveActordef, a.txt)", nullptr, "DEH_SaveActordef a.txt"},
               {"(BEX_SaveSpritesCSV, a.csv)", nullptr, "BEX_SaveSpritesCSV a.csv"},
               {"(compile, a, b)", nullptr, "compile a b"},
               {"(pscomp, a, b)", nullptr, "pscomp a b"},
               {"(ZoneFileDump, Tarno32.cmd)", nullptr, "ZoneFileDump Tarno32.cmd"},
               {"(echo, hi)", &config_netgame, "echo hi"},
               {"(echo, hi)", &demoplayback, "echo hi"},
               {"(echo, hi)", &demorecording, "echo hi"}};
  for (const auto& c : cases) {
    if (c.flag) *c.flag = true;
    print.Clear();
    Run(ActionState(A_ConsoleCommand, c.params));
    EXPECT_EQ(print.Text(), std::string("I_Warning: A_ConsoleCommand(): Command \"") + c.line + "\" refused\r\n");
    // The flags are globals; one left raised would also get the typeof command below refused.
    if (c.flag) *c.flag = false;
  }
  EXPECT_TRUE(queued.empty());
  Run(ActionState(A_ConsoleCommand, "(typeof, x)"));
  EXPECT_EQ(queued, std::vector<std::string>{"typeof x"}) << "only whole command words are refused";
}

}  // namespace
