// What each program draws the automap with: the software build into the
// frame, the OpenGL build into its automap item list. The shared drawer
// calls these; each program links one set of bodies.
#pragma once

#include <cstdint>

// The frame the automap's coordinates are in, in pixels.
void AM_FrameSize(int32_t& width, int32_t& height);
// The full-screen automap's background over the frame area.
void AM_ClearFrameArea();
// One line in frame pixels, clipped to the frame area, both ends included.
void AM_DrawScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void AM_DrawMarks();
// The mark at the frame centre.
void AM_DrawCrosshair(int32_t colour);
// After everything else of the frame's automap.
void AM_FinishMap();

// The floors of the full-screen automap: start-up, shut-down, the frame's
// preparation and the fill.
void AM_InitTexturedAutomap();
void AM_ShutDownTexturedAutomap();
void AM_PrepareTexturedAutomap();
void AM_DrawTexturedAutomap();
