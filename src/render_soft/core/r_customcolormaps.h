// The custom colormaps: lumps between C_START and C_END that maps give
// their sectors. Each keeps its colormap data padded to 32 maps, light tables
// into it, and an RGB table that recolours 32-bit texels the way the
// colormap recolours palette indexes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render_soft/core/r_lighttables.h"

constexpr int32_t COLORMAPRGBSIZE = 32768;

struct customcolormap_t {
  std::vector<uint8_t> data;  // 256 bytes a map, at least 32 maps, no 0
  uint8_t* scalelight[LIGHTLEVELS][MAXLIGHTSCALE] = {};  // the twin of walllighttable
  uint8_t* zlight[LIGHTLEVELS][MAXLIGHTZ] = {};          // the twin of planelighttable
  int32_t mapcount = 0;
  int32_t lump = -1;
  std::string name;         // upper case, at most 8 characters
  int32_t lightwidth = 0;   // the viewwidth scalelight was built for; 0: none built
  // red x 1024 + green x 32 + blue of a colour's top five bits each.
  std::vector<uint32_t> rgbtable;
  // The colour (no gamma) of PALETTE entry data[j], the first map.
  uint32_t palette0[256] = {};
  // The OpenGL build's fog colour (0..1 a channel) and density factor
  // (R_ColormapTint); the software renderer leaves them 0.
  float TintRed = 0, TintGreen = 0, TintBlue = 0;
  float FogDensityFactor = 0;
};
extern customcolormap_t* CustomColormaps;
extern int32_t CustomColormapCount;
// The active custom colormap's first map while one is in force (the 32-bit
// palettes are translated through it), else null.
extern const uint8_t* CustomColormapTranslation;

// Factor i of the RGB tables: 0, 1/64 .. about 128 rising, 256.
extern double ColormapFactors[256];
// [i][j]: j x factor i rounded half to even, within 0..255.
extern uint8_t ColormapFactorTable[256][256];
void R_InitColormapFactors();

// The colormaps found in the lump directory; the last lump of a name wins,
// at its place. A lump shorter than one map is completed by the identity,
// with a warning.
void R_InitCustomColormaps();
void R_ShutDownCustomColormaps();
// R_CustomColormapNumForName (world/r_texturenames.h) finds them by name
// through the renderer's name provider.
// The light tables of the active custom colormap: the distance table once,
// the scale table whenever viewwidth differs from the one it was built for.
void R_ApplyCustomColormapLights();
// With a custom colormap in force, every texel (0xRRGGBB) becomes its RGB
// table's cell of the texel's top five bits per channel; else nothing.
void R_CustomColormapTexels32(uint32_t* texels, int32_t count);
// The factor index nearest to ratio (a tie goes up); 0 at or below 0, 255 at
// or above 256.
uint8_t R_ColormapFactorIndex(double ratio);
// The factor that takes a cell channel to a mapped channel: 0 for a mapped
// channel 0, else the index of mapped / cell (a cell of 0 counted as 1).
uint8_t R_ColormapChannelFactor(int32_t cell, int32_t mapped);
