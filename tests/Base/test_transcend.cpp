// The engine's transcendental functions against mpmath's values
// (tools/make_transcend_reference.py), and the special cases the C library
// gave before them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "Base/m_transcend.h"
#include "Base/m_xpair.h"

namespace {

using ext = long double;

// The keys are the names used in the reference file, so this map and the next decide which
// function a line tests and how many arguments it has.
const std::map<std::string, ext (*)(ext)> kUnary = {
    {"sin", M_SinX},       {"cos", M_CosX},         {"tan", M_TanX},         {"arctan", M_ArcTanX},
    {"arcsin", M_ArcSinX}, {"arccos", M_ArcCosX},   {"exp", M_ExpX},         {"ln", M_LnX},
    {"log2", M_Log2X},     {"log10", M_Log10X},     {"sinh", M_SinhX},       {"cosh", M_CoshX},
    {"tanh", M_TanhX},     {"arcsinh", M_ArcSinhX}, {"arccosh", M_ArcCoshX}, {"arctanh", M_ArcTanhX},
};
const std::map<std::string, ext (*)(ext, ext)> kBinary = {{"power", M_PowerX}, {"arctan2", M_ArcTan2X}};

ext Parse(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// The unit in the last place of the exact value hi + lo (scaled by 2^scale):
// below a power of two it is the lower binade's, below the normal range the
// subnormal step.
ext Ulp(ext hi, ext lo, int scale) {
  // frexp gives a fraction from 0.5 up to 1, and the mantissa has 64 bits, so the last place is
  // 2^(e - 64). For hi = 1, e is 1 and the unit is 2^-63.
  int e;
  const ext m = std::frexp(std::fabs(hi), &e);
  // A fraction of exactly 0.5 means hi is a power of two. If lo pulls the value below it, the
  // finer unit applies: just under 1 it is 2^-64. A zero lo is left out because its sign bit says
  // nothing.
  if (m == 0.5L && std::signbit(lo) != std::signbit(hi) && lo != 0) e--;
  // 2^-16445 is the least subnormal, so no result can be finer than that. The scale is subtracted
  // because hi and lo are stored without it.
  return std::ldexp(1.0L, std::max(e - 64, -16445 - scale));
}

struct TWorst {
  ext ulps = 0;
  std::string line;
  int count = 0;
};

}  // namespace

// Every entry within one unit in the last place of the exact value.
TEST(Transcend, EveryReferenceValueWithinOneUlp) {
  // The file is found through a directory fixed at build time, so the test does not depend on the
  // folder it is started from.
  std::ifstream file(std::string(MOX_TESTS_DIR) + "/Base/data/transcend_reference.txt");
  ASSERT_TRUE(file.is_open());
  std::map<std::string, TWorst> worst;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name, a, b, hiText, loText, digits;
    int scale = 0;
    in >> name >> a;
    // A line holds the name, one or two arguments, hi, lo, the scale and the digits. The name must
    // be looked up before reading on, because only the two-argument functions have a second
    // operand.
    const bool binary = kBinary.count(name) != 0;
    if (binary) in >> b;
    in >> hiText >> loText >> scale >> digits;
    // A missing or malformed field stops the test here, before its leftover value could be taken
    // for a reference.
    ASSERT_FALSE(in.fail()) << line;
    ASSERT_TRUE(binary || kUnary.count(name)) << line;
    const ext got = binary ? kBinary.at(name)(Parse(a), Parse(b)) : kUnary.at(name)(Parse(a));
    // One long double cannot hold the exact value closely enough to measure an error below one
    // unit, so the reference comes as a large part and a small correction.
    const ext hi = Parse(hiText), lo = Parse(loText);
    // The pair and the 30 digits tell the same value.
    EXPECT_LE(std::fabs(std::ldexp(hi + lo, scale) - Parse(digits)), std::ldexp(Ulp(hi, lo, scale), scale)) << line;
    // An infinity or NaN would make the error below meaningless, so it ends the test with the line
    // that caused it.
    ASSERT_TRUE(std::isfinite(got)) << line << " gives " << got;
    // The result is scaled to the size of hi, so very small values are compared at full precision.
    // Subtracting hi first cancels the leading digits, and lo then still counts; adding hi and lo
    // first would round lo away.
    const ext ulps = std::fabs(((std::ldexp(got, -scale) - hi) - lo) / Ulp(hi, lo, scale));
    EXPECT_LE(ulps, 1.0L) << line << " gives " << std::hexfloat << got;
    TWorst& w = worst[name];
    w.count++;
    // The running count is carried over, since the assignment replaces the whole record.
    if (ulps > w.ulps) w = {ulps, line, w.count};
  }
  // Every function has its share of the table.
  EXPECT_EQ(worst.size(), kUnary.size() + kBinary.size());
  // The floor of 100 entries keeps a shortened reference file from passing. The largest error of
  // each function is recorded as a property for the test report, whether or not anything failed.
  for (const auto& [name, w] : worst) {
    EXPECT_GE(w.count, 100) << name;
    testing::Test::RecordProperty("max_ulps_" + name, std::to_string(static_cast<double>(w.ulps)));
  }
}

