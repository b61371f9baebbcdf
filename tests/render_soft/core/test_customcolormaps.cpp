// The custom colormaps: the factor tables, the lumps between C_START and
// C_END, their RGB tables and their light tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Base/i_video.h"
#include "render_data_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"

namespace {

// Covers how a custom colormap is loaded and prepared, from the brightness factors to the tables a
// view uses. The factor tables turn the ratio between a wanted and a given channel into an index
// from 0 to 255, and the RGB table of each colormap is built through them. The lump tests add base
// data and marked lumps, then call Load, which sets up the base colormaps before the custom ones.
// The results are the CustomColormaps globals, which TearDown releases. The last test selects a
// colormap and changes the view width to see which light tables are rebuilt.
TEST(ColormapFactors, RiseFromOneSixtyFourthTo256) {
  R_InitColormapFactors();
  const struct {
    int32_t i;
    double f;
  } factors[] = {{0, 0}, {1, 1 / 64.0}, {64, 1.0}, {128, 2.0}, {192, 5.0625}, {255, 256}};
  for (const auto& c : factors) EXPECT_DOUBLE_EQ(ColormapFactors[c.i], c.f) << c.i;
  EXPECT_NEAR(ColormapFactors[254], 128.0, 0.01);
  // The factors must rise strictly, so that a ratio has one place in the table.
  for (int32_t i = 1; i < 256; i++) ASSERT_LT(ColormapFactors[i - 1], ColormapFactors[i]) << i;
  // Factor 64 is 1.0 and leaves a channel as it is. Factor 1 gives 200 / 64 = 3.125, stored as 3,
  // and factor 255 would give 256, which is held at 255.
  EXPECT_EQ(ColormapFactorTable[64][200], 200);
  EXPECT_EQ(ColormapFactorTable[32][201], 100);  // 100.5 to even
  EXPECT_EQ(ColormapFactorTable[1][200], 3);
  EXPECT_EQ(ColormapFactorTable[255][1], 255);
  const struct {
    double ratio;
    int32_t index;
  } indexes[] = {{0.5, 32}, {1.0, 64}, {2.5, 143}, {0.0078125, 1}, {200, 255},
                 {0, 0},    {-3, 0},   {256, 255}, {1000, 255}};
  // The nearest factor is taken: 200 lies between 128 and 256 but closer to 256, hence 255. A tiny
  // positive ratio such as 1/128 still gives 1, while 0 and negative ratios give 0 and large ones
  // stop at 255.
  for (const auto& c : indexes) EXPECT_EQ(R_ColormapFactorIndex(c.ratio), c.index) << c.ratio;
  EXPECT_EQ(R_ColormapChannelFactor(100, 0), 0);
  EXPECT_EQ(R_ColormapChannelFactor(0, 2), 128);  // a cell of 0 counts as 1
  EXPECT_EQ(R_ColormapChannelFactor(100, 50), 32);
}

// Entry is a plain function pointer, so the lambdas passed to it can't capture anything.
std::string Map(int32_t maps, uint8_t (*entry)(int32_t map, int32_t index)) {
  std::string bytes;
  for (int32_t m = 0; m < maps; m++)
    for (int32_t i = 0; i < 256; i++) bytes.push_back(static_cast<char>(entry(m, i)));
  return bytes;
}

class CustomColormapLumps : public TRenderDataTest {
 protected:
  void TearDown() override {
    R_ShutDownCustomColormaps();
    TRenderDataTest::TearDown();
  }
  // The order matters: zeros in custom maps become BlackColorIndex, which R_InitColormapData sets.
  void Load() {
    Install();
    R_InitColormapData();
    R_InitCustomColormaps();
  }
  void AddBase() {
    Add("PALETTE", GreyPalette());
    Add("SHADES", TestShades());
  }
};

TEST_F(CustomColormapLumps, TheLastLumpOfANameInsideTheMarkersAtItsPlace) {
  AddBase();
  Add("OUTSIDE", std::string(256, '\x05'));
  Marker("C_START");
  Add("FOG", std::string(256, '\x01'));
  Add("DARK", std::string(256, '\x02'));
  // The second FOG replaces the first and takes its own place, which puts DARK at index 0. Map m
  // is filled with m + 1, so the byte at 39 * 256 must be 40.
  Add("FOG", Map(40, [](int32_t m, int32_t) { return static_cast<uint8_t>(m + 1); }));
  Marker("C_END");
  Add("AFTER", std::string(256, '\x06'));
  Load();
  ASSERT_EQ(CustomColormapCount, 2);
  EXPECT_EQ(CustomColormaps[0].name, "DARK");
  EXPECT_EQ(CustomColormaps[1].name, "FOG");
  EXPECT_EQ(CustomColormaps[1].lump, W_GetNumForName("FOG"));
  // One map becomes 32 of it; more maps are kept.
  EXPECT_EQ(CustomColormaps[0].mapcount, 32);
  EXPECT_EQ(CustomColormaps[0].data, std::vector<uint8_t>(8192, 2));
  EXPECT_EQ(CustomColormaps[1].mapcount, 40);
  EXPECT_EQ(CustomColormaps[1].data[39 * 256], 40);
  TRendererTextureNames names;
  EXPECT_EQ(names.CustomColormapNumForName("dark"), 0);
  EXPECT_EQ(names.CustomColormapNumForName("Fog"), 1);
  EXPECT_EQ(names.CustomColormapNumForName("OUTSIDE"), -1);
  // After the shutdown a name that was found before must give -1, not an index into released
  // colormaps.
  R_ShutDownCustomColormaps();
  EXPECT_EQ(CustomColormapCount, 0);
  EXPECT_EQ(names.CustomColormapNumForName("DARK"), -1);
}

TEST_F(CustomColormapLumps, ZerosBecomeBlackAndShortLumpsTheIdentity) {
  AddBase();
  Marker("C_START");
  Add("HOLES", Map(2, [](int32_t m, int32_t i) { return static_cast<uint8_t>(m == 1 && i < 10 ? 0 : 7); }));
  Add("SHORT", std::string(3, '\x09'));
  Marker("C_END");
  // The capture has to exist before Load, which prints the warning. The text is compared whole, so
  // HOLES with its two full maps must not warn.
  TCapturePrint print;
  Load();
  ASSERT_EQ(CustomColormapCount, 2);
  EXPECT_EQ(print.Text(), "I_Warning: R_InitCustomColormaps(): Colormap SHORT is shorter than 256 bytes\r\n");
  const customcolormap_t& holes = CustomColormaps[0];
  ASSERT_EQ(holes.data.size(), 8192u);
  // The last map (with its blacks) fills maps 2..31.
  for (int32_t m = 1; m < 32; m++)
    for (int32_t i = 0; i < 256; i++)
      ASSERT_EQ(holes.data[static_cast<size_t>(m * 256 + i)], i < 10 ? BlackColorIndex : 7) << m << " " << i;
  const customcolormap_t& shorter = CustomColormaps[1];
  ASSERT_EQ(shorter.data.size(), 8192u);
  for (int32_t m = 0; m < 32; m++)
    for (int32_t i = 0; i < 256; i++) {
      // The lump's three bytes are kept and colours 3 to 255 map to themselves. This filled map is
      // then repeated 32 times.
      const int32_t expected = i < 3 ? 9 : i;
      ASSERT_EQ(shorter.data[static_cast<size_t>(m * 256 + i)], expected) << m << " " << i;
    }
}

TEST_F(CustomColormapLumps, TheRGBTableRecoloursAsTheFirstMap) {
  AddBase();
  Marker("C_START");
  Add("SAME", Map(1, [](int32_t, int32_t i) { return static_cast<uint8_t>(i); }));
  Add("HALF", Map(1, [](int32_t, int32_t i) { return static_cast<uint8_t>(i / 2); }));
  Marker("C_END");
  Load();
  ASSERT_EQ(CustomColormapCount, 2);
  const customcolormap_t& same = CustomColormaps[0];
  // Entry 0 is black's index in the grey palette's map: 1.
  EXPECT_EQ(same.palette0[0], 0x010101u);
  EXPECT_EQ(same.palette0[200], 0xC8C8C8u);
  // The table has 32 steps for each channel, red in the highest place. Step v stands for the
  // channel value 8 * v, so the last one is 248.
  const auto cell = [](int32_t r, int32_t g, int32_t b) { return static_cast<size_t>(r * 1024 + g * 32 + b); };
  // Every grey of the palette maps to itself; channels of 0 stay 0.
  for (int32_t v = 1; v < 32; v++) ASSERT_EQ(same.rgbtable[cell(v, v, v)], 0x010101u * (8 * v)) << v;
  EXPECT_EQ(same.rgbtable[cell(0, 0, 0)], 0u);
  EXPECT_EQ(same.rgbtable[cell(31, 0, 0)] & 0x00FFFF, 0u);
  EXPECT_EQ(same.rgbtable[cell(0, 12, 0)] & 0xFF00FF, 0u);
  // A darkening map shows greys up to 127: a cell of 160 takes the factor
  // from 160 to 127.
  const customcolormap_t& half = CustomColormaps[1];
  const uint32_t dark = half.rgbtable[cell(20, 20, 20)];
  // Step 20 stands for 160 and the brightest grey this map shows is 127, a ratio of about 0.79.
  // Multiplying by 0x010101 puts the one channel result in all three.
  EXPECT_EQ(dark, 0x010101u * ColormapFactorTable[R_ColormapChannelFactor(160, 127)][160]);
  EXPECT_LT(dark & 0xFF, 160u);
}

TEST_F(CustomColormapLumps, LightTablesFollowTheWindowWidth) {
  AddBase();
  Marker("C_START");
  Add("FOG", Map(32, [](int32_t m, int32_t) { return static_cast<uint8_t>(m + 1); }));
  Marker("C_END");
  Load();
  ASSERT_EQ(CustomColormapCount, 1);
  customcolormap_t& map = CustomColormaps[0];
  const int32_t savedwidth = viewwidth, savedscreen = ScreenWidth;
  R_ApplyCustomColormapLights();  // none active: nothing
  EXPECT_EQ(map.lightwidth, 0);
  activecustomcolormap = &map;
  viewwidth = 320;
  ScreenWidth = 640;
  R_ApplyCustomColormapLights();
  // The light tables hold pointers into map.data, so that vector must not be reallocated while
  // they are in use.
  const auto row = [&map](int32_t r) { return map.data.data() + r * 256; };
  EXPECT_EQ(map.zlight[15][0], row(0));
  EXPECT_EQ(map.zlight[0][127], row(31));
  EXPECT_EQ(map.zlight[8][9], row(20));
  // With the view at half the screen width, the step counts double: 28 - 10 x (640 / 320) / 2 =
  // 18.
  EXPECT_EQ(map.scalelight[8][10], row(18));
  EXPECT_EQ(map.lightwidth, 320);
  // The null entries are markers: a rebuild would overwrite them.
  map.scalelight[8][10] = nullptr;
  map.zlight[8][9] = nullptr;
  R_ApplyCustomColormapLights();  // the same width: nothing rebuilt
  EXPECT_EQ(map.scalelight[8][10], nullptr);
  viewwidth = 640;
  R_ApplyCustomColormapLights();
  EXPECT_EQ(map.scalelight[8][10], row(23));  // 28 - 10 / 2
  EXPECT_EQ(map.zlight[8][9], nullptr);       // the distance table is built once
  activecustomcolormap = nullptr;
  viewwidth = savedwidth;
  ScreenWidth = savedscreen;
}

}  // namespace
