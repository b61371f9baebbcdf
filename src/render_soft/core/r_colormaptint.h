// The fog colour of a custom colormap: how much each channel of the colour
// cube survives its first map, as shares of the three, and the fog density
// factor that grows as the tint leans towards fewer channels.
#pragma once

#include "render_soft/core/r_customcolormaps.h"

// Fills TintRed, TintGreen, TintBlue and FogDensityFactor from palette0.
void R_ColormapTint(customcolormap_t& map);
// R_ColormapTint for every custom colormap (the OpenGL build's start-up).
void R_InitColormapTints();
