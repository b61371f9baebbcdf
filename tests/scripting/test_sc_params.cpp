// The full parameter list: kinds chosen from the written text and every
// accessor on each kind.
#include <gtest/gtest.h>

#include <string>

#include "eval_fixture.h"
#include "scripting/sc_params.h"
#include "scripting/sc_statenames.h"
#include "support/test_support.h"
#include "world/p_scriptvars.h"

namespace {

using ParamList = TEvalTest;

TEST_F(ParamList, ConstantsConvertOnce) {
  // Each parameter here is a constant, but not each is a whole number. Fixed values have 16
  // fraction bits: 5 gives 5 * 65536 = 327680 and 1.5 gives 98304. The text 1.5 reads as 0 through
  // IntVal and does not count as computed.
  TActionParamList p("(5, -3, 1.5, \"Hello\", Missile2, TRUE, true, 1)");
  ASSERT_EQ(p.Count(), 8);
  const struct {
    int32_t i;
    float f;
    fixed_t fixed;
    bool computed;
  } numbers[] = {{5, 5.0f, 327680, true}, {-3, -3.0f, -196608, true}, {0, 1.5f, 98304, false}};
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_EQ(p.Kind(i), PK_CONSTANT);
    EXPECT_EQ(p.IntVal(i), numbers[i].i) << i;
    EXPECT_EQ(p.FloatVal(i), numbers[i].f) << i;
    EXPECT_EQ(p.FixedVal(i), numbers[i].fixed) << i;
    EXPECT_EQ(p.IsComputed(i), numbers[i].computed) << i;
  }
  EXPECT_EQ(p.StrVal(3), "Hello");
  EXPECT_FALSE(p.IsComputed(4));
  // A name has no number of its own, so the caller looks it up once and stores the result here;
  // later reads of IntVal then return the stored 57.
  p.SetIntVal(4, 57);
  EXPECT_TRUE(p.IsComputed(4));
  EXPECT_EQ(p.IntVal(4), 57);
  TCapturePrint print;
  EXPECT_TRUE(p.BoolVal(5));
  EXPECT_TRUE(p.BoolVal(6));
  // The word TRUE in either case is true for BoolVal, but the number 1 is not.
  EXPECT_FALSE(p.BoolVal(7));
}

TEST_F(ParamList, KindsFollowTheWrittenText) {
  // The kind depends on the exact spelling. RANDOM gets its own kind with up to two plain numbers;
  // a name as bound, a third number or a trailing *2 makes it a general expression. The variable
  // readers need their name in quotes, and X + 1 with blanks is an expression while X+1 is a
  // constant.
  const struct {
    const char* text;
    paramkind_t kind;
  } cases[] = {
      {"SEE", PK_EXPRESSION}, {"HEALTH", PK_EXPRESSION}, {"LEVELTIME", PK_CONSTANT}, {"S_STATE", PK_CONSTANT},
      {"RANDOM", PK_RANDOM}, {"RANDOM(10)", PK_RANDOM}, {"RANDOM(5,10)", PK_RANDOM}, {"RANDOM(1,X)", PK_EXPRESSION},
      {"RANDOM(1,2,3)", PK_EXPRESSION}, {"RANDOM(1,6)*2", PK_EXPRESSION}, {"FRANDOM(0.5,1.5)", PK_FLOATRANDOM},
      {"MAPINT(\"COUNT\")", PK_MAPINT}, {"MAPINT(COUNT)", PK_EXPRESSION}, {"WORLDSTR(\"A\")", PK_WORLDSTR},
      {"TRACERCUSTOMPARAM(\"A\")", PK_TRACERCUSTOMPARAM}, {"EVAL (1, 2)", PK_EVAL}, {"X + 1", PK_EXPRESSION}, {"X+1", PK_CONSTANT},
  };
  for (const auto& c : cases) {
    TActionParamList p(std::string("(") + c.text + ")");
    ASSERT_EQ(p.Count(), 1) << c.text;
    EXPECT_EQ(p.Kind(0), c.kind) << c.text;
    // A parameter that is not a constant must not hold a ready value after construction, or later
    // reads would repeat it.
    EXPECT_FALSE(c.kind != PK_CONSTANT && p.IsComputed(0)) << c.text;
  }
}

TEST_F(ParamList, RandomRangesDrawAtEveryAccess) {
  TActionParamList p("(RANDOM, RANDOM(10), RANDOM(5,10), FRANDOM(0.5,1.5))");
  // RANDOM alone spans 0 to 255, one number gives the upper bound with 0 below, and two numbers
  // give both bounds.
  const struct {
    int32_t index, low, high;
  } ranges[] = {{0, 0, 255}, {1, 0, 10}, {2, 5, 10}};
  for (const auto& r : ranges) {
    for (int32_t n = 0; n < 300; n++) {
      const int32_t before = P_ExtRandomIndex();
      const int32_t v = p.IntVal(r.index);
      ASSERT_GE(v, r.low);
      ASSERT_LE(v, r.high);
      // One read must use up exactly one byte. The mask covers the step of the index from 255 back
      // to 0.
      ASSERT_EQ((P_ExtRandomIndex() - before) & 255, 1);
    }
  }
  // Find the cursor position whose byte is 255 and read the range there.
  M_ResetRandom();
  // M_CursorRandom moves the cursor and returns the byte found there, so after the loop the cursor
  // is the index that the generator has once it has given 255.
  int32_t cursor = 0;
  while (M_CursorRandom(cursor) != 255) {}
  // Rewinds the generator and draws until it stands one step before that index, so that the read
  // passed in gets the byte 255.
  const auto at255 = [&](auto read) {
    M_ResetRandom();
    while (P_ExtRandomIndex() != ((cursor - 1) & 255)) P_ExtRandom();
    return read();
  };
  // With the byte 255 the range 5 to 10 has a span of 6: 5 + 6 * 255 / 256 is 10 in whole numbers.
  // The fixed and float reads keep the fraction and give 10.9765625, which is 719360 / 65536. The
  // float range gives 0.5 + 2 * 255 / 256 = 2.4921875.
  EXPECT_EQ(at255([&] { return p.IntVal(2); }), 10);
  EXPECT_EQ(at255([&] { return p.FixedVal(2); }), 719360);
  EXPECT_EQ(at255([&] { return p.FloatVal(2); }), 10.9765625f);
  EXPECT_EQ(at255([&] { return p.FloatVal(3); }), 2.4921875f);
  EXPECT_EQ(p.StrVal(0), "");
}