// Values the scripts print exactly: each is the nearest long double.
TEST(Transcend, RoundTripsAndExactValues) {
  // e^(ln 3 rounded) lies 0.48 ulp below 3, so it rounds to 3.
  EXPECT_EQ(M_ExpX(M_LnX(3)), 3);
  // Multiplying by 4 only changes the exponent, so it adds no rounding and the product equals pi
  // exactly when the arctangent is the nearest value to pi / 4.
  EXPECT_EQ(M_ArcTanX(1) * 4, std::numbers::pi_v<ext>);
  // Dividing by 3 rounds once more, and the result must still land on the nearest value to pi.
  EXPECT_EQ(M_ArcTan2X(1, -1) / 3 * 4, std::numbers::pi_v<ext>);
  EXPECT_EQ(M_ArcSinX(1) * 2, std::numbers::pi_v<ext>);
  EXPECT_EQ(M_ArcCosX(-1), std::numbers::pi_v<ext>);
  EXPECT_EQ(M_LnX(std::numbers::e_v<ext>), 1);
  EXPECT_EQ(M_ExpX(1), std::numbers::e_v<ext>);
  // The entries with -16445 reach the smallest subnormal, where a logarithm or power that passes
  // through normal numbers only would lose the result.
  static const struct {
    ext got, want;
  } exact[] = {
      {M_Log10X(100), 2},          {M_Log10X(1e30L), 30},       {M_Log2X(8), 3},
      {M_Log2X(0x1p-16445L), -16445}, {M_PowerX(2, 10), 1024},  {M_PowerX(10, -3), 1e-3L},
      {M_PowerX(-2, 3), -8},       {M_PowerX(2, -16445), 0x1p-16445L}, {M_PowerX(4, 0.5L), 2},
      {M_SinX(0), 0},              {M_CosX(0), 1},              {M_CoshX(0), 1},
      {M_LnX(1), 0},               {M_ExpX(0), 1},              {M_ArcCosX(1), 0},
  };
  // Plain equality treats 0 and -0 as the same; the special cases further down use Same to tell
  // them apart.
  for (size_t i = 0; i < std::size(exact); i++) EXPECT_EQ(exact[i].got, exact[i].want) << i;
}

