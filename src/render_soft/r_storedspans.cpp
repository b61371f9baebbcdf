/*
 * Collects flat spans as records and draws them later, on several threads or on the caller's. The
 * store functions copy spanstate into a growing list, one for 8-bit and one for 32-bit frames, and
 * the execute functions cut the list into shares by record or by screen row. Each record carries
 * its own drawer and drawing state, so spanstate may change in between. Drawing a list empties it
 * but keeps its memory for the next spans.
 */
#include "render_soft/r_storedspans.h"

#include <algorithm>
#include <array>

#include "Base/i_cpu.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_drawertable.h"
#include "render_soft/r_span32.h"
#include "render_soft/r_span8.h"

namespace {

// Copies the pointers, not the texels, so the flat, colormap and ripple table must stay valid
// until the record is drawn. The drawer field is left for Store to fill.
storedspan_t SpanStateRecord(const void* source) {
  const SpanDrawerState& s = spanstate;
  storedspan_t r;
  r.source = source;
  r.colormap = s.span_colormap;
  r.light = s.span_light32;
  r.y = s.span_y;
  r.x1 = s.span_x1;
  r.x2 = s.span_x2;
  r.xfrac = static_cast<uint32_t>(s.span_xfrac);
  r.yfrac = static_cast<uint32_t>(s.span_yfrac);
  r.xstep = s.span_xstep;
  r.ystep = s.span_ystep;
  r.ripple = s.span_ripple;
  r.size = static_cast<uint8_t>(s.span_flatsize);
  r.depthtest = s.span_depthtest ? 1 : 0;
  r.depth = static_cast<uint32_t>(s.span_depth);
  return r;
}

// Zero capacity means nothing is allocated, so a second call does nothing.
void Release(TStoredSpanList& list) {
  if (list.capacity == 0) return;
  MemRelease(list.records, int64_t{list.capacity} * static_cast<int64_t>(sizeof(storedspan_t)));
  list.capacity = 0;
}

void Grow(TStoredSpanList& list) {
  if (list.count < list.capacity) return;
  // One step is enough because callers add a single record per call. The block may move, so a
  // pointer to a record does not outlast a Grow.
  MemRealloc(list.records, int64_t{list.capacity} * static_cast<int64_t>(sizeof(storedspan_t)),
             int64_t{list.capacity + STOREDSPANGROWTH} * static_cast<int64_t>(sizeof(storedspan_t)));
  list.capacity += STOREDSPANGROWTH;
}

void Store(TStoredSpanList& list, storedspan_t record) {
  // Empty spans are dropped. The test reads spanstate, so the record must have been taken from its
  // current contents.
  if (spanstate.span_x2 - spanstate.span_x1 < 0) return;
  Grow(list);
  // The drawer is looked up now, so later slot changes do not affect stored spans. The slot must
  // hold a stored-span drawer, because Draw calls the pointer without a test.
  record.drawer = R_StoredSpanDrawer(drawerslots.storedspandrawer[0]);
  list.records[list.count++] = record;
}

void Draw(const storedspan_t& record) { record.drawer(&record); }

void DrawAll(TStoredSpanList& list) {
  for (int32_t i = 0; i < list.count; i++) Draw(list.records[i]);
  list.count = 0;
}

// Share 0 is the caller's and never steals: the caller returns as soon as
// its own share is drawn and waits for the rest.
template <TStoredSpanList& LIST>
int ShareWorker(void* parameter) {
  auto& share = *static_cast<TWorkShare*>(parameter);
  const auto draw = [](int32_t i) { Draw(LIST.records[i]); };
  // Share 0 is recognised by its address, so the parameter must point into this list's own shares.
  if (&share == &LIST.shares[0]) {
    for (int32_t i; (i = share.ClaimNext()) >= 0;) draw(i);
  } else {
    R_WorkShares(share, false, draw);
  }
  return 0;
}

template <TStoredSpanList& LIST>
int RowWorker(void* parameter) {
  const auto& band = *static_cast<const TWorkShare*>(parameter);
  const int32_t first = band.first(), last = band.last();
  // Each thread reads the whole list but draws only the rows of its band. Spans on one row thus
  // stay on one thread and keep the order in which they were stored.
  for (int32_t i = 0; i < LIST.count; i++)
    if (LIST.records[i].y >= first && LIST.records[i].y <= last) Draw(LIST.records[i]);
  return 0;
}

// Cuts `size` (records or rows) into one share per thread; fewer than
// threads, and the caller does it all without waking a worker.
void Run(TStoredSpanList& list, int32_t size, TThreadFunction worker) {
  if (list.count == 0) return;
  const int32_t n = R_StoredSpanThreads();
  // With 3 records and 4 threads, a single share of 3 is made and the worker runs directly on the
  // caller's thread.
  if (n > size) {
    list.shares.Split(size, 1);
    worker(&list.shares[0]);
  } else {
    list.shares.Split(size, n);
    std::array<void*, MAXSPANTHREADS> parameters{};
    for (int32_t i = 0; i < n; i++) parameters[static_cast<size_t>(i)] = &list.shares[i];
    MT_Execute(worker, std::span<void* const>(parameters.data(), static_cast<size_t>(n)));
  }
  list.count = 0;
}

void DrawStoredSpans32() { DrawAll(storedspanlist32); }

}  // namespace

