// The functions bound to the acting object, the level and the random cursors,
// and the fixed order of their draws.
#include <gtest/gtest.h>

#include <string>

#include "Base/m_numtext.h"
#include "eval_fixture.h"
#include "support/test_support.h"
#include "world/p_customparams.h"
#include "world/p_scriptvars.h"
#include "world/p_ticker.h"

namespace {

using ActorEval = TEvalTest;

// The evaluator answers with text; this turns the answer into a number for tests that calculate
// the expected value.
int32_t Eval(mobj_t* actor, const char* text) { return TextToInt(SC_EvalActorExpression(actor, text)); }

// The draws column matters as much as the range: a function that takes another number of bytes
// would shift every later random value. RANDOM2 takes two, EVAL with an argument takes one and
// EVAL() none. With its bounds reversed, RANDOM(4,2) gives its first argument.
TEST_F(ActorEval, RandomFunctionsDrawOneByteInRange) {
  const struct {
    const char* text;
    int32_t low, high;
    int32_t draws;
  } cases[] = {
      {"RANDOM", 0, 255, 1},     {"RANDOM(4)", 0, 3, 1},    {"RANDOM(2,4)", 2, 4, 1},  {"RANDOM(4,2)", 4, 4, 1},
      {"RANDOM2", -255, 255, 2}, {"RANDOM2(3)", -3, 3, 2},  {"FRANDOM(0,1)", 0, 2, 1}, {"EVAL(7)", 7, 7, 1},
      {"RANDOMPICK(10,20,30)", 10, 30, 1}, {"EVAL()", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The cursor has 256 positions, so 300 rounds with one draw each pass through all of them.
    for (int32_t n = 0; n < 300; n++) {
      const int32_t before = P_ExtRandomIndex();
      const long double v = TextToFloat(SC_EvalActorExpression(&mo, c.text));
      ASSERT_GE(v, c.low) << c.text;
      ASSERT_LE(v, c.high) << c.text;
      // The mask handles the wrap of the cursor: from 255 to 0 the difference is -255, and -255 &
      // 255 is 1.
      ASSERT_EQ((P_ExtRandomIndex() - before) & 255, c.draws) << c.text;
    }
  }
  // The range check above would also accept 11, so the picked values are compared one by one.
  for (int32_t n = 0; n < 50; n++) {
    const int32_t v = Eval(&mo, "RANDOMPICK(10,20,30)");
    EXPECT_TRUE(v == 10 || v == 20 || v == 30) << v;
  }
}

TEST_F(ActorEval, DrawsFollowTheCountedCursor) {
  // The right operand first: its byte is the first one drawn.
  const int32_t r1 = NextExt();
  const int32_t r2 = NextExt();
  // The range has 6 values, and the byte is scaled to it by a whole division: a byte of 128 gives
  // 1 + 128 * 6 / 256 = 4. The first byte, r1, belongs to the operand on the right.
  EXPECT_EQ(Eval(&mo, "RANDOM(1,6)-RANDOM(10,15)"), (1 + r2 * 6 / 256) - (10 + r1 * 6 / 256));
  // A false condition still draws for the argument it does not choose.
  EXPECT_EQ(Eval(&mo, "IF(1>2,RANDOM(1,6),0)"), 0);
  // Counts the byte that the unchosen RANDOM(1,6) took; without this step the checks below would
  // expect values one byte behind.
  NextExt();
  EXPECT_EQ(P_ExtRandomIndex(), extcursor);
  const int32_t r3 = NextExt();
  EXPECT_EQ(Eval(&mo, "RANDOM(10)"), r3 * 10 / 256);
  const int32_t a = NextExt(), b = NextExt();
  // Each byte is masked, not scaled, and the second is taken from the first: bytes 13 and 6 give 5
  // - 6 = -1.
  EXPECT_EQ(Eval(&mo, "RANDOM2(7)"), (7 & a) - (7 & b));

  const int32_t play = P_RandomIndex(), seeded = P_SeededRandomIndex(), ext = P_ExtRandomIndex();
  SC_EvalActorExpression(&mo, "RAND");
  EXPECT_EQ(P_RandomIndex(), (play + 1) & 255);
  SC_EvalActorExpression(&mo, "SYSRAND(1,6)");
  EXPECT_NE(P_SeededRandomIndex(), seeded);
  EXPECT_EQ(P_ExtRandomIndex(), ext) << "RAND and SYSRAND keep off the expression cursor";
}

// Positions and speeds are fixed point with 65536 as one, so 98304 reads as 1.5. A full circle is
// 2 to the 32nd, so 1 << 30 is a quarter of it, 90 degrees. SEE and RAISE come from the mobjinfo
// entry that mo.type selects, not from the object itself.
TEST_F(ActorEval, ActorFieldsAndTheLevel) {
  mo.x = 98304;
  mo.angle = 1u << 30;
  mo.health = 42;
  mo.momz = -65536;
  mo.key = 9;
  mo.type = 1;
  mobjinfo[1].SeeState = 17;
  mobjinfo[1].RaiseState = 23;
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"X", "1.5"}, {"ANGLE", "90"}, {"HEALTH", "42"}, {"VELZ", "-1"}, {"KEY", "9"}, {"SEE", "17"},
      {"RAISE+1", "24"}, {"HEALTH<50", "TRUE"}, {"FLAG(\"NOSUCHFLAG\")", "FALSE"},
  };
  for (const auto& c : cases) EXPECT_EQ(SC_EvalActorExpression(&mo, c.text), c.result) << c.text;
  leveltime = 0;
  EXPECT_EQ(SC_EvalActorExpression(&mo, "LEVELTIME"), "0");
  leveltime = 70;
  EXPECT_EQ(SC_EvalActorExpression(nullptr, "LEVELTIME/35"), "2") << "the level needs no actor";
  leveltime = 0;
}

