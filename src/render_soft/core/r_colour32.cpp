/*
 * Keeps the 32-bit colour tables in step with the palette and tints texels for the 32-bit caches.
 * A rebuild, done directly or split into jobs, resets the caches, refills Colormaps32 and fills
 * ColumnMixTables level by level from TranslatedPalette32. palettechanged requests it and is
 * cleared at the end. The tint functions stand apart and read the palette effect and gamma
 * settings on each call.
 */
#include "render_soft/core/r_colour32.h"

#include <algorithm>

#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_mmx.h"
#include "render_soft/core/r_paletteeffect.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_cache32.h"

uint32_t ColumnMixTables[COLUMNMIXLEVELS * 65536];

namespace {

constexpr int32_t kMixedColormaps = 32 * 256;

void RefillColormaps32() {
  // With a shorter active colormap the rest of Colormaps32 keeps its old colours.
  const int32_t count = std::min({kMixedColormaps, Colormaps32Size, ActiveColormapsSize});
  for (int32_t i = 0; i < count; i++) Colormaps32[i] = ScreenPalette32[ActiveColormaps[i]];
}

// Copies the colour instead of calling R_ColorMix, whose weight 0 would turn a channel of 255 into
// 255 x 65535 >> 16 = 254.
void FillLevel0() {
  for (int32_t a = 0; a < 256; a++) std::fill_n(ColumnMixTables + a * 256, 256, TranslatedPalette32[a]);
}

void FillLevel(int32_t level) {
  uint32_t* out = ColumnMixTables + level * 65536;
  // At level 4 the weight is 32768, so channels of 200 and 100 mix to 149.
  for (int32_t a = 0; a < 256; a++)
    for (int32_t b = 0; b < 256; b++)
      *out++ = R_ColorMix(TranslatedPalette32[a], TranslatedPalette32[b], level * 8192);
}

// Steps 1 to 3: everything before the blended levels.
void ResetAndFillLevel0() {
  R_Reset32Cache();
  RefillColormaps32();
  FillLevel0();
}

// With 8-bit drawers the flag stays set, so the rebuild waits for the first call with 32-bit
// drawers.
bool RebuildDue() { return palettechanged && DrawersAre32Bit; }

// A job's levels as a bit set; bit 0 stands for steps 1 to 3.
int FillJob(void* parameter) {
  const auto levels = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
  if (levels & 1u) ResetAndFillLevel0();
  for (int32_t level = 1; level < COLUMNMIXLEVELS; level++)
    if (levels & (1u << level)) FillLevel(level);
  return 0;
}

void* Levels(uint32_t bits) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bits)); }

}  // namespace

void R_RebuildColumnMixTables() {
  if (!RebuildDue()) return;
  ResetAndFillLevel0();
  for (int32_t level = 1; level < COLUMNMIXLEVELS; level++) FillLevel(level);
  palettechanged = false;
}

void R_RebuildColumnMixTablesThreaded() {
  if (!RebuildDue()) return;
  if (I_GetNumCPUs() < 8) {
    // Each level belongs to one job, so no two jobs write the same part of ColumnMixTables; 0x0C
    // stands for levels 2 and 3.
    MT_Execute(FillJob, Levels(0x03), FillJob, Levels(0x0C), FillJob, Levels(0x30), FillJob, Levels(0xC0));
  } else {
    MT_Execute(FillJob, Levels(0x01), FillJob, Levels(0x80), FillJob, Levels(0x40), FillJob, Levels(0x20), FillJob,
               Levels(0x10), FillJob, Levels(0x08), FillJob, Levels(0x04), FillJob, Levels(0x02));
  }
  palettechanged = false;
}

namespace {

uint32_t GammaChannels(uint32_t colour, const uint8_t* gamma) {
  return (uint32_t(gamma[R_ColorChannel(colour, 16)]) << 16) | (uint32_t(gamma[R_ColorChannel(colour, 8)]) << 8) |
         gamma[R_ColorChannel(colour, 0)];
}

uint32_t TintThroughGamma(uint32_t colour, uint32_t tint, const uint8_t* gamma) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t sum = R_ColorChannel(colour, shift) + R_ColorChannel(tint, shift);
    // The sum can reach 510, so it is capped before it can index the gamma row: 200 + 100 gives
    // 255, while 100 + 50 gives gamma[150].
    out |= (sum > 255 ? 255u : uint32_t(gamma[sum])) << shift;
  }
  return out;
}

}  // namespace

uint32_t R_GammaTint32() { return GammaChannels(PaletteEffectTint, V_GammaRow()); }

void R_TintTexels32(uint32_t* texels, int32_t count, bool skipzero) {
  const uint8_t* gamma = V_GammaRow();
  const bool gammaon = usegamma > 0;
  const uint32_t tint = PaletteEffectTint;
  if (r_32bittexturepaletteeffects && tint != 0) {
    // A false return leaves the work to the loop below. skipzero is not passed on here.
    if (!gammaon && R_MMXAddColor32(texels, tint, count)) return;
    for (int32_t i = 0; i < count; i++) {
      if (skipzero && texels[i] == 0) continue;
      texels[i] = gammaon ? TintThroughGamma(texels[i], tint, gamma) : R_ColorAdd(texels[i], tint);
    }
    return;
  }
  if (!gammaon) return;
  // Unlike the tint loop, this one keeps the top byte. The zero test covers all 32 bits, so black
  // with a non-zero top byte is still processed.
  for (int32_t i = 0; i < count; i++)
    if (!skipzero || texels[i] != 0) texels[i] = (texels[i] & 0xFF000000u) | GammaChannels(texels[i], gamma);
}
