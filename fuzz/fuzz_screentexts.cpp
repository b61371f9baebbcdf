// Arbitrary bytes as the exit screen's "ENDTARNO", drawn through E_Init and
// three blink phases, and as the finale's "EndEpisode1Text", typed from tic
// 13 to 2000 in steps, on screens sized exactly so that no write may leave
// them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "game/e_exitscreen.h"
#include "game/f_finale.h"
#include "game/hu_fonts.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_aliases.h"
#include "world/g_flowstate.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

// A w x 8 column-post picture of one colour.
std::string Glyph(uint8_t width, uint8_t colour) {
  std::string bytes = {char(width), 0, 8, 0, 0, 0, 0, 0};
  for (uint8_t c = 0; c < width; c++) {
    const uint32_t at = 8 + 4u * width + 13u * c;
    bytes.append({char(at & 255), char(at >> 8), 0, 0});
  }
  for (uint8_t c = 0; c < width; c++) {
    bytes.append({0, 8, 0});
    bytes.append(8, char(colour));
    bytes.append({0, char(255)});
  }
  return bytes;
}

struct TSetup {
  std::vector<uint8_t> screens8[NUMSCREENS];
  TSetup() {
    PrintHook = fuzzlumps::Discard;
    I_FatalHandler = ThrowFatal;
    Z_Init();
    M_SetAllDefaults();
    ScreenWidth = 320;
    ScreenHeight = 200;
    V_InitScaleTables();
    int32_t screen = 0;
    for (std::vector<uint8_t>& bytes : screens8) {
      bytes.resize(static_cast<size_t>(V_ScreensByteSize(screen)));
      ScreenBuffers[screen++] = bytes.data();
    }
    F_SeedStars(1);
  }
};

void InstallLumps(const uint8_t* data, size_t size) {
  W_ShutDown();
  V_ResetPaletteState();
  std::string palette(768, '\0');
  for (int32_t i = 0; i < 768; i++) palette[size_t(i)] = char(i / 3);
  fuzzlumps::AddLump("PALETTE", palette.data(), palette.size());
  const std::string alias = "C1TEXT=EndEpisode1Text\r\n";
  fuzzlumps::AddLump("TARNOINF", alias.data(), alias.size());
  fuzzlumps::AddLump("C1TEXT", data, size);
  fuzzlumps::AddLump("ENDTARNO", data, size);
  const std::string missing = Glyph(3, 7);
  fuzzlumps::AddLump("TNT1A0", missing.data(), missing.size());
  for (uint8_t code = 'A'; code <= 'Z'; code++) {
    const std::string glyph = Glyph(uint8_t(2 + code % 7), code);
    const std::string name = "FNTA0" + std::to_string(code);
    fuzzlumps::AddLump(name, glyph.data(), glyph.size());
  }
  TZ_InitTarnoAlias();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 3 * E_SCREENBYTES) return 0;
  static TSetup setup;
  InstallLumps(data, size);
  try {
    HU_LoadFonts();
    gamescreen = GS_EXITSCREEN;
    E_Init();
    for (int32_t phase = 0; phase < 3; phase++) {
      E_DrawEndScreen();
      for (int32_t t = 0; t < 18; t++) E_Ticker();
    }
    E_ShutDown();
    gameepisode = 1;
    F_StartFinale();
    for (int32_t tic = 1; tic <= 2000; tic++) {
      F_FinaleTicker();
      if (tic % 199 == 13) F_DrawFinale();
    }
  } catch (const TFuzzFatal&) {
  }
  E_ShutDown();
  TZ_ShutDownTarnoAlias();
  W_ShutDown();
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  return 0;
}