namespace {

// The call is kept as text for the failure message, while the result is worked out when the table
// is built.
struct TSpecial {
  const char* call;
  ext got, want;
};

const ext kInf = std::numeric_limits<ext>::infinity();
// The sign bit is clear here, so -kNaN in the tables stands for a NaN with the bit set.
const ext kNaN = std::numeric_limits<ext>::quiet_NaN();
const ext kLargest = std::numeric_limits<ext>::max();
const ext kLeast = std::numeric_limits<ext>::denorm_min();
// Halving is exact, so this is as close to pi / 2 as kPi is to pi.
const ext kHalfPi = std::numbers::pi_v<ext> / 2;
const ext kPi = std::numbers::pi_v<ext>;

// Same value and sign bit; NaNs match by their sign.
bool Same(ext a, ext b) {
  // A NaN never equals itself, so it needs its own branch. The sign is compared separately because
  // 0 == -0 holds.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

void ExpectSame(const TSpecial* cases, size_t count) {
  // EXPECT lets the loop go on after a mismatch, so one run lists every wrong case, with the
  // values in hex to show the exact bits.
  for (size_t i = 0; i < count; i++)
    EXPECT_TRUE(Same(cases[i].got, cases[i].want)) << cases[i].call << " gives " << std::hexfloat << cases[i].got
                                                   << " for " << cases[i].want;
}

}  // namespace

// Zeros, infinities, NaNs, domain errors, overflow and underflow as the C
// library gave them (glibc 2.36 on x86-64), signs of zeros and NaNs included.
TEST(Transcend, SpecialCasesKeepTheCLibrarysResults) {
  // A NaN argument usually keeps its sign, while sin of an infinity gives one with the sign bit
  // set. The exp limits follow from the type: overflow starts near 16384 * ln 2 = 11356.52, so
  // 11357 is infinite. Half the least subnormal is e^-11399.4985, so -11399.5 already rounds to 0.
  // tanh(-45) differs from -1 by about 2 * e^-90, far below the last place.
  const TSpecial cases[] = {
      {"sin(-0)", M_SinX(-0.0L), -0.0L}, {"sin(inf)", M_SinX(kInf), -kNaN}, {"sin(-inf)", M_SinX(-kInf), -kNaN},
      {"sin(nan)", M_SinX(kNaN), kNaN}, {"sin(-nan)", M_SinX(-kNaN), -kNaN}, {"sin(min)", M_SinX(kLeast), kLeast},
      {"cos(-0)", M_CosX(-0.0L), 1}, {"cos(inf)", M_CosX(kInf), -kNaN}, {"tan(-0)", M_TanX(-0.0L), -0.0L},
      {"tan(-inf)", M_TanX(-kInf), -kNaN}, {"tan(-min)", M_TanX(-kLeast), -kLeast},
      {"arctan(-0)", M_ArcTanX(-0.0L), -0.0L}, {"arctan(inf)", M_ArcTanX(kInf), kHalfPi},
      {"arctan(-inf)", M_ArcTanX(-kInf), -kHalfPi}, {"arctan(max)", M_ArcTanX(kLargest), kHalfPi},
      {"arcsin(-0)", M_ArcSinX(-0.0L), -0.0L}, {"arcsin(2)", M_ArcSinX(2), kNaN}, {"arcsin(-inf)", M_ArcSinX(-kInf), kNaN},
      {"arcsin(-1)", M_ArcSinX(-1), -kHalfPi}, {"arccos(2)", M_ArcCosX(2), kNaN}, {"arccos(-nan)", M_ArcCosX(-kNaN), kNaN}, {"arccos(0)", M_ArcCosX(0), kHalfPi},
      {"exp(-0)", M_ExpX(-0.0L), 1}, {"exp(inf)", M_ExpX(kInf), kInf}, {"exp(-inf)", M_ExpX(-kInf), 0},
      {"exp(11357)", M_ExpX(11357), kInf}, {"exp(-11400)", M_ExpX(-11400), 0}, {"exp(-nan)", M_ExpX(-kNaN), -kNaN},
      {"exp(-11399.5)", M_ExpX(-11399.5L), 0}, {"exp(min)", M_ExpX(kLeast), 1},
      {"ln(0)", M_LnX(0), -kInf}, {"ln(-0)", M_LnX(-0.0L), -kInf}, {"ln(-1)", M_LnX(-1), kNaN},
      {"ln(-inf)", M_LnX(-kInf), kNaN}, {"ln(inf)", M_LnX(kInf), kInf}, {"ln(-nan)", M_LnX(-kNaN), -kNaN},
      {"ln(-min)", M_LnX(-kLeast), kNaN}, {"log2(0)", M_Log2X(0), -kInf}, {"log2(-2)", M_Log2X(-2), kNaN},
      {"log10(0)", M_Log10X(0), -kInf}, {"log10(-2)", M_Log10X(-2), kNaN}, {"log10(inf)", M_Log10X(kInf), kInf},
      {"sinh(-0)", M_SinhX(-0.0L), -0.0L}, {"sinh(-inf)", M_SinhX(-kInf), -kInf}, {"sinh(max)", M_SinhX(kLargest), kInf},
      {"sinh(-11400)", M_SinhX(-11400), -kInf}, {"cosh(-inf)", M_CoshX(-kInf), kInf}, {"cosh(-max)", M_CoshX(-kLargest), kInf},
      {"tanh(-0)", M_TanhX(-0.0L), -0.0L}, {"tanh(inf)", M_TanhX(kInf), 1}, {"tanh(-inf)", M_TanhX(-kInf), -1},
      {"tanh(-45)", M_TanhX(-45), -1}, {"arcsinh(-0)", M_ArcSinhX(-0.0L), -0.0L}, {"arcsinh(-inf)", M_ArcSinhX(-kInf), -kInf},
      {"arccosh(1)", M_ArcCoshX(1), 0}, {"arccosh(0.5)", M_ArcCoshX(0.5L), -kNaN}, {"arccosh(-inf)", M_ArcCoshX(-kInf), -kNaN},
      {"arccosh(inf)", M_ArcCoshX(kInf), kInf}, {"arctanh(-0)", M_ArcTanhX(-0.0L), -0.0L},
      {"arctanh(1)", M_ArcTanhX(1), kInf}, {"arctanh(-1)", M_ArcTanhX(-1), -kInf}, {"arctanh(2)", M_ArcTanhX(2), -kNaN},
      {"arctanh(inf)", M_ArcTanhX(kInf), -kNaN},
  };
  ExpectSame(cases, std::size(cases));
}

TEST(Transcend, ArcTan2CoversEveryQuadrantAndEdge) {
  // Three quarters of pi, about 2.356, written out in hex so that the expected value does not come
  // from kPi * 3 / 4, whose product has to be rounded.
  const ext threeQuarters = 0x9.6cbe3f9990e91a8p-2L;
  // The sign of y gives the sign of the result, and the sign of x picks the half-plane, even when
  // x is a zero: (0, 0) gives 0 but (0, -0) gives pi. Two infinities count as a diagonal. For (1,
  // max) the quotient lies just above 2^-16384, in the subnormal range, and must not be flushed to
  // zero.
  const TSpecial cases[] = {
      {"(0, 0)", M_ArcTan2X(0, 0), 0}, {"(-0, 0)", M_ArcTan2X(-0.0L, 0), -0.0L}, {"(0, -0)", M_ArcTan2X(0, -0.0L), kPi},
      {"(-0, -0)", M_ArcTan2X(-0.0L, -0.0L), -kPi}, {"(0, -1)", M_ArcTan2X(0, -1), kPi}, {"(-0, -1)", M_ArcTan2X(-0.0L, -1), -kPi},
      {"(1, 0)", M_ArcTan2X(1, 0), kHalfPi}, {"(-1, -0)", M_ArcTan2X(-1, -0.0L), -kHalfPi},
      {"(inf, 1)", M_ArcTan2X(kInf, 1), kHalfPi}, {"(-inf, -1)", M_ArcTan2X(-kInf, -1), -kHalfPi},
      {"(inf, inf)", M_ArcTan2X(kInf, kInf), kPi / 4}, {"(inf, -inf)", M_ArcTan2X(kInf, -kInf), threeQuarters},
      {"(-inf, -inf)", M_ArcTan2X(-kInf, -kInf), -threeQuarters}, {"(1, inf)", M_ArcTan2X(1, kInf), 0},
      {"(-1, inf)", M_ArcTan2X(-1, kInf), -0.0L}, {"(1, -inf)", M_ArcTan2X(1, -kInf), kPi},
      {"(-1, -inf)", M_ArcTan2X(-1, -kInf), -kPi}, {"(nan, 1)", M_ArcTan2X(kNaN, 1), kNaN}, {"(1, nan)", M_ArcTan2X(1, kNaN), kNaN},
      {"(1, max)", M_ArcTan2X(1, kLargest), 0x1p-16384L}, {"(max, min)", M_ArcTan2X(kLargest, kLeast), kHalfPi},
      {"(min, -1)", M_ArcTan2X(kLeast, -1), kPi}, {"(min, min)", M_ArcTan2X(kLeast, kLeast), kPi / 4},
      {"(1, -1)", M_ArcTan2X(1, -1), threeQuarters}, {"(-1, -1)", M_ArcTan2X(-1, -1), -threeQuarters},
  };
  ExpectSame(cases, std::size(cases));
}

TEST(Transcend, PowerFollowsTheCLibrarysRules) {
  // Exponent 0 and base 1 give 1 even with a NaN. A negative base needs to know whether the
  // exponent is an odd integer: 2^64 - 1 is the largest odd value a 64-bit mantissa holds, so -1
  // to that power is -1, while from 2^64 on each representable number is even and gives 1. A
  // fractional exponent of a finite negative base gives a NaN, yet -0 and -inf follow the rules
  // for magnitude. 2^-16446 is half the least subnormal, a tie that rounds to 0.
  const TSpecial cases[] = {
      {"nan^0", M_PowerX(kNaN, 0), 1}, {"nan^-0", M_PowerX(kNaN, -0.0L), 1}, {"1^nan", M_PowerX(1, kNaN), 1},
      {"1^inf", M_PowerX(1, kInf), 1}, {"-1^inf", M_PowerX(-1, kInf), 1}, {"-1^-inf", M_PowerX(-1, -kInf), 1},
      {"nan^1", M_PowerX(kNaN, 1), kNaN}, {"2^nan", M_PowerX(2, kNaN), kNaN}, {"-1^nan", M_PowerX(-1, kNaN), kNaN},
      {"0.5^inf", M_PowerX(0.5L, kInf), 0}, {"0.5^-inf", M_PowerX(0.5L, -kInf), kInf}, {"2^inf", M_PowerX(2, kInf), kInf},
      {"-2^-inf", M_PowerX(-2, -kInf), 0}, {"0^-inf", M_PowerX(0, -kInf), kInf}, {"0^inf", M_PowerX(0, kInf), 0},
      {"0^-1", M_PowerX(0, -1), kInf}, {"-0^-1", M_PowerX(-0.0L, -1), -kInf}, {"-0^-2", M_PowerX(-0.0L, -2), kInf},
      {"-0^-0.5", M_PowerX(-0.0L, -0.5L), kInf}, {"-0^1", M_PowerX(-0.0L, 1), -0.0L}, {"-0^3", M_PowerX(-0.0L, 3), -0.0L},
      {"-0^2", M_PowerX(-0.0L, 2), 0}, {"-0^0.5", M_PowerX(-0.0L, 0.5L), 0}, {"0^3", M_PowerX(0, 3), 0},
      {"inf^-1", M_PowerX(kInf, -1), 0}, {"inf^0.5", M_PowerX(kInf, 0.5L), kInf}, {"-inf^3", M_PowerX(-kInf, 3), -kInf},
      {"-inf^2", M_PowerX(-kInf, 2), kInf}, {"-inf^-3", M_PowerX(-kInf, -3), -0.0L}, {"-inf^-2", M_PowerX(-kInf, -2), 0},
      {"-inf^0.5", M_PowerX(-kInf, 0.5L), kInf}, {"-2^0.5", M_PowerX(-2, 0.5L), -kNaN}, {"-8^-0.5", M_PowerX(-8, -0.5L), -kNaN},
      {"-1^(2^63-1)", M_PowerX(-1, 9223372036854775807.0L), -1}, {"-1^(2^64-1)", M_PowerX(-1, 18446744073709551615.0L), -1},
      {"-1^2^64", M_PowerX(-1, 0x1p64L), 1}, {"-1^1e30", M_PowerX(-1, 1e30L), 1}, {"-2^(2^63-1)", M_PowerX(-2, 9223372036854775807.0L), -kInf},
      {"-0.5^(2^63-1)", M_PowerX(-0.5L, 9223372036854775807.0L), -0.0L}, {"2^16384", M_PowerX(2, 16384), kInf},
      {"2^-16446", M_PowerX(2, -16446), 0}, {"max^-1", M_PowerX(kLargest, -1), 0x1p-16384L}, {"max^2", M_PowerX(kLargest, 2), kInf},
      {"min^0.5", M_PowerX(kLeast, 0.5L), 0xb.504f333f9de6484p-8226L}, {"0.5^1e4000", M_PowerX(0.5L, 1e4000L), 0},
  };
  ExpectSame(cases, std::size(cases));
}

// sin and cos of the same argument, together or apart, give the same bits.
TEST(Transcend, SinCosMatchesSinAndCos) {
  // The arguments run from zeros and small values to numbers far beyond 2^64, where reducing by
  // multiples of pi needs many digits of it, and end with the infinity and NaN cases.
  for (ext x : {0.0L, -0.0L, 0x1p-40L, 0.5L, -0.7853981633974483096L, 2.0L, -3.0L, 1e5L, 0x1p20L, -1e30L, 1e4000L, kLargest, kInf, kNaN}) {
    ext s, c;
    M_SinCosX(x, s, c);
    EXPECT_TRUE(Same(s, M_SinX(x))) << x;
    EXPECT_TRUE(Same(c, M_CosX(x))) << x;
  }
}

// The pair product's halves of 32 bits multiply exactly: the low part is the
// rounding error of the product, as 128-bit integers tell.
TEST(Transcend, PairProductIsExact) {
  // A fixed seed gives the same thousand pairs in each run, so a failing index can be reproduced.
  uint64_t seed = 12345;
  for (int i = 0; i < 1000; i++) {
    uint64_t m[2];
    for (uint64_t& v : m) {
      // The multiplication wraps modulo 2^64, which is defined for unsigned integers and part of
      // how the sequence is made.
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      // Setting the top bit makes the integer fill all 64 mantissa bits. Scaled by 2^-63 below,
      // each factor then lies from 1 up to 2 and is held exactly.
      v = seed | (uint64_t{1} << 63);
    }
    const xpair_t p = M_PairProduct(std::ldexp(static_cast<ext>(m[0]), -63), std::ldexp(static_cast<ext>(m[1]), -63));
    // Both factors are integers times 2^-63, so their integer product counts steps of 2^-126 and
    // fits in 128 bits.
    const unsigned __int128 exact = static_cast<unsigned __int128>(m[0]) * m[1];
    // Both halves as integers of 2^-126, the step of the exact product.
    int e;
    // This call also sets e, which the next line needs. hi equals mantissa * 2^(e - 64), which is
    // mantissa * 2^(62 + e) in steps of 2^-126. A hi of 1.5 has e = 1 and is shifted by 63; one of
    // 3 has e = 2 and is shifted by 64.
    const auto mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(p.hi, &e), 64));
    const unsigned __int128 hi = static_cast<unsigned __int128>(mantissa) << (62 + e);
    // The low part is negative when hi was rounded up, so it is read as a signed number.
    const auto lo = static_cast<int64_t>(std::ldexp(p.lo, 126));
    // Widening through the signed type keeps a negative lo correct: -1 becomes all ones, and
    // adding that modulo 2^128 subtracts one step from hi.
    ASSERT_EQ(hi + static_cast<unsigned __int128>(static_cast<__int128>(lo)), exact) << i;
  }
}
