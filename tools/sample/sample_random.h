// The sample's own random numbers: a fixed linear congruential sequence, so
// that every draw is the same on every build. Each draw goes into a named
// value before use: two draws in the arguments of one call come in an order
// C++ leaves open, and compilers pick differently.
#pragma once

#include <cstdint>
#include <vector>

using TBytes = std::vector<uint8_t>;

struct TRandom {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
};
