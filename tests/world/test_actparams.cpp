// Parameter lists, the count check of the actions, the name caches, state
// labels, flag tests by name and the aim target.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "world/p_statelabels.h"

namespace {

// Feeds parameter texts, state labels and flag names through their parsers and compares the
// answers with tables of cases. A record here is one entry of one list, with the answer each
// reader must give. Later tests enter states to show how the lists behave in use: a failed count
// check marks its state, a list follows the object that runs it, and a looked-up name is stored
// back into its entry. Changes to global hooks or tables matter across cases, so they are undone
// or rebuilt.
struct entrycase_t {
  const char* text;
  int32_t index;
  int32_t intval;
  float floatval;
  fixed_t fixedval;
  bool computed;
  const char* strval;
  bool boolval;
};

// A plain fixture will do, as a list can be read without a level or an object. The table shows the
// rules: 1.5 reads as 0 for an integer, 0.1 rounds to 6554 (0.1 * 65536 = 6553.6), and an index
// outside the list gives zeros and an empty string. The word true counts in either case of
// letters, while 1 is not true.
class ParamList : public ::testing::TestWithParam<entrycase_t> {};

TEST_P(ParamList, EntryReadsEveryWay) {
  const entrycase_t& c = GetParam();
  TCustomParamList list(c.text);
  // Read ahead of the IsComputed check on purpose: reading must not mark an entry. +5 reads as 5
  // and still stays uncomputed, whereas a plain 5 or -3 is computed from the start.
  EXPECT_EQ(list.IntVal(c.index), c.intval);
  EXPECT_EQ(list.FloatVal(c.index), c.floatval);
  EXPECT_EQ(list.FixedVal(c.index), c.fixedval);
  EXPECT_EQ(list.IsComputed(c.index), c.computed);
  EXPECT_EQ(list.StrVal(c.index), c.strval);
  // For constant text the evaluated string is the written one, without its quotes.
  EXPECT_EQ(list.EvaluatedStrVal(c.index), c.strval);
  EXPECT_EQ(list.BoolVal(c.index), c.boolval);
}

INSTANTIATE_TEST_SUITE_P(
    Constants, ParamList,
    ::testing::Values(entrycase_t{"(5, -3, 1.5)", 0, 5, 5.0f, 327680, true, "5", false},
                      entrycase_t{"(5, -3, 1.5)", 1, -3, -3.0f, -196608, true, "-3", false},
                      entrycase_t{"(5, -3, 1.5)", 2, 0, 1.5f, 98304, false, "1.5", false},
                      entrycase_t{"(0.1)", 0, 0, 0.1f, 6554, false, "0.1", false},
                      entrycase_t{"\"Hello\"", 0, 0, 0.0f, 0, false, "Hello", false},
                      entrycase_t{"Missile2", 0, 0, 0.0f, 0, false, "Missile2", false},
                      entrycase_t{"(\"a, b\", (1, 2))", 0, 0, 0.0f, 0, false, "a, b", false},
                      entrycase_t{"(\"a, b\", (1, 2))", 1, 0, 0.0f, 0, false, "(1, 2)", false},
                      entrycase_t{"( a , , b )", 1, 0, 0.0f, 0, false, "b", false},
                      entrycase_t{"(true)", 0, 0, 0.0f, 0, false, "true", true},
                      entrycase_t{"(\"TRUE\")", 0, 0, 0.0f, 0, false, "TRUE", true},
                      entrycase_t{"(1)", 0, 1, 1.0f, 65536, true, "1", false},
                      entrycase_t{"(+5)", 0, 5, 5.0f, 327680, false, "+5", false},
                      entrycase_t{"(7)", 1, 0, 0.0f, 0, false, "", false},
                      entrycase_t{"(7)", -1, 0, 0.0f, 0, false, "", false},
                      entrycase_t{"()", 0, 0, 0.0f, 0, false, "", false}));

TEST(ParamListCount, EmptyPiecesAndOuterParenthesesGo) {
  // The blank piece between the two commas is dropped and takes no index, so b is entry 1.
  EXPECT_EQ(TCustomParamList("( a , , b )").Count(), 2);
  // A comma inside quotes or inner parentheses doesn't split, or this would count four.
  EXPECT_EQ(TCustomParamList("(\"a, b\", (1, 2))").Count(), 2);
  EXPECT_EQ(TCustomParamList("").Count(), 0);
  // The outer parentheses may be left out; a bare word is a list of one.
  EXPECT_EQ(TCustomParamList("Spawn").Count(), 1);
}

TEST(ParamListSetters, MarkComputedAndStayInside) {
  TCustomParamList list("(Missile2, 1.25)");
  // The entry held a name that reads as 0. After the set the number answers, which is how a
  // looked-up name is kept.
  list.SetIntVal(0, 42);
  EXPECT_TRUE(list.IsComputed(0));
  EXPECT_EQ(list.IntVal(0), 42);
  list.SetFloatVal(1, 2.5f);
  EXPECT_TRUE(list.IsComputed(1));
  // A float set later serves the fixed-point reader too: 2.5 * 65536 = 163840.
  EXPECT_EQ(list.FixedVal(1), 163840);
  // Index 2 is one past the end and -1 is before the start. Both calls are ignored, and the list
  // must not grow.
  list.SetIntVal(2, 9);
  list.SetFloatVal(-1, 9.0f);
  EXPECT_EQ(list.IntVal(2), 0);
  EXPECT_EQ(list.Count(), 2);
}

// A wanted count of -1 accepts a list of whatever length but still needs one, and 0 is refused
// outright. Mode 0 asks for the exact count, 1 for at least and 2 for at most that many: three
// parameters against two pass only in mode 1.
struct checkcase_t {
  const char* params;  // nil: no list
  int32_t expected;
  int32_t mode;
  bool answer;
  const char* warning;
};

class CheckStateParams : public TActionTest, public ::testing::WithParamInterface<checkcase_t> {};

TEST_P(CheckStateParams, AnswersAndWarnsOncePerState) {
  const checkcase_t& c = GetParam();
  // The state has no action, so entering it does not run the check; the calls below are the first.
  const int32_t state = ActionState(nullptr, c.params, -1);
  mobj_t* mo = Run(state);
  print.Clear();
  EXPECT_EQ(P_CheckStateParams(mo, c.expected, c.mode), c.answer);
  EXPECT_EQ(print.Text(), c.warning);
  // The mark sits on the state, not on the object, so other objects in the same state would not
  // bring the warning back.
  EXPECT_EQ((states[state].flags_ex & MF_EX_STATE_PARAMS_WARNED) != 0, !c.answer);
  print.Clear();
  // The answer stays the same on the second call; the mark silences the text, not the refusal.
  EXPECT_EQ(P_CheckStateParams(mo, c.expected, c.mode), c.answer);
  EXPECT_EQ(print.Text(), "") << "a marked state prints nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStateParams,
    ::testing::Values(
        checkcase_t{"(1, 2)", 0, 0, false, "I_Warning: P_CheckStateParams(): Expected params can not be 0\r\n"},
        checkcase_t{nullptr, 2, 0, false,
                    "I_Warning: P_CheckStateParams(): Parameter list is null, 2 parameters expected\r\n"},
        checkcase_t{nullptr, -1, 0, false, "I_Warning: P_CheckStateParams(): Parameter list is null\r\n"},
        checkcase_t{"(a)", -1, 0, true, ""}, checkcase_t{"(a, b)", 2, 0, true, ""},
        checkcase_t{"(a, b, c)", 2, 0, false,
                    "I_Warning: P_CheckStateParams(): Parameter list has 3 parameters, but 2 parameters "
                    "expected\r\n"},
        checkcase_t{"(a)", 2, 1, false,
                    "I_Warning: P_CheckStateParams(): Parameter list has 1 parameters, but at least 2 parameters "
                    "expected\r\n"},
        checkcase_t{"(a, b, c)", 2, 1, true, ""},
        checkcase_t{"(a, b, c)", 2, 2, false,
                    "I_Warning: P_CheckStateParams(): Parameter list has 3 parameters, but at most 2 parameters "
                    "expected\r\n"},
        checkcase_t{"(a)", 2, 2, true, ""}));

using StateEntry = TActionTest;

TEST_F(StateEntry, PointsTheListAtTheObjectBeforeItsAction) {
  // Static, because a lambda that becomes a plain function pointer can't capture a local variable.
  static mobj_t* seen;
  seen = nullptr;
  const int32_t state = ActionState([](mobj_t* mo, player_t*, pspdef_t*) { seen = P_StateParams(mo)->Actor(); },
                                    "(1)", -1);
  mobj_t* first = Run(state);
  EXPECT_EQ(seen, first);
  // The two objects share one state and so one list. The list must be pointed at the new object on
  // each entry, before the action runs, or the second run would see the first object.
  mobj_t* second = Run(state);
  EXPECT_EQ(seen, second);
}

using NameCache = TActionTest;

TEST_F(NameCache, ConstantTypeResolvesOnceFailuresToo) {
  TCustomParamList list("(Monster, NoSuchThing)");
  EXPECT_EQ(P_ResolveMobjType(&list, 0), monster);
  EXPECT_TRUE(list.IsComputed(0));
  // After the rename a new lookup of Monster would fail, so the same answer proves that the stored
  // number was used.
  Info_SetMobjName(monster, "Renamed");
  EXPECT_EQ(P_ResolveMobjType(&list, 0), monster) << "the first answer is kept";
  EXPECT_EQ(P_ResolveMobjType(&list, 1), -1);
  // A failure is stored as -1 like a hit, which spares the search on later calls.
  EXPECT_TRUE(list.IsComputed(1));
}

TEST_F(NameCache, UncachedListResolvesEveryCall) {
  TUncachedParamList list("(Monster)");
  P_ResolveMobjType(&list, 0);
  P_ResolveMobjType(&list, 0);
  // With a list that keeps nothing, two calls mean two lookups; the resolver must not hold a cache
  // of its own.
  EXPECT_EQ(list.resolved, 2);
}

// One label text and the state it must lead to. A bare or signed number counts from the actor's
// current state, but only for a jump: as a plain label, 2 is not found. Names ignore case and
// outer spaces and may carry an offset, so " s_play - 1 " is S_PLAY less one, while a further word
// after the name spoils the label.
struct labelcase_t {
  const char* text;
  bool jump;       // P_GetJumpState, else P_GetStateFromLabel
  int32_t offset;  // from the reference state
  bool relative;   // to the actor's current state, else to S_PLAY
  bool found;
};

class StateLabels : public TActionTest, public ::testing::WithParamInterface<labelcase_t> {};

TEST_P(StateLabels, BuiltinNamesAndOffsets) {
  const labelcase_t& c = GetParam();
  // Any current state other than S_PLAY will tell the two bases apart: 2 must land on S_PLAY_RUN2
  // + 2 and S_PLAY+2 on S_PLAY + 2.
  mobj_t* mo = Run(S_PLAY_RUN2);
  const int32_t got = c.jump ? P_GetJumpState(mo, c.text) : P_GetStateFromLabel(mo, c.text);
  if (!c.found) EXPECT_EQ(got, -1);
  else EXPECT_EQ(got, (c.relative ? S_PLAY_RUN2 : S_PLAY) + c.offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateLabels,
                         ::testing::Values(labelcase_t{"0", true, 0, true, true}, labelcase_t{"2", true, 2, true, true},
                                           labelcase_t{"+2", true, 2, true, true},
                                           labelcase_t{"-1", true, -1, true, true},
                                           labelcase_t{"s_play", true, 0, false, true},
                                           labelcase_t{"S_PLAY+2", false, 2, false, true},
                                           labelcase_t{" s_play - 1 ", false, -1, false, true},
                                           labelcase_t{"2", false, 0, false, false},
                                           labelcase_t{"Nowhere+2", false, 0, false, false},
                                           labelcase_t{"S_PLAY AGAIN", false, 0, false, false},
                                           labelcase_t{"", true, 0, false, false}));

TEST_F(StateLabels, InstalledResolverDecides) {
  mobj_t* mo = Run(S_PLAY);
  // The two hooks return different numbers, which shows that each function asks its own and that
  // the built-in name S_PLAY no longer counts.
  P_StateLabelHooks = {[](mobj_t*, std::string_view) { return 7; }, [](mobj_t*, std::string_view) { return 9; }};
  EXPECT_EQ(P_GetJumpState(mo, "S_PLAY"), 7);
  EXPECT_EQ(P_GetStateFromLabel(mo, "S_PLAY"), 9);
  // The hooks are global; left in place they would answer the label tests that run later.
  P_StateLabelHooks = {nullptr, nullptr};
}

// A flag name may come with a plus sign, spaces, small letters or a prefix. The prefix picks the
// flag word: BOSS is found as MF_EX_BOSS or without a prefix, but not as MF_BOSS. Empty, unknown
// and lone-plus names give false.
struct flagcase_t {
  const char* name;
  bool set;
};

class FlagByName : public TActionTest, public ::testing::WithParamInterface<flagcase_t> {};

TEST_P(FlagByName, ReportsTheBitOfTheFirstWordThatKnowsIt) {
  mobj_t* mo = Spawn(monster);
  // One or more bits in three different flag words, so a search that stopped after the first word
  // would miss BOSS and FLOORBOUNCE.
  mo->flags = MF_SOLID | MF_MISSILE;
  mo->flags_ex = MF_EX_BOSS;
  mo->flags3_ex = MF3_EX_FLOORBOUNCE;
  EXPECT_EQ(P_CheckMobjFlagByName(mo, GetParam().name), GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagByName,
                         ::testing::Values(flagcase_t{"+MF_SOLID", true}, flagcase_t{"solid", true},
                                           flagcase_t{" MISSILE ", true}, flagcase_t{"BOSS", true},
                                           flagcase_t{"floorbounce", true}, flagcase_t{"MF_EX_BOSS", true},
                                           flagcase_t{"shootable", false}, flagcase_t{"MF_BOSS", false},
                                           flagcase_t{"", false}, flagcase_t{"+", false},
                                           flagcase_t{"NOSUCHFLAG", false}));

TEST_F(FlagByName, NoObjectIsFalse) { EXPECT_FALSE(P_CheckMobjFlagByName(nullptr, "SOLID")); }

using AimTarget = TActionTest;

TEST_F(AimTarget, MonsterAimsAtItsTargetPlayerAlongTheAutoaim) {
  const int32_t thin = NewType("Thin");
  mobjinfo[thin].Flags = MF_SOLID | MF_SHOOTABLE;
  // Narrow on purpose. At 136 units, an aim 5.6 degrees off passes about 13 units from the centre,
  // which a wide body might still catch.
  mobjinfo[thin].Radius = 4 * U;
  mobj_t* mo = Spawn(monster);
  mobj_t* other = Spawn(thin, ONFLOORZ, 200 * U, 64 * U);
  mo->target = other;
  // No player is attached, so the target is returned as it stands, without looking at the facing.
  EXPECT_EQ(P_GetAimTarget(mo), other);

  player_t& p = players[0];
  p.mo = mo;
  mo->player = &p;
  // With the target gone, a hit can come only from the search along the facing.
  mo->target = nullptr;
  // 1 << 26 is 5.625 degrees. An actor turned that far to either side still finds the target, so
  // the search must try directions beside the facing; at three times that, nearly 17 degrees, it
  // is out of reach.
  const struct {
    angle_t angle;
    bool found;
  } cases[] = {{0, true}, {1u << 26, true}, {0u - (1u << 26), true}, {3u << 26, false}, {0u - (3u << 26), false}};
  for (const auto& c : cases) {
    mo->angle = c.angle;
    EXPECT_EQ(P_GetAimTarget(mo), c.found ? other : nullptr) << c.angle;
  }
  mo->player = nullptr;
}

}  // namespace
