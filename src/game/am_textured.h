// The full-screen automap's floors: every seen subsector filled with its
// flat, lit and turned with the map, in column slices on worker threads.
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

// A flat's side from its lump length (64 for any length not listed).
int32_t AM_FlatSize(int32_t length);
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
