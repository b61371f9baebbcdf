// The fog tint of custom colormaps: the channel shares of the colour cube
// after the first map, and the density factor they give.
#include <gtest/gtest.h>

#include <string>

#include "render_data_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_colormaptint.h"
#include "render_soft/core/r_customcolormaps.h"

namespace {

// Greys, with entry 5 black and entry 7 pure red.
std::string TintPalette() {
  std::string palette = GreyPalette();
  palette.replace(5 * 3, 3, std::string(3, '\0'));
  palette.replace(7 * 3, 3, std::string("\xFF\0\0", 3));
  return palette;
}

std::string Identity() {
  std::string map;
  for (int32_t i = 0; i < 256; i++) map.push_back(static_cast<char>(i));
  return map;
}

class ColormapTint : public TRenderDataTest {
 protected:
  void TearDown() override {
    R_ShutDownCustomColormaps();
    TRenderDataTest::TearDown();
  }
};

TEST_F(ColormapTint, SharesOfTheChannelsThatSurviveTheFirstMap) {
  Add("PALETTE", TintPalette());
  Add("SHADES", TestShades());
  Marker("C_START");
  Add("BLACK", std::string(256, '\x05'));
  Add("RED", std::string(8192, '\x07'));
  Add("ALLZERO", std::string(256, '\0'));
  Add("SAME", Identity());
  Marker("C_END");
  Install();
  R_InitColormapData();
  R_InitCustomColormaps();
  R_InitColormapTints();
  ASSERT_EQ(CustomColormapCount, 4);
  const struct {
    const char* name;
    float red, green, blue, factor;
  } cases[] = {
      {"BLACK", 0, 0, 0, 6},
      // Green and blue have no share: 2 each on top of 5.
      {"RED", 1, 0, 0, 9},
      // Zeros stand for the palette's black, entry 5 here.
      {"ALLZERO", 0, 0, 0, 6},
  };
  for (int32_t i = 0; i < 3; i++) {
    const customcolormap_t& map = CustomColormaps[i];
    const auto& c = cases[i];
    ASSERT_EQ(map.name, c.name);
    EXPECT_NEAR(map.TintRed, c.red, 1e-5) << c.name;
    EXPECT_NEAR(map.TintGreen, c.green, 1e-5) << c.name;
    EXPECT_NEAR(map.TintBlue, c.blue, 1e-5) << c.name;
    EXPECT_NEAR(map.FogDensityFactor, c.factor, 1e-4) << c.name;
  }
  // Greys map to themselves, reds also to the red entry: shares summing to
  // 1, each below 1, so 5 + 2 x (3 - 1).
  const customcolormap_t& same = CustomColormaps[3];
  EXPECT_NEAR(same.TintRed + same.TintGreen + same.TintBlue, 1.0f, 1e-5);
  EXPECT_GT(same.TintRed, same.TintGreen);
  EXPECT_FLOAT_EQ(same.TintGreen, same.TintBlue);
  EXPECT_NEAR(same.FogDensityFactor, 9.0f, 1e-4);
  // The 256-byte lump grew to 32 levels, the 8,192-byte one kept its size.
  EXPECT_EQ(CustomColormaps[0].data.size(), 8192u);
  EXPECT_EQ(CustomColormaps[0].mapcount, 32);
  EXPECT_EQ(CustomColormaps[1].mapcount, 32);
  EXPECT_EQ(CustomColormaps[1].palette0[0], 0xFF0000u);
}

}  // namespace
