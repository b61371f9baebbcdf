#!/usr/bin/env python3
# Writes src/Base/m_transcend_tables.cpp: the constants of the engine's own
# transcendental functions (Base/m_transcend.h) as exact long double literals.
#
# Every constant is a 64-bit-mantissa value written in hex, so the compiler
# reads the very bits printed here. A pair (hi, lo) stands for hi + lo with lo
# the rounded remainder: about 128 bits of the exact value. The reduction
# constants of Cody-Waite are cut into parts short enough that an integer of
# the stated size times the part is exact. The bits of 2/pi serve the exact
# reduction of huge sine and cosine arguments (the largest long double needs
# 16,575 of them). Polynomials are Taylor series: their coefficients are exact
# rationals, rounded once.
#
# Needs mpmath (Debian: python3-mpmath).
# Usage: /usr/bin/python3 tools/make_transcend_tables.py > src/Base/m_transcend_tables.cpp
import math
import sys

import mpmath
from mpmath import mpf

mpmath.mp.prec = 20000


def rn(x, bits=64):
    """x rounded to nearest (ties to even) with the given significant bits: (mantissa, exponent)."""
    x = mpf(x)
    if x == 0:
        return 0, 0
    m, e = mpmath.frexp(abs(x))  # abs(x) = m * 2^e, m in [0.5, 1)
    scaled = mpmath.ldexp(m, bits)
    n = int(mpmath.floor(scaled))
    rest = scaled - n
    if rest > 0.5 or (rest == 0.5 and n % 2 == 1):
        n += 1
    if n == 1 << bits:
        n >>= 1
        e += 1
    return (-n if x < 0 else n), e - bits


def value(me):
    return mpmath.ldexp(mpf(me[0]), me[1])


def literal(me):
    """A C++ long double literal of mantissa * 2^exponent, mantissa widened to 64 bits."""
    n, e = me
    if n == 0:
        return "0.0L"
    sign = "-" if n < 0 else ""
    n = abs(n)
    while n < 1 << 63:
        n <<= 1
        e -= 1
    return f"{sign}0x{n:016x}p{e}L"


def pair(x):
    hi = rn(x)
    lo = rn(mpf(x) - value(hi))
    return f"{{{literal(hi)}, {literal(lo)}}}"


def parts(x, bits, count):
    """x cut into count parts, each but the last with `bits` significant bits."""
    out = []
    rest = mpf(x)
    for i in range(count):
        p = rn(rest, bits if i < count - 1 else 64)
        out.append(literal(p))
        rest -= value(p)
    return out


def pairs(values):
    return ",\n    ".join(pair(v) for v in values)


def singles(values):
    return ",\n    ".join(literal(rn(v)) for v in values)


def fact(n):
    return mpf(math.factorial(n))


pi = mpmath.pi
ln2 = mpmath.log(2)
out = []
w = out.append

w("// Made by tools/make_transcend_tables.py: do not edit by hand.")
w('#include "Base/m_transcend_tables.h"')
w("")
w(f"const xpair_t M_PiPair = {pair(pi)};")
w(f"const xpair_t M_HalfPiPair = {pair(pi / 2)};")
w(f"const xpair_t M_Ln2Pair = {pair(ln2)};")
w(f"const xpair_t M_InvLn2Pair = {pair(1 / ln2)};")
w(f"const xpair_t M_InvLn10Pair = {pair(1 / mpmath.log(10))};")
w("")
w(f"const long double M_TwoOverPi = {literal(rn(2 / pi))};")
p = parts(pi / 2, 44, 4)
w(f"const long double M_HalfPiParts[4] = {{{', '.join(p)}}};")
w(f"const long double M_Ln2Parts[2] = {{{', '.join(parts(ln2, 49, 2))}}};")
w(f"const long double M_SixtyFourOverLn2 = {literal(rn(64 / ln2))};")
w(f"const long double M_Ln2Over64Parts[3] = {{{', '.join(parts(ln2 / 64, 43, 3))}}};")
w("")
w("const xpair_t M_Exp2Sixtyfourths[64] = {")
w("    " + pairs(mpmath.power(2, mpf(j) / 64) for j in range(64)) + "};")
w("")
w("const xpair_t M_LnOfEighths[97] = {")
w("    " + pairs(mpmath.log(mpf(j) / 128) for j in range(96, 193)) + "};")
w("")
w("const xpair_t M_ArcTanOfSixteenths[17] = {")
w("    " + pairs(mpmath.atan(mpf(j) / 16) for j in range(17)) + "};")
w("")


def series(name, coefficients, lead):
    w(f"const xpair_t {name}Lead[{lead}] = {{")
    w("    " + pairs(coefficients[:lead]) + "};")
    w(f"const long double {name}Tail[{len(coefficients) - lead}] = {{")
    w("    " + singles(coefficients[lead:]) + "};")


# sin r = r + r z S(z), cos r = 1 + z C(z), z = r^2, |r| <= pi/4
series("M_SinSeries", [(-1) ** (k + 1) / fact(2 * k + 3) for k in range(10)], 3)
series("M_CosSeries", [(-1) ** (k + 1) / fact(2 * k + 2) for k in range(11)], 4)
# sinh x = x + x z S(z), |x| < 1
series("M_SinhSeries", [1 / fact(2 * k + 3) for k in range(12)], 3)
# ln(1 + u) = u + u^2 P(u), |u| <= 1/192
series("M_Ln1pSeries", [mpf((-1) ** (k + 1)) / (k + 2) for k in range(11)], 2)
# atan t = t + t w A(w), w = t^2, |t| <= 1/32
series("M_ArcTanSeries", [mpf((-1) ** (k + 1)) / (2 * k + 3) for k in range(9)], 1)
# e^r - 1 = r + r^2 E(r), |r| <= ln 2 / 128
w("const long double M_ExpSeries[8] = {")
w("    " + singles(1 / fact(k + 2) for k in range(8)) + "};")
w("")

# floor(2/pi * 2^(64 n)) as n words, the first word the highest bits.
words = 262
bits = int(mpmath.floor(mpmath.ldexp(2 / pi, 64 * words)))
hexwords = [f"0x{(bits >> (64 * (words - 1 - i))) & ((1 << 64) - 1):016x}u" for i in range(words)]
w(f"const uint64_t M_TwoOverPiBits[{words}] = {{")
for i in range(0, words, 4):
    w("    " + ", ".join(hexwords[i:i + 4]) + ",")
w("};")

sys.stdout.write("\n".join(out) + "\n")
