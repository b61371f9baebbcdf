/*
 * Checks the conversions between text and numbers against tables of input and expected result. The
 * strict readers are tested in pairs: one form gives 0 for text it refuses, the other a default
 * from the caller, and the valid flag in the table tells the two apart. The writers are compared
 * character by character, including rounding, exponents and padding. One test switches the process
 * locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "Base/m_numtext.h"

namespace {

// value is what TextToInt returns, which is 0 for refused text. valid decides whether TextToIntDef
// gives the same value or its default.
struct TIntCase {
  const char* text;
  int32_t value;
  bool valid;
};

// The sign stands before the hex mark, and a leading # is skipped without making the number
// hexadecimal. Blanks are accepted in front but not behind. Values must fit a signed 32-bit
// integer, so 0xFFFFFFFF is refused here.
const TIntCase kIntCases[] = {
    {"0x1F", 31, true},      {"$1F", 31, true},        {"x1F", 31, true},
    {"X1f", 31, true},       {"0X1F", 31, true},       {"-0x10", -16, true},
    {"-$10", -16, true},     {"#12", 12, true},        {"#0x10", 16, true},
    {"  42", 42, true},      {"+42", 42, true},        {"-42", -42, true},
    {"2147483647", 2147483647, true},                  {"-2147483648", INT32_MIN, true},
    {"-0x80000000", INT32_MIN, true},                  {"0x7FFFFFFF", 2147483647, true},
    {"42 ", 0, false},       {"", 0, false},           {"abc", 0, false},
    {"#", 0, false},         {"0x", 0, false},         {"$", 0, false},
    {"-", 0, false},         {"2147483648", 0, false}, {"0xFFFFFFFF", 0, false},
    {"-2147483649", 0, false},                         {"4 2", 0, false},
    {"1.5", 0, false},       {"0x1G", 0, false},       {"--1", 0, false},
    {"99999999999999999999999", 0, false},
};

}  // namespace

TEST(TextToInt, AcceptsDecimalHexAndHashForms) {
  for (const TIntCase& c : kIntCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt(c.text), c.value);
    // The default 7 does not occur as a value in the table, so it cannot be mistaken for a result.
    EXPECT_EQ(TextToIntDef(c.text, 7), c.valid ? c.value : 7);
  }
}

TEST(TextToIntBits, KeepsTheLow32BitsOfA64BitReading) {
  // The text is read as 64 bits and then cut: 4294967295 has its low 32 bits all set and becomes
  // -1, while 0x100000001 leaves 1. Text that does not fit 64 bits gives 0, as with 17 hex digits
  // or 9223372036854775808. Hex may use all 64 bits, decimal only the signed range.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"4294967295", -1},          {"$FFFFFFFF", -1},        {"0xFFFFFFFF", -1},
      {"0XFFFFFFFF", -1},          {"12abc", 0},             {"#42", 42},
      {"#FF", 0},                  {"-0x10", -16},           {"-$10", -16},
      {"#0x10", 16},               {"  +7", 7},              {"", 0},
      {"0x", 0},                   {"4294967296", 0},        {"0x100000001", 1},
      {"$FFFFFFFFFFFFFFFF", -1},   {"$1FFFFFFFFFFFFFFFF", 0}, {"9223372036854775807", -1},
      {"9223372036854775808", 0},  {"-9223372036854775808", 0}, {"0x1234ABCD", 0x1234ABCD},
      {"-1", -1},                  {"42 ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToIntBits(c.text), c.value);
  }
}

TEST(TextToFloat, EitherMarkButNotBoth) {
  // Point and comma both serve as the decimal mark, so "1,5" is 1.5, but a text with both is
  // refused. Blanks are allowed on both sides, unlike for integers. Words such as inf and nan and
  // hex forms are refused.
  struct {
    const char* text;
    long double value;
    bool valid;
  } cases[] = {
      {"1.5", 1.5L, true},   {"1,5", 1.5L, true},   {"-2.25", -2.25L, true},
      {"+3", 3, true},       {".5", 0.5L, true},    {"1.", 1, true},
      {"1e3", 1000, true},   {"2.5E-1", 0.25L, true}, {" 7 ", 7, true},
      {"1,000.5", 0, false}, {"", 0, false},        {"abc", 0, false},
      {"inf", 0, false},     {"nan", 0, false},     {"1e", 0, false},
      {"1.2.3", 0, false},   {"-", 0, false},       {"0x10", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToFloat(c.text), c.value);
    EXPECT_EQ(TextToFloatDef(c.text, -9.0f), c.valid ? static_cast<float>(c.value) : -9.0f);
  }
  // Read in extended precision, not as a double.
  EXPECT_EQ(TextToFloat("0.1"), 0.1L);
}

TEST(TextToFloat, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because the next setlocale call may overwrite the text behind the
  // pointer.
  std::string saved = previous ? previous : "C";
  // A failed setlocale changes nothing, so the test can be skipped here without restoring. The
  // German locale uses a decimal comma, which must not show in the results below.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(TextToFloat("1.5"), 1.5L);
  EXPECT_EQ(FloatToText(1.5f), "1.5");
  EXPECT_EQ(FloatToTextPrec(".2", 2.5f), "2.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextToBool, KnowsTrueYesAndOneOnly) {
  // Surrounding white space and letter case do not matter, but the rest must match as a whole:
  // "yes!" and "y" are both false.
  struct {
    const char* text;
    bool value;
  } cases[] = {
      {"TRUE", true}, {"true", true},    {" yes ", true}, {"1", true},
      {"\t1\r\n", true}, {"ON", false},  {"no", false},   {"", false},
      {"2", false},   {"yes!", false},   {"y", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
}

TEST(FloatToText, FifteenDigitsOfTheExactSingle) {
  const float inf = std::numeric_limits<float>::infinity();
  // The single is taken at its exact value and rounded to 15 significant digits, so 0.1f shows its
  // own error. Up to 15 digits before the point are written plainly, and 1e16f switches to an
  // exponent. On the small side 0.0001f is still plain, while 0.00001f has an exponent. Negative
  // zero loses its sign.
  struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.100000001490116"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {1.5f, "1.5"},
      {-2.25f, "-2.25"},
      {100.0f, "100"},
      {123456.0f, "123456"},
      {1.0f / 3.0f, "0.333333343267441"},
      {3.5f, "3.5"},
      {0.00001f, "9.99999974737875E-6"},  // the single lies just below 1E-5
      {0.0001f, "0.0000999999974737875"},
      {0.03125f, "0.03125"},
      {1e-7f, "1.0000000116861E-7"},
      {1.5e-7f, "1.50000005305628E-7"},
      {1e20f, "1.00000002004088E20"},
      {1e15f, "999999986991104"},
      {1e16f, "1.00000002725642E16"},
      {0x1p-20f, "9.5367431640625E-7"},
      {123456789012345.0f, "123456788103168"},
      {16777216.0f, "16777216"},
      {-1e-10f, "-1.00000001335143E-10"},
      // Exactly 16 digits ending in 5: the tie rounds away from zero, not to even.
      {6557.0f / 65536.0f, "0.100051879882813"},
      {-6557.0f / 65536.0f, "-0.100051879882813"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
      {std::numeric_limits<float>::max(), "3.40282346638529E38"},
      {inf, "INF"},
      {-inf, "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.text;
}

TEST(FloatToTextPrec, UsesTheGivenDirective) {
  EXPECT_EQ(FloatToTextPrec(".2", 1.0f / 3.0f), "0.33");
  EXPECT_EQ(FloatToTextPrec("2.4", 1.5f), "1.5000");
  // The directive holds width and decimals: 8.1 pads on the left to eight characters with one
  // decimal. A number already longer than the width, as 1.5000 for 2.4, is not cut.
  EXPECT_EQ(FloatToTextPrec("8.1", -2.0f), "    -2.0");
}

TEST(IntToText, PaddingGoesInFrontOfTheSign) {
  EXPECT_EQ(IntToText(-2147483648LL), "-2147483648");
  EXPECT_EQ(IntToTextZeroPad(4, 7), "0007");
  EXPECT_EQ(IntToTextZeroPad(2, 123), "123");
  // The padding is applied to the finished text, sign included: "-7" has two characters, so two
  // zeros go in front of it.
  EXPECT_EQ(IntToTextZeroPad(4, -7), "00-7");
  EXPECT_EQ(IntToTextZeroPad(0, 5), "5");
  EXPECT_EQ(IntToTextSpacePad(4, 7), "   7");
  // A negative width adds nothing; it does not pad on the right.
  EXPECT_EQ(IntToTextSpacePad(-3, 7), "7");
}

TEST(TextTests, DigitsIntegersAndFloats) {
  // These tests are narrower than the readers: a plus sign, an exponent or a leading blank is
  // refused here, although TextToFloat accepts "+3", "1e3" and " 7 ". A mark needs a digit on at
  // least one side, so "1." and ".5" pass and "." does not.
  struct {
    const char* text;
    bool digits, integer, floating;
  } cases[] = {
      {"123", true, true, true},   {"-123", false, true, true}, {"", false, false, false},
      {"-", false, false, false},  {"1.", false, false, true},  {".5", false, false, true},
      {"1,5", false, false, true}, {"-.5", false, false, true}, {".", false, false, false},
      {"1.2.3", false, false, false}, {"1-2", false, false, false}, {"1,2.3", false, false, false},
      {"+1", false, false, false}, {"1e5", false, false, false}, {" 1", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDigitsText(c.text), c.digits);
    EXPECT_EQ(IsIntegerText(c.text), c.integer);
    EXPECT_EQ(IsFloatText(c.text), c.floating);
  }
}

TEST(BoolAndChoice, SmallHelpers) {
  EXPECT_EQ(BoolToText(true), "TRUE");
  EXPECT_EQ(BoolToText(false), "FALSE");
  EXPECT_EQ(BoolToInt(true), 1);
  // The first value belongs to true and the second to false.
  EXPECT_EQ(IfThenInt(false, 1, 2), 2);
  EXPECT_EQ(IfThenText(true, "a", "b"), "a");
}
