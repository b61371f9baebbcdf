// The flat catalogue: marker ranges, appended flats, translations, selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_flatcache32.h"
#include "world/p_terrain.h"
#include "world/r_leveldata.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Builds small WADs in memory and checks how the flat table is made from them, how name and lump
// lookups extend it, and which bytes a selection hands to the drawers. Lumps are numbered from 0
// in the order Marker and Add are called, and the expected numbers rest on that order. Install has
// to follow the last Add, and R_InitFlatTable has to follow Install. The table, its count and the
// selected source are globals, so a later step in a test sees what an earlier one appended or
// translated.
class Flats : public TRenderDataTest {
 protected:
  // One repeated byte fills the flat, so a single texel tells which lump it came from; 4096 bytes
  // is a 64 x 64 flat.
  std::string Flat(uint8_t texel, size_t length = 4096) { return std::string(length, static_cast<char>(texel)); }
  TRendererTextureNames names;
};

TEST_F(Flats, OuterMarkersWidenTheRangeAndEntriesDrawTheNewestLumpOfTheirName) {
  Marker("FF_START");
  Add("OUTER1", Flat(1));
  Marker("F_START");
  Add("FLOOR", Flat(2));
  Add("LAVA1", Flat(3));
  Marker("F_END");
  Add("OUTER2", Flat(4));
  Marker("FF_END");
  Add("FLOOR", Flat(5));  // a later file's replacement, outside the markers
  Install();
  R_InitFlatTable();
  // FF_START is lump 0 and FF_END lump 7, so the range is lumps 1 to 6. The inner markers F_START
  // and F_END lie inside it and take up entries 1 and 4.
  EXPECT_EQ(FirstFlatLump, 1);
  EXPECT_EQ(LastFlatLump, 6);
  ASSERT_EQ(FlatCount, 6);
  const char* entries[] = {"OUTER1", "F_START", "FLOOR", "LAVA1", "F_END", "OUTER2"};
  for (int32_t f = 0; f < FlatCount; f++) {
    EXPECT_EQ(char8tostring(FlatTable[f]->name), entries[f]);
    EXPECT_EQ(FlatTable[f]->translation, f);
  }
  EXPECT_EQ(names.FlatNumForName("floor"), 2);
  // By position entry 2 would be lump 1 + 2 = 3, but the lump is looked up by name and the newest
  // FLOOR is lump 8.
  EXPECT_EQ(R_FlatLumpForNum(2), 8);
  EXPECT_EQ(FlatTable[3]->terraintype, TT_LAVA);
  EXPECT_EQ(FlatTable[2]->terraintype, TT_NONE);
  EXPECT_EQ(names.FlatNameForNum(5), "OUTER2");
  // Numbers on both sides of the table give an empty name instead of an error.
  EXPECT_EQ(names.FlatNameForNum(6), "");
  EXPECT_EQ(names.FlatNameForNum(-1), "");
  EXPECT_EQ(RendererLevelData.FlatCount, 6);
  EXPECT_EQ(RendererLevelData.FlatTable[3], FlatTable[3]);
}

TEST_F(Flats, NamesOutsideTheMarkersAreAppendedOnceLumpsOnEveryCall) {
  Add("ROCK", Flat(1));
  Add("-NO-FLAT", Flat(2));
  Marker("F_START");
  Add("FLOOR", Flat(3));
  Marker("F_END");
  Install();
  R_InitFlatTable();
  ASSERT_EQ(FlatCount, 1);
  // ROCK is lump 0, before F_START, so the first lookup appends it as entry 1. The second, in
  // lower case, must find that entry and not add another.
  EXPECT_EQ(names.FlatNumForName("ROCK"), 1);
  EXPECT_EQ(names.FlatNumForName("rock"), 1);
  EXPECT_EQ(FlatCount, 2);
  EXPECT_EQ(names.FlatNumForName("NOWHERE"), 2);  // the -NO-FLAT flat, appended
  EXPECT_EQ(names.FlatNumForName("ELSEWHERE"), 2);
  // The checking lookup reports a missing name as -1, without the fallback and without appending.
  EXPECT_EQ(R_CheckFlatNumForName("NOWHERE"), -1);
  EXPECT_EQ(R_CheckFlatNumForName("ROCK"), 1);
  // Lump 3 is inside the markers and maps to 3 - 3 = 0. Lump 0 is outside, so both calls append a
  // new entry, although entry 1 already stands for it.
  EXPECT_EQ(names.FlatNumForLump(3), 0);
  EXPECT_EQ(names.FlatNumForLump(0), 3);
  EXPECT_EQ(names.FlatNumForLump(0), 4);
  EXPECT_EQ(FlatCount, 5);
  EXPECT_EQ(RendererLevelData.FlatCount, 5);
  EXPECT_EQ(RendererLevelData.FlatTable[4]->lump, 0);
  // The name now finds the last entry of its lump, whatever the hints hold.
  M_HashSetValue("ROCK", 1);
  EXPECT_EQ(names.FlatNumForName("ROCK"), 4);
  M_ResetHashValues();
  EXPECT_EQ(names.FlatNumForName("ROCK"), 4);
  // The WAD has lumps 0 to 4, so 5 is the first number past its end.
  for (int32_t lump : {-1, 5, 6})
    EXPECT_THAT([&] { names.FlatNumForLump(lump); },
                ThrowsMessage<TFatalError>(HasSubstr("R_FlatNumForLump(): Invalid lump = " + std::to_string(lump))));
}

