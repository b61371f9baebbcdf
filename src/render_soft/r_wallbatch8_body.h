// The one body of every 8-bit wall batch member: DrawWallBatch8<W, Base>
// (Base 128, 256, 512, or 0 for the batch's own height). The rows every
// column covers are written with one store of 4, 2 or 1 adjacent pixels per
// piece, two rows a step when W <= 3; the rows above and below test each
// column. The per-column work is written out W times. Included only by the
// units that instantiate the members.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Base/i_video.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch8.h"
#include "render_soft/r_wallbatchmembers.h"

namespace r_wallbatch8 {

// A piece's pixels are packed column 0 lowest, so that column 0 lands at the
// lowest address.
static_assert(std::endian::native == std::endian::little, "the wide stores assume a little-endian frame");

// The working state of one batch, kept in locals of the row loops.
template <int W>
struct Columns {
  std::array<uint32_t, W> frac;
  std::array<uint32_t, W> step;
  std::array<const uint8_t*, W> source;
  std::array<const uint8_t*, W> colormap;
  std::array<int32_t, W> yl;
  std::array<int32_t, W> yh;
  uint32_t height;   // the Any members' wrap
  uint64_t inverse;  // ceil(2^32 / height)
};

// Column K's pixel at frac, or at the next row's frac when Ahead.
template <int32_t Base, bool Ahead, size_t K, int W>
inline uint8_t Pixel(const Columns<W>& c) {
  uint32_t row = (Ahead ? c.frac[K] + c.step[K] : c.frac[K]) >> 16;
  if constexpr (Base != 0) {
    row &= static_cast<uint32_t>(Base) - 1;
  } else {
    // The remainder through the height's inverse: cheaper than a division,
    // and exact for every row below 2^16 and every height from 1 on.
    row -= c.height * static_cast<uint32_t>((row * c.inverse) >> 32);
  }
  return c.colormap[K][c.source[K][row]];
}

// Columns First..First+N-1 of one row (N 1, 2 or 4) with one store.
template <int32_t Base, bool Ahead, size_t First, size_t N, int W, size_t... I>
inline void StorePiece(const Columns<W>& c, uint8_t* dest, std::index_sequence<I...>) {
  const uint32_t packed = ((uint32_t{Pixel<Base, Ahead, First + I>(c)} << (8 * I)) | ...);
  if constexpr (N == 4) {
    std::memcpy(dest + First, &packed, 4);
  } else if constexpr (N == 2) {
    const uint16_t half = static_cast<uint16_t>(packed);
    std::memcpy(dest + First, &half, 2);
  } else {
    dest[First] = static_cast<uint8_t>(packed);
  }
}

// A row every column covers: 32-bit pieces, then a 16-bit and an 8-bit one
// for what is left (W = 7: 4 + 2 + 1).
template <int32_t Base, bool Ahead, int W, size_t... Q>
inline void StoreRow(const Columns<W>& c, uint8_t* dest, std::index_sequence<Q...>) {
  (StorePiece<Base, Ahead, 4 * Q, 4>(c, dest, std::make_index_sequence<4>{}), ...);
  if constexpr (W % 4 >= 2) StorePiece<Base, Ahead, W / 4 * 4, 2>(c, dest, std::make_index_sequence<2>{});
  if constexpr (W % 2 == 1) StorePiece<Base, Ahead, W - 1, 1>(c, dest, std::make_index_sequence<1>{});
}

template <int W, size_t... K>
inline void Advance(Columns<W>& c, uint32_t rows, std::index_sequence<K...>) {
  ((c.frac[K] += rows * c.step[K]), ...);
}

// Rows from..to (none when from > to) that every column covers; the
// positions and the destination carry on into the next stretch.
template <int32_t Base, int W>
void CommonRows(Columns<W>& columns, int32_t from, int32_t to, uint8_t*& dest, ptrdiff_t pitch) {
  constexpr auto k = std::make_index_sequence<W>{};
  constexpr auto fours = std::make_index_sequence<W / 4>{};
  Columns<W> c = columns;  // a local copy: the frame stores cannot alias it
  uint8_t* d = dest;
  int32_t y = from;
  if constexpr (W <= 3) {
    for (; y < to; y += 2, d += 2 * pitch) {
      StoreRow<Base, false>(c, d, fours);
      StoreRow<Base, true>(c, d + pitch, fours);
      Advance(c, 2, k);
    }
  }
  for (; y <= to; y++, d += pitch) {
    StoreRow<Base, false>(c, d, fours);
    Advance(c, 1, k);
  }
  columns.frac = c.frac;
  dest = d;
}

template <int32_t Base, size_t K, int W>
inline void TestedPixel(const Columns<W>& c, int32_t y, uint8_t* dest) {
  if (y >= c.yl[K] && y <= c.yh[K]) dest[K] = Pixel<Base, false, K>(c);
}

// Rows from..to, each column drawing only within its own rows.
template <int32_t Base, int W, size_t... K>
void TestedRows(Columns<W>& columns, int32_t from, int32_t to, uint8_t*& dest, ptrdiff_t pitch,
                std::index_sequence<K...> k) {
  Columns<W> c = columns;
  uint8_t* d = dest;
  for (int32_t y = from; y <= to; y++, d += pitch) {
    (TestedPixel<Base, K>(c, y, d), ...);
    Advance(c, 1, k);
  }
  columns.frac = c.frac;
  dest = d;
}

// Columns cols[0..W-1] at view columns x0.. (x0 column 0's x); height is
// read by the Any members only.
template <int32_t Base, int W>
void DrawColumns(const wallcolumn8_t* cols, int32_t height) {
  const int32_t last = ScreenHeight - 1;
  int32_t minyl = cols[0].yl, maxyl = cols[0].yl, minyh = cols[0].yh, maxyh = cols[0].yh;
  for (int k = 1; k < W; k++) {
    minyl = std::min(minyl, cols[k].yl);
    maxyl = std::max(maxyl, cols[k].yl);
    minyh = std::min(minyh, cols[k].yh);
    maxyh = std::max(maxyh, cols[k].yh);
  }
  const int32_t top = std::clamp(minyl, 0, last), bottom = std::clamp(maxyh, 0, last);
  if (top > bottom) return;
  // Clamped on their own, maxyl and minyh can meet on an edge row that a
  // column does not cover (rows 10..500 and 450..600 on 400 rows both give
  // 399); the untested band runs only on rows the columns truly share. A
  // single column so draws rows max(yl, 0)..min(yh, last), none when yl > yh.
  const bool shared = maxyl <= minyh && maxyl <= last && minyh >= 0;

  Columns<W> c{};
  for (int k = 0; k < W; k++) {
    c.frac[k] = R_ColumnPosition(cols[k].texturemid, top, cols[k].iscale);
    c.step[k] = static_cast<uint32_t>(cols[k].iscale);
    c.source[k] = cols[k].source;
    c.colormap[k] = cols[k].colormap;
    c.yl[k] = cols[k].yl;
    c.yh[k] = cols[k].yh;
  }
  if constexpr (Base == 0) {
    c.height = static_cast<uint32_t>(height);
    c.inverse = ((uint64_t{1} << 32) + c.height - 1) / c.height;
  }
  // The first row from the row table, the others ScreenWidth bytes on, as the
  // view buffer lays the rows of screen 0 out.
  uint8_t* dest = viewrowstart8[static_cast<size_t>(top)] + viewcolumnoffset[static_cast<size_t>(cols[0].x)];
  const ptrdiff_t pitch = ScreenWidth;
  constexpr auto k = std::make_index_sequence<W>{};
  if (shared) {
    const int32_t commontop = std::max(maxyl, 0), commonbottom = std::min(minyh, last);
    TestedRows<Base>(c, top, commontop - 1, dest, pitch, k);
    CommonRows<Base>(c, commontop, commonbottom, dest, pitch);
    TestedRows<Base>(c, commonbottom + 1, bottom, dest, pitch, k);
  } else {
    TestedRows<Base>(c, top, bottom, dest, pitch, k);
  }
}

template <int W, int32_t Base>
void DrawWallBatch8(const wallbatch8_t* batch) {
  if constexpr (Base != 0) {
    DrawColumns<Base, W>(batch->columns.data(), Base);
  } else {
    assert(batch->height >= 1);
    if (batch->height < 1) return;
    DrawColumns<Base, W>(batch->columns.data(), batch->height);
  }
}

}  // namespace r_wallbatch8

// The eight members of a height class: R_DrawWallBatch8_<name>_W1..W8.
#define MOX_WALLBATCH8_MEMBERS(name, base) \
  MOX_WALLBATCH_MEMBERS(R_DrawWallBatch8_##name, r_wallbatch8::DrawWallBatch8, base, wallbatch8_t)
