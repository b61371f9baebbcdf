// The light table: the built-in curves, a GLGAMMA lump in their place, the
// square roots taken once, the clamped lookups and the colour under a fixed
// colormap.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../resources/v_screens_fixture.h"
#include "OPENGL/gl_lights.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

namespace {

// Runs the light table against small directories, with or without a GLGAMMA lump. A test loads its
// directory first, then calls glx_InitGamma, then reads values through Entry. The table is global
// and a second glx_InitGamma leaves it alone, so it is reset before and after each test; otherwise
// one test's numbers would serve the next.
class GLLightTable : public TScreensTest {
 protected:
  void SetUp() override {
    TScreensTest::SetUp();
    glx_ResetLightTable();
  }
  void TearDown() override {
    glx_ResetLightTable();
    TScreensTest::TearDown();
  }
  // A directory whose GLGAMMA lump (not the first lump) holds the text.
  void GammaLump(const std::string& text) {
    LoadWads({{{"PALETTE", TestPalettes(1)}, {"GLGAMMA", std::vector<uint8_t>(text.begin(), text.end())}}});
  }
  // The row is not an argument of the lookup but comes from the global usegamma, which stays at
  // the last row asked for.
  static float Entry(int32_t row, int32_t light) {
    usegamma = row;
    return glx_LightBrightness(light);
  }
};

TEST_F(GLLightTable, BuiltInRowsRiseToOneAndGetBrighterWithGamma) {
  LoadWads({{{"PALETTE", TestPalettes(1)}}});
  glx_InitGamma();
  EXPECT_NEAR(Entry(0, 0), std::sqrt(0.5 / 255), 1e-6);
  EXPECT_NEAR(Entry(0, 0), 0.044281, 1e-6);
  // The first number of each row before the root is taken, out of 255. Row 4 starts at sqrt(8 /
  // 255), about 0.177.
  const double openings[5] = {0.5, 1.0, 2.0, 4.0, 8.0};
  for (int32_t row = 0; row < 5; row++) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(Entry(row, 0), std::sqrt(openings[row] / 255), 1e-6);
    EXPECT_EQ(Entry(row, 255), 1.0f);
    // Light levels are clamped to 0..255, so 300 reads entry 255 and -5 reads entry 0.
    EXPECT_EQ(Entry(row, 300), 1.0f);
    EXPECT_EQ(Entry(row, -5), Entry(row, 0));
    for (int32_t light = 1; light < 256; light++) {
      EXPECT_GT(Entry(row, light), Entry(row, light - 1)) << light;
      // Light 255 is left out because every row ends at exactly 1 there.
      if (row > 0 && light < 255) EXPECT_GT(Entry(row, light), Entry(row - 1, light)) << light;
    }
  }
}

TEST_F(GLLightTable, AGammaSettingOutsideTheRowsTakesTheNearestRow) {
  LoadWads({{{"PALETTE", TestPalettes(1)}}});
  glx_InitGamma();
  EXPECT_EQ(Entry(-3, 10), Entry(0, 10));
  EXPECT_EQ(Entry(200, 10), Entry(4, 10));
}

TEST_F(GLLightTable, ALumpOfNumbersReplacesTheTableAndTheRootsAreTakenOnce) {
  // Differs from row to row, so a mixed-up row shows. Entry 128 of row 3 is 128 / 255 * 4 / 5,
  // about 0.402, and its root about 0.634.
  const auto number = [](int32_t n) { return (n % 256) / 255.0 * (1 + n / 256) / 5; };
  std::ostringstream text;
  text.precision(9);
  for (int32_t n = 0; n < 1280; n++) text << number(n) << "\n";
  GammaLump(text.str());
  glx_InitGamma();
  for (int32_t row = 0; row < 5; row++)
    for (int32_t light : {0, 1, 128, 255}) {
      const int32_t n = 256 * row + light;
      EXPECT_NEAR(Entry(row, light), std::sqrt(number(n)), 1e-6) << row << " " << light;
    }
  const float before = Entry(3, 128);
  // Taking the roots a second time would turn 0.634 into about 0.796.
  glx_InitGamma();
  EXPECT_EQ(Entry(3, 128), before);
  EXPECT_TRUE(glx_LightTableLoaded);
}

TEST_F(GLLightTable, AShortLumpIsReportedPerMissingNumberAndNegativesBecomeZero) {
  std::string text = "-1 x";
  // Entries 2 to 1277 are filled, leaving 1278 and 1279 of the 1280 without text. With the word at
  // entry 1 that makes three reports.
  for (int32_t n = 2; n < 1278; n++) text += " 0.25";
  GammaLump(text);
  TCapturePrint capture;
  glx_InitGamma();
  const std::string& log = capture.Text();
  size_t reports = 0;
  for (size_t at = log.find("Missing float"); at != std::string::npos; at = log.find("Missing float", at + 1)) reports++;
  EXPECT_EQ(reports, 3u) << "the word and the two numbers past the end";
  // The root of -1 would be NaN, so a negative has to become zero before the root is taken.
  EXPECT_EQ(Entry(0, 0), 0.0f);
  EXPECT_EQ(Entry(0, 1), 0.0f);
  // The root of 0.25.
  EXPECT_EQ(Entry(2, 7), 0.5f);
  EXPECT_EQ(Entry(4, 255), 0.5f) << "a missing number keeps the last value read";
  for (int32_t row = 0; row < 5; row++)
    for (int32_t light = 0; light < 256; light++) EXPECT_TRUE(std::isfinite(Entry(row, light)));
}

TEST(GLLightColour, AFixedColormapOfTheDisplayPlayerLightsEverythingFully) {
  TKeep<int32_t, int32_t> keep{displayplayer, players[1].fixedcolormap};
  // Player 1 is displayed, so a lookup fixed on player 0 would miss the colormap set below.
  displayplayer = 1;
  struct {
    int32_t colormap;
    float brightness, alpha;
    TGLColor expected;
  } const cases[] = {
      {0, 0.3f, 1.0f, {0.3f, 0.3f, 0.3f, 1.0f}},
      {0, 0.3f, 0.5f, {0.3f, 0.3f, 0.3f, 0.5f}},
      {1, 0.3f, 1.0f, {1, 1, 1, 1}},
      {32, 0.3f, 0.5f, {1, 1, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    // Any colormap but 0 replaces the brightness by 1, as both 1 and 32 show; the alpha passes
    // through in either case.
    players[1].fixedcolormap = c.colormap;
    const TGLColor colour = glx_LightColor(c.brightness, c.alpha);
    EXPECT_EQ(std::vector<float>({colour.r, colour.g, colour.b, colour.a}),
              std::vector<float>({c.expected.r, c.expected.g, c.expected.b, c.expected.a}))
        << c.colormap << " " << c.alpha;
  }
}

}  // namespace