TEST_F(ParamList, VariablesAndExpressionsAreReadAtEveryAccess) {
  mo.type = 1;
  mobjinfo[1].SeeState = 33;
  mo.health = 10;
  TActionParamList p("(MAPINT(\"COUNT\"), SEE, \"HEALTH>5\", MAPFLOAT(\"F\"), CUSTOMPARAM(\"K\"), EVAL (HEALTH))");
  // SEE, HEALTH and CUSTOMPARAM take their values from this actor, so it must be set before they
  // are read.
  p.SetActor(&mo);
  EXPECT_EQ(p.IntVal(0), 0);
  // Set after the first read, to show that the parameter looks the variable up again. The name
  // matches in either case.
  SetMapInteger("count", 4);
  EXPECT_EQ(p.IntVal(0), 4);
  EXPECT_EQ(p.FixedVal(0), 4 << 16);
  EXPECT_EQ(p.StrVal(0), "4");
  // StrVal gives an expression as written, EvaluatedStrVal its result. EVAL differs: its StrVal
  // further down is already the result, 10.
  EXPECT_EQ(p.StrVal(1), "SEE");
  EXPECT_EQ(p.EvaluatedStrVal(1), "33");
  EXPECT_EQ(p.IntVal(1), 33);
  EXPECT_TRUE(p.BoolVal(2)) << "a quoted expression still evaluates for BoolVal";
  SetMapFloat("F", 2.5f);
  EXPECT_EQ(p.IntVal(3), 2);
  EXPECT_EQ(p.FixedVal(3), 163840);
  EXPECT_EQ(p.StrVal(3), "2.5");
  EXPECT_EQ(p.IntVal(4), 0);
  EXPECT_EQ(p.StrVal(4), "");
  mobjcustomparam_t k{1, "K", 12, nullptr};
  mo.customparams = &k;
  EXPECT_EQ(p.IntVal(4), 12);
  EXPECT_EQ(p.StrVal(4), "12");
  EXPECT_EQ(p.StrVal(5), "10");
  // The record is a local of this test, so the actor must drop the pointer before the body ends.
  mo.customparams = nullptr;
  p.SetIntVal(1, 99);
  EXPECT_FALSE(p.IsComputed(1)) << "only constants cache";
  EXPECT_EQ(p.IntVal(1), 33);
}

TEST_F(ParamList, OutsideTheListEverythingIsEmpty) {
  TActionParamList p("(1)");
  for (int32_t i : {-1, 1, 1000}) {
    EXPECT_EQ(p.IntVal(i), 0);
    EXPECT_EQ(p.FloatVal(i), 0.0f);
    EXPECT_EQ(p.FixedVal(i), 0);
    EXPECT_EQ(p.StrVal(i), "");
    EXPECT_EQ(p.EvaluatedStrVal(i), "");
    EXPECT_FALSE(p.BoolVal(i));
    EXPECT_FALSE(p.IsComputed(i));
    // The setters must ignore a bad index too; the count below shows that the list did not grow.
    p.SetIntVal(i, 5);
    p.SetFloatVal(i, 5);
  }
  EXPECT_EQ(p.Count(), 1);
  // Empty brackets hold no parameter, rather than one with an empty text.
  EXPECT_EQ(TActionParamList("()").Count(), 0);
}

TEST_F(ParamList, RandomPickOfALabel) {
  EXPECT_EQ(SC_EvalRandomPick(""), "");
  EXPECT_EQ(SC_EvalRandomPick("\"Spawn\""), "Spawn");
  EXPECT_EQ(SC_EvalRandomPick("RANDOM"), "RANDOM");
  for (int32_t n = 0; n < 100; n++) {
    const std::string pick = SC_EvalRandomPick("RANDOMPICK(S_A, S_B, \"S_C\")");
    EXPECT_TRUE(pick == "S_A" || pick == "S_B" || pick == "S_C") << pick;
    // std::stoi throws on a text that does not start with a number, so an unresolved range would
    // fail here as well.
    const int32_t v = std::stoi(SC_EvalRandomPick("RANDOM(4,6)"));
    EXPECT_TRUE(v >= 4 && v <= 6) << v;
  }
  M_ResetRandom();
  // The byte is read ahead of the call, since the call itself draws it. Then 4 * r / 256 spreads
  // it over 0 to 3; for 255 it is 1020 / 256 = 3.
  const int32_t r = NextExt();
  EXPECT_EQ(SC_EvalRandomPick("RANDOM(3)"), std::to_string(4 * r / 256));
}

}  // namespace
