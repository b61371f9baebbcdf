#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_sha1.h"
#include "game/am_map.h"
#include "game/f_finale.h"
#include "game/g_game.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "patchtexts_fixture.h"
#include "resources/w_aliases.h"
#include "sound/s_music.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"

namespace {

constexpr int32_t SCREEN = 4;

class Finale : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    F_SeedStars(12345);
    AddFonts();
  }
  // Every star on the right border at the centre's distance: off the screen.
  static void HideStars() {
    for (int32_t i = 0; i < F_NUMSTARS; i++) F_Stars()[i] = {160, 0, 1, 32, 0};
  }
  static uint8_t At(int32_t x, int32_t y) { return ScreenBuffers[SCREEN][y * 320 + x]; }
  static void DrawAt(const char* text, int32_t tics) {
    F_SetFinaleText(text, tics);
    F_DrawFinale();
  }
  // The codes whose glyphs' top-left pixels are drawn at the points.
  static std::string Cells(std::initializer_list<std::pair<int32_t, int32_t>> points) {
    std::string codes;
    for (const auto& [x, y] : points) codes.push_back(At(x, y) ? char(At(x, y)) : '.');
    return codes;
  }

  TKeep<gamescreen_t, gamerequest_t, bool, int32_t, int32_t> keep{gamescreen, gamerequest, viewactive, automapmode,
                                                                  gameepisode};
};

TEST_F(Finale, StartingReadsTheEpisodesTextAndKeepsItForOthers) {
  // Long names are aliases of short lumps, as the converted data has them.
  Add("C1TEXT", "one");
  Add("C3TEXT", "three");
  Add("TARNOINF", "C1TEXT=EndEpisode1Text\r\nC3TEXT=EndEpisode3Text\r\n");
  Start();
  TZ_InitTarnoAlias();
  TCapturePrint quiet;  // the sample music is not here
  struct {
    int32_t episode;
    const char* shown;  // at (4, 4), (9, 4), (14, 4) by tic 40
  } cases[] = {{1, "ONE"}, {4, "ONE"}, {3, "THR"}, {9, "THR"}};
  for (const auto& c : cases) {
    gameepisode = c.episode;
    gamescreen = GS_LEVEL;
    gamerequest = ga_finale;
    viewactive = true;
    automapmode = 2;
    F_StartFinale();
    EXPECT_EQ(gamescreen, GS_FINALE);
    EXPECT_EQ(gamerequest, ga_nothing);
    EXPECT_FALSE(viewactive);
    EXPECT_EQ(automapmode, 0);
    EXPECT_EQ(S_CurrentMusic(), 38);
    EXPECT_TRUE(S_CurrentMusicLooping());
    for (int32_t t = 0; t < 40; t++) F_FinaleTicker();
    HideStars();
    F_DrawFinale();
    EXPECT_EQ(Cells({{4, 4}, {9, 4}, {14, 4}}), c.shown) << c.episode;
  }
  gameepisode = 2;
  try {
    F_StartFinale();
    ADD_FAILURE() << "no text lump";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "W_GetNumForName(): EndEpisode2Text not found!\r\n");
  }
  TZ_ShutDownTarnoAlias();
}

// E1TEXT to E3TEXT of a patch are typed in place of the episode's text
// lump, which need not even be there; E4TEXT has no finale to show it.
TEST_F(Finale, APatchedEpisodeTextIsTypedInsteadOfTheLump) {
  TPatchTexts texts;
  Add("C1TEXT", "one");
  Add("TARNOINF", "C1TEXT=EndEpisode1Text\r\n");
  Start();
  TZ_InitTarnoAlias();
  TCapturePrint quiet;
  texts.Patch("E2TEXT = Won\nE4TEXT = Four\n");
  for (const auto& [episode, shown] : {std::pair{1, "ONE"}, std::pair{2, "WON"}, std::pair{4, "WON"}}) {
    gameepisode = episode;
    F_StartFinale();
    for (int32_t t = 0; t < 40; t++) F_FinaleTicker();
    HideStars();
    F_DrawFinale();
    EXPECT_EQ(Cells({{4, 4}, {9, 4}, {14, 4}}), shown) << episode;
  }
  TZ_ShutDownTarnoAlias();
}

TEST_F(Finale, TextIsTypedACharacterEveryThreeTicsAfterTen) {
  Start();
  HideStars();
  struct {
    const char* text;
    int32_t tic;
    const char* cells;  // at (4, 4), (9, 4) and (3, 12)
  } cases[] = {
      {"AB\nC", 12, "..."}, {"AB\nC", 13, "A.."}, {"AB\nC", 15, "A.."},   {"AB\nC", 16, "AB."},
      {"AB\nC", 21, "AB."}, {"AB\nC", 22, "ABC"}, {"AB\r\nC", 22, "AB."}, {"AB\r\nC", 25, "ABC"},
      {"ab\nc", 99, "ABC"}, {"", 99, "..."},
  };
  for (const auto& c : cases) {
    DrawAt(c.text, c.tic);
    EXPECT_EQ(Cells({{4, 4}, {9, 4}, {3, 12}}), c.cells) << c.text << " " << c.tic;
  }
}

