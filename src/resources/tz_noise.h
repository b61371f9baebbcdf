// The value noise that textures the bright areas of the large font: a hash of
// the lattice point in wrapping 32-bit arithmetic, smoothed over its
// neighbours, interpolated and summed over three octaves.
#pragma once

double TZ_Noise(double u, double v);
double TZ_SmoothNoise(double u, double v);
double TZ_CosineInterpolate(double a, double b, double t);
double TZ_InterpolatedNoise(double u, double v);
// About -28 to 28.
double TZ_PerlinNoise(double u, double v);
