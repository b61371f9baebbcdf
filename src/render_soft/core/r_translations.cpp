/*
 * Fills static tables that map one palette index to another. Each table begins as the identity and
 * is then changed in part or overwritten from a lump, so an extension without a usable lump leaves
 * colours as they are. Both public pointers are null until R_InitTranslationsTables has run.
 */
#include "render_soft/core/r_translations.h"

#include <array>
#include <cstring>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

uint8_t* translationtables = nullptr;
uint8_t* translationextensions = nullptr;

namespace {

// Room to round the start up to a multiple of 256.
std::array<uint8_t, 1023> translationblock;
std::array<uint8_t, NUMTRANSLATIONEXTENSIONS * 256> extensionblock;

void FillIdentity(uint8_t* table) {
  for (int32_t c = 0; c < 256; c++) table[c] = static_cast<uint8_t>(c);
}

}  // namespace

void R_InitTranslationsTables() {
  const auto start = reinterpret_cast<uintptr_t>(translationblock.data());
  // A start 16 past a multiple of 256 moves up by 240; the outer % 256 keeps an aligned start
  // where it is. At most 255 + 768 = 1023 bytes are needed.
  translationtables = translationblock.data() + ((256 - start % 256) % 256);
  constexpr uint8_t ramps[3] = {0x60, 0x40, 0x20};
  for (int32_t t = 0; t < 3; t++) {
    uint8_t* table = translationtables + t * 256;
    FillIdentity(table);
    // Colour 117 is step 5 of the ramp and becomes 0x65, 0x45 or 0x25.
    for (int32_t c = 112; c < 128; c++) table[c] = static_cast<uint8_t>(ramps[t] + (c & 15));
  }
  translationextensions = extensionblock.data();
  for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS; i++) FillIdentity(translationextensions + i * 256);
  const int32_t marker = W_CheckNumForName("CR_START");
  if (marker < 0) {
    ConsolePrint("\r\n");
    I_Warning("Colormap extensions not found, using default translations\r\n");
    return;
  }
  for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS; i++) {
    const int32_t lump = marker + 1 + i;
    if (lump >= W_NumLumps() || W_LumpLength(lump) < 256) {
      I_Warning("R_InitTranslationsTables(): Colormap extension %d is missing or short\r\n", i);
      continue;
    }
    // Only the first 256 bytes of a longer lump are a table.
    std::memcpy(translationextensions + i * 256, W_CacheLumpNum(lump, ZONE_CACHE), 256);
  }
}
