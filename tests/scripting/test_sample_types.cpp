// The things of the sample levels the build writes: with the engine
// archive's definitions loaded, every one of them spawns a type, and the
// sample places the game's own pickups and enemies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "archive_types_fixture.h"
#include "resources/datfile_fixture.h"
#include "resources/m_lebytes.h"

namespace {

using SampleTypesTest = TArchiveTypesTest;

// Opens the converted WAD's lumps to this file.
struct TConvertedLumps : TDatFileTest {
  using TDatFileTest::Lumps;
};

TEST_F(SampleTypesTest, EveryThingOfTheSampleLevelsHasAGameType) {
  TCapturePrint quiet;
  std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  const std::vector<TConvertedLump> lumps = TConvertedLumps::Lumps(*wad);
  std::set<int32_t> types;
  for (const TConvertedLump& lump : lumps)
    if (lump.name == "THINGS")
      for (size_t at = 0; at + 10 <= lump.bytes.size(); at += 10) types.insert(static_cast<int16_t>(GetLE16(lump.bytes.data() + at + 6)));
  std::set<int32_t> game;
  for (int32_t type : types) {
    if (type <= 4 || type == 11) continue;  // player and deathmatch starts
    game.insert(type);
    EXPECT_GE(TypeOfEditorNumber(type), 0) << type;
  }
  EXPECT_EQ(game, (std::set<int32_t>{1001, 1002, 1012, 1015, 1018, 1025, 1033, 1035, 1040, 1062}));
}

}  // namespace