TEST_F(Flats, MissingMarkersAndFallbacksAreFatal) {
  const struct {
    const char* what;
    std::vector<std::string> markers;
    const char* message;
  } cases[] = {
      {"no F_START", {"F_END"}, "W_GetNumForName(): F_START not found!"},
      {"no F_END", {"F_START"}, "W_GetNumForName(): F_END not found!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    W_ShutDown();
    wad.Clear();
    for (const std::string& m : c.markers) Marker(m);
    Install();
    EXPECT_THAT([] { R_InitFlatTable(); }, ThrowsMessage<TFatalError>(HasSubstr(c.message)));
  }
  W_ShutDown();
  wad.Clear();
  // Markers with nothing between them are a valid, empty range. The lookup then fails because
  // neither NOWHERE nor the fallback -NO-FLAT exists.
  Marker("F_START");
  Marker("F_END");
  Install();
  R_InitFlatTable();
  EXPECT_THAT([&] { names.FlatNumForName("NOWHERE"); },
              ThrowsMessage<TFatalError>(HasSubstr("R_FlatNumForName(): NOWHERE not found!")));
}

TEST_F(Flats, SelectionShowsTheTranslatedFlatWithItsSizeCode) {
  Marker("F_START");
  Add("SMALL", Flat(1));
  Add("BIG", Flat(2, 16384));
  Add("SHORT", Flat(3, 100));
  Add("ODD", Flat(4, 4100));
  Marker("F_END");
  Install();
  R_InitFlatTable();
  R_SelectFlat(1);
  EXPECT_EQ(FlatSizeCode, 1);
  // A flat of a known size is drawn straight from the cached lump, so the pointers are equal.
  EXPECT_EQ(FlatSource8, W_CachedLump(2));
  FlatTable[1]->translation = 0;  // an animation shows SMALL in place of BIG
  EXPECT_EQ(R_FlatLumpForNum(1), 1);
  R_SelectFlat(1);
  EXPECT_EQ(FlatSizeCode, 0);
  EXPECT_EQ(FlatSource8, W_CachedLump(1));
  // SHORT has 100 bytes: index 99 is its last own texel, and the rest up to 4096 must read as 0.
  R_SelectFlat(2);
  EXPECT_EQ(FlatSizeCode, 0);
  EXPECT_EQ(FlatSource8[99], 3);
  EXPECT_EQ(FlatSource8[100], 0);
  EXPECT_EQ(FlatSource8[4095], 0);
  // 4100 bytes is no known size, so code 0 applies; the lump covers the 4096 bytes needed and is
  // used directly.
  R_SelectFlat(3);
  EXPECT_EQ(FlatSizeCode, 0);
  EXPECT_EQ(FlatSource8, W_CachedLump(4));
  // Flat 0 is itself a valid number but now translates to 9, outside the four entries, so the
  // check has to cover the translated number too.
  FlatTable[0]->translation = 9;
  for (int32_t flat : {-1, 4, 0})
    EXPECT_THAT([&] { R_FlatLumpForNum(flat); },
                ThrowsMessage<TFatalError>(HasSubstr("R_FlatLumpForNum(): Invalid flat")));
}

TEST(FlatSizeCodes, EachSquareSizeHasItsCode) {
  // Code n stands for a side of 64 << n, so 16384 = 128 x 128 gives 1 and 4194304 = 2048 x 2048
  // gives 5. Other lengths fall back to 0, including the 4096 x 4096 square.
  const struct {
    int32_t length;
    uint8_t code;
  } cases[] = {{4096, 0}, {16384, 1}, {65536, 2}, {262144, 3}, {1048576, 4}, {4194304, 5},
               {4100, 0}, {0, 0},     {8192, 0},  {16777216, 0}};
  for (const auto& c : cases) EXPECT_EQ(R_FlatSizeCode(c.length), c.code) << c.length;
}

}  // namespace
