/*
 * Keeps a depth for each view pixel and cuts columns into the runs that pass it.
 * R_StartDepthBuffer readies buffer and row table, spans and columns then store or compare depths,
 * and R_StopDepthBuffer leaves the zeroing to the clearer thread. In threaded frames spans are
 * only recorded, so they count for column tests once R_DepthBufferFlushSpans has run. The clearer
 * writes the buffer and the span row range, so start and shutdown wait for it first.
 */
#include "render_soft/r_depthbuffer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "Base/mt_threads.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_viewbuffer.h"

bool depthbufferactive = false;
void (*R_DepthSpanWriter)() = R_DepthBufferWriteSpan;

namespace {

constexpr int32_t MAXDEPTHROWS = 3072;
// Lies above every row, so the first std::min replaces it; with a last row of -1 the range is
// empty.
constexpr int32_t NOFIRSTROW = MAXDEPTHROWS + 1;
constexpr int64_t DEPTHALIGNMENT = 65536;
constexpr int32_t SPANGROWTH = 16;
constexpr int32_t BANDEDROWS = 16;

uint32_t* buffer = nullptr;
void* rawbuffer = nullptr;
int64_t rawbytes = 0;
int64_t bufferbytes = 0;  // usable from buffer on

std::array<uint32_t*, MAXDEPTHROWS> rows{};
// What the row table was built for; -1 before the first build.
int32_t builtwidth = -1, builtviewheight = -1, builtpitch = -1, builtheight = -1;

// The first start wraps this to 0. lastcleared begins at -1, which no counter value equals, so the
// first stop always gets past its check.
uint8_t framecounter = 255;
int32_t lastcleared = -1;

std::vector<depthspan_t> spans;
int32_t firstspanrow = NOFIRSTROW, lastspanrow = -1;

std::unique_ptr<TDThread> clearer;
// The bytes the started clear zeroes.
int64_t clearbytes = 0;

int ClearJob(void*) {
  MemZero(buffer, clearbytes);
  // The row range is reset on the clearer thread, so it may be read or widened only after waiting
  // for the clear.
  firstspanrow = NOFIRSTROW;
  lastspanrow = -1;
  return 0;
}

void FreeBuffer() {
  MemRelease(rawbuffer, rawbytes);
  buffer = nullptr;
  rawbytes = bufferbytes = 0;
  // The row pointers still refer to the released block; -1 matches no screen width and makes
  // BuildRows renew them.
  builtwidth = -1;
}

void AllocateBuffer(int64_t bytes) {
  rawbytes = bytes;
  buffer = static_cast<uint32_t*>(MemAllocAligned(rawbytes, DEPTHALIGNMENT, rawbuffer));
  bufferbytes = bytes;
  MemZero(buffer, bufferbytes);
  builtwidth = -1;
}

// The bytes the view's rows reach into the buffer.
int64_t ViewBytes() { return int64_t{ScreenWidth} * std::min(viewheight, MAXDEPTHROWS) * 4; }

void BuildRows() {
  if (builtwidth == ScreenWidth && builtviewheight == viewheight && builtpitch == ScreenWidth &&
      builtheight == ScreenHeight)
    return;
  const int32_t count = std::min(viewheight, MAXDEPTHROWS);
  for (int32_t y = 0; y < count; y++) rows[static_cast<size_t>(y)] = buffer + int64_t{y} * ScreenWidth;
  builtwidth = builtpitch = ScreenWidth;
  builtviewheight = viewheight;
  builtheight = ScreenHeight;
}

// No range check here: callers clip x and y to the view and to MAXDEPTHROWS first.
uint32_t* Pixel(int32_t x, int32_t y) {
  return rows[static_cast<size_t>(y)] + viewcolumnoffset[static_cast<size_t>(x)];
}

// The 16.16 reciprocal of iscale: 0x8000, half a texture row per screen row, gives 2.0 or 131072.
// Magnified columns are nearer and so get larger values.
uint32_t ScaleDepth(fixed_t iscale) {
  return static_cast<uint32_t>(M_Low32(M_TruncExtended(65536.0L / iscale * 65536.0L)));
}

// The visible runs of the column state's column at depth, each drawn on its
// own; WRITE stores depth over them.
template <bool WRITE>
void DepthColumn(DrawerId drawer, uint32_t depth) {
  ColumnDrawerState& c = columnstate;
  if (!buffer || c.col_x < 0 || c.col_x >= viewwidth) return;
  const int32_t top = c.col_yl, bottom = c.col_yh;
  const int32_t first = std::max(top, 0), last = std::min(bottom, std::min(viewheight, MAXDEPTHROWS) - 1);
  int32_t run = -1;
  for (int32_t y = first; y <= last; y++) {
    uint32_t& stored = *Pixel(c.col_x, y);
    // Equal depth passes, so a later column at the same depth draws over the earlier one, and a
    // zeroed pixel accepts any depth.
    if (depth >= stored) {
      if (WRITE) stored = depth;
      if (run < 0) run = y;
      continue;
    }
    // A hidden row ends the open run: rows 10..20 with 14 and 15 hidden are drawn as 10..13 and
    // 16..20.
    if (run < 0) continue;
    c.col_yl = run;
    c.col_yh = y - 1;
    R_RunColumnDrawer(drawer);
    run = -1;
  }
  // A run that reaches the last row has no hidden row to end it.
  if (run >= 0) {
    c.col_yl = run;
    c.col_yh = last;
    R_RunColumnDrawer(drawer);
  }
  // The drawer reads its rows from columnstate, so they were overwritten for each run; the caller
  // gets its own back.
  c.col_yl = top;
  c.col_yh = bottom;
}

template <bool WRITE>
void DepthColumns(DrawerId drawer, uint32_t depth) {
  ColumnDrawerState& c = columnstate;
  const int32_t x = c.col_x, width = c.col_width;
  // With the full width the drawer would paint neighbouring columns that this column's test says
  // nothing about.
  c.col_width = 1;
  for (int32_t i = 0; i < width; i++) {
    c.col_x = x + i;
    DepthColumn<WRITE>(drawer, depth);
  }
  c.col_x = x;
  c.col_width = width;
}

// The span's pixels, clipped to the view; false when none.
bool SpanPixels(uint32_t*& first, int32_t& count) {
  const SpanDrawerState& s = spanstate;
  if (!buffer || s.span_y < 0 || s.span_y >= std::min(viewheight, MAXDEPTHROWS)) return false;
  const int32_t x1 = std::max(s.span_x1, 0), x2 = std::min(s.span_x2, viewwidth - 1);
  if (x2 < x1) return false;
  // The span is filled from this one pointer, which relies on neighbouring view columns being
  // neighbouring entries.
  first = Pixel(x1, s.span_y);
  count = x2 - x1 + 1;
  return true;
}

// Stores without comparing, so where spans overlap the last one written wins.
void WriteSpan(const depthspan_t& span) { std::fill_n(span.first, span.count, span.depth); }

// The recorded spans whose row lies within the band, in recording order.
int FlushBand(void* parameter) {
  const depthband_t& band = *static_cast<const depthband_t*>(parameter);
  // Each band scans the whole list but writes only its own rows. No two bands share a row, so
  // threads never meet on a pixel and overlapping spans keep their order.
  for (const depthspan_t& span : spans)
    if (span.row >= band.first && span.row <= band.last) WriteSpan(span);
  return 0;
}

}  // namespace

