/*
 * Writes small WADs to a temporary folder, loads them, and checks that aliases listed in their
 * TARNOINF lumps lead to the right lump numbers. Each line of such a lump reads LUMP=ALIAS.
 * Lookups go straight to the alias table through TZ_FindTarnoAlias, or through W_CheckNumForName,
 * which reaches the table by W_LumpAliasHook. The table refers to loaded lumps, so Load fills the
 * lump directory first and the table second.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Base/m_stringlist.h"
#include "lumpdir_fixture.h"
#include "resources/w_aliases.h"
#include "resources/w_wadwriter.h"

namespace {

using TLumps = std::vector<std::pair<std::string, std::string>>;

}  // namespace

class TarnoAlias : public TLumpDirTest {
 protected:
  // The alias table goes before the base fixture clears up the lumps its numbers refer to.
  void TearDown() override {
    TZ_ShutDownTarnoAlias();
    TLumpDirTest::TearDown();
  }

  // One WAD per entry, added in order, then the alias table.
  void Load(const std::vector<TLumps>& wads) {
    TDStringList files;
    for (size_t i = 0; i < wads.size(); i++) {
      TWadWriter writer;
      for (const auto& [name, text] : wads[i]) writer.AddString(name, text);
      const std::string path = dir.File("w" + std::to_string(i) + ".wad");
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(writer.SaveToFile(path));
      files.Add(path);
    }
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
    TZ_InitTarnoAlias();
  }

  TTempDir dir;
};

TEST_F(TarnoAlias, LongNamesAnswerTheirLump) {
  EXPECT_EQ(TZ_FindTarnoAlias("StatusBarImage"), -1);  // no table yet
  // The second line checks that blanks around both names and the carriage return are dropped.
  Load({{{"STBAR", "bar"}, {"TARNOINF", "STBAR=StatusBarImage\r\n  STBAR  =  Short \r\n"}}});
  const int32_t stbar = W_CheckNumForName("STBAR", 0);
  ASSERT_GE(stbar, 0);
  EXPECT_EQ(W_CheckNumForName("statusbarimage", 0), stbar);
  EXPECT_EQ(W_CheckNumForName("StatusBarImage", 0), stbar);
  EXPECT_EQ(W_GetNumForName("STATUSBARIMAGE", 0), stbar);
  // A short alias is asked for only when no lump has the name.
  EXPECT_EQ(W_CheckNumForName("short", 0), stbar);
  // The start of an alias is no match; the whole name has to agree.
  EXPECT_EQ(W_CheckNumForName("StatusBar", 0), -1);
  EXPECT_EQ(TZ_FindTarnoAlias("SHORT"), stbar);
}

TEST_F(TarnoAlias, FirstLumpWinsBetweenLumpsLastLineWithinOne) {
  // SHARED stands in both WADs and keeps ONE from the first. INLUMP stands twice in one lump,
  // where the later line replaces TWO with ONE.
  Load({{{"ONE", "1"}, {"TWO", "2"}, {"THREE", "3"}, {"TARNOINF", "ONE=SHARED\nTWO=INLUMP\nONE=INLUMP"}},
        {{"TARNOINF", "TWO=SHARED\nTHREE=ONLYSECOND"}}});
  EXPECT_EQ(TZ_FindTarnoAlias("shared"), W_CheckNumForName("ONE"));
  EXPECT_EQ(TZ_FindTarnoAlias("inlump"), W_CheckNumForName("ONE"));
  EXPECT_EQ(TZ_FindTarnoAlias("onlysecond"), W_CheckNumForName("THREE"));
}

TEST_F(TarnoAlias, UnknownTargetsAndBareLinesAddNothingUseful) {
  Load({{{"STBAR", "bar"}, {"TARNOINF", "NOSUCH=GHOST\nSTBAR\nSTBAR=\n\n=EMPTY\n"}}});
  EXPECT_EQ(TZ_FindTarnoAlias("GHOST"), -1);
  EXPECT_EQ(TZ_FindTarnoAlias("EMPTY"), -1);
  // "STBAR" and "STBAR=" give the empty alias.
  EXPECT_EQ(TZ_FindTarnoAlias(""), W_CheckNumForName("STBAR"));
}

TEST_F(TarnoAlias, NamesSharingABucketStayApart) {
  // 'C', 'S', 'c', 's' and '#' all fall into bucket 3.
  Load({{{"A", "a"}, {"B", "b"}, {"C", "c"},
         {"TARNOINF", "A=CROSSHAIRPICTURE\nB=SCREENPICTURE\nC=#HASHNAME\nA=scr"}}});
  // The codes 67, 83, 99, 115 and 35 all leave 3 when divided by 16, so only a comparison of the
  // full names can tell these aliases apart.
  EXPECT_EQ(TZ_FindTarnoAlias("crosshairpicture"), W_CheckNumForName("A"));
  EXPECT_EQ(TZ_FindTarnoAlias("screenpicture"), W_CheckNumForName("B"));
  EXPECT_EQ(TZ_FindTarnoAlias("#hashname"), W_CheckNumForName("C"));
  EXPECT_EQ(TZ_FindTarnoAlias("SCR"), W_CheckNumForName("A"));
  EXPECT_EQ(TZ_FindTarnoAlias("SCREEN"), -1);
}

TEST_F(TarnoAlias, ShutDownForgetsEverythingAndInitStartsAfresh) {
  Load({{{"STBAR", "bar"}, {"TARNOINF", "STBAR=StatusBarImage"}}});
  // This alias comes from no lump, so the second TZ_InitTarnoAlias below cannot bring it back.
  TZ_ParseTarnoAliasText("STBAR=Extra");
  EXPECT_EQ(TZ_FindTarnoAlias("EXTRA"), W_CheckNumForName("STBAR"));
  TZ_ShutDownTarnoAlias();
  EXPECT_EQ(W_LumpAliasHook, nullptr);
  EXPECT_EQ(W_CheckNumForName("StatusBarImage"), -1);
  EXPECT_EQ(TZ_FindTarnoAlias("EXTRA"), -1);
  TZ_InitTarnoAlias();
  EXPECT_EQ(W_CheckNumForName("StatusBarImage"), W_CheckNumForName("STBAR"));
  EXPECT_EQ(TZ_FindTarnoAlias("EXTRA"), -1);
}
