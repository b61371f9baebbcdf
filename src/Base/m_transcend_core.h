// The pair-precision kernels the transcendental functions share.
#pragma once

#include <limits>

#include "Base/m_xpair.h"

// x = n pi/2 + r with |r| about pi/4 at most; returns n mod 4.
int M_ReduceHalfPi(long double x, xpair_t& r);
// e^x = m * 2^k, m near [1, 2); x.hi finite and within -11500..11500.
xpair_t M_ExpParts(xpair_t x, int& k);
// ln x for a positive finite x.hi (x.lo at most half an ulp of it).
xpair_t M_LnPair(xpair_t x);
// atan(n / d) for n, d >= 0, not both 0.
xpair_t M_ArcTanRatio(xpair_t n, xpair_t d);

inline long double M_PairValue(xpair_t x) { return x.hi + x.lo; }

inline long double M_NaN() { return std::numeric_limits<long double>::quiet_NaN(); }
inline long double M_Infinity() { return std::numeric_limits<long double>::infinity(); }

// e^x overflows above the first and rounds to 0 below the second.
constexpr long double kExpOverflow = 11357.0L;
constexpr long double kExpUnderflow = -11400.0L;

// Below this a function with f(x) = x + O(x^3) rounds to x itself.
constexpr long double kTinyArgument = 0x1p-33L;
