// The things of the sample levels the build writes: every type they name is
// one the type table knows by its editor number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "info_fixture.h"
#include "resources/level_fixture.h"
#include "world/info_lookup.h"

namespace {

using SampleTypesTest = InfoTest;

// Opens the converted WAD's lumps to this file.
struct TConvertedLumps : TDatFileTest {
  using TDatFileTest::Lumps;
};

TEST_F(SampleTypesTest, EveryThingOfTheSampleLevelsHasAType) {
  TCapturePrint quiet;
  std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  const std::vector<TConvertedLump> lumps = TConvertedLumps::Lumps(*wad);
  std::set<int32_t> types;
  for (size_t i = 0; i < lumps.size(); i++)
    if (lumps[i].name == "THINGS")
      for (size_t at = 0; at + 10 <= lumps[i].bytes.size(); at += 10) types.insert(S16(lumps[i].bytes.data() + at + 6));
  ASSERT_GT(types.size(), 5u);
  for (int32_t type : types) {
    if (type <= 4 || type == 11) continue;  // player and deathmatch starts
    EXPECT_GE(Info_GetMobjNumForEditorNumber(type), 0) << type;
  }
}

}  // namespace