// When a word needs the actor and there is none, the whole expression comes back unchanged, not
// just that word. FLAG differs and answers FALSE, and a missing target gives 0.
TEST_F(ActorEval, WithoutAnActorTheTextItselfIsTheAnswer) {
  EXPECT_EQ(SC_EvalActorExpression(nullptr, "X"), "X");
  EXPECT_EQ(SC_EvalActorExpression(nullptr, "HEALTH*2+1"), "HEALTH*2+1");
  EXPECT_EQ(SC_EvalActorExpression(nullptr, "CUSTOMPARAM(\"A\")"), "CUSTOMPARAM(\"A\")");
  EXPECT_EQ(SC_EvalActorExpression(nullptr, "FLAG(\"SOLID\")"), "FALSE");
  EXPECT_EQ(SC_EvalActorExpression(&mo, "TARGETCUSTOMPARAM(\"A\")"), "0") << "no target";
}

// Variables set in lower case are found by names in upper case. WORLDINT cuts 2.5 down to 2, and a
// variable that was not set reads as 0.
TEST_F(ActorEval, NamesInQuotesReachVariablesAndCustomParameters) {
  SetMapInteger("count", 7);
  SetWorldFloat("f", 2.5f);
  SetMapString("s", "hi");
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"MAPINT(\"COUNT\")", "7"}, {"MAPINT(\"count\")*2", "14"}, {"WORLDFLOAT(\"F\")", "2.5"},
      {"WORLDINT(\"F\")", "2"}, {"MAPSTR(\"S\")", "hi"}, {"MAPFLOAT(\"NONE\")", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SC_EvalActorExpression(&mo, c.text), c.result) << c.text;
  TCapturePrint print;
  // Without quotes the call fails as a whole: the result is empty and the error names the
  // function.
  EXPECT_EQ(SC_EvalActorExpression(&mo, "MAPINT(COUNT)"), "");
  EXPECT_NE(print.Text().find("Wrong number of parameters in function MAPINT"), std::string::npos);
}

TEST_F(ActorEval, ZeroParamFunctionsAreTheBareWords) {
  ASSERT_NE(ZeroParamFunctions, nullptr);
  EXPECT_EQ(ZeroParamFunctions->Count(), 36);
  for (const char* word : {"HEALTH", "see", "RAND", "X", "SCALE", "RAISE"})
    EXPECT_TRUE(SC_IsZeroParamFunction(word)) << word;
  // LEVELTIME is written without parameters too, yet it is not in this list.
  for (const char* word : {"LEVELTIME", "RANDOM", "FLAG", "MISSILE2"})
    EXPECT_FALSE(SC_IsZeroParamFunction(word)) << word;
  // Both counts are exact, so adding or removing a function means changing them here.
  EXPECT_EQ(ActorEvaluator->Count(), 35 + 64);
}

}  // namespace
