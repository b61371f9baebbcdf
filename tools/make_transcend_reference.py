#!/usr/bin/env python3
# Writes the reference values the transcendental functions of
# Base/m_transcend.h are tested against, computed by mpmath far beyond long
# double precision:
#
#   tests/Base/data/transcend_reference.txt
#     one line an argument: name, argument(s), the exact value as a pair of
#     long doubles hi + lo times 2^scale, and the value to 30 digits:
#       ln 0x3p+0 0x8c9f53d5681854bbp-63 0x520cc6aa829dbe5bp-127 0 1.09861228866810969139524523692
#     Arguments and the pair are hex floats (mantissa times a power of two),
#     read back exactly by strtold. The scale is 0 but for results below the
#     smallest normal long double, whose pair is scaled up by 2^-scale.
#   tests/scripting/data/transcend_1000.out
#     what tests/scripting/data/transcend_1000.pas must print: the nearest
#     long double to Sin, Cos, ArcTan, Ln and Exp of 1,000 Extended values.
#
# The arguments are chosen per function to cover its domain, the boundaries
# of its reductions and tables, values near zero, large values, the hardest
# cases of the reduction by pi/2 (from the continued fraction of pi/2) and a
# seeded random spread, so the file is the same on every run.
#
# Needs mpmath (Debian: python3-mpmath).
# Usage: /usr/bin/python3 tools/make_transcend_reference.py REFERENCE_TXT SCRIPT_OUT
import random
import sys

import mpmath
from mpmath import mpf

mpmath.mp.prec = 400
# The exact integers of huge values are longer than Python prints by default.
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)
MIN_EXP = -16445  # the least subnormal is 2^MIN_EXP
MIN_NORMAL = -16382
MAX_EXP = 16384
LDBL_MAX = mpf((1 << 64) - 1) * mpf(2) ** (MAX_EXP - 64)
TWO = mpf(2)


def rn(x, bits=64):
    """x rounded to a long double (ties to even), subnormals included; 0 stays 0."""
    x = mpf(x)
    if x == 0:
        return mpf(0)
    m, e = mpmath.frexp(abs(x))  # m in [0.5, 1)
    shift = bits - e if e - bits >= MIN_EXP else -MIN_EXP
    scaled = mpmath.ldexp(abs(x), shift)
    n = int(mpmath.floor(scaled))
    rest = scaled - n
    if rest > 0.5 or (rest == 0.5 and n % 2 == 1):
        n += 1
    v = mpmath.ldexp(mpf(n), -shift)
    return -v if x < 0 else v


def hexf(v):
    """An exact hex-float text of a long double value."""
    v = mpf(v)
    if v == 0:
        return "0x0p+0"
    sign = "-" if v < 0 else ""
    m, e = mpmath.frexp(abs(v))
    n = int(mpmath.ldexp(m, 64))
    e -= 64
    while n % 2 == 0:
        n //= 2
        e += 1
    return f"{sign}0x{n:x}p{e:+d}"


def ld(text):
    """A long double from a C-style literal text, rounded like the compiler."""
    return rn(mpf(text))


def exact_pair(v):
    """(hi, lo, scale) with v = (hi + lo) 2^scale and hi, lo normal long doubles."""
    scale = 0
    if v != 0 and mpmath.frexp(abs(v))[1] - 1 < MIN_NORMAL + 64:
        scale = -256
    w = mpmath.ldexp(v, -scale)
    hi = rn(w)
    lo = rn(w - hi)
    return hi, lo, scale


def digits30(v):
    return mpmath.nstr(v, 30, strip_zeros=False, min_fixed=-4, max_fixed=5)


# ---- argument sets ------------------------------------------------------------------

rng = random.Random(20240611)


def spread(lo, hi, count, negative=False):
    """count values spread evenly in log scale between lo and hi, with random mantissas."""
    out = []
    llo, lhi = mpmath.log(mpf(lo), 2), mpmath.log(mpf(hi), 2)
    for i in range(count):
        e = llo + (lhi - llo) * (mpf(i) + mpf(rng.random())) / count
        v = rn(mpmath.power(2, e))
        if negative and rng.random() < 0.5:
            v = -v
        out.append(v)
    return out


