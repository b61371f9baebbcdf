#!/usr/bin/env python3
# One-off generator of src/Base/data/seeded_random_table.bin, the 10007-byte
# table walked by P_SeededRandom. It was run once and its output committed;
# demos and network games depend on those bytes, so never regenerate it into
# the source tree.
#
# The first 16 and last 8 bytes are fixed; the middle comes from a 32-bit
# xorshift generator. Seeds are tried from 1 upwards until every value 0..255
# occurs between 20 and 58 times in the whole table.
#
# Usage: python3 tools/make_seeded_random_table.py OUTPUT
import sys

HEAD = [72, 226, 116, 112, 150, 130, 125, 250, 48, 220, 205, 183, 203, 164, 163, 77]
TAIL = [89, 134, 206, 196, 23, 84, 176, 113]
SIZE = 10007


def xorshift32(state):
    while True:
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        yield state >> 24


def build(seed):
    gen = xorshift32(seed)
    middle = [next(gen) for _ in range(SIZE - len(HEAD) - len(TAIL))]
    return HEAD + middle + TAIL


def counts_hold(table):
    counts = [0] * 256
    for v in table:
        counts[v] += 1
    return all(20 <= c <= 58 for c in counts)


def main():
    seed = 1
    table = build(seed)
    while not counts_hold(table):
        seed += 1
        table = build(seed)
    with open(sys.argv[1], "wb") as f:
        f.write(bytes(table))
    print("seed %d" % seed)


if __name__ == "__main__":
    main()
