// Visplanes turned into spans row by row and drawn through the current flat
// span slot; sky planes go to the sky columns, sloped ones to their own
// drawer.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_state.h"

struct visplane_t;

void R_DrawPlane(visplane_t* pl);
// The spans of row y from x1 to x2 of the plane being drawn.
using TSpanMapper = void (*)(int32_t y, int32_t x1, int32_t x2);
// The plane's columns turned into spans, each handed to `spans`.
void R_MakePlaneSpans(visplane_t* pl, TSpanMapper spans);
// The view position in the rotated flat's own axes (about its origin).
void R_PlaneRotatedView(const visplane_t& pl, fixed_t& x, fixed_t& y);
// The span's colormap and 32-bit factor at a distance (16.16) on the light
// level's row of plane lights, or the fixed colormap's.
void R_SetSpanLight(uint8_t** lights, int32_t level, uint32_t distance);
// Draws the span of the span state through the drawer (or the test's
// recorder).
void R_CallSpanDrawer(DrawerId drawer);
// Closes the rows column x - 1 had (t1..b1) and x lacks (t2..b2), and opens
// the rows x adds.
void R_MakeSpans(int32_t x, int32_t t1, int32_t b1, int32_t t2, int32_t b2);
// Frame start: no row keeps a plane height.
void R_ClearPlaneRowCache();

// Tests only: every span goes to this instead of the span slot; none ends it.
using TSpanRecorder = void (*)();
void R_SetSpanRecorder(TSpanRecorder recorder);
