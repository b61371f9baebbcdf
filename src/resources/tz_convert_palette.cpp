// The converter's palette steps: palette and shade lumps, colour translations.
#include <cstring>

#include "resources/t_colors.h"
#include "resources/tz_converter.h"

// Has to run before the steps that use palette_ or colors32_, such as ConvertTranslations and the
// built-in fonts. When the resource can't be read, it returns before any of them changes.
bool TTarnoToWADConverter::ConvertPalette(std::string_view palettename, std::string_view shadename) {
  std::vector<uint8_t> block;
  if (!ReadResourceAtLeast("Palette[1]", TZ_PALETTESIZE, block)) return false;
  // Scaled in place first, so the lumps, palette_, TZ_GamePalette and colors32_ all derive from
  // the same 8-bit values.
  TZ_ScalePalette6To8(block.data());
  std::vector<uint8_t> palettes(TZ_PALETTEBLOCKSIZE), shades(TZ_SHADEBLOCKSIZE);
  TZ_BuildPalettesAndShades(block.data(), palettes.data(), shades.data());
  std::memcpy(palette_, block.data(), TZ_PALETTESIZE);
  std::memcpy(TZ_GamePalette, block.data(), TZ_PALETTESIZE);
  for (int32_t i = 0; i < 256; i++)
    colors32_[i] = T_PackRGB(palette_[3 * i], palette_[3 * i + 1], palette_[3 * i + 2]);
  writer_->AddData(palettename, palettes.data(), TZ_PALETTEBLOCKSIZE);
  writer_->AddData(shadename, shades.data(), TZ_SHADEBLOCKSIZE);
  return true;
}

bool TTarnoToWADConverter::ConvertTranslations() {
  static constexpr const char* kSources[3] = {"RedFromBluePal", "GreenFromBluePal", "YellowFromBluePal"};
  static constexpr const char* kLumps[3] = {"TRN_RED", "TRN_GREE", "TRN_YELL"};
  std::vector<uint8_t> sources[3];
  // All three sources are tried before anything is written, so one missing source means no
  // translation lump at all.
  bool all = true;
  for (int32_t i = 0; i < 3; i++) {
    if (!ReadResourceAtLeast(kSources[i], TZ_PALETTESIZE, sources[i])) {
      all = false;
      continue;
    }
    TZ_ScalePalette6To8(sources[i].data());
  }
  if (!all) return false;
  for (int32_t i = 0; i < 3; i++) {
    // Table i takes bytes 256 * i to 256 * i + 255 of translation_, so yellow, the third, starts
    // at 512. The tables stay there after the lumps are written.
    TZ_BuildTranslation(palette_, sources[i].data(), translation_ + 256 * i);
    writer_->AddData(kLumps[i], translation_ + 256 * i, 256);
  }
  return true;
}

// Needs nothing from the data file, so it can't fail for a missing resource.
bool TTarnoToWADConverter::ConvertMenuTranslation() {
  uint8_t table[256];
  TZ_BuildMenuTranslation(table);
  writer_->AddData("TRN_MENU", table, 256);
  return true;
}
