// Arbitrary bytes as "Tarno.sco" in a folder of its own, the writable folder
// (the working folder stays, so that a relative corpus folder still names the
// corpus): the load, one
// result entering the table, the Top ten page and the save never read past an
// entry, and what is written back is 510 bytes that load without a warning.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_format.h"
#include "Base/m_paths.h"
#include "Base/m_wholefile.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "fuzz_screens.h"
#include "game/hu_fonts.h"
#include "game/m_topten.h"
#include "game/tz_scores.h"
#include "resources/w_aliases.h"
#include "world/p_player.h"

namespace {

std::string printed;
void Keep(const std::string& text) { printed += text; }

struct TSetup {
  std::vector<std::vector<uint8_t>> screens8;
  std::string folder;
  TSetup() {
    PrintHook = fuzzlumps::Discard;
    Z_Init();
    screens8 = fuzzscreens::MakeScreens8(320, 200);
    const std::string picture = fuzzscreens::Pixel(7);
    fuzzlumps::AddLump("TNT1A0", picture.data(), picture.size());
    for (int32_t code = 33; code <= 122; code++)
      fuzzlumps::AddLump(FormatText("FNTA%.3d", code), picture.data(), picture.size());
    for (const char* prefix : {"BIGFA", "BIGFB", "BIGFC", "DOSSB"})
      fuzzlumps::AddLump(FormatText("%s033", prefix), picture.data(), picture.size());
    const std::string translation(256, '\x01');
    fuzzlumps::AddLump("TRN_MENU", translation.data(), translation.size());
    fuzzlumps::AddLump("TOPTEN", picture.data(), picture.size());
    const std::string alias = "TOPTEN=TopTenScreen\r\n";
    fuzzlumps::AddLump("TARNOINF", alias.data(), alias.size());
    HU_InitShiftTable();
    HU_LoadFonts();
    std::string pattern = (std::filesystem::temp_directory_path() / "moxfuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    I_SetWritableBaseFolder(folder);
  }
  ~TSetup() { std::filesystem::remove_all(folder); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  if (size > (1 << 12)) return 0;
  const std::string file = setup.folder + "/Tarno.sco";
  std::filesystem::remove_all(file + ".bad");
  if (!M_WriteFile(file, data, static_cast<int32_t>(size))) std::filesystem::remove(file);
  PrintHook = fuzzlumps::Discard;
  TZ_LoadScoreTable();
  player_t player{};
  std::memcpy(player.playername, "FUZZ", 5);
  if (size >= 4) std::memcpy(&player.missionhistory[0][0].objective, data, 4);
  TZ_UpdateScoreTable(player, 1, 1, size % 5);
  TZ_InitTarnoAlias();
  M_DrawTopTen();
  TZ_ShutDownTarnoAlias();
  TZ_SaveScoreTable();
  if (M_ReadFileBytes(file).size() != SCORE_FILESIZE) std::abort();
  printed.clear();
  PrintHook = Keep;
  TZ_LoadScoreTable();
  PrintHook = fuzzlumps::Discard;
  if (!printed.empty()) std::abort();
  return 0;
}
