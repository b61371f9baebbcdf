/*
 * Turns a palette number into a packed colour tint and keeps both in globals.
 */
#include "render_soft/core/r_paletteeffect.h"

int32_t PaletteEffectNumber = 0;
uint32_t PaletteEffectTint = 0;

namespace {

constexpr uint32_t Packed(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
}

// Number 10 gives red 64, green 50, blue 16. No channel exceeds 224, so none spills into its
// neighbour when packed.
uint32_t TintOf(int32_t n) {
  if (n <= 0) return 0;
  if (n <= 8) return Packed(24 * n, 0, 0);
  if (n <= 12) return Packed(32 * (n - 8), 25 * (n - 8), 8 * (n - 8));
  if (n >= 14 && n <= 21) return Packed(28 * (n - 13), 28 * (n - 13), 28 * (n - 13));
  return Packed(32, 80, 0);
}

}  // namespace

void R_Set32BitPaletteEffect(int32_t palette) {
  PaletteEffectNumber = palette;
  PaletteEffectTint = TintOf(palette);
}
