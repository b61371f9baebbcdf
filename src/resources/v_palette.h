// The 2D layer's 32-bit palettes (declared with their alpha convention in
// Base/v_palettes.h), the PALETTE lump, and the 8-bit drawing translation.
#pragma once

#include <array>
#include <cstdint>

#include "Base/v_palettes.h"

constexpr int32_t PALETTESIZE = 768;

// The zone copy of the lump "PALETTE" cached with `tag`. The lump is looked up
// once (its absence is fatal) and its number kept for the rest of the run;
// a lump shorter than one palette is fatal too.
const uint8_t* V_ReadPalette(int32_t tag);
// Tests only: forget the kept lump number, PlainPalette32, the links and the
// drawing translation.
void V_ResetPaletteState();

// Palette32 from a palette of 768 bytes through the gamma row of usegamma,
// the renderer's palette-changed flags raised, then TranslatedPalette32.
void V_SetPalette32(const uint8_t* palette);
void V_CalcTranslationPalette32();
// PlainPalette32, once.
void V_InitPalette32Plain();

// Every pixel the 8-bit picture drawers write passes through these 256
// indexes. Until the renderer installs its default table it is the identity.
extern const uint8_t* DrawTranslation8;
extern const std::array<uint8_t, 256> IdentityTranslation8;

// What the renderer and the status bar tell the palettes; they register it at
// start-up (the 2D layer sits below them).
struct TPaletteLinks {
  // The renderer's current colour translation: a pointer to the pointer to
  // 256 palette indexes, the inner pointer null while none is active.
  const uint8_t* const* translation = nullptr;
  // The renderer's two palette-changed flags.
  bool* palettechanged = nullptr;
  bool* palettechanged2 = nullptr;
  // The palette lump the status bar keeps and the palette of it now shown;
  // false while it keeps none (then palette 0 of PALETTE is used).
  bool (*shownpalette)(int32_t& lump, int32_t& palette) = nullptr;
};
extern TPaletteLinks V_PaletteLinks;
