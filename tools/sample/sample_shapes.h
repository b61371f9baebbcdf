// Shapes the sample's object pictures are drawn from: triangles, discs and
// rings, small craft seen from any of sixteen sides, bursts, puffs and
// debris. Integer arithmetic only, so that every compiler draws the same
// pixels. Object pictures keep 255 for transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "sample_canvas.h"

constexpr uint8_t kClear = 255;

// Sine and cosine of `k` sixteenths of a turn, 1024 for one.
int32_t Sin16(int32_t k);
int32_t Cos16(int32_t k);

// Points and radii in sixteenths of a pixel; a pixel is inside when its
// centre is.
void Triangle(TCanvas& c, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py, uint8_t colour);
void Disc(TCanvas& c, int32_t cx, int32_t cy, int32_t radius, uint8_t colour);
void Ring(TCanvas& c, int32_t cx, int32_t cy, int32_t inner, int32_t outer, uint8_t colour);

// A point of a craft in pixels: forward along its nose, toward its left, up.
struct TCraftPoint {
  int32_t forward, left, up;
};
struct TCraftFace {
  TCraftPoint a, b, p;
  uint8_t colour;
};
// The craft drawn on a canvas, its centre at the canvas centre, facing
// `view` sixteenths of a turn away from the viewer toward the viewer's left
// (0 comes at the viewer, 4 points left, 8 flies away), seen from some
// thirty degrees above; nearer faces cover farther ones.
void Craft(TCanvas& c, const std::vector<TCraftFace>& faces, int32_t view);

// A projectile along its flight: discs from tail to nose of `length`
// pixels, the body `radius` sixteenths thick, coloured nose, body and tail
// (the tail glows wider); drawn like Craft, but seen from `tilt` eighths
// above (Craft's is 5).
struct TDart {
  int32_t length, radius;
  uint8_t nose, body, tail;
  int32_t tilt = 3;
};
void Dart(TCanvas& c, const TDart& dart, int32_t view);

// A ball of fire `step` of `steps` into its life: it grows and cools from
// `hot` (a 16-colour ramp) to `cool`.
TCanvas Burst(int32_t side, int32_t step, int32_t steps, uint8_t hot, uint8_t cool, uint32_t seed);
// A ragged cloud of `ramp` shades, `radius` pixels, centred at (cx, cy).
void Puff(TCanvas& c, int32_t cx, int32_t cy, int32_t radius, uint8_t ramp, int32_t shade, uint32_t seed);
// A torn piece of debris: a fan of random triangles in `ramp`.
TCanvas Chunk(int32_t side, uint8_t ramp, uint32_t seed);
// The same picture, wrecked: darker, holed, scorched.
TCanvas Wrecked(TCanvas c, uint32_t seed);
// The picture turned by `k` sixteenths of a turn about its centre, on a
// square canvas that holds every turn.
TCanvas Turned(const TCanvas& c, int32_t k);
