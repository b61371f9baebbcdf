/*
 * Precomputes how bright walls and planes are at each light level, as colormap rows and as 16.16
 * factors. The plane tables need one build, while the wall tables depend on the view width and
 * must be rebuilt when it changes. The row entries point into ActiveColormaps, so they hold only
 * as long as that data stays in place.
 */
#include "render_soft/core/r_lighttables.h"

#include <algorithm>

#include "Base/d_types.h"
#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_view.h"

uint8_t* walllighttable[LIGHTLEVELS][MAXLIGHTSCALE];
uint8_t* planelighttable[LIGHTLEVELS][MAXLIGHTZ];
int32_t walllightfactors[LIGHTLEVELS][MAXLIGHTSCALE32];
int32_t planelightfactors[LIGHTLEVELS][MAXLIGHTZ32];

uint8_t* (*currentwalllighttable)[MAXLIGHTSCALE] = walllighttable;
uint8_t* (*currentplanelighttable)[MAXLIGHTZ] = planelighttable;

namespace {

// Four colormap rows per light level; 32 factor steps of 2048 per row.
constexpr int32_t ROWSPERLEVEL = 4;
constexpr int32_t FACTORSPERLEVEL = 8192;
// The distance at which a plane shows its sector's own light.
constexpr fixed_t PLANELIGHTDISTANCE = 160 * FRACUNIT;

uint8_t* ColormapRow(int32_t level) {
  if (!ActiveColormaps) return nullptr;
  // Rows past either end stop at the brightest or darkest: -4 gives row 0, 40 gives row 31.
  return ActiveColormaps + std::clamp(level, 0, NUMCOLORMAPS - 1) * 256;
}

}  // namespace

int32_t R_PlaneLightMap(int32_t level, int32_t distance) {
  // The + 1 keeps the divisor from being zero at distance 0. Level 8 at distance 15: scale is 10,
  // so the row is 28 - 5 = 23.
  const int32_t scale = FixedDivChecked(PLANELIGHTDISTANCE, (distance + 1) << 20) >> 12;
  return (LIGHTLEVELS - 1 - level) * ROWSPERLEVEL - scale / 2;
}

int32_t R_ScaleLightMap(int32_t level, int32_t scale) {
  // A narrower view raises the scale to make up for its smaller walls. Level 8, scale 10: row 23
  // at full width, 18 at half.
  return (LIGHTLEVELS - 1 - level) * ROWSPERLEVEL - scale * ScreenWidth / std::max(viewwidth, 1) / 2;
}

void R_InitLightTables() {
  for (int32_t i = 0; i < LIGHTLEVELS; i++) {
    for (int32_t j = 0; j < MAXLIGHTZ; j++) planelighttable[i][j] = ColormapRow(R_PlaneLightMap(i, j));
    for (int32_t j = 0; j < MAXLIGHTZ32; j++) {
      const int32_t scale = FixedDivChecked(PLANELIGHTDISTANCE, (j + 1) << 12) >> 3;
      // Level 8 at j = 2559: scale is 8192, so v is 65536 - 57344 + 4096 = 12288.
      const int32_t v = FRACUNIT - (LIGHTLEVELS - 1 - i) * FACTORSPERLEVEL + scale / 2;
      planelightfactors[i][j] = std::clamp(v, 0, FRACUNIT - 1);
    }
  }
}

void R_BuildWallLightTables(bool truecolor) {
  for (int32_t i = 0; i < LIGHTLEVELS; i++)
    for (int32_t j = 0; j < MAXLIGHTSCALE; j++) walllighttable[i][j] = ColormapRow(R_ScaleLightMap(i, j));
  if (!truecolor) return;
  const int32_t width = std::max(viewwidth, 1);
  for (int32_t i = 0; i < LIGHTLEVELS; i++) {
    const int32_t start = (LIGHTLEVELS - 1 - i) * FACTORSPERLEVEL;
    for (int32_t j = 0; j < MAXLIGHTSCALE32; j++) {
      // v is darkness, turned into a factor below. Level 8, j = 1024 at full width: 57344 - 16384
      // = 40960, factor 24576.
      const int32_t v = start - j * ScreenWidth / width * 16;
      walllightfactors[i][j] = v < 0 ? FRACUNIT : v >= FRACUNIT ? 1 : FRACUNIT - v;
    }
  }
}
