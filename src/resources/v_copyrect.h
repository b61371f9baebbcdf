// Rectangle copies between the screens: plain, skipping source colour 0, or
// blended; scaled from 320 x 200 virtual coordinates when asked and the two
// screens differ in size; 8-bit pixels through Palette32 into the 32-bit
// screen when the destination is screen 0 and VideoMode is 1. Every copy is
// clipped to both screens.
#pragma once

#include <cstdint>

#include "resources/v_surface.h"

// The source rectangle's corner and size, and the destination corner (in
// virtual coordinates when the copy scales).
struct TVRect {
  int32_t srcx, srcy, width, height, destx, desty;
};

// One share of a copy: destination rows whose number modulo count is index.
struct TVSlice {
  int32_t index = 0;
  int32_t count = 1;
};

enum class TVCopyKind { Plain, Masked };

// With usemultithread on these run over the execute pool (MT_Iterate, one
// slice per processor), otherwise on the caller.
void V_CopyRect(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                int32_t desty, int32_t destscreen, bool scale);
void V_CopyRectMasked(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                      int32_t destx, int32_t desty, int32_t destscreen, bool scale);
// alpha (16.16) is the weight of what the destination holds: 0 or less is a
// plain V_CopyRect, 1.0 or more draws nothing. Into 8-bit screens a plain
// copy. Always on the caller.
void V_CopyRectAlpha(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                     int32_t destx, int32_t desty, int32_t destscreen, bool scale, int32_t alpha);

// The forms of one depth, one share at a time: 8-bit screen to 8-bit screen,
// and 8-bit screen into the 32-bit screen (destscreen gives only the size).
void V_CopyRect8(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                 int32_t desty, int32_t destscreen, bool scale, TVSlice slice = {});
void V_CopyRect32(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height, int32_t destx,
                  int32_t desty, int32_t destscreen, bool scale, TVSlice slice = {});
void V_CopyRectMasked8(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                       int32_t destx, int32_t desty, int32_t destscreen, bool scale, TVSlice slice = {});
void V_CopyRectMasked32(int32_t srcx, int32_t srcy, int32_t srcscreen, int32_t width, int32_t height,
                        int32_t destx, int32_t desty, int32_t destscreen, bool scale, TVSlice slice = {});

// The same between any two surfaces (stand-in buffers too); scaling applies
// when scale is set and their sizes differ. Threads as V_CopyRect.
void V_CopySurfaceRect(const TVSurface& src, const TVSurface& dst, const TVRect& rect, bool scale,
                       TVCopyKind kind);
