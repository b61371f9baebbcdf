// Any bytes as the savegame files of the first two slots (the second cut to
// half) read for the Load page, drawn with each slot's description and
// preview picture, and as the "MissionText[1][1]" lump of the briefing's
// objectives page, drawn too: on screens sized exactly for 320 x 200, so no
// write may leave them. The slot files lie in a folder of the target's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "fuzz_folder.h"
#include "fuzz_lumps.h"
#include "fuzz_screens.h"
#include "game/d_main.h"
#include "game/g_save.h"
#include "game/hu_fonts.h"
#include "game/m_loadsave.h"
#include "game/m_menu.h"
#include "game/m_pages.h"
#include "resources/w_aliases.h"
#include "world/g_flowstate.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const std::string glyph = fuzzscreens::Pixel(77);
const std::vector<TPatchRef> glyphs(HU_FONTSIZE, TPatchRef(glyph.data(), static_cast<int64_t>(glyph.size())));
int32_t missiontext = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::vector<std::vector<uint8_t>> screens;
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  Z_Init();
  M_SetAllDefaults();
  usemultithread = false;
  D_InstallBuild(D_SoftwareBuild);
  screens = fuzzscreens::MakeScreens8(320, 200);
  fuzzfolder::Make("fuzz_menupages");
  W_ShutDown();
  const std::string aliases =
      "LARROW=LeftArrow\r\nRARROW=RightArrow\r\nSAVLS=SaveLoadScreen\r\nBRIEF=BriefScreen\r\n"
      "MTEXT=MissionText[1][1]\r\n";
  fuzzlumps::AddLump("TARNOINF", aliases.data(), aliases.size());
  uint8_t colour = 30;
  for (const char* name : {"LARROW", "RARROW", "SAVLS", "BRIEF"}) {
    const std::string picture = fuzzscreens::Pixel(colour++);
    fuzzlumps::AddLump(name, picture.data(), picture.size());
  }
  std::string table(256, '\0');
  for (int32_t i = 0; i < 256; i++) table[static_cast<size_t>(i)] = static_cast<char>(255 - i);
  fuzzlumps::AddLump("TRN_MENU", table.data(), table.size());
  missiontext = numlumps;
  fuzzlumps::AddLump("MTEXT", "", 0);
  W_InitLumpHash();
  TZ_InitTarnoAlias();
  // Kept for the run: freed before the statics go, or its entries would leak.
  std::atexit(TZ_ShutDownTarnoAlias);
  hu_font = {glyphs.data(), HU_FONTSIZE, HU_FONTSTART};
  M_InitMenus();
  M_Init();
  gamescreen = GS_LEVEL;
  gameepisode = gamemap = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzfolder::TInFolder in;
  fuzzfolder::Write(G_SaveFileName("0"), bytes);
  fuzzfolder::Write(G_SaveFileName("1"), bytes.substr(0, size / 2));
  auto stream = std::make_shared<TDMemoryStream>();
  stream->Write(data, static_cast<int32_t>(size));
  lumpinfo[static_cast<size_t>(missiontext)].stream = stream;
  lumpinfo[static_cast<size_t>(missiontext)].size = static_cast<int32_t>(size);
  try {
    M_OpenLoadMenu();
    menuactive = true;
    for (itemOn = 0; itemOn < 2; itemOn++) {
      if (savegamestrings[static_cast<size_t>(itemOn)].size() > SAVESTRINGSIZE) __builtin_trap();
      M_DrawMenus();
    }
    M_SetCurrentMenu(M_Page(MP_BRIEFING));
    M_DrawMenus();
  } catch (const TFuzzFatal&) {
  }
  menuactive = false;
  I_ResetErrorState();
  return 0;
}