TStoredSpanList storedspans8;
TStoredSpanList storedspanlist32;

storedspan_t R_SpanStateRecord8() { return SpanStateRecord(spanstate.span_source); }
storedspan_t R_SpanStateRecord32() { return SpanStateRecord(spanstate.span_source32); }

void R_DrawStoredFlatSpan8(const storedspan_t* span) { R_DrawSpanRecord8(*span, false); }
void R_DrawStoredRippleSpan8(const storedspan_t* span) { R_DrawSpanRecord8(*span, true); }
void R_DrawStoredRippleSpan32(const storedspan_t* span) { R_DrawSpanRecord32(*span, true); }

// Any other kind of drawer, such as a column drawer, gives null.
TStoredSpanDrawer R_StoredSpanDrawer(DrawerId drawer) {
  const drawerentry_t& entry = R_DrawerEntry(drawer);
  return entry.kind == DrawerKind::StoredSpan ? entry.stored : nullptr;
}

// Even a machine with one CPU gets 2, and the upper bound keeps Run's parameter array large
// enough.
int32_t R_StoredSpanThreads() { return std::clamp(I_GetNumCPUs(), 2, MAXSPANTHREADS); }

// Forgets the old block without freeing it, so it belongs before the first store or after the
// shut-down step.
void R_InitFlatsCache8() {
  storedspans8.records = nullptr;
  storedspans8.count = storedspans8.capacity = 0;
}

// The flat cache draws the list before it refills a flat the records may
// point into.
void R_InitFlatsCache32() {
  storedspanlist32.records = nullptr;
  storedspanlist32.count = storedspanlist32.capacity = 0;
  R_RenderHooks.DrawStoredSpans32 = DrawStoredSpans32;
}

void R_ShutDownFlatsCache8() { Release(storedspans8); }

void R_ShutDownFlatsCache32() {
  // The hook is cleared before the list it draws is freed.
  R_RenderHooks.DrawStoredSpans32 = nullptr;
  Release(storedspanlist32);
}

void R_GrowStoredSpans8() { Grow(storedspans8); }
void R_GrowStoredSpans32() { Grow(storedspanlist32); }
void R_StoreFlatSpan8() { Store(storedspans8, R_SpanStateRecord8()); }
void R_StoreFlatSpan32() { Store(storedspanlist32, R_SpanStateRecord32()); }

int R_StoredSpansWorker8(void* share) { return ShareWorker<storedspans8>(share); }
int R_StoredSpansWorker32(void* share) { return ShareWorker<storedspanlist32>(share); }
int R_StoredSpansRowWorker8(void* band) { return RowWorker<storedspans8>(band); }
int R_StoredSpansRowWorker32(void* band) { return RowWorker<storedspanlist32>(band); }

void R_ExecuteStoredSpans8() { Run(storedspans8, storedspans8.count, R_StoredSpansWorker8); }
void R_ExecuteStoredSpans32() { Run(storedspanlist32, storedspanlist32.count, R_StoredSpansWorker32); }
// The size is the view height, not the record count, so even a short list is spread over the
// threads when the view has enough rows.
void R_ExecuteStoredSpansByRows8() { Run(storedspans8, viewheight, R_StoredSpansRowWorker8); }
void R_ExecuteStoredSpansByRows32() { Run(storedspanlist32, viewheight, R_StoredSpansRowWorker32); }
