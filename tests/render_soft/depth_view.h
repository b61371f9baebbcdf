// The depth buffer of a test's small view: made and started on
// construction, stopped and freed after, with the worker pool its banded
// flush uses; and the span state a depth write takes.
#pragma once

#include <cstdint>

#include "Base/mt_pool.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_state.h"

struct TDepthBufferView {
  TDepthBufferView() {
    MT_Init();
    R_InitDepthBuffer();
    R_StartDepthBuffer();
  }
  ~TDepthBufferView() {
    R_StopDepthBuffer();
    R_ShutDownDepthBuffer();
    MT_ShutDown();
  }
  TDepthBufferView(const TDepthBufferView&) = delete;
  TDepthBufferView& operator=(const TDepthBufferView&) = delete;
};

// Columns x1..x2 of row y at depth, for the next span write.
inline void R_SetDepthTestSpan(int32_t y, int32_t x1, int32_t x2, uint32_t depth) {
  spanstate.span_y = y;
  spanstate.span_x1 = x1;
  spanstate.span_x2 = x2;
  spanstate.span_depth = static_cast<int32_t>(depth);
}
