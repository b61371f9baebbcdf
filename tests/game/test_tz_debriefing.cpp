// The debriefing after a level: ratings, the mission history, the score
// table's forecast and update, the ticker, and the debriefing and Top ten
// pages drawn from fixture pictures and glyphs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Base/m_config.h"
#include "game/g_game.h"
#include "game/m_topten.h"
#include "game/tz_debriefing.h"
#include "game/tz_scores.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "resources/w_aliases.h"
#include "sound/s_music.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

namespace {

using ::testing::HasSubstr;

// Feeds hand-made level results to the debriefing and checks the ratings, tables and pages that
// come out. Complete fills levelcompletion; Debrief starts the debriefing, which rates players[0],
// stores the rating in the history and may enter the score table; the draw calls then turn that
// state into pixels on the work screen. Text reads those pixels back as characters, so that pages
// can be compared as strings. The score table, the players and the working directory outlive a
// test, which is why SetUp and TearDown put them into a known state.
constexpr int32_t FULL = 65536;
constexpr int32_t WORK = 4;
constexpr int32_t PAGECOLOUR = 1;

class Debriefing : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    // The score table is kept as Tarno.sco in the working directory, so this move has to precede
    // TZ_LoadScoreTable; otherwise a test would work on a table elsewhere.
    std::filesystem::current_path(dir.Path());
    AddFonts();
    Add("DBRF1", PlainPatch(320, 200, PAGECOLOUR));
    Add("TOPTEN", PlainPatch(320, 200, PAGECOLOUR));
    // Each line gives a lump its alias. Only the first debriefing page gets one, which the test of
    // an episode without its page relies on. The lumps have to be added before Start and the
    // aliases read after it.
    Add("TARNOINF", "DBRF1=DebriefScreen1\r\nTOPTEN=TopTenScreen\r\n");
    THudTest::Start();
    TZ_InitTarnoAlias();
    TCapturePrint quiet;
    TZ_LoadScoreTable();
    TZ_ResetDebriefing();
    players[0] = {};
    std::strcpy(players[0].playername, "ACE");
    playeringame[0] = true;
  }
  void TearDown() override {
    TCapturePrint quiet;
    // With the file gone, loading brings back a blank table, so no entry reaches the next test.
    // This has to happen before the working directory changes back.
    std::filesystem::remove(dir.File("Tarno.sco"));
    TZ_LoadScoreTable();
    std::filesystem::current_path(saved);
    TZ_ShutDownTarnoAlias();
    players[0] = players[1] = {};
    playeringame[1] = false;
    THudTest::TearDown();
  }

  // E1M1 with a par of 182 s, the objective done, 7 of 10 kills in 9,100
  // tics, 1 of 3 secrets and 910 impact tics.
  static void Complete() {
    // The ratings follow in 16.16, where FULL is 1.0: kills 7 / 10 and time 6370 / 9100 both give
    // 45875, secrets 1 / 3 give 21845, and flight loses 910 / 6370, a seventh, leaving 65536 -
    // 9362 = 56174.
    levelcompletion_t& c = levelcompletion;
    c = {};
    c.maxkills = 10;
    c.maxsecret = 3;
    c.primaryobjective = 1;
    c.partime = 6370;
    levelcompletionplayer_t& p = c.players[0];
    p.ingame = 1;
    p.kills = 7;
    p.secrets = 1;
    p.leveltime = 9100;
    p.primarydone = 1;
    p.impactcount = 910;
  }
  static std::string Debrief() {
    TCapturePrint capture;
    TZ_StartDebriefing();
    return capture.Text();
  }

  // The glyphs of a screen row as text (the fonts draw capitals): each
  // fixture glyph is its own code (menu text 100 above it), gaps read as one
  // blank.
  static std::string Text(int32_t y, int32_t from = 0, int32_t to = 320) {
    std::string text;
    for (int32_t x = from; x < to; x++) {
      int32_t code = ScreenBuffers[WORK][y * 320 + x];
      if (code >= 133 && code <= 222) code -= 100;
      // The page colour, 1, lies below this range and so counts as a gap; gaps before the first
      // glyph add nothing.
      if (code >= 33 && code <= 122) {
        text.push_back(static_cast<char>(code));
        // Steps over the rest of the glyph, the loop's own increment being its last pixel; without
        // this a glyph would be read once per column. A scan has to start in a gap or at a glyph's
        // left edge, or the step overshoots into the next letter.
        x += FixtureGlyphWidth(code) - 1;
      } else if (!text.empty() && text.back() != ' ') {
        text.push_back(' ');
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  static int32_t FirstGlyph(int32_t y, int32_t from) {
    for (int32_t x = from; x < 320; x++)
      if (ScreenBuffers[WORK][y * 320 + x] != PAGECOLOUR) return x;
    return -1;
  }

  // Initialised when the fixture is constructed, before SetUp changes the directory.
  std::filesystem::path saved = std::filesystem::current_path();
  TTempDir dir;
  // Tests leave gameskill and gamerequest changed and TearDown does not reset them. A test that
  // alters a further global has to add it here or restore it itself.
  TKeep<bool, bool, int32_t, gamerequest_t> keep{config_netgame, demoplayback, gameskill, gamerequest};
};

TEST_F(Debriefing, RatingsOfTheConsolePlayer) {
  struct Case {
    const char* what;
    void (*change)(levelcompletion_t&);
    missionrating_t rating;
  };
  // A time at or under par, even 0, is capped at FULL, and twice par gives half, 32768. Impact
  // tics that reach or pass par leave 0, not a negative rating. Without a par, time rates 0 but
  // flight FULL, and a level without an objective, secrets or enemies counts them as fully
  // achieved.
  const Case cases[] = {
      {"E1M1", [](levelcompletion_t&) {}, {1, 1, FULL, 45875, 45875, 21845, 56174}},
      {"at par", [](levelcompletion_t& c) { c.players[0].leveltime = 6370; }, {1, 1, FULL, 45875, FULL, 21845, 56174}},
      {"twice par", [](levelcompletion_t& c) { c.players[0].leveltime = 12740; }, {1, 1, FULL, 45875, 32768, 21845, 56174}},
      {"no time", [](levelcompletion_t& c) { c.players[0].leveltime = 0; }, {1, 1, FULL, 45875, FULL, 21845, 56174}},
      {"impacts as long as par", [](levelcompletion_t& c) { c.players[0].impactcount = 6370; },
       {1, 1, FULL, 45875, 45875, 21845, 0}},
      {"impacts past par", [](levelcompletion_t& c) { c.players[0].impactcount = 9000; },
       {1, 1, FULL, 45875, 45875, 21845, 0}},
      {"no par", [](levelcompletion_t& c) { c.partime = 0; }, {1, 1, FULL, 45875, 0, 21845, FULL}},
      {"objective not done", [](levelcompletion_t& c) { c.players[0].primarydone = 0; },
       {1, 1, 0, 45875, 45875, 21845, 56174}},
      {"no objective", [](levelcompletion_t& c) { c.primaryobjective = c.players[0].primarydone = 0; },
       {1, 1, FULL, 45875, 45875, 21845, 56174}},
      {"no secrets", [](levelcompletion_t& c) { c.maxsecret = c.players[0].secrets = 0; },
       {1, 1, FULL, 45875, 45875, FULL, 56174}},
      {"no enemies", [](levelcompletion_t& c) { c.maxkills = c.players[0].kills = 0; },
       {1, 1, FULL, FULL, 45875, 21845, 56174}},
      {"E2M4", [](levelcompletion_t& c) { c.episode = 1, c.lastmap = 3; }, {2, 4, FULL, 45875, 45875, 21845, 56174}},
  };
  for (const Case& c : cases) {
    // Refilled for each row, because a change would otherwise carry over into the next one.
    Complete();
    c.change(levelcompletion);
    Debrief();
    const missionrating_t& r = players[0].missionrating;
    EXPECT_EQ((std::vector<int32_t>{r.episode, r.map, r.objective, r.kills, r.time, r.secrets, r.flight}),
              (std::vector<int32_t>{c.rating.episode, c.rating.map, c.rating.objective, c.rating.kills, c.rating.time,
                                    c.rating.secrets, c.rating.flight}))
        << c.what;
  }
  // The objective counts twice and the other four ratings once: 131072 + 45875 + 45875 + 21845 +
  // 56174 = 300841, the total that the tests below use.
  EXPECT_EQ(TZ_MapScore(players[0].missionrating), 2 * FULL + 45875 + 45875 + 21845 + 56174);
}

TEST_F(Debriefing, TheHistoryKeepsTheThreeEpisodesNineMapsAndTheTableTheirTotal) {
  Complete();
  EXPECT_EQ(Debrief(), "TZ_UpdateScoreTable(): Player \"ACE\", achieved 1st position in score table.\r\n");
  EXPECT_EQ(players[0].missionhistory[0][0].kills, 45875);
  EXPECT_EQ(TZ_GetScoreEntry(0)->score, 300841);
  EXPECT_EQ(TZ_GetScoreEntry(0)->map, 1);
  // Both indices are zero-based, and each pair goes just past one limit of the history: episode
  // index 3 of three, map index 9 of nine.
  for (const auto& [episode, map] : {std::pair{3, 0}, {0, 9}}) {  // E4M1, E1M10
    Complete();
    levelcompletion.episode = episode;
    levelcompletion.lastmap = map;
    Debrief();
    EXPECT_EQ(players[0].missionrating.episode, episode + 1);
    EXPECT_EQ(players[0].missionrating.map, map + 1);
  }
  // Index 8 is the last map slot, where a store clamped to the array would have ended up.
  EXPECT_EQ(players[0].missionhistory[0][8].map, 0) << "E1M10 is rated, not stored";
  EXPECT_EQ(TZ_GetScoreEntry(1)->score, 0);
  // E1M2 adds to the episode's total; neither network games nor demos enter it.
  Complete();
  levelcompletion.lastmap = 1;
  gameskill = 3;
  EXPECT_EQ(Debrief(), "TZ_UpdateScoreTable(): Player \"ACE\", achieved 1st position in score table.\r\n");
  EXPECT_EQ(TZ_GetScoreEntry(0)->score, 2 * 300841);
  EXPECT_EQ(TZ_GetScoreEntry(0)->skill, 3);
  // Each flag is raised alone, so either one by itself must keep the score and its message away.
  for (bool* flag : {&config_netgame, &demoplayback}) {
    *flag = true;
    Complete();
    levelcompletion.lastmap = 2;
    EXPECT_EQ(Debrief(), "");
    EXPECT_EQ(players[0].missionhistory[0][2].map, 3) << "still stored";
    *flag = false;
  }
  EXPECT_EQ(TZ_GetScoreEntry(0)->score, 2 * 300841);
}

TEST_F(Debriefing, TheFirstTicOfTheRunStartsTheMusicAndFireOrUseGoesOn) {
  TCapturePrint quiet;  // no music lumps here
  players[0].cmd.buttons = BT_ATTACK;
  TZ_DebriefingTicker();
  EXPECT_EQ(S_CurrentMusic(), 38);
  EXPECT_TRUE(S_CurrentMusicLooping());
  EXPECT_EQ(gamerequest, ga_nextlevel) << "held on the first tic";
  // Switching to another track makes a restart visible: if a later tic started the music again, 38
  // would return.
  S_ChangeMusic(3, false);
  gamerequest = ga_nothing;
  players[0].cmd.buttons = 0;
  players[1].cmd.buttons = BT_USE;
  TZ_DebriefingTicker();
  EXPECT_EQ(S_CurrentMusic(), 3) << "later tics keep the music";
  EXPECT_EQ(gamerequest, ga_nothing) << "a player not in the game";
  playeringame[1] = true;
  TZ_DebriefingTicker();
  EXPECT_EQ(gamerequest, ga_nextlevel);
}

TEST_F(Debriefing, ThePageShowsTheRatingsAndTheForecast) {
  Complete();
  Debrief();
  TZ_DrawDebriefing();
  EXPECT_EQ(Text(30), "MISSION 1 COMPLETED");
  EXPECT_EQ(Text(52), "AT YOUR CURRENT SKILL RATING");
  EXPECT_EQ(Text(60), "YOU WILL ACHIEVE 1ST PLACE IN THE TOP TEN") << "nine times 300,841 beats the one entry";
  // 71 agrees with the plain mean of the five ratings, 235305 / 327680 = 71.8 percent cut down,
  // with the objective counted once here. Flight is cut the same way, 56174 / 65536 = 85.7 percent
  // to 85.
  EXPECT_EQ(Text(71, 121), "71");
  EXPECT_EQ(Text(81, 157), "COMPLETE");
  EXPECT_EQ(Text(91, 108), "7 10");
  EXPECT_EQ(Text(101, 144), "85");
  // At 35 tics a second, 9100 tics are 260 s or 4:20, and the par of 6370 is 182 s or 3:02.
  EXPECT_EQ(Text(111, 114), "00:04:20");
  EXPECT_EQ(Text(121, 101), "00:03:02");
  EXPECT_EQ(Text(131), "YOU HAVE FOUND 1 OF 3 SECRET AREAS");
  EXPECT_GT(FirstGlyph(91, 108), 108) << "kills right-aligned in three characters";
  ExpectGolden("debriefing_page", ScreenBuffers[WORK], 320, 200);

  levelcompletion.primaryobjective = 0;
  levelcompletion.maxsecret = levelcompletion.players[0].secrets = 0;
  // Set directly, because Debrief would work the rating out again; drawing reads the current state
  // on each call.
  players[0].missionrating = {1, 1, 0, 0, 0, 0, 0};  // beats not even a blank entry
  TZ_DrawDebriefing();
  EXPECT_EQ(Text(81, 157), "NOT APPLICABLE");
  EXPECT_EQ(Text(60), "YOU WILL NOT ACHIEVE A PLACE IN THE TOP TEN");
  EXPECT_EQ(Text(131), "YOU HAVE FOUND 0 OF 0 SECRET AREAS");
  levelcompletion.primaryobjective = 1;
  levelcompletion.players[0].primarydone = 0;
  TZ_DrawDebriefing();
  EXPECT_EQ(Text(81, 157), "INCOMPLETE");
}

TEST_F(Debriefing, AnEpisodeWithoutItsPageShowsTheFirstWithOneWarning) {
  Complete();
  levelcompletion.episode = 3;
  Debrief();
  TCapturePrint capture;
  TZ_DrawDebriefing();
  TZ_DrawDebriefing();
  EXPECT_EQ(capture.Text(), "I_Warning: TZ_DrawDebriefing(): DebriefScreen4 not found, DebriefScreen1 shown\r\n");
  EXPECT_EQ(Text(30), "MISSION 1 COMPLETED");
}

TEST_F(Debriefing, TheTopTenPageListsTheEntriesUnderTheirHeadings) {
  TCapturePrint quiet;
  const struct {
    const char* name;
    int32_t episode, skill, total;
  } entries[] = {{"ACE", 1, 0, 900}, {"BOB", 2, 3, 800}, {"CY", 3, 1, 700}, {"DEE", 4, 4, 600}};
  for (const auto& e : entries) {
    player_t p{};
    std::strcpy(p.playername, e.name);
    // The score counts the objective twice, so half the total here yields the whole, 450 * 2 =
    // 900. The history has no fourth episode, so the last entry is filed and shown under the
    // first.
    p.missionhistory[e.episode > 3 ? 0 : e.episode - 1][0].objective = e.total / 2;
    TZ_UpdateScoreTable(p, e.episode > 3 ? 1 : e.episode, 7, e.skill);
  }
  M_DrawTopTen();
  EXPECT_EQ(Text(30), "NAME EPISODE MAP SKILL SCORE");
  EXPECT_EQ(Text(50), "1 ACE FRONTIER 7 EASIEST 900");
  EXPECT_EQ(Text(62), "2 BOB NEBULA 7 HARD 800");
  EXPECT_EQ(Text(74), "3 CY HOMEWORLD 7 EASY 700");
  EXPECT_EQ(Text(86), "4 DEE FRONTIER 7 4 600") << "skill 4 as its digit";
  EXPECT_EQ(Text(98), "") << "blank entries leave their rows empty";
  EXPECT_EQ(FirstGlyph(50, 0), 18 - 3) << "the place ends at x 18";
  ExpectGolden("topten_page", ScreenBuffers[WORK], 320, 200);
}

}  // namespace
