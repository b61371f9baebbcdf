// The light tables: for each of the 16 light levels (0 darkest), the colormap
// row (8-bit) or the light factor (32-bit) of walls and sprites by scale and
// of planes by distance.
#pragma once

#include <cstdint>

constexpr int32_t LIGHTLEVELS = 16;
constexpr int32_t NUMCOLORMAPS = 32;
constexpr int32_t MAXLIGHTSCALE = 48;
constexpr int32_t MAXLIGHTSCALE32 = 3072;
constexpr int32_t MAXLIGHTZ = 128;
constexpr int32_t MAXLIGHTZ32 = 8192;

// Rows of ActiveColormaps (null while none is loaded).
extern uint8_t* walllighttable[LIGHTLEVELS][MAXLIGHTSCALE];
extern uint8_t* planelighttable[LIGHTLEVELS][MAXLIGHTZ];
// 16.16 factors, 1..65536; built only for 32-bit output.
extern int32_t walllightfactors[LIGHTLEVELS][MAXLIGHTSCALE32];
// 0..65535.
extern int32_t planelightfactors[LIGHTLEVELS][MAXLIGHTZ32];

// The tables the drawing code reads: the ones above, or a custom colormap's.
extern uint8_t* (*currentwalllighttable)[MAXLIGHTSCALE];
extern uint8_t* (*currentplanelighttable)[MAXLIGHTZ];

// The colormap row, unclamped, of light level `level` at distance index
// `distance` of the plane tables, and at scale index `scale` of the wall
// tables for the current window width.
int32_t R_PlaneLightMap(int32_t level, int32_t distance);
int32_t R_ScaleLightMap(int32_t level, int32_t scale);

// The plane tables, which do not depend on the window.
void R_InitLightTables();
// The wall tables for the current window width on the current frame; the
// factors only for 32-bit output.
void R_BuildWallLightTables(bool truecolor);
