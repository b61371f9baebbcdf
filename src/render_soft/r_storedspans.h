// Stored spans: a span's drawing state kept in a record with the drawer that
// draws it, so that span threads can draw records while the main thread goes
// on. The stored drawers read only their record (and tables constant through
// a frame) and write only its pixels: records of different spans draw on any
// threads at once. Threaded frames store every plane span in the list of
// their depth and hand it to an executor that draws it on 2 to 16 threads.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_sharering.h"
#include "render_soft/r_state.h"

// One span; in memory only. x2 < x1 draws nothing.
struct storedspan_t {
  // The flat's N x N texels, row by row: palette indexes (8-bit drawers) or
  // 32-bit colours (32-bit drawers).
  const void* source = nullptr;
  // The 8-bit drawers' 256-byte colormap; the 32-bit drawers' 16.16 light
  // factor (negative: the inverse grey).
  const uint8_t* colormap = nullptr;
  int32_t light = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t x2 = 0;
  uint32_t xfrac = 0;
  uint32_t yfrac = 0;
  int32_t xstep = 0;
  int32_t ystep = 0;
  // 128 offsets of the ripple table; read by the ripple drawers only.
  const fixed_t* ripple = nullptr;
  uint8_t size = 0;  // flat side 64 << size, 2048 past 5
  uint8_t depthtest = 0;
  uint32_t depth = 0;  // larger is nearer
  void (*drawer)(const storedspan_t* span) = nullptr;

  bool operator==(const storedspan_t&) const = default;
};

// The span state as a record of the 8-bit or 32-bit drawers (no drawer).
storedspan_t R_SpanStateRecord8();
storedspan_t R_SpanStateRecord32();

// The 8-bit still flat, as R_DrawFlatSpan8 draws the same values.
void R_DrawStoredFlatSpan8(const storedspan_t* span);
// The 8-bit liquid flat, as R_DrawRippleSpan8 draws the same values.
void R_DrawStoredRippleSpan8(const storedspan_t* span);
// The 32-bit liquid flat, as R_DrawRippleSpan32 draws the same values (with
// the record's depth test, as R_DrawRippleSpan32Z).
void R_DrawStoredRippleSpan32(const storedspan_t* span);

// The stored drawer of a stored-span slot; nil for any other drawer.
using TStoredSpanDrawer = void (*)(const storedspan_t* span);
TStoredSpanDrawer R_StoredSpanDrawer(DrawerId drawer);

constexpr int32_t MAXSPANTHREADS = 16;
constexpr int32_t STOREDSPANGROWTH = 64;

// One list: records 0 .. count - 1 in store order, grown 64 at a time and
// never shrunk before shut-down; and the shares of its executors (share 0
// is the calling thread's). Only the main thread stores or executes.
struct TStoredSpanList {
  storedspan_t* records = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  TShareRing<MAXSPANTHREADS> shares;
};
extern TStoredSpanList storedspans8;
extern TStoredSpanList storedspanlist32;

// The processor count within 2 .. 16 (0, detection not run, gives 2).
int32_t R_StoredSpanThreads();

void R_InitFlatsCache8();
void R_InitFlatsCache32();
void R_ShutDownFlatsCache8();
void R_ShutDownFlatsCache32();
void R_GrowStoredSpans8();
void R_GrowStoredSpans32();
// The span state with storedspandrawer[0]; nothing for span_x2 < span_x1.
void R_StoreFlatSpan8();
void R_StoreFlatSpan32();
// Draw and empty the list: in shares that idle threads steal from (no order
// between records: plane spans never overlap), or in bands of view rows
// (each row's records in store order: 3D-floor spans overlap).
void R_ExecuteStoredSpans8();
void R_ExecuteStoredSpans32();
void R_ExecuteStoredSpansByRows8();
void R_ExecuteStoredSpansByRows32();
// The thread bodies, on a share or band of the list's ring.
int R_StoredSpansWorker8(void* share);
int R_StoredSpansWorker32(void* share);
int R_StoredSpansRowWorker8(void* band);
int R_StoredSpansRowWorker32(void* band);