TEST_F(Finale, ThePenSkipsWhatItCannotDraw) {
  Add("TNT1A0", PlainPatch(4, 6, 7));  // the missing-glyph picture, ahead of the fonts' one
  Start();
  HideStars();
  // An apostrophe is the comma 4 rows up; a blank and a code past '{' move 3.
  DrawAt("A'B C~D{E", 999);
  EXPECT_EQ(Cells({{4, 4}, {9, 0}, {11, 4}, {19, 4}, {27, 4}, {32, 4}, {36, 4}}), "A,BCD\aE");
  EXPECT_EQ(At(9, 5), ',');
  EXPECT_EQ(At(9, 6), 0) << "the comma's bottom row is 4 higher";
  // 62 letters fill x 4 .. 313 and a digit 314 .. 316; a letter would pass
  // 320, a '!' after it still fits.
  const std::string line = std::string(62, 'M') + "1M!";
  DrawAt(line.c_str(), 999);
  EXPECT_EQ(Cells({{313, 4}, {314, 4}, {317, 4}, {318, 4}, {319, 4}}), "M1!!.");
  // Lines far below the screen are clipped.
  DrawAt(std::string(40, '\n').append("A").c_str(), 999);
}

TEST_F(Finale, StarsFlyOutwardAndBrighten) {
  Start();
  const uint8_t* ramp = F_StarRamp();
  // The grey palette: entry i is grey i, so 6 i is entry 6 i.
  for (int32_t i = 0; i < F_RAMPSIZE; i++) EXPECT_EQ(ramp[i], std::clamp(6 * i, 1, 252)) << i;
  struct {
    int32_t distance, shade;
    int32_t x, y, ramp;
  } cases[] = {{1024, 0, 120, 50, 9}, {1024, 2, 120, 50, 11}, {2048, 1, 160, 100, 1},
               {1, 3, 80, 0, 31},      {-5, 0, 80, 0, 31}};
  for (const auto& c : cases) {
    HideStars();
    F_Stars()[0] = {-80, -100, c.distance, 40, c.shade};
    DrawAt("", 0);
    EXPECT_EQ(At(c.x, c.y), ramp[c.ramp]) << c.distance;
    EXPECT_EQ(std::count(ScreenBuffers[SCREEN], ScreenBuffers[SCREEN] + 320 * 200, 0), 320 * 200 - 1);
  }
}

TEST_F(Finale, AStarPastTheCentreIsBornAgainOnItsBorder) {
  Start();
  for (int32_t i = 0; i < F_NUMSTARS; i++) F_Stars()[i] = {0, 0, 2048, 32, 0};
  F_Stars()[5] = {0, 0, 40, 40, 0};
  F_Stars()[6] = {0, 0, 41, 40, 0};
  F_FinaleTicker();
  EXPECT_EQ(F_Stars()[6].distance, 1);
  EXPECT_EQ(F_Stars()[7].distance, 2016);
  const finalestar_t& reborn = F_Stars()[5];
  EXPECT_EQ(reborn.distance, 2048);
  EXPECT_GE(reborn.speed, 32);
  EXPECT_LE(reborn.speed, 63);
  EXPECT_GE(reborn.shade, 0);
  EXPECT_LE(reborn.shade, 3);
  EXPECT_EQ(reborn.y, 100) << "index 5 ends on the bottom border, left half";
  EXPECT_LE(reborn.x, 0);
  EXPECT_GT(reborn.x, -160);
  // A fresh field: every star on its index's border, in range.
  F_SeedStars(7);
  for (int32_t i = 0; i < F_NUMSTARS; i++) {
    const finalestar_t& s = F_Stars()[i];
    EXPECT_TRUE(s.x == 160 || s.x == -160 || s.y == 100 || s.y == -100) << i;
    EXPECT_TRUE(s.distance >= 1 && s.distance <= 2048) << i;
  }
}

TEST_F(Finale, TheScreenAtTicFortyWithAFixedSeed) {
  Start();
  gamescreen = GS_LEVEL;
  F_SetFinaleText("", 0);
  for (int32_t t = 0; t < 40; t++) F_FinaleTicker();
  DrawAt("THE END'S NEAR,\nHERO. {OK}", 40);
  ExpectGolden("finale_tic40", ScreenBuffers[SCREEN], 320, 200);
  // The true-colour frame: the picture scaled, pillar-boxed.
  std::vector<uint32_t> frame32(320 * 200, 0);
  std::vector<uint32_t> read(frame32.size());
  {
    const TKeep<uint32_t*, uint8_t> keep32(ScreenBuffer32, VideoMode);
    ScreenBuffer32 = frame32.data();
    VideoMode = 1;
    F_DrawFinale();
    I_ReadScreen32(read.data());
  }
  EXPECT_EQ(read[100 * 320 + 5] & 0xFFFFFF, 0u) << "pillar-boxed";
  EXPECT_EQ(SHA1HexText(SHA1BufferText(read.data(), static_cast<int64_t>(read.size() * 4))),
            "792aa480db152160e8a46278dde0cb8db47477c9");
}

}  // namespace
