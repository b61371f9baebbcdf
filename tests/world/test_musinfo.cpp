/*
 * Follows music from the MUSINFO text to what is playing. The parser fills a table of map, id and
 * music, and P_FindMusInfo turns a map and id into a music number. A_MusicChanger plays that
 * number on its 32nd run with the console player's ship in its sector and stores the name in the
 * map's level info, from which P_LevelInfoChangeMusic can start it again. These tables are global,
 * so the fixtures empty them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/c_print.h"
#include "Base/m_format.h"
#include "Base/m_stringlist.h"
#include "Base/m_numtext.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "sound/s_music.h"
#include "support/test_support.h"
#include "thinker_fixture.h"
#include "world/info_actions.h"
#include "world/p_customparams.h"
#include "world/p_levelinfo.h"
#include "world/p_init.h"
#include "world/p_musinfo.h"
#include "world/p_worldhash.h"

namespace {

class MusInfo : public TThinkerTest {
 protected:
  void SetUp() override {
    TThinkerTest::SetUp();
    // Adding an entry with an unknown music name also adds that name to the music table, so the
    // table is rebuilt for each test.
    S_InitMusicTable();
    P_ClearMusInfo();
    P_ClearLevelInfos();
    gameepisode = 1;
    gamemap = 1;
  }
  void TearDown() override {
    P_ClearMusInfo();
    P_ClearLevelInfos();
    S_InitMusicTable();
    TThinkerTest::TearDown();
  }
};

const char* const kMapExpected = "I_Warning: P_InitMusInfo(): Map name expected but token \"%s\" found\r\n";

TEST_F(MusInfo, ParsesMapsIdsAndNames) {
  TCapturePrint capture;
  // A map name opens a section, and the id and name pairs after it belong to that map until the
  // next map name. Line breaks, case, quotes and the D_ prefix make no difference.
  P_ParseMusInfo("// tracks\nE1M1\n 1 D_E2M4\n 2 \"e3m1\"\nmap07 64 intro\ne2m3 0 E1M2 1 D_E1M1\n");
  EXPECT_EQ(capture.Text(), "");
  ASSERT_EQ(P_MusInfoCount(), 5);
  // Music ExMy has the number (x - 1) * 9 + y: E2M4 gives 9 + 4 = 13 and E3M1 gives 18 + 1 = 19.
  EXPECT_EQ(P_FindMusInfo(1, "E1M1"), 13);
  EXPECT_EQ(P_FindMusInfo(1, "e1m1"), 13) << "maps compare upper-cased";
  EXPECT_EQ(P_FindMusInfo(2, "E1M1"), 19);
  EXPECT_EQ(P_FindMusInfo(64, "MAP07"), 38);
  EXPECT_EQ(P_FindMusInfo(0, "E2M3"), 2);
  EXPECT_EQ(P_FindMusInfo(1, "E2M3"), 1);
  EXPECT_EQ(P_FindMusInfo(3, "E1M1"), -1);
  // E1M2 occurs in the text only as a music name, so it has no entries as a map.
  EXPECT_EQ(P_FindMusInfo(1, "E1M2"), -1);
  EXPECT_STREQ(P_MusInfoEntry(0).mapname, "E1M1");
  EXPECT_STREQ(P_MusInfoEntry(0).musicname, "D_E2M4");
  EXPECT_STREQ(P_MusInfoEntry(2).mapname, "MAP07");
}

TEST_F(MusInfo, BadInputWarnsAndStopsOrSkips) {
  // A bad map name ends the reading after one warning. A bad id only costs its own pair: after "65
  // X" the pair "2 D_E1M2" is still taken, which leaves one entry.
  const struct {
    const char* text;
    std::string warning;
    int32_t entries;
  } cases[] = {
      {"5 E1M1", FormatText(kMapExpected, "5"), 0},
      {"E1MX 1 D_E1M2", FormatText(kMapExpected, "E1MX"), 0},
      {"MAP1 1 D_E1M2", FormatText(kMapExpected, "MAP1"), 0},
      {"E1M1 65 X 2 D_E1M2",
       "I_Warning: P_InitMusInfo(): Invalid music id \"65\" found, expected number in range [0, 64]\r\n", 1},
      {"E1M1 -1 X", "I_Warning: P_InitMusInfo(): Invalid music id \"-1\" found, expected number in range [0, 64]\r\n",
       0},
      {"E1M1 one X 3 D_E1M2",
       "I_Warning: P_InitMusInfo(): Invalid music id \"one\" found, expected number in range [0, 64]\r\n", 1},
      {"E1M1 1 \"\" 2 D_E1M2", "", 0},  // an empty name ends the reading
      {"E1M1 1", "", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    P_ClearMusInfo();
    TCapturePrint capture;
    P_ParseMusInfo(c.text);
    EXPECT_EQ(capture.Text(), c.warning) << c.text;
    EXPECT_EQ(P_MusInfoCount(), c.entries) << c.text;
  }
}

TEST_F(MusInfo, SameMapAndIdReplacesAndTheTableIsBounded) {
  P_AddMusInfo("E1M1", 1, "D_E1M2");
  // The map is compared without case, so this replaces the first entry and the count stays at 2
  // after the third call.
  P_AddMusInfo("e1m1", 1, "D_E1M3");
  P_AddMusInfo("E1M2", 1, "D_E1M4");
  ASSERT_EQ(P_MusInfoCount(), 2);
  EXPECT_EQ(P_FindMusInfo(1, "E1M1"), 3);
  EXPECT_EQ(P_FindMusInfo(1, "E1M2"), 4);
  P_AddMusInfo("E1M1", 2, "AVERYLONGNAME");
  EXPECT_STREQ(P_MusInfoEntry(2).musicname, "AVERYLON") << "names are cut to 8";
  EXPECT_EQ(S_GetMusicName(P_FindMusInfo(2, "E1M1")), "AVERYLON");

  // The remainder gives the map and the quotient the id, so no pair repeats and each call adds an
  // entry: 3 gives MAP3 with id 0, and 1023 gives MAP23 with id 10.
  for (int32_t i = P_MusInfoCount(); i < MAXMUSINFO; i++) P_AddMusInfo("MAP" + IntToText(i % 100), i / 100, "E1M1");
  ASSERT_EQ(P_MusInfoCount(), 1024);
  TCapturePrint capture;
  // A new pair finds no room. The warning names the limit, the music and the map, and the table
  // stays as it was.
  P_AddMusInfo("E3M3", 5, "E1M5");
  EXPECT_NE(capture.Text().find("I_Warning: P_AddMusInfo(): 1024 "), std::string::npos) << capture.Text();
  EXPECT_NE(capture.Text().find("E1M5"), std::string::npos);
  EXPECT_NE(capture.Text().find("E3M3"), std::string::npos);
  EXPECT_EQ(P_MusInfoCount(), 1024);
  EXPECT_EQ(P_FindMusInfo(5, "E3M3"), -1);
  capture.Clear();
  P_AddMusInfo("E1M1", 1, "E1M6");
  EXPECT_EQ(capture.Text(), "") << "a replacement still fits a full table";
  EXPECT_EQ(P_FindMusInfo(1, "E1M1"), 6);
}

TEST_F(MusInfo, LevelInfoRecordsAreOnePerUpperCasedName) {
  // Asking for a record creates it when there is none, so a pointer can be had before anything is
  // stored.
  levelinfo_t* e1m1 = P_GetLevelInfo("e1m1");
  EXPECT_EQ(P_GetLevelInfo("E1M1"), e1m1);
  EXPECT_STREQ(e1m1->mapname, "E1M1");
  EXPECT_STREQ(e1m1->musicname, "");
  // The name is cut to 8 characters before the search, so the long and the short form share one
  // record.
  levelinfo_t* other = P_GetLevelInfo("map01xyzzy");
  EXPECT_STREQ(other->mapname, "MAP01XYZ");
  EXPECT_EQ(P_GetLevelInfo("MAP01XYZ"), other);
  EXPECT_EQ(levelinfos, other) << "newest first";
  EXPECT_EQ(other->next, e1m1);
}

TEST_F(MusInfo, StoredMusicRestartsTrimmedAndWithoutCase) {
  gameepisode = 2;
  gamemap = 3;
  P_LevelInfoChangeMusic();
  EXPECT_EQ(S_CurrentMusic(), 0) << "no music stored";
  // Trimmed, this is E3M2, number 2 * 9 + 2 = 20.
  P_SetLevelInfoName(P_GetLevelInfo("E2M3")->musicname, " e3m2 ");
  P_LevelInfoChangeMusic();
  EXPECT_EQ(S_CurrentMusic(), 20);
  EXPECT_TRUE(S_CurrentMusicLooping());
  P_SetLevelInfoName(P_GetLevelInfo("E1M1")->musicname, "E1M4");
  P_LevelInfoChangeMusic();
  EXPECT_EQ(S_CurrentMusic(), 20) << "another map's record";
  // An unknown name leaves the current music playing. Unlike P_AddMusInfo, this path must not add
  // the name to the table.
  P_SetLevelInfoName(P_GetLevelInfo("E2M3")->musicname, "NOSUCH");
  P_LevelInfoChangeMusic();
  EXPECT_EQ(S_CurrentMusic(), 20);
  EXPECT_EQ(S_MusicCount(), 77) << "looking up adds no entry";
}

TEST_F(MusInfo, StartUpReadsTheLumpWhenThereIsOne) {
  TTempDir dir;
  const auto install = [&](bool withlump) {
    TWadWriter wad;
    const std::string text = "E1M2 7 D_E3M3\n";
    // Keeps the file from being empty when it has no MUSINFO lump.
    wad.AddData("OTHER", "x", 1);
    if (withlump) wad.AddData("MUSINFO", text.data(), static_cast<int32_t>(text.size()));
    const std::string path = dir.File(withlump ? "with.wad" : "without.wad");
    ASSERT_TRUE(wad.SaveToFile(path));
    TDStringList files;
    files.Add(path);
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  };
  install(false);
  P_Init();
  EXPECT_EQ(P_MusInfoCount(), 0);
  install(true);
  P_Init();
  ASSERT_EQ(P_MusInfoCount(), 1);
  EXPECT_EQ(P_FindMusInfo(7, "E1M2"), 21);
  P_ShutDown();
  W_ShutDown();
}

// A music changer and the console player's ship in one sector's thing list
// (or the ship elsewhere). What the changer saw is this node's own, not the
// world's: the music shows it, no custom parameter holds it.
class MusicChanger : public MusInfo {
 protected:
  sector_t sector{};
  sector_t elsewhere{};
  subsector_t subsector{};
  mobj_t* changer = nullptr;
  mobj_t* ship = nullptr;

  void SetUp() override {
    MusInfo::SetUp();
    P_ClearMusicChangers();
    subsector.Sector = &sector;
    changer = NewMobj();
    changer->subsector = &subsector;
    ship = NewMobj();
    players[0].mo = ship;
    playeringame[0] = true;
    Enter();
  }
  void TearDown() override {
    P_ClearMusicChangers();
    MusInfo::TearDown();
  }
  // Whether the ship is present depends on the sector's thing list alone; no positions are set.
  // Both links are written anew, so this also repairs a list that a test has bent.
  void Enter() {
    changer->sectornext = ship;
    ship->sectornext = nullptr;
    sector.thinglist = changer;
  }
  void Leave() {
    changer->sectornext = nullptr;
    sector.thinglist = changer;
  }
  void Run(int32_t times) {
    for (int32_t i = 0; i < times; i++) A_MusicChanger(changer, nullptr, nullptr);
  }
  // The runs until the music changes, at most limit; limit + 1 for none.
  int32_t RunsToChange(int32_t limit) {
    // Only a different number counts as a change. To see the same music start again, a test first
    // calls S_InitMusicTable, which puts the current music back to 0.
    const int32_t before = S_CurrentMusic();
    for (int32_t i = 1; i <= limit; i++) {
      Run(1);
      if (S_CurrentMusic() != before) return i;
    }
    return limit + 1;
  }
  // The world holds nothing of the watch.
  void ExpectNoWatchInTheWorld() const {
    // -99 is the default handed in, so getting it back means that the parameter does not exist.
    for (const char* name : {"PLAYERONSECTOR", "COUNTDOWN"})
      EXPECT_EQ(P_GetMobjCustomParamValue(changer, name, -99), -99) << name;
  }
};

TEST_F(MusicChanger, ChangesOnTheThirtySecondRunInTheSector) {
  P_AddMusInfo("E1M1", 3, "D_E2M4");
  P_SetMobjCustomParam(changer, "MUSINFOPARAM", 3);
  EXPECT_EQ(RunsToChange(40), 32);
  EXPECT_EQ(S_CurrentMusic(), 13);
  EXPECT_TRUE(S_CurrentMusicLooping());
  EXPECT_STREQ(P_GetLevelInfo("E1M1")->musicname, "e2m4") << "the table's name of the entry played";
  S_InitMusicTable();
  EXPECT_EQ(RunsToChange(40), 41) << "no second count while staying";
  ExpectNoWatchInTheWorld();

  // After a savegame: the record restarts what was playing.
  P_LevelInfoChangeMusic();
  EXPECT_EQ(S_CurrentMusic(), 13);
}

TEST_F(MusicChanger, LeavingCancelsAndReEnteringRestarts) {
  P_SetMobjCustomParam(changer, "MUSINFOPARAM", 0);
  gameepisode = 2;
  gamemap = 5;
  Run(20);
  Leave();
  // The changer notices that the ship has gone only when it runs, so one run must fall between
  // leaving and entering. Without it the 20 earlier runs would still count.
  Run(1);
  Enter();
  EXPECT_EQ(RunsToChange(40), 32) << "the count starts again";
  EXPECT_EQ(S_CurrentMusic(), 14) << "id 0: the level's own music";
  EXPECT_STREQ(P_GetLevelInfo("E2M5")->musicname, "e2m5");

  // A new level forgets what the changer saw: its count starts again too.
  S_InitMusicTable();
  P_ClearMusicChangers();
  EXPECT_EQ(RunsToChange(40), 32);
}

TEST_F(MusicChanger, OnlyTheConsolePlayersShipCounts) {
  // Starts a count for player 0. The runs under player 1 cancel it, which is why the last check
  // needs the full 32 again.
  Run(1);
  consoleplayer = 1;
  players[1].mo = NewMobj();
  EXPECT_EQ(RunsToChange(40), 41);
  players[1].mo = nullptr;
  EXPECT_EQ(RunsToChange(40), 41) << "no ship at all";
  consoleplayer = 0;
  EXPECT_EQ(RunsToChange(40), 32);
}

// Two nodes, each watching its own ship: the world stays the same on both.
TEST_F(MusicChanger, EachNodesWatchLeavesTheWorldAlike) {
  P_SetMobjCustomParam(changer, "MUSINFOPARAM", 0);
  const std::string before = P_WorldHash();
  // 20 runs stop in the middle of the count, before any music changes. A count kept in the thing
  // itself would alter the hash here.
  Run(20);
  EXPECT_EQ(P_WorldHash(), before);
  consoleplayer = 1;
  Run(20);
  EXPECT_EQ(P_WorldHash(), before);
  consoleplayer = 0;
}

TEST_F(MusicChanger, AnUnknownIdOrALoopedListChangesNothing) {
  P_SetMobjCustomParam(changer, "MUSINFOPARAM", 9);
  // The count runs out, but the id has no entry for this map: no music starts and no name is
  // stored.
  EXPECT_EQ(RunsToChange(40), 41);
  EXPECT_STREQ(P_GetLevelInfo("E1M1")->musicname, "");

  // A list that runs back into itself before reaching the ship ends the walk:
  // the ship is not found, so leaving and coming back restarts the count.
  P_SetMobjCustomParam(changer, "MUSINFOPARAM", 0);
  mobj_t* other = NewMobj();
  changer->sectornext = other;
  other->sectornext = changer;
  Run(1);
  Enter();
  EXPECT_EQ(RunsToChange(40), 32);
}

TEST_F(MusicChanger, ALevelNumberPastTheTableIsNoFatalChange) {
  gameepisode = 9;
  gamemap = 0;  // 9..: map 0 falls back to entry 1
  Run(32);
  EXPECT_EQ(S_CurrentMusic(), 1);
  S_InitMusicTable();
  gameepisode = 4;
  gamemap = 60;  // (4 - 1) * 9 + 60 = 87, past the 77 entries
  // The count has already run out during this stay, so the ship must leave and come back before
  // the second level number is tried.
  Leave();
  Run(1);
  Enter();
  Run(32);
  EXPECT_EQ(S_CurrentMusic(), 0);
}

}  // namespace
