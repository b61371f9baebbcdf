// Visplanes turned into spans row by row and drawn through the current flat
// span slot; sky planes go to the sky columns, sloped ones to their own
// drawer.
#pragma once

#include <cstdint>

struct visplane_t;

void R_DrawPlane(visplane_t* pl);
// Closes the rows column x - 1 had (t1..b1) and x lacks (t2..b2), and opens
// the rows x adds.
void R_MakeSpans(int32_t x, int32_t t1, int32_t b1, int32_t t2, int32_t b2);
// Frame start: no row keeps a plane height.
void R_ClearPlaneRowCache();

// Tests only: every span goes to this instead of the span slot; none ends it.
using TSpanRecorder = void (*)();
void R_SetSpanRecorder(TSpanRecorder recorder);
