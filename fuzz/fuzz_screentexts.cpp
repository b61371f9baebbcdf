// Arbitrary bytes as the exit screen's "ENDTARNO", drawn through E_Init and
// three blink phases, and as the finale's "EndEpisode1Text", read by the
// finale's start and drawn as typed at every 199th tic from 13 to 2000, on
// screens sized exactly so that no write may leave them. The lump directory
// and the fonts are made once; each input replaces the two lumps. The tics
// between the drawings only move the stars, so the counter is set for each
// drawing instead of ticking 2000 times.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

int32_t endscreen = -1, finaletext = -1;

void InstallLumps() {
  W_ShutDown();
  V_ResetPaletteState();
  std::string palette(768, '\0');
  for (int32_t i = 0; i < 768; i++) palette[size_t(i)] = char(i / 3);
  fuzzlumps::AddLump("PALETTE", palette.data(), palette.size());
  const std::string alias = "C1TEXT=EndEpisode1Text\r\n";
  fuzzlumps::AddLump("TARNOINF", alias.data(), alias.size());
  finaletext = numlumps;
  fuzzlumps::AddLump("C1TEXT", "", 0);
  endscreen = numlumps;
  fuzzlumps::AddLump("ENDTARNO", "", 0);
  const std::string missing = Glyph(3, 7);
  fuzzlumps::AddLump("TNT1A0", missing.data(), missing.size());
  for (uint8_t code = 'A'; code <= 'Z'; code++) {
    const std::string glyph = Glyph(uint8_t(2 + code % 7), code);
    const std::string name = "FNTA0" + std::to_string(code);
    fuzzlumps::AddLump(name, glyph.data(), glyph.size());
  }
  W_InitLumpHash();
  TZ_InitTarnoAlias();
}

// The input as that lump, nothing of the last input's kept.
void ReplaceLump(int32_t lump, const uint8_t* data, size_t size) {
  W_FreeCachedLump(lump);
  auto stream = std::make_shared<TDMemoryStream>();
  stream->Write(data, static_cast<int32_t>(size));
  lumpinfo[size_t(lump)].stream = stream;
  lumpinfo[size_t(lump)].size = static_cast<int32_t>(size);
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
    InstallLumps();
    HU_LoadFonts();
    // Kept for the run: freed before the statics go, or its entries would leak.
    std::atexit(TZ_ShutDownTarnoAlias);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 3 * E_SCREENBYTES) return 0;
  static TSetup setup;
  ReplaceLump(finaletext, data, size);
  ReplaceLump(endscreen, data, size);
  try {
    gamescreen = GS_EXITSCREEN;
    E_Init();
    for (int32_t phase = 0; phase < 3; phase++) {
      E_DrawEndScreen();
      for (int32_t t = 0; t < 18; t++) E_Ticker();
    }
    E_ShutDown();
    gameepisode = 1;
    F_StartFinale();
    F_FinaleTicker();
    const std::string text = W_TextLumpName("EndEpisode1Text");
    for (int32_t tic = 13; tic <= 2000; tic += 199) {
      F_SetFinaleText(text.c_str(), tic);
      F_DrawFinale();
    }
  } catch (const TFuzzFatal&) {
  }
  E_ShutDown();
  return 0;
}
