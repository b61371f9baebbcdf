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
// Appends the column of columnstate to the run.
void R_AddSkyColumn8();
// Draws and empties the run.
void R_FlushSkyColumns8();
// The texture column of view column x for a sky turned by offset.
int32_t R_SkyTextureColumn(int32_t x, fixed_t offset, bool mirrored);
