/*
 * Checks small numeric helpers: an integer stack, a bounding box, float vectors, a name hash with
 * its hint table, and a tangent. Values that floats hold exactly are compared with EXPECT_EQ,
 * rounded ones with a tolerance. The boxes and vectors are locals, but the global stack, the hint
 * table and devparm are shared by the whole process, so the tests that touch them reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Base/m_argv.h"
#include "Base/m_smallmath.h"
#include "support/test_support.h"

namespace {

TEST(IntegerStack, PushPopInOrder) {
  TIntegerStack stack;
  int32_t value = 77;
  // Pop tells an empty stack by its return value alone; the 77 is there to show that the output
  // variable is not written.
  EXPECT_FALSE(stack.Pop(value));
  EXPECT_EQ(value, 77);  // untouched
  for (int32_t v : {1, -2, INT32_MIN}) stack.Push(v);
  EXPECT_TRUE(stack.Pop(value));
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_TRUE(stack.Pop(value));
  EXPECT_EQ(value, -2);
  EXPECT_TRUE(stack.Pop(value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(stack.Pop(value));
  EXPECT_EQ(value, 1);
}

TEST(IntegerStack, GlobalStackEmptyIsADeveloperError) {
  M_ResetGlobalStack();
  devparm = false;
  M_PushValue(5);
  M_PushValue(6);
  EXPECT_EQ(M_PopValue(), 6);
  EXPECT_EQ(M_PopValue(), 5);
  // With devparm off, popping the empty global stack throws; with it on, the same message is
  // printed and the pop yields 0. The flag is switched off again at the end for the tests that
  // follow.
  try {
    M_PopValue();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("M_PopValue(): Global Stack is empty!\r\n"), std::string::npos);
  }
  devparm = true;
  {
    TCapturePrint capture;
    EXPECT_EQ(M_PopValue(), 0);
    EXPECT_NE(capture.Text().find("M_PopValue(): Global Stack is empty!\r\n"), std::string::npos);
  }
  devparm = false;
}

TEST(BoundingBox, ResetThenPoints) {
  bbox_t box;
  // The limits start inside out, each maximum at INT32_MIN and each minimum at INT32_MAX, so the
  // first point replaces all four and leaves a box of zero size around itself.
  M_BoxReset(box);
  EXPECT_EQ(box.box[BOXTOP], INT32_MIN);
  EXPECT_EQ(box.box[BOXRIGHT], INT32_MIN);
  EXPECT_EQ(box.box[BOXBOTTOM], INT32_MAX);
  EXPECT_EQ(box.box[BOXLEFT], INT32_MAX);
  M_BoxAddPoint(box, -3 * FRACUNIT, 7);
  EXPECT_EQ(box.box[BOXLEFT], -3 * FRACUNIT);
  EXPECT_EQ(box.box[BOXRIGHT], -3 * FRACUNIT);
  EXPECT_EQ(box.box[BOXBOTTOM], 7);
  EXPECT_EQ(box.box[BOXTOP], 7);
  // This point moves only right to 10 and bottom to -20. The next one, (0, 0), already lies inside
  // and changes nothing.
  M_BoxAddPoint(box, 10, -20);
  M_BoxAddPoint(box, 0, 0);
  EXPECT_EQ(box.box[BOXLEFT], -3 * FRACUNIT);
  EXPECT_EQ(box.box[BOXRIGHT], 10);
  EXPECT_EQ(box.box[BOXBOTTOM], -20);
  EXPECT_EQ(box.box[BOXTOP], 7);
}

TEST(Vectors, ThreeD) {
  vec3_t a = {1, 0, 0}, b = {0, 1, 0}, c;
  Vec3CrossProduct(a, b, c);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 1);
  // Here z is a.x * b.y - a.y * b.x = 1. If x were stored before z is worked out, a.x would
  // already be 0 and z would come out as 0.
  Vec3CrossProduct(a, b, a);  // output aliasing an input
  EXPECT_EQ(a.z, 1);
  EXPECT_EQ(a.x, 0);

  vec3_t v = {3, 4, 12};
  EXPECT_EQ(Vec3Length(v), 13.0f);
  // Returns the length from before the scaling, sqrt(9 + 16 + 144) = 13, and changes v in place.
  EXPECT_EQ(Vec3Normalize(v), 13.0f);
  EXPECT_FLOAT_EQ(v.x, 3.0f / 13.0f);
  EXPECT_FLOAT_EQ(Vec3Length(v), 1.0f);

  vec3_t zero = {0, 0, 0};
  // A vector of length 0 stays as it is, since dividing by its length would fill it with NaN.
  EXPECT_EQ(Vec3Normalize(zero), 0.0f);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_FALSE(std::isnan(zero.y));
}

TEST(Vectors, TwoD) {
  const vec2_t a = {3, 4}, b = {1, -2};
  EXPECT_EQ(Vec2Dot(a, b), -5.0f);
  vec2_t out;
  Vec2Subtract(a, b, out);
  EXPECT_EQ(out.x, 2.0f);
  EXPECT_EQ(out.y, 6.0f);
  Vec2Scale(a, out, -0.5f);
  EXPECT_EQ(out.x, -1.5f);
  EXPECT_EQ(out.y, -2.0f);
  EXPECT_EQ(Vec2Length(a), 5.0f);
  vec2_t n = a;
  EXPECT_EQ(Vec2Normalize(n), 5.0f);
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  vec2_t zero = {0, 0};
  EXPECT_EQ(Vec2Normalize(zero), 0.0f);
  EXPECT_EQ(zero.x, 0.0f);
}

TEST(Vectors, ReflectMirrorsAcrossTheDirection) {
  struct TCase {
    vec2_t v, direction, expected;
  };
  const TCase cases[] = {
      {{1, -1}, {1, 0}, {1, 1}},      // off a horizontal wall
      {{2, 3}, {0, 5}, {-2, 3}},      // off a vertical wall, direction not unit
      {{4, 0}, {1, 1}, {0, 4}},       // diagonal wall
      {{0, 0}, {1, 0}, {0, 0}},       // nothing to reflect
  };
  for (const TCase& c : cases) {
    vec2_t out;
    // The direction runs along the wall and may have any length but 0. For v (2, 3) and direction
    // (0, 5), twice the projection of v is 2 * 15 / 25 * (0, 5) = (0, 6), and subtracting v gives
    // (-2, 3).
    Vec2Reflect(c.v, c.direction, out);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5) << c.v.x << "," << c.v.y;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5) << c.v.x << "," << c.v.y;
    EXPECT_NEAR(Vec2Length(out), Vec2Length(c.v), 1e-5);
  }
}

TEST(NameHash, HashAndHints) {
  EXPECT_EQ(TSDBMHash::Hash(""), 0);
  EXPECT_EQ(TSDBMHash::Hash("A"), 65);
  // Each step is the new byte plus the old hash times 64 plus the old hash times 65536 minus the
  // old hash, cut to 16 bits. The 65536 term drops out here, leaving 66 + 4160 - 65 = 4161.
  EXPECT_EQ(TSDBMHash::Hash("AB"), (66 + 65 * 64 + 65 * 65536 - 65) & 0xFFFF);
  EXPECT_NE(TSDBMHash::Hash("a"), TSDBMHash::Hash("A"));  // hashed as given
  EXPECT_EQ(TSDBMHash::Hash("\xFF"), 255);                // bytes are unsigned

  M_ResetHashValues();
  EXPECT_EQ(M_HashGetValue("FLOOR4_8"), 0);
  M_HashSetValue("FLOOR4_8", 42);
  EXPECT_EQ(M_HashGetValue("FLOOR4_8"), 42);

  // Only a hint: two names of one hash share the entry.
  std::string other;
  for (int i = 0; other.empty(); ++i) {
    const std::string candidate = "N" + std::to_string(i);
    if (TSDBMHash::Hash(candidate) == TSDBMHash::Hash("FLOOR4_8")) other = candidate;
  }
  // Writing under the colliding name replaces the 42 stored for FLOOR4_8, so a caller has to check
  // that a value it gets back really belongs to its name.
  M_HashSetValue(other, 7);
  EXPECT_EQ(M_HashGetValue("FLOOR4_8"), 7);
  M_ResetHashValues();
}

}  // namespace

TEST(Tangent, SinglePrecisionQuotientThatNeverDividesByZero) {
  EXPECT_EQ(Tangent(0), 0);
  EXPECT_NEAR(static_cast<double>(Tangent(0.5L)), std::tan(0.5), 1e-6);
  // The single-precision cosine of pi/2 is not 0: large and finite.
  const long double halfpi = 1.5707963267948966192L;
  const long double big = Tangent(halfpi);
  EXPECT_TRUE(std::isfinite(static_cast<double>(big)));
  // The size is tested without its sign, which depends on which side of zero the rounded cosine
  // falls.
  EXPECT_GT(std::fabs(static_cast<double>(big)), 1e6);
  // Beyond the processor's range sine and cosine count as 0.
  EXPECT_EQ(Tangent(1e19L), 0);
  // Zero over zero would be NaN, so the expected 0 shows that the quotient is guarded for this
  // case as well.
  EXPECT_EQ(Tangent(-1e30L), 0);
}
