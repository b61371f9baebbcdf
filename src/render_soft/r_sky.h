// Sky visplanes drawn as columns of the level's sky, or of a sector's own
// sky from a line, chosen by view angle or screen column; in the batched
// mode adjacent columns go in runs of up to 8.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct visplane_t;

// Lines with this special show their sky unmirrored.
constexpr int32_t UNMIRROREDSKYSPECIAL = 271;
constexpr int32_t SKYRUN = 8;

void R_DrawSkyPlane(visplane_t* pl);
// Appends the column of columnstate to the run of its depth.
void R_AddSkyColumn8();
void R_AddSkyColumn32();
// Draws and empties the run: a run of 8 over the rows all cover at once.
void R_FlushSkyColumns8();
void R_FlushSkyColumns32();
// The texture column of view column x for a sky turned by offset.
int32_t R_SkyTextureColumn(int32_t x, fixed_t offset, bool mirrored);
