// The data file converted into the smaller WAD file for map and picture editors.
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/m_files.h"
#include "level_fixture.h"
#include "resources/tz_converter.h"

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Bytes(std::string_view text) { return TBytes(text.begin(), text.end()); }

// A level resource the converter takes.
TBytes Level() {
  // Three walls, each starting where the one before ends, close a right triangle with legs of 64
  // units around the single sector.
  TarnoLevelWriter level;
  level.sectors = {RealSector()};
  level.walls = {Wall(32767, 0, 32831, 0, 0, -1), Wall(32831, 0, 32767, 64, 0, -1), Wall(32767, 64, 32767, 0, 0, -1)};
  return level.Bytes();
}

class TarnoEditingWad : public TDatFileTest {
 protected:
  // Captures printed text, which is where the editing conversion reports its failures.
  TCapturePrint print;

  // Holds one source for each kind of lump the tests look up, including a level and a wall bitmap.
  // It returns a fresh writer, so a test can add a bad entry without touching another's data.
  static TarnoDatWriter Fixture() {
    TarnoDatWriter writer;
    writer.Add("Palette[1]", GreyPalette6());
    writer.Add("RedFromBluePal", GreyPalette6());
    writer.Add("GreenFromBluePal", GreyPalette6());
    writer.Add("YellowFromBluePal", GreyPalette6());
    writer.Add("WorldData[1][1]", Level());
    writer.AddBitmapTable("WallBitmaps", {{"Brick", 32, 32, TBytes(32 * 32, 3)}});
    writer.Add("IntroMusic", Bytes("i"));
    writer.Add("MusicModule[2][1]", Bytes("m"));
    writer.Add("SndShot", TarnoDatWriter::Wave(11025, {2}));
    writer.Add("MissionText[3][1]", Bytes("t"));
    writer.Add("MissionBrief[1][1]", Bytes("b"));
    writer.Add("EndEpisode1Text", Bytes("e"));
    return writer;
  }

  // Mode 1 opens the finished file for reading. The IOResult check separates a file that could not
  // be opened from one with wrong lumps.
  std::vector<TConvertedLump> ReadWadFile(const std::string& path) {
    TFile file(path, 1);
    EXPECT_EQ(file.IOResult(), 0);
    return Lumps(file);
  }
};

}  // namespace

TEST_F(TarnoEditingWad, EditorsGetTheOtherGamesNamesAndNoMapsScreensOrAliases) {
  const std::string path = Save(Fixture());
  const std::string out = dir.File("EDIT.WAD");
  ASSERT_TRUE(TZ_DATToEditingWAD(path, out));
  const std::vector<TConvertedLump> lumps = ReadWadFile(out);
  const std::vector<std::string> names = Names(lumps);
  auto has = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  for (const char* name : {"PLAYPAL", "COLORMAP", "D_INTRO", "D_E2M1", "DS_00001", "SNDINFO", "MNTEXT31", "BRIEF_11",
                           "C1TEXT", "PNAMES", "TEXTURE1"})
    EXPECT_TRUE(has(name)) << name;
  // These lumps belong to the game's own conversion. PALETTE, SHADES, PNAMES0 and TEXTURE0 have
  // counterparts under the names above, while the map, translation and alias lumps are dropped.
  for (const char* name : {"PALETTE", "SHADES", "TRN_RED", "TRN_GREE", "TRN_YELL", "TRN_MENU", "E1M1", "THINGS",
                           "RMAP", "TARNOINF", "TITLEPIC", "M_TARNO", "PNAMES0", "TEXTURE0"})
    EXPECT_FALSE(has(name)) << name;
  EXPECT_EQ(names.front(), "PLAYPAL");
  EXPECT_EQ(names[1], "COLORMAP");

  // The same palette and shade bytes the game's own conversion writes.
  const std::vector<TConvertedLump> game = Convert(Fixture());
  // Only the names differ between the two conversions, so a change to the palette or shade tables
  // has to reach both.
  EXPECT_EQ(Find(lumps, "PLAYPAL")->bytes, Find(game, "PALETTE")->bytes);
  EXPECT_EQ(Find(lumps, "COLORMAP")->bytes, Find(game, "SHADES")->bytes);
  EXPECT_EQ(Find(lumps, "SNDINFO")->bytes, Find(game, "SNDINFO")->bytes);
  // The texture lumps under the names editors look for, the game's bytes.
  ASSERT_NE(Find(lumps, "PNAMES"), nullptr);
  ASSERT_NE(Find(lumps, "TEXTURE1"), nullptr);
  EXPECT_EQ(Find(lumps, "PNAMES")->bytes, Find(game, "PNAMES0")->bytes);
  EXPECT_EQ(Find(lumps, "TEXTURE1")->bytes, Find(game, "TEXTURE0")->bytes);
  // Shows that the fixture's level does convert for the game, so the missing E1M1 above is due to
  // the editing conversion and not to a rejected level.
  EXPECT_NE(Find(game, "E1M1"), nullptr);
}

TEST_F(TarnoEditingWad, BrokenOrMissingFilesAreReportedNotFatal) {
  const std::string out = dir.File("EDIT.WAD");
  // A missing source is reported by TZ_DATToEditingWAD itself, before the converter's own messages
  // come into play.
  EXPECT_FALSE(TZ_DATToEditingWAD(dir.File("NONE.DAT"), out));
  EXPECT_NE(print.Text().find("TZ_DATToEditingWAD(): File " + dir.File("NONE.DAT") + " does not exist\r\n"),
            std::string::npos);

  TBytes good = Fixture().Bytes();
  TBytes wrongmagic = good;
  wrongmagic[0] = 'q';
  TBytes baddirectory = good;
  // The directory is the last part of the file, so raising the low byte of its offset is enough to
  // push the final entry past the end.
  baddirectory[21] = 0xF0;  // directory offset past the end
  TarnoDatWriter outside = Fixture();
  // This entry claims 1 << 20 = 1048576 bytes at offset 10, the two numbers the expected message
  // quotes.
  outside.AddEntry("Palette[1]", 10, 1 << 20);
  struct {
    const char* file;
    TBytes bytes;
    std::string message;
  } cases[] = {
      {"SHORT.DAT", Bytes("QVRes:Tarno"), "SHORT.DAT is too short for a data file header"},
      {"MAGIC.DAT", wrongmagic, "MAGIC.DAT is no game data file"},
      {"DIR.DAT", baddirectory, "the directory of "},
      {"OUTSIDE.DAT", outside.Bytes(), "resource Palette[1] (1048576 bytes at 10) lies outside "},
  };
  for (const auto& c : cases) {
    // Without this, text left from an earlier case could satisfy the searches below.
    print.Clear();
    const std::string path = dir.File(c.file);
    {
      TFile file(path, 0);
      file.Write(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    }
    EXPECT_FALSE(TZ_DATToEditingWAD(path, out)) << c.file;
    // The prefix names ConvertForEditing, whichever check failed. The same kinds of damage are
    // fatal in the game's conversion.
    EXPECT_NE(print.Text().find("TTarnoToWADConverter.ConvertForEditing(): "), std::string::npos) << print.Text();
    EXPECT_NE(print.Text().find(c.message), std::string::npos) << print.Text();
    // No case in this test succeeds, so any file at this path would be output left behind by a
    // failed conversion.
    EXPECT_FALSE(IsFile(out)) << c.file;
  }
}