int64_t R_DepthBufferBytes(int32_t pitch, int32_t height) {
  // For 640 x 400: 640 * 420 * 4 + 65536 = 1140736, rounded down to 1138688.
  return (int64_t{pitch} * (height + 20) * 4 + 65536) / 4096 * 4096;
}

void R_InitDepthBuffer() {
  R_ShutDownDepthBuffer();
  AllocateBuffer(R_DepthBufferBytes(ScreenWidth, ScreenHeight));
  clearer = std::make_unique<TDThread>(ClearJob);
  firstspanrow = NOFIRSTROW;
  lastspanrow = -1;
  depthbufferactive = false;
}

void R_ShutDownDepthBuffer() {
  // The clearer may still be writing, so it has to finish before thread and buffer go.
  R_WaitDepthBufferClear();
  clearer.reset();
  FreeBuffer();
  spans = {};
  depthbufferactive = false;
}

void R_WaitDepthBufferClear() {
  if (clearer) clearer->Wait();
}

void R_StartDepthBuffer() {
  // A second start in the frame must keep the depths already stored.
  if (depthbufferactive) return;
  R_WaitDepthBufferClear();
  R_DepthSpanWriter = R_UseThreadedFrames() ? R_DepthBufferStoreSpan : R_DepthBufferWriteSpan;
  // A screen grown past the buffer (or none yet) takes a new one.
  if (!buffer || ViewBytes() > bufferbytes) {
    FreeBuffer();
    AllocateBuffer(std::max(R_DepthBufferBytes(ScreenWidth, ScreenHeight), ViewBytes()));
  }
  if (!clearer) clearer = std::make_unique<TDThread>(ClearJob);
  BuildRows();
  framecounter++;
  depthbufferactive = true;
}

