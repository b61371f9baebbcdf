// The light halo of a glowing thing: the scene behind it multiplied by the
// light-boost table, over twice the sprite's width.
#pragma once

#include <cstdint>

struct vissprite_t;

// Draws over first..last with the clip arrays set; depth tested (never
// written) while the depth buffer is in use.
void R_DrawHalo(vissprite_t* v, int32_t first, int32_t last);
