/*
 * Computes two square images around a centre point, both through FillCircle, which takes the value
 * rule as a function of the distance. The boost table is rebuilt on each call, whereas the light
 * texture remembers its last intensity and curve and skips a build that would change nothing. Each
 * image comes with column extents, so its users can pass over the rows outside the circle.
 */
#include "render_soft/core/r_lightboost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_mem.h"
#include "Base/m_transcend.h"

uint32_t* lightboosttable = nullptr;
lightextent_t lightboostextent[LIGHTBOOSTSIZE];
uint32_t* lighttexture = nullptr;
lightextent_t lighttextureextent[LIGHTTEXTURESIZE];

namespace {

int32_t builtintensity = -1;
int32_t builtcurve = -1;

int32_t RoundTo(long double v) { return static_cast<int32_t>(M_RoundExtended(v)); }

int32_t Clamp255(long double v) {
  // NaN has no defined conversion to an integer, so it is caught before rounding.
  if (std::isnan(v)) return 0;
  return std::clamp(RoundTo(v), 0, 255);
}

// Fills a square image of circle-relative values and each column's extent
// inside the circle.
template <typename Value>
void FillCircle(uint32_t*& image, lightextent_t* extent, int32_t size, Value value) {
  // An existing image is refilled in place, so its address survives a rebuild.
  if (!image) image = static_cast<uint32_t*>(MemAlloc(int64_t{size} * size * 4));
  const int32_t half = size / 2;
  for (int32_t u = 0; u < size; u++) {
    extent[u] = {0, 0};
    for (int32_t v = 0; v < size; v++) {
      const double d = std::sqrt(double((u - half) * (u - half) + (v - half) * (v - half)));
      const bool inside = d <= half;
      image[u * size + v] = value(d, inside);
      if (!inside) continue;
      // The inside rows of a column are contiguous, so the first one and a count describe them. At
      // size 128, column 0 touches the circle only at row 64 and gets {64, 1}; column 64 gets {0,
      // 128}.
      if (extent[u].count == 0) extent[u].first = v;
      extent[u].count++;
    }
  }
}

// The byte count must match the one FillCircle allocated.
void Release(uint32_t*& image, int32_t size) { MemRelease(image, int64_t{size} * size * 4); }

void PrintFactor() { ConsolePrintf("Current setting: lightboostfactor = %d\r\n", lightboostfactor); }

int32_t Falloff(int32_t curve, int32_t c) {
  // Keeps 255 - c from going below 0 at the rim. At c = 128, curve 2 gives 255 - 64 = 191 and the
  // default gives 127.
  if (c >= 256) return 0;
  switch (curve) {
    case 1: return Clamp255(255 - c * std::sqrt(static_cast<long double>(c)) / 16);
    case 2: return Clamp255(255 - static_cast<long double>(c) * c / 256);
    case 3: return Clamp255(M_CosX(c / 256.0L * std::numbers::pi_v<long double> / 2) * 255);
    case 4: return R_LightFadeCurve(255 - c);
    default: return Clamp255(255 - c);
  }
}

}  // namespace

void R_InitLightBoost() {
  const uint32_t factor = static_cast<uint32_t>(std::clamp(lightboostfactor, MINLIGHTBOOST, MAXLIGHTBOOST));
  FillCircle(lightboosttable, lightboostextent, LIGHTBOOSTSIZE, [factor](double d, bool inside) {
    if (!inside) return uint32_t{FRACUNIT};
    const int32_t k = RoundTo(2 * d);
    // At the centre with factor 256 this is 255 * 256 + 65536 = 130816, just under twice the
    // brightness. At the rim k is 256 and the factor is exactly 1.0.
    return static_cast<uint32_t>(k >= 256 ? 0 : 255 - k) * factor + FRACUNIT;
  });
}

void R_ShutDownLightBoost() { Release(lightboosttable, LIGHTBOOSTSIZE); }

void R_CmdLightBoostFactor(const std::string& value, const std::string&) {
  if (!value.empty()) {
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    const bool valid = end != value.c_str() && *end == '\0';
    if (!valid || number < MINLIGHTBOOST || number > MAXLIGHTBOOST) {
      // The current setting is accepted even when it lies outside the range, and is then just
      // printed.
      if (!valid || number != lightboostfactor) {
        ConsolePrintf("Please specify a value in range [%d..%d]\r\n", MINLIGHTBOOST, MAXLIGHTBOOST);
        return;
      }
    } else if (number != lightboostfactor) {
      lightboostfactor = static_cast<int32_t>(number);
      R_InitLightBoost();
    }
  }
  PrintFactor();
}

int32_t R_LightFadeCurve(int32_t a) {
  // The low part is a straight line, so 30 gives 40 and 75 gives 100.
  if (a <= 75) return RoundTo(a * 100 / 75.0L);
  const long double b = std::trunc(M_ArcTan2X(M_TanhX((a - 128) / 128.0L * 4.9065L) / 2, 1.0L) * 164 + 0.778L);
  const long double c = std::clamp<long double>(b + 127, -255, 255);
  return Clamp255(std::sqrt(65025 - (255 - c) * (255 - c)));
}

void R_UpdateLightTexture(int32_t intensity, int32_t curve) {
  // The image is tested too, so the first call builds it whatever the remembered values are.
  if (lighttexture && intensity == builtintensity && curve == builtcurve) return;
  builtintensity = intensity;
  builtcurve = curve;
  FillCircle(lighttexture, lighttextureextent, LIGHTTEXTURESIZE, [=](double d, bool inside) {
    if (!inside) return uint32_t{0};
    // Distance 0 to 64 is scaled by 4 to the 0 to 256 range that Falloff expects.
    return static_cast<uint32_t>(Falloff(curve, RoundTo(d * 512 / 128)) * intensity);
  });
}

void R_InitLightTexture() {
  R_UpdateLightTexture(std::clamp(lightmapcolorintensity, 32, 256), std::clamp(r_lightmapfadeoutfunc, 0, 4));
}

void R_ShutDownLightTexture() { Release(lighttexture, LIGHTTEXTURESIZE); }
