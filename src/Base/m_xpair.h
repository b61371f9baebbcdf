// Unevaluated sums of two long doubles (about 128 bits) built from +, -, *
// and / alone: the working precision of the transcendental functions, whose
// results must carry no error the last rounding could show. Every step is an
// exact transformation or one rounding, so the bits are the same on every
// x87 (the build never contracts into FMA).
#pragma once

#include <cmath>

// hi + lo with |lo| at most half an ulp of hi.
struct xpair_t {
  long double hi, lo;
};

// a + b exactly.
inline xpair_t M_PairSum(long double a, long double b) {
  const long double s = a + b;
  const long double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly when |a| >= |b| or a is 0.
inline xpair_t M_PairQuickSum(long double a, long double b) {
  const long double s = a + b;
  return {s, b - (s - a)};
}

// a * b exactly (Dekker), barring overflow and underflow: halves of 32 bits
// multiply without rounding in 64.
inline xpair_t M_PairProduct(long double a, long double b) {
  constexpr long double kSplit = 4294967297.0L;  // 2^32 + 1
  const long double p = a * b;
  const long double ca = kSplit * a, cb = kSplit * b;
  const long double ah = ca - (ca - a), bh = cb - (cb - b);
  const long double al = a - ah, bl = b - bh;
  return {p, (((ah * bh - p) + ah * bl) + al * bh) + al * bl};
}

inline xpair_t M_PairNeg(xpair_t x) { return {-x.hi, -x.lo}; }

inline xpair_t M_PairAdd(xpair_t x, xpair_t y) {
  xpair_t s = M_PairSum(x.hi, y.hi);
  const xpair_t t = M_PairSum(x.lo, y.lo);
  s = M_PairQuickSum(s.hi, s.lo + t.hi);
  return M_PairQuickSum(s.hi, s.lo + t.lo);
}

inline xpair_t M_PairAdd(xpair_t x, long double y) { return M_PairAdd(x, xpair_t{y, 0}); }

inline xpair_t M_PairMul(xpair_t x, xpair_t y) {
  const xpair_t p = M_PairProduct(x.hi, y.hi);
  return M_PairQuickSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

inline xpair_t M_PairMul(xpair_t x, long double y) {
  const xpair_t p = M_PairProduct(x.hi, y);
  return M_PairQuickSum(p.hi, p.lo + x.lo * y);
}

inline xpair_t M_PairDiv(xpair_t x, xpair_t y) {
  const long double q = x.hi / y.hi;
  const xpair_t r = M_PairAdd(x, M_PairNeg(M_PairMul(y, q)));
  return M_PairQuickSum(q, r.hi / y.hi);
}

inline xpair_t M_PairSqrt(xpair_t x) {
  if (x.hi <= 0) return {std::sqrt(x.hi), 0};
  const long double s = std::sqrt(x.hi);
  const xpair_t p = M_PairProduct(s, s);
  return M_PairQuickSum(s, (((x.hi - p.hi) - p.lo) + x.lo) / (2 * s));
}

// The integer nearest x (ties to even) for |x| < 2^62: past 1.5 * 2^63 the
// ulp is 1, so the addition rounds; the subtraction is exact. nearbyint does
// the same with a costly save of the floating-point state.
inline long double M_NearestInteger(long double x) {
  constexpr long double kShift = 0x1.8p63L;
  return (x + kShift) - kShift;
}

// x * 2^n, both halves exact (no overflow, no underflow).
inline xpair_t M_PairScale(xpair_t x, int n) { return {std::ldexp(x.hi, n), std::ldexp(x.lo, n)}; }

// lead[0] + z (lead[1] + ... z (lead[n - 1] + z tail(z))): the first terms in
// pairs, the small last ones by Horner in long double on z's high part.
template <int nLead, int nTail>
xpair_t M_PairPolynomial(xpair_t z, const xpair_t (&lead)[nLead], const long double (&tail)[nTail]) {
  long double t = tail[nTail - 1];
  for (int k = nTail - 2; k >= 0; k--) t = tail[k] + z.hi * t;
  xpair_t acc = {t, 0};
  for (int k = nLead - 1; k >= 0; k--) acc = M_PairAdd(lead[k], M_PairMul(z, acc));
  return acc;
}
