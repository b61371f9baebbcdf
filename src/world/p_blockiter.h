// Visiting what one blockmap cell holds: its lines (each at most once per
// checkstamp) and the map objects filed in it. Cells outside the blockmap
// hold nothing and answer true.
#pragma once

#include <cstdint>

struct line_t;
struct mobj_t;

using TBlockLineFunc = bool (*)(line_t* line);
using TBlockThingFunc = bool (*)(mobj_t* mo);

// False as soon as func returns false.
bool P_IterateBlockLines(int32_t column, int32_t row, TBlockLineFunc func);
// In slot order; func may unlink objects of the cell (the one it was given
// or others) without any other object being skipped because of it.
bool P_IterateBlockThings(int32_t column, int32_t row, TBlockThingFunc func);

// The cells [left, right] x [bottom, top] under a box (16.16 map
// coordinates), by the 64-bit offsets from the origin.
struct blockrange_t {
  int32_t left;
  int32_t right;
  int32_t bottom;
  int32_t top;
};
blockrange_t P_BlockRangeOfBox(const int32_t* box);
