// The light-boost table and its console command, the light texture with its
// five fall-off curves.
#include <gtest/gtest.h>

#include <string>

#include "Base/m_defaults.h"
#include "render_soft/core/r_lightboost.h"
#include "support/test_support.h"

namespace {

// Checks two square lookup tables, each kept as one flat array with whole columns one after
// another, through small readers that turn a column and a row into an index. Each test sets the
// global settings, builds a table and compares chosen cells with values worked out by hand, along
// with the extents that say which rows of a column lie inside the circle. The tables are global
// and outlast a test, so the fixture shuts both down afterwards and the next test starts with a
// new build.
uint32_t Boost(int32_t column, int32_t row) { return lightboosttable[column * LIGHTBOOSTSIZE + row]; }
uint32_t Texel(int32_t u, int32_t v) { return lighttexture[u * LIGHTTEXTURESIZE + v]; }

class LightBoost : public ::testing::Test {
 protected:
  void TearDown() override {
    R_ShutDownLightBoost();
    R_ShutDownLightTexture();
  }
  TKeep<int32_t, int32_t, int32_t> keep{lightboostfactor, lightmapcolorintensity, r_lightmapfadeoutfunc};
};

TEST_F(LightBoost, TableRisesLinearlyTowardTheCentre) {
  lightboostfactor = 192;
  R_InitLightBoost();
  EXPECT_EQ(Boost(128, 128), 114496u);  // 0x10000 + 255 x 192
  // The added term loses two steps per cell of distance: 255 - 128 = 127 at distance 64, so the
  // cell holds 0x10000 + 127 x 192 = 89920.
  EXPECT_EQ(Boost(128, 64), 89920u);    // distance 64
  EXPECT_EQ(Boost(64, 128), 89920u);
  EXPECT_EQ(Boost(0, 0), 0x10000u);     // beyond 128
  EXPECT_EQ(Boost(128, 0), 0x10000u);   // distance 128: Round(256) leaves no term
  // An extent includes cells at exactly distance 128. Column 255 is 127 away from the centre
  // column, which leaves 15 rows on either side of row 128: 113 to 143, or 31 cells.
  const struct {
    int32_t column, first, count;
  } extents[] = {{128, 0, 256}, {0, 128, 1}, {255, 113, 31}};
  for (const auto& e : extents) {
    EXPECT_EQ(lightboostextent[e.column].first, e.first) << e.column;
    EXPECT_EQ(lightboostextent[e.column].count, e.count) << e.column;
  }
  // A configuration value past the range is clamped, so products stay in 32 bits.
  lightboostfactor = 5000;
  R_InitLightBoost();
  EXPECT_EQ(Boost(128, 128), 0x10000u + 255u * 1024u);
}

TEST_F(LightBoost, CommandRefusesValuesOutsideItsRange) {
  lightboostfactor = 192;
  R_InitLightBoost();
  // The cases run in order on one setting, so a refused value must leave the factor of the case
  // before it: 1025 still expects 1024. Text that is no number is refused like a number out of
  // range.
  const struct {
    const char* value;
    int32_t factor;
    const char* printed;
  } cases[] = {
      {"", 192, "Current setting: lightboostfactor = 192\r\n"},
      {"10", 192, "Please specify a value in range [16..1024]\r\n"},
      {"abc", 192, "Please specify a value in range [16..1024]\r\n"},
      {"16", 16, "Current setting: lightboostfactor = 16\r\n"},
      {"1024", 1024, "Current setting: lightboostfactor = 1024\r\n"},
      {"1025", 1024, "Please specify a value in range [16..1024]\r\n"},
      {"1024", 1024, "Current setting: lightboostfactor = 1024\r\n"},
  };
  for (const auto& c : cases) {
    TCapturePrint print;
    R_CmdLightBoostFactor(c.value, "");
    EXPECT_EQ(print.Text(), c.printed) << c.value;
    EXPECT_EQ(lightboostfactor, c.factor) << c.value;
    // The centre cell follows the factor, which shows that an accepted value also rebuilds the
    // table.
    EXPECT_EQ(Boost(128, 128), 0x10000u + 255u * static_cast<uint32_t>(c.factor)) << c.value;
  }
}

TEST_F(LightBoost, TextureCurves) {
  // (64 + 32, 64) lies at distance 32: c = 128.
  const int32_t atdistance32[5] = {127, 164, 191, 180, R_LightFadeCurve(127)};
  for (int32_t curve = 0; curve < 5; curve++) {
    R_UpdateLightTexture(128, curve);
    // Curve 4 stops short of 255 at the centre: its value there is 250, so the texel is 250 x 128
    // = 32000 instead of 32640.
    EXPECT_EQ(Texel(64, 64), curve == 4 ? uint32_t(R_LightFadeCurve(255)) * 128 : 32640u) << curve;
    EXPECT_EQ(Texel(96, 64), uint32_t(atdistance32[curve]) * 128) << curve;
    EXPECT_EQ(Texel(64, 0), 0u) << curve;  // distance 64: c = 256
    EXPECT_EQ(Texel(0, 0), 0u) << curve;
  }
  EXPECT_EQ(lighttextureextent[64].first, 0);
  EXPECT_EQ(lighttextureextent[64].count, 128);
  EXPECT_EQ(lighttextureextent[0].first, 64);
  EXPECT_EQ(lighttextureextent[0].count, 1);
  // Inputs 75 and 76 sit on both sides of a jump from 100 to 158, so a limit that is off by one
  // fails here.
  const struct {
    int32_t a, value;
  } fades[] = {{0, 0}, {3, 4}, {75, 100}, {76, 158}, {255, 250}};
  for (const auto& f : fades) EXPECT_EQ(R_LightFadeCurve(f.a), f.value) << f.a;
}

TEST_F(LightBoost, TextureIsRebuiltOnlyForNewSettings) {
  lightmapcolorintensity = 1000;
  r_lightmapfadeoutfunc = -3;
  R_InitLightTexture();  // clamped to 256 and curve 0
  EXPECT_EQ(Texel(64, 64), 255u * 256);
  // These are the clamped settings already in force, so the texel must keep its value.
  R_UpdateLightTexture(256, 0);
  EXPECT_EQ(Texel(64, 64), 255u * 256);
  R_UpdateLightTexture(64, 2);
  EXPECT_EQ(Texel(64, 64), 255u * 64);
  EXPECT_EQ(Texel(96, 64), 191u * 64);
}

}  // namespace
