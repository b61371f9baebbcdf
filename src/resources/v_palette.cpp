/*
 * Turns the 768-byte palettes of a lump into 256-entry 32-bit tables and keeps the number of the
 * PALETTE lump between calls. Setting a palette fills Palette32, raises the registered flags and
 * then rebuilds TranslatedPalette32, which follows the translation and shown palette the links
 * report at that moment. Links left null are skipped, so this works before the renderer registers.
 */
#include "resources/v_palette.h"

#include <array>
#include <cstring>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

namespace {

int32_t palettelump = -1;
// Not a zone block: the zone's shut-down would leave PlainPalette32 dangling
// (it clears no owner variables) and "once" would never make it again.
uint32_t plainpalette[256];

constexpr std::array<uint8_t, 256> BuildIdentity() {
  std::array<uint8_t, 256> table{};
  for (int32_t i = 0; i < 256; i++) table[i] = static_cast<uint8_t>(i);
  return table;
}

// The palette lump `lump` as at least `palettes` whole palettes, or null.
const uint8_t* CachePalettes(int32_t lump, int32_t tag, int32_t palettes) {
  // The range is tested before W_LumpLength is asked. Two palettes need 1536 bytes.
  if (lump < 0 || lump >= W_NumLumps() || W_LumpLength(lump) < palettes * PALETTESIZE) return nullptr;
  return static_cast<const uint8_t*>(W_CacheLumpNum(lump, tag));
}

}  // namespace

// Filled at compile time, so DrawTranslation8 is usable even during static initialisation.
constinit const std::array<uint8_t, 256> IdentityTranslation8 = BuildIdentity();

const uint8_t* DrawTranslation8 = IdentityTranslation8.data();
TPaletteLinks V_PaletteLinks;

const uint8_t* V_ReadPalette(int32_t tag) {
  // A runtime load adding another PALETTE must not change the colours; a
  // rebuilt directory can leave the kept number out of range.
  if (palettelump < 0 || palettelump >= W_NumLumps()) palettelump = W_GetNumForName("PALETTE");
  const uint8_t* palette = CachePalettes(palettelump, tag, 1);
  if (!palette)
    I_Error("V_ReadPalette(): PALETTE lump too short (%d bytes)", W_LumpLength(palettelump));
  return palette;
}

void V_ResetPaletteState() {
  palettelump = -1;
  PlainPalette32 = nullptr;
  DrawTranslation8 = IdentityTranslation8.data();
  V_PaletteLinks = {};
}

void V_SetPalette32(const uint8_t* palette) {
  const uint8_t* gamma = V_GammaRow();
  for (int32_t i = 0; i < 256; i++) Palette32[i] = 0xFF000000u | V_PaletteColour(palette, i, gamma);
  // Entry 0 keeps its colour but gets alpha 0; the others are opaque.
  Palette32[0] &= 0x00FFFFFFu;
  if (V_PaletteLinks.palettechanged) *V_PaletteLinks.palettechanged = true;
  if (V_PaletteLinks.palettechanged2) *V_PaletteLinks.palettechanged2 = true;
  V_CalcTranslationPalette32();
}

void V_CalcTranslationPalette32() {
  const uint8_t* translation = V_PaletteLinks.translation ? *V_PaletteLinks.translation : nullptr;
  if (!translation) {
    std::memcpy(TranslatedPalette32, ScreenPalette32, sizeof(TranslatedPalette32));
    return;
  }
  int32_t lump = -1;
  int32_t number = 0;
  if (!V_PaletteLinks.shownpalette || !V_PaletteLinks.shownpalette(lump, number)) {
    // Called to settle palettelump; the pointer is dropped because CachePalettes fetches the lump
    // again below.
    V_ReadPalette(ZONE_STATIC);
    lump = palettelump;
    number = 0;
  }
  // Palette 3 starts at byte 2304 and needs 4 * 768 = 3072 bytes; if the lump is shorter, the old
  // table stays.
  const uint8_t* palettes = number >= 0 ? CachePalettes(lump, ZONE_STATIC, number + 1) : nullptr;
  if (!palettes) {
    I_Warning("V_CalcTranslationPalette32(): palette %d not in lump %d\r\n", number, lump);
    return;
  }
  const uint8_t* palette = palettes + number * PALETTESIZE;
  const uint8_t* gamma = V_GammaRow();
  for (int32_t i = 0; i < 256; i++)
    TranslatedPalette32[i] = 0xFF000000u | V_PaletteColour(palette, translation[i], gamma);
  // Transparency goes by position: entry 0 is clear whatever translation[0] names, while another
  // index translated to 0 stays opaque.
  TranslatedPalette32[0] &= 0x00FFFFFFu;
  if (V_PaletteLinks.palettechanged) *V_PaletteLinks.palettechanged = true;
  Z_ChangeTag(const_cast<uint8_t*>(palettes), ZONE_CACHE);
}

void V_InitPalette32Plain() {
  if (PlainPalette32) return;
  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  // No gamma row is applied, so later gamma changes need no rebuild.
  for (int32_t i = 0; i < 256; i++) plainpalette[i] = V_PaletteColour(palette, i, nullptr);
  PlainPalette32 = plainpalette;
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
}