void R_StopDepthBuffer() {
  depthbufferactive = false;
  // No start since the last clear, so there is nothing new to zero.
  if (framecounter == lastcleared) return;
  lastcleared = framecounter;
  if (!buffer || !clearer) return;
  // Set before Activate because ClearJob reads it. Only the part the view reaches is zeroed.
  clearbytes = std::min(ViewBytes(), bufferbytes);
  clearer->Activate(nullptr);
}

uint32_t R_DepthBufferAt(int32_t x, int32_t y) {
  if (!buffer || x < 0 || x >= viewwidth || y < 0 || y >= std::min(viewheight, MAXDEPTHROWS)) return 0;
  return *Pixel(x, y);
}

void R_DepthColumnWriteAt(DrawerId drawer, uint32_t depth) { DepthColumn<true>(drawer, depth); }
void R_DepthColumnTestAt(DrawerId drawer, uint32_t depth) { DepthColumn<false>(drawer, depth); }
void R_DepthColumnWrite(DrawerId drawer) { DepthColumn<true>(drawer, ScaleDepth(columnstate.col_iscale)); }
void R_DepthColumnTest(DrawerId drawer) { DepthColumn<false>(drawer, ScaleDepth(columnstate.col_iscale)); }
void R_DepthColumnsWriteAt(DrawerId drawer, uint32_t depth) { DepthColumns<true>(drawer, depth); }
void R_DepthColumnsTestAt(DrawerId drawer, uint32_t depth) { DepthColumns<false>(drawer, depth); }

void R_DepthBufferWriteSpan() {
  uint32_t* first = nullptr;
  int32_t count = 0;
  if (SpanPixels(first, count)) WriteSpan({first, static_cast<uint32_t>(spanstate.span_depth), count, 0});
}

void R_DepthBufferStoreSpan() {
  uint32_t* first = nullptr;
  int32_t count = 0;
  if (!SpanPixels(first, count)) return;
  if (spans.size() == spans.capacity()) spans.reserve(spans.size() + SPANGROWTH);
  const int32_t row = spanstate.span_y;
  // Keeps a raw buffer pointer, so the list must be flushed before the buffer is replaced.
  spans.push_back({first, static_cast<uint32_t>(spanstate.span_depth), count, row});
  firstspanrow = std::min(firstspanrow, row);
  lastspanrow = std::max(lastspanrow, row);
}

int32_t R_DepthBufferBands(int32_t first, int32_t last, int32_t processors, depthband_t bands[8]) {
  const int32_t n = last - first + 1;
  if (n < BANDEDROWS) {
    bands[0] = {first, last};
    return 1;
  }
  const int32_t count = processors <= 4 ? 4 : 8;
  const int32_t q = n / count;
  int32_t start = first;
  for (int32_t k = 0; k < count; k++) {
    // Bands before the last take q + 1 rows: 0..99 in four gives 0..25, 26..51, 52..77, 78..99.
    // With 0..15 in eight, the sixth is 15..15 and the last two are 16..15, which match no span.
    const int32_t end = k == count - 1 ? last : std::min(start + q, last);
    bands[k] = {start, end};
    start = end + 1;
  }
  return count;
}

void R_DepthBufferFlushSpans() {
  if (lastspanrow >= firstspanrow) {
    depthband_t bands[8];
    const int32_t count = R_DepthBufferBands(firstspanrow, lastspanrow, I_GetNumCPUs(), bands);
    if (count == 1) {
      FlushBand(&bands[0]);
    } else {
      // The workers read bands on this stack frame, so MT_Execute must not return before they
      // finish.
      void* parameters[8];
      for (int32_t k = 0; k < count; k++) parameters[k] = &bands[k];
      MT_Execute(FlushBand, std::span<void* const>(parameters, static_cast<size_t>(count)));
    }
  }
  // The row range stays as it is until the next clear, so a later flush in the frame may cover
  // more rows than it needs.
  spans.clear();
}

int32_t R_DepthBufferStoredSpans() { return static_cast<int32_t>(spans.size()); }

void R_DepthBufferRowRange(int32_t& first, int32_t& last) {
  first = firstspanrow;
  last = lastspanrow;
}
