/*
 * Checks how SNDINFO texts become sound aliases and how sound names are then resolved through
 * them. A test first installs its texts as lumps, archive entries or a sample data file, then
 * parses them into the shared SoundAliases list, and only then asks for names. Some tests read
 * that list or call SC_SoundAlias directly, while the last two go through S_GetSoundNumForName,
 * which reaches the aliases by way of S_SoundAliasHook. The list, the sound table, the lump
 * directory and the archives are all global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_sndinfo.h"
#include "sound/i_sfxdata.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "support/test_support.h"
#include "text_files.h"

namespace {

using namespace std::string_literals;

class SoundAliasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    S_InitSfxTable();
    Z_Init();
    W_ShutDown();
    PAK_ShutDown();
    // Comes after PAK_ShutDown, so that archives a test adds go into a fresh file system.
    PAK_InitFileSystem();
    SC_Init();
  }
  void TearDown() override {
    SC_ShutDown();
    S_InitSfxTable();
    W_ShutDown();
    PAK_ShutDown();
  }

  // SNDINFO lumps (and any others) as the whole directory, in this order.
  void Lumps(const std::vector<std::pair<std::string, std::string>>& lumps) { files_.Lumps(lumps); }
  void Archive(const std::vector<pakfix::TItem>& items) { files_.Archive(items); }
  // The aliases of one SNDINFO text.
  std::string Parsed(const std::string& text) {
    Lumps({{"SNDINFO", text}});
    // The list outlives a parse and one test parses several texts in a loop, so without this an
    // earlier text's aliases could show up in the next result.
    SoundAliases->Clear();
    SC_ParseSndInfoLumps();
    return SoundAliases->GetTextStr();
  }

  // Numbers the files it writes, so the repeated Lumps calls made by Parsed get texts0.wad,
  // texts1.wad and so on, not one path twice.
  TTextFiles files_;
};

// Names and values are stored in upper case, and a line with no value, such as "lonely", adds no
// entry. In the $random case the split falls after "$random"; the opening brace becomes a blank
// beside the one already there, which gives the two blanks expected after MISC/HIT.
TEST_F(SoundAliasTest, LinesSplitAtTheirFirstBlankTabOrEquals) {
  const struct {
    const char* text;
    const char* aliases;
  } cases[] = {
      {"weapons/shot dsshot", "WEAPONS/SHOT=DSSHOT\r\n"},
      {"weapons/shot = dsshot", "WEAPONS/SHOT=DSSHOT\r\n"},
      {"weapons/shot=dsshot", "WEAPONS/SHOT=DSSHOT\r\n"},
      {"Weapons/Shot\tDSSHOT", "WEAPONS/SHOT=DSSHOT\r\n"},
      {"  \"weapons/shot\" {dsshot}  // a comment", "WEAPONS/SHOT=DSSHOT\r\n"},
      {"a b ; comment\r\nc d // e f\r\n; whole line\r\nlonely\r\n", "A=B\r\nC=D\r\n"},
      {"$random misc/hit {misc/hit1 misc/hit2}", "$RANDOM=MISC/HIT  MISC/HIT1 MISC/HIT2\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.aliases) << c.text;
}

// "a" goes to B/C and then to DSX, which is two lookups. "d" goes to E/F and then G/H, where the
// lookups stop, so it answers "0" with a warning. A name without an alias comes back unchanged if
// it is plain, like dsbeep1, but misc/none answers "0".
TEST_F(SoundAliasTest, NamesResolveThroughAtMostTwoLevels) {
  Lumps({{"SNDINFO",
          "weapons/shot dsshot\r\nmisc/hit dshit\r\na b/c\r\nb/c dsx\r\nd e/f\r\ne/f g/h\r\nlong "
          "waytoolongname\r\n"}});
  SC_ParseSndInfoLumps();
  const struct {
    const char* name;
    const char* result;
    const char* warning;
  } cases[] = {
      {"weapons/shot", "DSSHOT", ""},
      {"weapons\\shot", "DSSHOT", ""},
      {"WEAPONS/SHOT", "DSSHOT", ""},
      {"a", "DSX", ""},
      {"d", "0", "I_Warning: SC_SoundAlias(): Sound G/H has length 3 > 8.\r\n"},
      {"long", "0", "I_Warning: SC_SoundAlias(): Sound WAYTOOLONGNAME has length 14 > 8.\r\n"},
      {"dsbeep1", "dsbeep1", ""},
      {"12", "12", ""},
      {"misc/none", "0", "I_Warning: SC_SoundAlias(): Sound misc/none does not have a corresponding alias.\r\n"},
      {"$random misc/hit", "DSHIT", ""},
      {"", "0", ""},
  };
  for (const auto& c : cases) {
    // A new capture for each name keeps one name's warning out of the next comparison.
    TCapturePrint capture;
    EXPECT_EQ(SC_SoundAlias(c.name), c.result) << c.name;
    EXPECT_EQ(capture.Text(), c.warning) << c.name;
  }
}

// A line whose value is empty (here from a fuzzer's input) aliases to
// nothing: every stored name answers "0" or a value, never an empty name.
TEST_F(SoundAliasTest, AnAliasToNothingPlaysNothing) {
  // The s suffix keeps the literal's full length; a plain C string would end at the first zero
  // byte.
  const std::string text = "\n==/=\n==/=\n\x0f\0\0\0=<\x01\x04\xac\x1d\0p`\0\0=\n=/=<=\n/===/\x1a\n?\0\n=/\r/===/\n=/=<\x1a"s;
  Lumps({{"SNDINFO", text}});
  TCapturePrint quiet;
  SC_ParseSndInfoLumps();
  // Without at least one alias the loop below would pass without checking anything.
  ASSERT_GT(SoundAliases->Count(), 0);
  for (int32_t i = 0; i < SoundAliases->Count(); i++) EXPECT_NE(SC_SoundAlias(SoundAliases->GetName(i)), "") << i;
}

TEST_F(SoundAliasTest, TheFirstDefinitionReadWins) {
  Archive({{"SNDINFO.txt", "late dstxt\r\nonlytxt dsonly\r\n#include more.txt\r\n"},
           {"more.txt", "included dsincl\r\n"},
           {"SNDINFO", "late dsarch\r\narch dsarch\r\n"}});
  // The archive is added first, yet "late" must come from the second SNDINFO lump, so lumps are
  // read ahead of archive texts.
  Lumps({{"SNDINFO", "first dslump1\r\n"}, {"OTHER", "first dsother"}, {"SNDINFO", "first dslump2\r\nlate dslump\r\n"}});
  SC_ParseSndInfoLumps();
  const struct {
    const char* name;
    const char* result;
  } cases[] = {{"first", "DSLUMP1"}, {"late", "DSLUMP"}, {"arch", "DSARCH"}, {"onlytxt", "DSONLY"},
               {"included", "DSINCL"}};
  for (const auto& c : cases) EXPECT_EQ(SC_SoundAlias(c.name), c.result) << c.name;
}

TEST_F(SoundAliasTest, TheSoundTableLooksNamesUpThroughTheAliases) {
  Lumps({{"SNDINFO", "weapons/shot dsshot\r\n"}});
  SC_ParseSndInfoLumps();
  const int32_t shot = S_GetSoundNumForName("weapons/shot");
  EXPECT_EQ(S_SfxTable[shot].name, "SHOT");
  EXPECT_EQ(S_GetSoundNumForName("dsshot"), shot);
  SC_ShutDown();
  EXPECT_EQ(S_SoundAliasHook, nullptr) << "no aliases after shut-down";
  // Starts the scripts again so that the SC_ShutDown in TearDown has something to shut down.
  SC_Init();
}

TEST_F(SoundAliasTest, TheGameSoundsReachTheirConvertedLumps) {
  TDStringList files;
  files.Add(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  {
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }
  SC_ParseSndInfoLumps();
  // Taken before the first lookup, because that lookup appends an entry and the old count is its
  // index.
  const int32_t count = S_SfxCount;
  const int32_t shot = S_GetSoundNumForName("tarno/SndShot");
  EXPECT_EQ(shot, count) << "a new entry";
  EXPECT_EQ(S_SfxTable[shot].name, "_00001");
  EXPECT_EQ(S_SfxTable[shot].lumpnum, -1);
  EXPECT_EQ(I_FindSfxLump(S_SfxTable[shot]), W_CheckNumForName("DS_00001"));
  // The comparison above would also hold if both sides were -1, so this shows that the lump really
  // exists.
  EXPECT_GE(W_CheckNumForName("DS_00001"), 0);
  EXPECT_EQ(S_GetSoundNumForName("DS_00001"), shot);
  EXPECT_EQ(S_GetSoundNumForName("TARNO/SNDSHOT"), shot);
}

}  // namespace
