/*
 * Sends a 32 x 32 x 32 grid of colours through a colormap's first map and averages, channel by
 * channel, how much of the input comes out. The averages divided by their total become the tint.
 * palette0 must be filled first, which R_InitCustomColormaps does.
 */
#include "render_soft/core/r_colormaptint.h"

#include "resources/v_nearestgrid.h"

namespace {

constexpr int32_t kSteps = 32;  // samples 0, 8 .. 248 a channel

// An input of 0 counts as 1 to avoid dividing by zero, so output 40 from input 0 gives 40.
double Ratio(int32_t input, int32_t output) { return output == 0 ? 0.0 : double(output) / (input < 1 ? 1 : input); }

}  // namespace

void R_ColormapTint(customcolormap_t& map) {
  const TNearestColorGrid grid(map.palette0, 5);
  double sums[3] = {0, 0, 0};  // red, green, blue
  for (int32_t r = 0; r < kSteps; r++)
    for (int32_t g = 0; g < kSteps; g++)
      for (int32_t b = 0; b < kSteps; b++) {
        const int32_t sample[3] = {r * 8, g * 8, b * 8};
        const uint32_t nearest = map.palette0[grid.Nearest(uint32_t(sample[0] << 16 | sample[1] << 8 | sample[2]))];
        for (int32_t k = 0; k < 3; k++) sums[k] += Ratio(sample[k], int32_t((nearest >> (16 - 8 * k)) & 0xFF));
      }
  for (double& sum : sums) sum /= kSteps * kSteps * kSteps;
  float* tints[3] = {&map.TintRed, &map.TintGreen, &map.TintBlue};
  const double total = sums[0] + sums[1] + sums[2];
  // An all-black palette0 ends here, before the division by total.
  if (total < 0.0001) {
    for (float* tint : tints) *tint = 0;
    map.FogDensityFactor = 6;
    return;
  }
  map.FogDensityFactor = 5;
  for (int32_t k = 0; k < 3; k++) {
    double share = sums[k] / total;
    if (share >= 1) share = 1;
    else map.FogDensityFactor += float((1 - share) * 2);
    *tints[k] = float(share);
  }
}

void R_InitColormapTints() {
  for (int32_t i = 0; i < CustomColormapCount; i++) R_ColormapTint(CustomColormaps[i]);
}
