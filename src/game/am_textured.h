// The full-screen automap's floors in the software build: every seen
// subsector filled with its flat, lit and turned with the map, in column
// slices on worker threads. A library of its own, so that the OpenGL build's
// benchmark can measure it beside its own floors.
#pragma once

#include <cstdint>
#include <vector>

// The 13 workers; AM_ShutDownTexturedMap frees them.
void AM_InitTexturedMap();
void AM_ShutDownTexturedMap();
// The 8-bit or 32-bit pixel writer for the frame being drawn.
void AM_SelectTexturedWriter();
// Fills the floors of the automap's frame area.
void AM_DrawTexturedMap();

// The colormap row of a sector light level.
int32_t AM_FloorLightRow(int32_t light);

struct amslice_t {
  int32_t first;  // first column
  int32_t end;    // column after the last
};
// The slices of a frame width: `count` of them from column 1 to width - 1,
// or one slice when count is below 2.
std::vector<amslice_t> AM_TexturedSlices(int32_t width, int32_t count);
// The fill over the given slice count, the last slice on the calling thread.
void AM_DrawTexturedSlices(int32_t count);
