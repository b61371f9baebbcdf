/*
 * Records what was drawn as ranges with depths and finds the nearest one at a pixel. Walls are
 * listed by view column and spans by view row, both with depths on the same 16.16 scale, so a
 * lookup can compare them. The add functions take their input from columnstate and spanstate,
 * which must still describe the piece just drawn. The lists are cleared between frames but keep
 * their storage until shut-down.
 */
#include "render_soft/r_zbuffer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

#include "Base/m_fixed.h"
#include "Base/m_mem.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_state.h"

// A platform with a shorter long double fails to build here instead of giving depths that round
// differently.
static_assert(std::numeric_limits<long double>::digits == 64, "the depths are computed in 80-bit extended");

zrangelist_t zbuffercolumns[ZBUFFERCOLUMNS];
zrangelist_t zbufferrows[ZBUFFERROWS];
const zrange_t nullzrange = {0, 0, 0, nullptr};

namespace {

constexpr int32_t GROWTH = 4;

// 65536 / (P / D) * 65536 in that order; an infinity or NaN rounds to the
// integer indefinite, whose low half is 0.
uint32_t SpanDepth(fixed_t planeheight, int32_t rows) {
  // A plane 64 units away (4194304) seen 32 rows from the centre gives 131072, then 0.5, then
  // depth 32768. Half the height doubles the depth.
  const long double quotient = static_cast<long double>(planeheight) / rows;
  return static_cast<uint32_t>(M_RoundExtended(65536.0L / quotient * 65536.0L));
}

void AddSpan(uint32_t depth) {
  const SpanDrawerState& s = spanstate;
  assert(s.span_y >= 0 && s.span_y < ZBUFFERROWS);
  zrange_t* r = R_ZBufferNewRange(&zbufferrows[s.span_y]);
  *r = {s.span_x1, s.span_x2, depth, nullptr};
}

int32_t RowsFromCentre() { return std::abs(centery - spanstate.span_y); }

// The nearest of the list's ranges covering `at` that is nearer than `best`.
const zrange_t* Nearest(const zrangelist_t& list, int32_t at, const zrange_t* best) {
  for (int32_t i = 0; i < list.count; i++) {
    // The comparison is strict: on equal depth the earlier range stays, and depth 0 never beats
    // nullzrange.
    const zrange_t& r = list.data[i];
    if (r.start <= at && at <= r.stop && r.depth > best->depth) best = &r;
  }
  return best;
}

const zrangelist_t& Column(int32_t x) {
  assert(x >= 0 && x < ZBUFFERCOLUMNS);
  return zbuffercolumns[x];
}

const zrangelist_t& Row(int32_t y) {
  assert(y >= 0 && y < ZBUFFERROWS);
  return zbufferrows[y];
}

template <size_t N>
void Release(zrangelist_t (&lists)[N]) {
  for (zrangelist_t& list : lists) {
    if (list.capacity <= 0) continue;
    // The release needs the allocated size, so it goes by capacity, not count.
    MemRelease(list.data, int64_t{list.capacity} * static_cast<int64_t>(sizeof(zrange_t)));
    list.capacity = 0;
    list.count = 0;
  }
}

// Lists 0 through `last`, as far as there are lists.
template <size_t N>
void Empty(zrangelist_t (&lists)[N], int32_t last) {
  // last is inclusive: a view width of 320 empties lists 0 to 320. The minimum keeps a large view
  // within the array.
  const int32_t end = std::min(last, static_cast<int32_t>(N) - 1);
  for (int32_t i = 0; i <= end; i++) lists[i].count = 0;
}

}  // namespace

zrange_t* R_ZBufferNewRange(zrangelist_t* list) {
  if (list->count >= list->capacity) {
    constexpr int64_t size = sizeof(zrange_t);
    // Capacity is raised only after the call, since both the old and the new size derive from it.
    MemRealloc(list->data, list->capacity * size, (list->capacity + GROWTH) * size);
    list->capacity += GROWTH;
  }
  return &list->data[list->count++];
}

void R_AddZBufferSpan() {
  const int32_t rows = RowsFromCentre();
  // The centre row sees the plane edge-on.
  AddSpan(rows == 0 ? 0 : SpanDepth(spanstate.span_planeheight, rows));
}

// The minimum of 4 also keeps the centre row from dividing by zero.
void R_AddZBufferSlopeSpan() { AddSpan(SpanDepth(spanstate.span_planeheight, std::max(RowsFromCentre(), 4))); }

void R_AddZBufferColumn() {
  const ColumnDrawerState& c = columnstate;
  assert(c.col_x >= 0 && c.col_x < ZBUFFERCOLUMNS);
  // An iscale of 65536 (one texel per pixel) gives 65536, and 32768, twice as large on screen,
  // gives 131072.
  const long double scale = 65536.0L / static_cast<long double>(c.col_iscale) * 65536.0L;
  zrange_t* r = R_ZBufferNewRange(&zbuffercolumns[c.col_x]);
  *r = {c.col_yl, c.col_yh, static_cast<uint32_t>(M_TruncExtended(scale)), seg_curline};
}

// The wall result is the starting best for the spans, so a span must be strictly nearer to replace
// a wall.
const zrange_t* R_ZBufferLookup(int32_t x, int32_t y) { return Nearest(Row(y), x, R_ZBufferColumnLookup(x, y)); }

// Returns the address of nullzrange when nothing matches, never a null pointer.
const zrange_t* R_ZBufferColumnLookup(int32_t x, int32_t y) { return Nearest(Column(x), y, &nullzrange); }

void R_InitZBuffer() {
  // Zeroes the pointers without releasing them, so the lists must hold no storage at this point.
  MemZero(zbuffercolumns, sizeof(zbuffercolumns));
  MemZero(zbufferrows, sizeof(zbufferrows));
}

void R_ShutDownZBuffer() {
  Release(zbuffercolumns);
  Release(zbufferrows);
}

void R_ClearZBuffer() {
  Empty(zbuffercolumns, viewwidth);
  Empty(zbufferrows, viewheight);
}
