/*
 * Checks the table of music entries: what the built-in ones hold, how a name or a level becomes an
 * entry number, and how a change of music is recorded. The table is global and grows when an
 * unknown name is looked up, so it is rebuilt before and after each test. Entries 1 to 27 are the
 * levels of three episodes with nine maps each, (episode - 1) * 9 + map, and 28 to 36 are a fourth
 * episode that reuses their tracks. Entry 0 is the default that failed lookups return, and it
 * cannot be played.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/m_numtext.h"
#include "sound/s_music.h"
#include "support/test_support.h"

namespace {

class MusicTable : public ::testing::Test {
 protected:
  void SetUp() override { S_InitMusicTable(); }
  void TearDown() override { S_InitMusicTable(); }
};

TEST_F(MusicTable, BuiltInEntriesFollowTheLevels) {
  // The 77 entries are numbered 0 to 76, so 77 is the first number past the end. Names outside the
  // table come back empty instead of failing.
  EXPECT_EQ(S_MusicCount(), 77);
  EXPECT_EQ(S_GetMusicName(1), "e1m1");
  EXPECT_EQ(S_GetMusicName(27), "e3m9");
  EXPECT_EQ(S_GetMusicName(28), "e3m4") << "episode 4 reuses entry 22";
  EXPECT_EQ(S_GetMusicName(36), "e1m9");
  EXPECT_EQ(S_GetMusicName(38), "intro");
  EXPECT_EQ(S_GetMusicName(-1), "");
  EXPECT_EQ(S_GetMusicName(77), "");
}

TEST_F(MusicTable, BuiltInEntriesCarryMP3AndOtherNames) {
  const struct {
    int32_t entry;
    const char* others;
  } others[] = {{6, "e3m6"},  {7, "e2m5"},  {8, "e3m4"},  {9, "e3m9"},  {14, "e1m7"}, {16, "e3m7"},
                {18, "e3m1"}, {19, "e2m9"}, {22, "e1m8"}, {24, "e1m6"}, {25, "e2m7"}, {27, "e1m9"}};
  for (const auto& o : others) EXPECT_EQ(S_GetMusicInfo(o.entry)->othernames, o.others) << o.entry;
  EXPECT_EQ(S_GetMusicInfo(1)->othernames, "");
  // Entries 28 to 36 share their names with earlier tracks, so only the MP3 name can give a map of
  // episode 4 a file of its own.
  for (int32_t map = 1; map <= 9; map++)
    EXPECT_EQ(S_GetMusicInfo(27 + map)->mp3name, "e4m" + IntToText(map)) << map;
  EXPECT_EQ(S_GetMusicInfo(27)->mp3name, "");

  // No name may occur twice, or a lookup by name would never reach the later entry. Entries 28 to
  // 36 are left out because they repeat names on purpose. "intro" is put in by hand, so entry 38
  // is skipped: its own insert would count as a duplicate.
  std::set<std::string> names;
  for (int32_t i = 1; i <= 27; i++) names.insert(S_GetMusicName(i));
  names.insert("intro");
  for (int32_t i = 37; i < 77; i++) {
    if (i == 38) continue;
    EXPECT_FALSE(S_GetMusicName(i).empty()) << i;
    EXPECT_TRUE(names.insert(S_GetMusicName(i)).second) << "twice: " << S_GetMusicName(i);
  }
  // 0 means that no lump has been looked up yet; a failed lookup stores -1.
  for (int32_t i = 1; i < 77; i++) EXPECT_EQ(S_GetMusicInfo(i)->lumpnum, 0) << i;
  EXPECT_EQ(S_GetMusicInfo(77), nullptr);
  EXPECT_EQ(S_GetMusicInfo(-1), nullptr);
}

TEST_F(MusicTable, SharedMP3StreamsAreFreedOnce) {
  // The table takes ownership, so the test does not delete the stream. Freeing must clear both
  // entries that point to it, or the second would be left dangling.
  auto* stream = new TDMemoryStream;
  S_GetMusicInfo(5)->mp3stream = stream;
  S_GetMusicInfo(31)->mp3stream = stream;
  // A double free would stop the sanitizer build here.
  S_FreeMusicStreams();
  EXPECT_EQ(S_GetMusicInfo(5)->mp3stream, nullptr);
  EXPECT_EQ(S_GetMusicInfo(31)->mp3stream, nullptr);
}

TEST_F(MusicTable, NamesNumbersAndNewEntries) {
  const struct {
    const char* name;
    int32_t num;
  } cases[] = {
      {"e1m1", 1}, {"E2M4", 13}, {"D_E2M4", 13}, {"d_intro", 38}, {"12", 12}, {"0", 0}, {"76", 76},
  };
  // Case and a leading D_ are ignored, and digits inside the table's range are taken as the entry
  // number. E2M4 is 9 + 4 = 13. None of these may add an entry, as the count below shows.
  for (const auto& c : cases) EXPECT_EQ(S_GetMusicNumForName(c.name), c.num) << c.name;
  EXPECT_EQ(S_MusicCount(), 77);

  // An unknown name is appended in capitals without its D_. The table then holds 0 to 77, so "77"
  // is a number while "78" is not yet one and becomes a name, which happens to land in entry 78.
  EXPECT_EQ(S_GetMusicNumForName("d_mytrack"), 77);
  EXPECT_EQ(S_GetMusicName(77), "MYTRACK");
  EXPECT_EQ(S_GetMusicNumForName("MyTrack"), 77);
  EXPECT_EQ(S_GetMusicNumForName("77"), 77) << "a number inside the grown table";
  EXPECT_EQ(S_GetMusicNumForName("78"), 78) << "beyond it: a name";
  EXPECT_EQ(S_GetMusicName(78), "78");
  // The plain search ignores case but keeps the D_ and adds nothing; it returns -1 when no entry
  // matches.
  EXPECT_EQ(S_FindMusicByName("mytrack"), 77);
  EXPECT_EQ(S_FindMusicByName("D_MYTRACK"), -1);
  EXPECT_EQ(S_FindMusicByName("E3M4"), 22) << "the first entry of that name";
}

TEST_F(MusicTable, EmptyNamesAndAFullTableGiveTheDefault) {
  const struct {
    const char* name;
    const char* warning;
  } cases[] = {
      {"", "I_Warning: S_GetMusicNumForName(): No music name specified, using default"},
      {"D_", "I_Warning: S_GetMusicNumForName(): No sound name specified, using default"},
      {"d_", "I_Warning: S_GetMusicNumForName(): No sound name specified, using default"},
  };
  for (const auto& c : cases) {
    TCapturePrint capture;
    EXPECT_EQ(S_GetMusicNumForName(c.name), 0) << c.name;
    EXPECT_EQ(capture.Text(), c.warning) << c.name;
  }
  EXPECT_EQ(S_MusicCount(), 77);

  // Names are added in order from entry 77, so each T name carries its own entry number: T77 is 77
  // and T1099, the last that fits, is 1099.
  for (int32_t i = S_MusicCount(); i < MAXMUSICENTRIES; i++) S_GetMusicNumForName("T" + IntToText(i));
  ASSERT_EQ(S_MusicCount(), 1100);
  TCapturePrint capture;
  EXPECT_EQ(S_GetMusicNumForName("ONEMORE"), 0);
  EXPECT_EQ(capture.Text(),
            "I_Warning: S_GetMusicNumForName(): Can not add \"ONEMORE\" music, limit of 1100 music lumps exceeded");
  EXPECT_EQ(S_GetMusicNumForName("t100"), 100) << "numbers come before names";
  EXPECT_EQ(S_GetMusicNumForName("t1099"), 1099);
}

TEST_F(MusicTable, LevelMusicNumbers) {
  // Episodes past the fourth use the track of the same map in episode 4, under its first entry:
  // map 1 gives 22 (e3m4) and map 4 gives 5, the track that entry 31 shares. In episode 5, maps 0
  // and 10 fall back to entry 1.
  const struct {
    int32_t episode, map, num;
  } cases[] = {{1, 1, 1}, {3, 9, 27}, {4, 1, 28}, {2, 5, 14}, {5, 1, 22}, {5, 9, 9}, {6, 4, 5}, {5, 0, 1}, {5, 10, 1}};
  for (const auto& c : cases) EXPECT_EQ(S_LevelMusicNumber(c.episode, c.map), c.num) << c.episode << "," << c.map;
}

TEST_F(MusicTable, ChangesAreCheckedAndRecorded) {
  S_ChangeMusic(5, true);
  EXPECT_EQ(S_CurrentMusic(), 5);
  EXPECT_TRUE(S_CurrentMusicLooping());
  S_ChangeMusic(31, false);
  EXPECT_EQ(S_CurrentMusic(), 5) << "entry 31 plays the same track";
  S_ChangeMusic(38, false);
  EXPECT_EQ(S_CurrentMusic(), 38);
  EXPECT_FALSE(S_CurrentMusicLooping());
  // 0 is inside the table but refused all the same, so the 0 of a failed name lookup must not be
  // passed on unchecked. The exception comes before anything is recorded, which is why entry 38 is
  // still current afterwards.
  for (int32_t bad : {0, -1, 77}) {
    try {
      S_ChangeMusic(bad, true);
      ADD_FAILURE() << bad;
    } catch (const TFatalError& e) {
      EXPECT_NE(std::string(e.what()).find("S_ChangeMusic(): Bad music number " + IntToText(bad)), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(S_CurrentMusic(), 38);
}

}  // namespace
