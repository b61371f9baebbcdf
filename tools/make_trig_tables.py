#!/usr/bin/env python3
# One-off generator of the trigonometric tables under src/Base/data/:
#
#   fine_sine_table.bin        FineSineTable       10240 x int32
#   fine_tangent_table.bin     FineTangentTable     4096 x int32
#   slope_angle_table.bin      SlopeAngleTable      2049 x uint32
#   slope_angle_table_ex.bin   SlopeAngleTableEx   65537 x uint32
#   fine_sine_table_65536.bin  FineSineTable65536  81920 x int32
#
# every entry little-endian. It was run once (x86-64, glibc 2.36 libm) and its
# output committed. Demos and network games depend on every bit, and another
# maths library may round an entry differently, so the engine never computes
# these at run time and the committed files must never be regenerated into the
# source tree. Run elsewhere, compare the printed SHA-1s with the guards in
# tests/Base/test_tables.cpp before trusting the output.
#
# Python floats are IEEE doubles and every expression keeps the evaluation
# order of the engine's former C++ generator; f32() rounds to single precision
# the way a C float conversion does.
#
# Usage: python3 tools/make_trig_tables.py OUTPUT_DIR
import hashlib
import math
import os
import struct
import sys

TWO_PI = 2.0 * math.pi

# Entries the original tables carry differently: {index: value}.
FINE_SINE_EXCEPTIONS = {
    455: 22433, 1080: 48305, 2268: 64600, 3212: 41088, 3324: 36556,
    3640: 22433, 3822: 13646, 4147: -2588, 4551: -22433, 4959: -40299,
    5174: -48236, 6722: -59189, 7111: -48305, 7140: -47307, 7170: -46251,
    7328: -40299, 7396: -37550, 7420: -36556, 7947: -12217, 8077: -5747,
    8140: -2588, 8262: 3542, 8306: 5747, 8821: 30427, 8823: 30516,
    8963: 36556, 9055: 40299, 9259: 47861, 9272: 48305, 9325: 50064,
    9451: 53912, 9465: 54309, 10019: 64600,
}
FINE_TANGENT_EXCEPTIONS = {47: -1798063, 156: -543354, 3939: 543354, 4048: 1798063}
SLOPE_ANGLE_EXCEPTIONS = {
    23: 7676435, 36: 12014558, 115: 38343524, 136: 45326456, 272: 90257792,
    277: 91897200, 599: 194504352, 627: 203081456, 652: 210684384, 719: 230793152,
    726: 232870960, 743: 237898416, 979: 304812320, 1220: 367248192, 1243: 372886304,
    1475: 426657184, 1497: 431467616, 1542: 441154880, 1545: 441793472,
    1559: 444761696, 1563: 445606176, 1570: 447080192, 1594: 452097152,
    1623: 458083744, 1719: 477321184, 1773: 487758912, 1786: 490231328,
    1913: 513582432, 1975: 524468512,
}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def patched(table, exceptions):
    for i, v in exceptions.items():
        table[i] = v
    return table


def fine_sine():
    table = [math.trunc(65536.0 * math.sin((i + 0.5) * TWO_PI / 8192.0)) for i in range(10240)]
    return patched(table, FINE_SINE_EXCEPTIONS)


def fine_sine_65536():
    # Plain rounding (ties to even) reaches 65536 near the peaks; users rely
    # on |value| <= 65535.
    table = []
    for i in range(81920):
        v = round(65536.0 * math.sin((i + 0.5) * TWO_PI / 65536.0))
        table.append(min(65535, max(-65535, v)))
    return table


def fine_tangent():
    table = []
    for i in range(4096):
        a = f32((i - 2047.5) * math.pi / 4096.0)
        table.append(math.trunc(f32(65536.0 * math.tan(a))))
    return patched(table, FINE_TANGENT_EXCEPTIONS)


def slope_angle(i, steps):
    # atan(i / steps) as a binary angle.
    return math.atan(i / steps) / TWO_PI * 4294967296.0


def slope_angles():
    table = [math.trunc(f32(slope_angle(i, 2048.0))) for i in range(2049)]
    return patched(table, SLOPE_ANGLE_EXCEPTIONS)


def slope_angles_ex():
    return [math.trunc(slope_angle(i, 65536.0)) for i in range(65537)]


def write(directory, name, code, table):
    data = struct.pack("<%d%s" % (len(table), code), *table)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)
    print("%s %s" % (hashlib.sha1(data).hexdigest(), name))


def main():
    out = sys.argv[1]
    write(out, "fine_sine_table.bin", "i", fine_sine())
    write(out, "fine_tangent_table.bin", "i", fine_tangent())
    write(out, "slope_angle_table.bin", "I", slope_angles())
    write(out, "slope_angle_table_ex.bin", "I", slope_angles_ex())
    write(out, "fine_sine_table_65536.bin", "i", fine_sine_65536())


if __name__ == "__main__":
    main()
