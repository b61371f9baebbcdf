// The per-pixel depth buffer of the view: one unsigned 16.16 scale a pixel,
// larger nearer, 0 nothing drawn. 3D-floor planes switch it on, the end of
// the masked pass switches it off, and a thread of its own then clears it
// while the frame is finished.
#pragma once

#include <cstdint>

#include "render_soft/r_state.h"

// One deferred span write.
struct depthspan_t {
  uint32_t* first;  // the span's first pixel in the buffer
  uint32_t depth;
  int32_t count;
  int32_t row;
};

// The buffer is drawn into this frame (tests may set it).
extern bool depthbufferactive;

// The buffer's bytes for a screen: pitch (in pixels) x (height + 20) x 4
// + 65536, down to a multiple of 4096.
int64_t R_DepthBufferBytes(int32_t pitch, int32_t height);
// Start-up and after a display-mode change: the buffer for the screen
// (zeroed, 64 KB aligned) and its clearing thread; inactive.
void R_InitDepthBuffer();
// Waits for the clear, frees the thread, the buffer and the span list.
void R_ShutDownDepthBuffer();

// The frame's depth passes begin: waits for the last clear, picks the span
// writer, rebuilds the row table when the view changed. A screen larger
// than the buffer takes a new one.
void R_StartDepthBuffer();
// The depth passes end: the buffer is cleared on its thread, once however
// often it is stopped.
void R_StopDepthBuffer();
// Returns once the clear started last has finished.
void R_WaitDepthBufferClear();

// The stored depth of view pixel (x, y).
uint32_t R_DepthBufferAt(int32_t x, int32_t y);

// The column state's run col_yl..col_yh through drawer wherever depth is at
// least as near as the buffer: each visible run is drawn on its own, the
// rows restored after. Write also stores depth over the visible rows; Test
// leaves the buffer as it is. The forms without a depth take the column's
// scale (from col_iscale); the Columns forms do col_width columns from col_x
// one at a time.
void R_DepthColumnWriteAt(DrawerId drawer, uint32_t depth);
void R_DepthColumnTestAt(DrawerId drawer, uint32_t depth);
void R_DepthColumnWrite(DrawerId drawer);
void R_DepthColumnTest(DrawerId drawer);
void R_DepthColumnsWriteAt(DrawerId drawer, uint32_t depth);
void R_DepthColumnsTestAt(DrawerId drawer, uint32_t depth);

// The span writer the span mappers call with span_depth set: writes the
// span state's span at once, or records it for the banded flush.
extern void (*R_DepthSpanWriter)();
void R_DepthBufferWriteSpan();
void R_DepthBufferStoreSpan();
// Writes the recorded spans, in row bands on worker threads when there are
// 16 rows or more, and empties the list.
void R_DepthBufferFlushSpans();
// The row bands of a flush of rows first..last: one band below 16 rows, else
// 4 bands with up to 4 processors and 8 with more; returns their count.
struct depthband_t {
  int32_t first, last;
};
int32_t R_DepthBufferBands(int32_t first, int32_t last, int32_t processors, depthband_t bands[8]);
// The recorded spans and their row range (3073 and -1: none).
int32_t R_DepthBufferStoredSpans();
void R_DepthBufferRowRange(int32_t& first, int32_t& last);
