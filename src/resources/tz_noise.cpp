/*
 * Computes repeatable noise from arithmetic alone, with no table or state, so equal inputs give
 * equal results. TZ_PerlinNoise asks TZ_InterpolatedNoise for three octaves; that blends four
 * smoothed points, and each of those averages nine TZ_Noise hashes.
 */
#include "resources/tz_noise.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "Base/m_transcend.h"

double TZ_Noise(double u, double v) {
  // The hash multiplies in 32 bits and wraps, so it is computed unsigned.
  uint32_t n = static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(u + 57 * v)));
  n = (n << 13) ^ n;
  const uint32_t hash = (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7FFFFFFFu;
  // The 31-bit hash divided by 2^30 lies from 0 to just under 2, so the result is above -1 and at
  // most 1.
  return 1.0 - static_cast<double>(hash) / 1073741824.0;
}

double TZ_SmoothNoise(double u, double v) {
  const double corners = TZ_Noise(u - 1, v - 1) + TZ_Noise(u + 1, v - 1) + TZ_Noise(u - 1, v + 1) + TZ_Noise(u + 1, v + 1);
  const double sides = TZ_Noise(u - 1, v) + TZ_Noise(u + 1, v) + TZ_Noise(u, v - 1) + TZ_Noise(u, v + 1);
  // The weights add up to 1 (4/16 + 4/8 + 1/4), which keeps the range of TZ_Noise.
  return corners / 16 + sides / 8 + TZ_Noise(u, v) / 4;
}

double TZ_CosineInterpolate(double a, double b, double t) {
  const double f = (1 - static_cast<double>(M_CosX(t * std::numbers::pi))) / 2;
  return a * (1 - f) + b * f;
}

double TZ_InterpolatedNoise(double u, double v) {
  const double iu = std::trunc(u), iv = std::trunc(v);
  const double fu = u - iu, fv = v - iv;
  const double t1 = TZ_CosineInterpolate(TZ_SmoothNoise(iu, iv), TZ_SmoothNoise(iu + 1, iv), fu);
  const double t2 = TZ_CosineInterpolate(TZ_SmoothNoise(iu, iv + 1), TZ_SmoothNoise(iu + 1, iv + 1), fu);
  return TZ_CosineInterpolate(t1, t2, fv);
}

double TZ_PerlinNoise(double u, double v) {
  double total = 0, amplitude = 1, frequency = 1;
  for (int octave = 0; octave < 3; octave++) {
    total += amplitude * TZ_InterpolatedNoise(u * frequency, v * frequency);
    amplitude *= 0.5;
    frequency *= 2;
  }
  // The amplitudes sum to 1.75, hence the bound of 28.
  return 16 * total;
}
