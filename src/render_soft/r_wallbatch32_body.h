// The one body of every 32-bit wall batch member: DrawWallBatch32<W, Base>
// (Base 128, 256, 512, or 0 for the batch's own texture height). The wrap
// size, the light path and the range path are decided once a batch; each
// combination has its own row loop with the column work written out W
// times. Included only by the units that instantiate the members.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Base/i_video.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch32.h"
#include "render_soft/r_wallbatchmembers.h"
#include "resources/v_video.h"

namespace r_wallbatch32 {

// Which bound of each column a row of a stretch is tested against.
enum class Stretch { Untested, FromTop, ToBottom, Both };

// The working state of one batch, kept in locals of the row loops.
template <int W>
struct Columns {
  std::array<uint32_t, W> pos;
  std::array<uint32_t, W> step;
  std::array<const uint32_t*, W> source;
  std::array<uint32_t, W> level;  // of the light factor tables
  std::array<int32_t, W> yl;
  std::array<int32_t, W> yh;
};

// The rows walked, clamped into the screen; common top and bottom only for W > 1.
struct Rows {
  int32_t top;
  int32_t bottom;
  int32_t commontop;
  int32_t commonbottom;
};

inline int32_t Shift(const wallcolumn32_t& c) { return c.texshift > 0 ? c.texshift : 0; }

// base x 2^shift in 32 bits; sizes of 0 or from 2^31 on wrap nothing.
inline uint32_t WrapSize(int32_t base, int32_t shift) {
  return shift < 32 ? static_cast<uint32_t>(base) << shift : 0u;
}

template <uint32_t Wrap, bool Grey, Stretch St, size_t K, int W>
inline void Pixel(Columns<W>& c, uint32_t size, int32_t y, uint32_t* dest) {
  bool drawn = true;
  if constexpr (St == Stretch::FromTop) drawn = y >= c.yl[K];
  if constexpr (St == Stretch::ToBottom) drawn = y <= c.yh[K];
  if constexpr (St == Stretch::Both) drawn = y >= c.yl[K] && y <= c.yh[K];
  if (drawn) {
    uint32_t row = c.pos[K] >> 16;
    if constexpr (Wrap != 0) row &= Wrap - 1;
    else row %= size;
    const uint32_t t = c.source[K][row];
    if constexpr (Grey) dest[K] = GreyRamp32[(t & 0xFF) + ((t >> 8) & 0xFF) + ((t >> 16) & 0xFF)];
    else dest[K] = R_LitColour32(t, c.level[K]);
  }
  c.pos[K] += c.step[K];
}

// Rows from..to (none when from > to); the positions and the destination
// carry on into the next stretch.
template <uint32_t Wrap, bool Grey, Stretch St, int W, size_t... K>
void RowLoop(Columns<W>& columns, uint32_t size, int32_t from, int32_t to, uint32_t*& dest, ptrdiff_t pitch,
             std::index_sequence<K...>) {
  Columns<W> c = columns;  // a local copy: the frame stores cannot alias it
  uint32_t* d = dest;
  for (int32_t y = from; y <= to; y++, d += pitch) (Pixel<Wrap, Grey, St, K>(c, size, y, d), ...);
  columns.pos = c.pos;
  dest = d;
}

template <uint32_t Wrap, bool Grey, int W>
void DrawRows(Columns<W>& c, uint32_t size, const Rows& rows, uint32_t* dest, ptrdiff_t pitch) {
  constexpr auto k = std::make_index_sequence<W>{};
  if constexpr (W == 1) {
    RowLoop<Wrap, Grey, Stretch::Untested>(c, size, rows.top, rows.bottom, dest, pitch, k);
  } else if (rows.commontop < rows.commonbottom) {
    RowLoop<Wrap, Grey, Stretch::FromTop>(c, size, rows.top, rows.commontop - 1, dest, pitch, k);
    RowLoop<Wrap, Grey, Stretch::Untested>(c, size, rows.commontop, rows.commonbottom, dest, pitch, k);
    RowLoop<Wrap, Grey, Stretch::ToBottom>(c, size, rows.commonbottom + 1, rows.bottom, dest, pitch, k);
  } else {
    RowLoop<Wrap, Grey, Stretch::Both>(c, size, rows.top, rows.bottom, dest, pitch, k);
  }
}

// The mask loops of Size when the wrap size is Size; a fixed height never
// meets a size below its base.
template <uint32_t Size, int32_t Base, bool Grey, int W>
bool DrawMasked(Columns<W>& c, uint32_t size, const Rows& rows, uint32_t* dest, ptrdiff_t pitch) {
  if constexpr (Base != 0 && Size < static_cast<uint32_t>(Base)) {
    return false;
  } else {
    if (size != Size) return false;
    DrawRows<Size, Grey>(c, size, rows, dest, pitch);
    return true;
  }
}

template <int32_t Base, bool Grey, int W>
void DrawWrapped(Columns<W>& c, uint32_t size, const Rows& rows, uint32_t* dest, ptrdiff_t pitch) {
  if (DrawMasked<128, Base, Grey>(c, size, rows, dest, pitch) || DrawMasked<256, Base, Grey>(c, size, rows, dest, pitch) ||
      DrawMasked<512, Base, Grey>(c, size, rows, dest, pitch) || DrawMasked<1024, Base, Grey>(c, size, rows, dest, pitch))
    return;
  DrawRows<0, Grey>(c, size, rows, dest, pitch);
}

template <int W>
Rows BatchRows(const wallcolumn32_t* cols) {
  const int32_t last = ScreenHeight - 1;
  const auto clamp = [last](int32_t v) { return std::clamp(v, 0, last); };
  if constexpr (W == 1) {
    return {std::max(cols[0].yl, 0), std::min(cols[0].yh, last), 0, 0};
  } else {
    Rows r{cols[0].yl, cols[0].yh, cols[0].yl, cols[0].yh};
    for (int k = 1; k < W; k++) {
      r.top = std::min(r.top, cols[k].yl);
      r.commontop = std::max(r.commontop, cols[k].yl);
      r.commonbottom = std::min(r.commonbottom, cols[k].yh);
      r.bottom = std::max(r.bottom, cols[k].yh);
    }
    return {clamp(r.top), clamp(r.bottom), clamp(r.commontop), clamp(r.commonbottom)};
  }
}

// Columns cols[0..W-1] at view columns x0.., wrapping at Base (or height)
// x 2^shift of column 0.
template <int W, int32_t Base>
void DrawColumns(const wallcolumn32_t* cols, int32_t x0, int32_t height) {
  const int32_t shift = Shift(cols[0]);
  const bool grey = cols[0].lightfactor < 0;
  if constexpr (W > 1) {
    // Never from the queue: columns of another resolution would be read past
    // their texels, a negative light has no tables. Each gets its own settings.
    bool mixed = false;
    for (int k = 1; k < W; k++) mixed |= Shift(cols[k]) != shift || (!grey && cols[k].lightfactor < 0);
    if (mixed) {
      for (int k = 0; k < W; k++) DrawColumns<1, Base>(cols + k, x0 + k, height);
      return;
    }
  }
  const uint32_t size = WrapSize(Base != 0 ? Base : height, shift);
  assert(size != 0 && size < 0x80000000u);
  if (size == 0 || size >= 0x80000000u) return;
  const Rows rows = BatchRows<W>(cols);
  if (rows.top > rows.bottom) return;

  Columns<W> c{};
  for (int k = 0; k < W; k++) {
    const wallcolumn32_t& col = cols[k];
    const uint32_t pos = (static_cast<uint32_t>(rows.top) - static_cast<uint32_t>(centery)) * static_cast<uint32_t>(col.iscale) +
                         static_cast<uint32_t>(col.texturemid);
    c.pos[k] = pos << shift;
    c.step[k] = static_cast<uint32_t>(col.iscale) << shift;
    c.source[k] = col.source;
    c.yl[k] = col.yl;
    c.yh[k] = col.yh;
    c.level[k] = R_ColorFactorLevel(col.lightfactor);
  }
  uint32_t* dest = viewrowstart32[static_cast<size_t>(rows.top)] + viewcolumnoffset[static_cast<size_t>(x0)];
  const ptrdiff_t pitch = Screen32Pitch / 4;
  if (grey) DrawWrapped<Base, true>(c, size, rows, dest, pitch);
  else DrawWrapped<Base, false>(c, size, rows, dest, pitch);
}

template <int W, int32_t Base>
void DrawWallBatch32(const wallbatch32_t* batch) {
  if constexpr (Base != 0) DrawColumns<W, Base>(batch->columns.data(), batch->columns[0].x, Base);
  else DrawColumns<W, Base>(batch->columns.data(), batch->columns[0].x, batch->textureheight);
}

}  // namespace r_wallbatch32

// The eight members of a height class: R_DrawWallBatch32_<name>_W1..W8.
#define MOX_WALLBATCH32_MEMBERS(name, base) \
  MOX_WALLBATCH_MEMBERS(R_DrawWallBatch32_##name, r_wallbatch32::DrawWallBatch32, base, wallbatch32_t)