def uniform(lo, hi, count):
    return [rn(mpf(lo) + (mpf(hi) - mpf(lo)) * mpf(rng.random())) for _ in range(count)]


def neighbours(v, steps=1):
    """v rounded and the long doubles next to it."""
    r = rn(v)
    e = mpmath.frexp(abs(r))[1] - 64 if r != 0 else MIN_EXP
    u = mpmath.ldexp(1, max(e, MIN_EXP))
    return [r + k * u for k in range(-steps, steps + 1)]


def convergents(alpha, count):
    h0, h1, k0, k1 = 0, 1, 1, 0
    a = alpha
    for _ in range(count):
        ai = int(mpmath.floor(a))
        h0, h1 = h1, ai * h1 + h0
        k0, k1 = k1, ai * k1 + k0
        yield h1, k1
        f = a - ai
        if f == 0:
            return
        a = 1 / f


def hard_reductions(exponents):
    """Long doubles closest to a multiple of pi/2 in each binade 2^e."""
    out = []
    with mpmath.workprec(17000):
        half_pi = mpmath.pi / 2
        for e in exponents:
            alpha = half_pi * mpmath.ldexp(1, 63 - e)
            best = None
            for p, q in convergents(alpha, 90):
                if p >= 1 << 64:
                    break
                if p == 0:
                    continue
                k = max(1, ((1 << 63) + p - 1) // p)
                while k * p < 1 << 64:
                    x = mpmath.ldexp(mpf(k * p), e - 63)
                    r = abs(x - k * q * half_pi)
                    if best is None or r < best[0]:
                        best = (r, x)
                    k += 1
                    if k > ((1 << 63) + p - 1) // p + 2:
                        break
            if best:
                out.append(+best[1])
    return out


def multiples_of_half_pi(ns):
    with mpmath.workprec(600):
        out = []
        for n in ns:
            out += neighbours(n * mpmath.pi / 2)
        return out


pi = mpmath.pi
LN2 = mpmath.log(2)

trig_args = (
    spread("1e-12", "0.7", 30, True) + spread("0.7", "1e6", 70, True) + spread("1e6", "1e4900", 30, True)
    + neighbours(pi / 4, 2) + neighbours(-pi / 4, 1) + neighbours(3 * pi / 4)
    + multiples_of_half_pi([1, 2, 3, 4, 5, 7, 10, 100, 1000, 12345, 666666])
    + neighbours(TWO ** 20) + [ld("1e30"), TWO ** 63, TWO ** 64, ld("1e19"), ld("9223372036854775807"), ld("1e22"),
                               ld("1e4000"), LDBL_MAX, -LDBL_MAX, mpf(1), mpf(2), mpf(3), mpf(10), mpf(355), mpf(-1)]
    + neighbours(TWO ** -33)
    + hard_reductions(list(range(-1, 20)) + [20, 21, 40, 63, 64, 100, 1000, 3000, 7911, 10433, 15865, 16383])
)

atan_args = (
    spread("1e-12", "1", 80, True) + spread("1", "1e25", 60, True) + spread("1e25", "1e4900", 10, True)
    + [v for j in range(1, 17) for v in neighbours(mpf(j) / 16)]
    + [v for j in range(0, 16) for v in [rn((mpf(2 * j + 1)) / 32)]]
    + neighbours(TWO ** 66) + neighbours(TWO ** -33)
)

asin_args = (
    spread("1e-12", "1", 120, True) + uniform("0.9", "1", 30)
    + [1 - TWO ** -k for k in (1, 2, 10, 30, 50, 63, 64)] + [-(1 - TWO ** -64), mpf(1), mpf(-1)]
    + neighbours(mpf("0.5")) + neighbours(-mpf("0.5")) + neighbours(TWO ** -33)
)

exp_args = (
    spread("1e-25", "1", 60, True) + uniform(-11300, 11300, 80) + uniform(-50, 50, 40)
    + [rn((2 * k + 1) * LN2 / 128) for k in range(-8, 8)]
    + [rn(k * LN2 / 64) for k in (1, 2, 63, 64, 65, 1000, -1000)]
    + neighbours(mpmath.log(LDBL_MAX), 1)[:2]
    + uniform(-11398, -11356, 12) + [ld("-11355.137111933024058"), ld("-11399"), mpf(1), mpf(-1), mpf(2), mpf(-2)]
)

ln_args = (
    spread("1e-4930", "1e4930", 80) + spread("0.5", "2", 40) + [1 + TWO ** -k for k in (1, 8, 9, 20, 40, 63)]
    + [1 - TWO ** -k for k in (2, 8, 9, 20, 40, 64)] + [v for j in (96, 97, 127, 129, 191, 192) for v in neighbours(mpf(j) / 128)]
    + [rn((mpf(2 * j + 1)) / 256) for j in range(96, 192, 7)]
    + neighbours(mpf("0.75")) + neighbours(mpf("1.5")) + [TWO ** k for k in (-16445, -16400, -16382, -1, 1, 64, 16383)]
    + [mpf(10) ** k for k in (1, 2, 3, 10, 30)] + [mpf(3), mpf(7), ld("1e-4940"), LDBL_MAX]
)

sinh_args = (
    spread("1e-12", "1", 60, True) + spread("1", "45", 40, True) + spread("45", "11350", 30, True)
    + neighbours(mpf(1)) + neighbours(mpf(45)) + neighbours(TWO ** -33) + [ld("11356.5"), ld("11357.2"), ld("-11357.1")]
)

tanh_args = (
    spread("1e-12", "1", 70, True) + spread("1", "45", 50, True) + neighbours(mpf(1)) + neighbours(TWO ** -33)
    + [ld("22"), ld("23"), ld("30"), ld("44.9")]
)

asinh_args = (
    spread("1e-12", "1", 60, True) + spread("1", "1e30", 60, True) + spread("1e30", "1e4900", 10, True)
    + neighbours(TWO ** 33) + neighbours(TWO ** -33)
)

acosh_args = (
    [1 + TWO ** -k for k in (63, 62, 50, 40, 30, 20, 10, 5, 1)] + uniform(1, "1.01", 30) + spread("1", "1e30", 70)
    + spread("1e30", "1e4900", 10) + neighbours(TWO ** 33) + neighbours(mpf(2))
)

atanh_args = (
    spread("1e-12", "1", 100, True) + uniform("0.99", "1", 20) + [1 - TWO ** -k for k in (64, 63, 50, 30, 10, 2)]
    + [-(1 - TWO ** -64)] + neighbours(TWO ** -33) + neighbours(mpf("0.5"))
)


def pow_args():
    out = []
    for _ in range(120):
        x = spread("1e-300", "1e300", 1)[0]
        limit = min(mpf(11000) / abs(mpmath.log(x)) if x != 1 else mpf(1e6), mpf(1e30))
        out.append((x, spread("1e-5", limit, 1, True)[0]))
    for _ in range(40):
        out.append((uniform("0.999", "1.001", 1)[0], spread("1", "1e7", 1, True)[0]))
    for _ in range(30):
        out.append((-spread("1e-30", "1e30", 1)[0], mpf(rng.randint(-60, 60) or 1)))
    out += [(mpf(2), mpf("0.5")), (mpf(2), mpf(-16445)), (mpf(2), mpf(16383)), (mpf(10), mpf(-3)), (mpf(3), mpf(-3)),
            (mpf(10), mpf(2)), (mpf(10), mpf(20)), (mpf(-2), mpf(3)), (mpf(-3), mpf(-3)), (mpf(7), mpf(1) / 3),
            (LDBL_MAX, mpf("0.5")), (TWO ** -16445, mpf("0.5")),
            (LDBL_MAX, mpf(-1)), (mpf(3), ld("0.1")), (ld("0.1"), ld("-11.5"))]
    return out


def atan2_args():
    out = []
    for _ in range(120):
        out.append((spread("1e-4000", "1e4000", 1, True)[0], spread("1e-4000", "1e4000", 1, True)[0]))
    for _ in range(80):
        out.append((spread("1e-3", "1e3", 1, True)[0], spread("1e-3", "1e3", 1, True)[0]))
    for d in (78, 79, 80, 81, 82):
        out += [(mpf(3) * TWO ** -d, mpf(1)), (mpf(1), mpf(3) * TWO ** -d),
                (mpf(-3) * TWO ** -d, mpf(-1)), (mpf(1), -mpf(3) * TWO ** -d)]
    out += [(mpf(1), mpf(1)), (mpf(1), mpf(-1)), (mpf(-1), mpf(-1)), (mpf(-1), mpf(1)), (mpf(1), mpf(3)),
            (TWO ** -16445, mpf(1)), (mpf(1), LDBL_MAX),
            (TWO ** -16445, TWO ** -16445), (mpf(3), TWO ** -16445), (-TWO ** -16400, TWO ** -16390)]
    return out


def log2(x):
    return mpmath.log(x, 2)


UNARY = [
    ("sin", mpmath.sin, trig_args), ("cos", mpmath.cos, trig_args), ("tan", mpmath.tan, trig_args),
    ("arctan", mpmath.atan, atan_args), ("arcsin", mpmath.asin, asin_args), ("arccos", mpmath.acos, asin_args),
    ("exp", mpmath.exp, exp_args), ("ln", mpmath.log, ln_args), ("log2", log2, ln_args),
    ("log10", mpmath.log10, ln_args), ("sinh", mpmath.sinh, sinh_args), ("cosh", mpmath.cosh, sinh_args),
    ("tanh", mpmath.tanh, tanh_args), ("arcsinh", mpmath.asinh, asinh_args), ("arccosh", mpmath.acosh, acosh_args),
    ("arctanh", mpmath.atanh, atanh_args),
]
BINARY = [("power", mpmath.power, pow_args()), ("arctan2", mpmath.atan2, atan2_args())]


def representable(v):
    """A finite nonzero value a long double holds without overflow or rounding to 0."""
    if v == 0 or not mpmath.isfinite(v):
        return False
    e = mpmath.frexp(abs(v))[1]
    return MIN_EXP < e <= MAX_EXP and rn(v) != 0 and abs(rn(v)) < mpmath.ldexp(1, MAX_EXP)


def evaluate(f, args):
    # Huge sine arguments need all 16,400 bits of their integer part and more.
    big = any(a != 0 and mpmath.frexp(abs(a))[1] > 200 for a in args)
    with mpmath.workprec(17000 if big else 600):
        return +f(*args)


def reference_lines():
    lines = []
    for name, f, args in UNARY:
        seen = set()
        for a in args:
            a = rn(a)
            if a in seen:
                continue
            seen.add(a)
            v = evaluate(f, [a])
            if representable(v):
                lines.append((name, [a], v))
    for name, f, args in BINARY:
        seen = set()
        for a, b in args:
            a, b = rn(a), rn(b)
            if (a, b) in seen:
                continue
            seen.add((a, b))
            v = evaluate(f, [a, b])
            if representable(v):
                lines.append((name, [a, b], v))
    return lines


def write_reference(path):
    with open(path, "w") as out:
        out.write("# Made by tools/make_transcend_reference.py: name, argument(s), hi, lo, scale, value.\n")
        for name, args, v in reference_lines():
            hi, lo, scale = exact_pair(v)
            out.write(" ".join([name] + [hexf(a) for a in args] + [hexf(hi), hexf(lo), str(scale), digits30(v)]) + "\n")


# ---- the script's 1,000 values (see transcend_1000.pas) ----------------------------------


def bits(v):
    """The script's Bits(v): the sign, (mantissa - 1) 2^63 and the exponent of v."""
    if v == 0:
        return "0"
    sign = "-" if v < 0 else ""
    m, e = mpmath.frexp(abs(v))  # m in [0.5, 1)
    return f"{sign}{int(mpmath.ldexp(m * 2 - 1, 63))}p{e - 1}"


def write_script_output(path):
    lines = []
    for i in range(1, 1001):
        t = mpf(i) - mpf("500.5")
        x = rn(t * t * t / 999)
        y = rn(mpf(i) * i * i / 997) if i % 2 else rn(1 + mpf(i - 500) / 4096)
        z = rn(x / 1000)
        with mpmath.workprec(600):
            values = [mpmath.sin(x), mpmath.cos(x), mpmath.atan(x), mpmath.log(y), mpmath.exp(z)]
        lines.append(" ".join(bits(rn(v)) for v in values))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_transcend_reference.py REFERENCE_TXT SCRIPT_OUT")
    write_reference(sys.argv[1])
    write_script_output(sys.argv[2])
