// Reduction of sine and cosine arguments by pi/2: Cody-Waite below 2^20,
// above it the exact product with the bits of 2/pi (Payne-Hanek), so that
// even 1e4000 keeps a remainder accurate to the last bit.
#include <bit>
#include <cstdint>

#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

namespace {

constexpr long double kQuarterPi = 0.785398163397448309616L;

// 64 bits of 2/pi from bit `offset` after the point on.
uint64_t TwoOverPiWord(int offset) {
  const int w = offset / 64, b = offset % 64;
  uint64_t v = M_TwoOverPiBits[w] << b;
  if (b) v |= M_TwoOverPiBits[w + 1] >> (64 - b);
  return v;
}

// Bits low .. low + 63 of a 320-bit number, lowest word first.
uint64_t Field(const uint64_t (&q)[5], int low) {
  if (low <= -64 || low >= 320) return 0;
  if (low < 0) return q[0] << -low;
  const int w = low / 64, b = low % 64;
  uint64_t v = q[w] >> b;
  if (b && w < 4) v |= q[w + 1] << (64 - b);
  return v;
}

// x = m 2^e with a 64-bit integer m; x 2/pi = m 2^e sum b_i 2^-i. Terms with
// e - i >= 2 are multiples of 4 and drop out, so 256 bits from i = e - 1 on
// give the quadrant and the fraction to 190 bits, whatever the size of x.
int ReduceHuge(long double a, xpair_t& r) {
  int ex;
  const uint64_t m = static_cast<uint64_t>(std::ldexp(std::frexp(a, &ex), 64));
  const int e = ex - 64;
  const int first = e - 1 > 1 ? e - 1 : 1;
  uint64_t p[5];  // m times the window, lowest word first
  unsigned __int128 carry = 0;
  for (int i = 0; i < 4; i++) {
    const unsigned __int128 t = static_cast<unsigned __int128>(m) * TwoOverPiWord(first - 1 + 64 * (3 - i)) + carry;
    p[i] = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
  p[4] = static_cast<uint64_t>(carry);
  const int point = first + 255 - e;  // the binary point sits above this many bits of p
  int n = static_cast<int>(Field(p, point) & 3);
  uint64_t f[3] = {Field(p, point - 64), Field(p, point - 128), Field(p, point - 192)};
  const bool negative = f[0] >> 63;
  if (negative) {  // a fraction past one half: take it from the next quadrant
    n = (n + 1) & 3;
    f[2] = ~f[2] + 1;
    f[1] = ~f[1] + (f[2] == 0);
    f[0] = ~f[0] + (f[2] == 0 && f[1] == 0);
  }
  int shift = 0;
  while (f[0] == 0 && shift < 192) {
    f[0] = f[1];
    f[1] = f[2];
    f[2] = 0;
    shift += 64;
  }
  const int lz = std::countl_zero(f[0]);
  if (lz == 64) {
    r = {0, 0};
    return n;
  }
  if (lz) {
    f[0] = (f[0] << lz) | (f[1] >> (64 - lz));
    f[1] = (f[1] << lz) | (f[2] >> (64 - lz));
  }
  shift += lz;
  const xpair_t frac = M_PairQuickSum(std::ldexp(static_cast<long double>(f[0]), -64 - shift),
                                      std::ldexp(static_cast<long double>(f[1]), -128 - shift));
  r = M_PairMul(frac, M_HalfPiPair);
  if (negative) r = M_PairNeg(r);
  return n;
}

}  // namespace

int M_ReduceHalfPi(long double x, xpair_t& r) {
  const long double a = std::fabs(x);
  if (a <= kQuarterPi) {
    r = {x, 0};
    return 0;
  }
  if (a < 0x1p20L) {
    const long double n = M_NearestInteger(x * M_TwoOverPi);
    const xpair_t s = M_PairSum(x - n * M_HalfPiParts[0], -n * M_HalfPiParts[1]);
    const xpair_t t = M_PairSum(s.hi, -n * M_HalfPiParts[2]);
    r = M_PairSum(t.hi, (s.lo + t.lo) - n * M_HalfPiParts[3]);
    return static_cast<int>(static_cast<int64_t>(n) & 3);
  }
  const int n = ReduceHuge(a, r);
  if (x > 0) return n;
  r = M_PairNeg(r);
  return (4 - n) & 3;
}
