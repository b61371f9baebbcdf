// Light factors and 32-bit entries of colormap rows, and screen remapping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lightfactor.h"
#include "resources/v_video.h"
#include "support/test_support.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// 32 rows; row r maps b to (b x 7 + r) & 255; 32-bit entry i is i + 0x1000000.
class ColormapLight : public ::testing::Test {
 protected:
  void SetUp() override {
    maps.resize(32 * 256);
    // The factor 7 is odd, so within a row all 256 bytes map to different values and a wrong
    // source byte shows. Byte 10 in row 3 gives 73.
    for (size_t i = 0; i < maps.size(); i++) maps[i] = static_cast<uint8_t>(((i & 255) * 7 + i / 256) & 255);
    for (size_t i = 0; i < colors.size(); i++) colors[i] = static_cast<uint32_t>(i + 0x1000000);
    ActiveColormaps = maps.data();
    ActiveColormapsSize = static_cast<int32_t>(maps.size());
    Colormaps32 = colors.data();
    Colormaps32Size = static_cast<int32_t>(colors.size());
    for (size_t i = 0; i < screen.size(); i++) screen[i] = static_cast<uint8_t>(i);
    saved = ScreenBuffers[4];
    ScreenBuffers[4] = screen.data();
  }
  // The globals point into the fixture's vectors, so they must be reset before those are
  // destroyed.
  void TearDown() override {
    ActiveColormaps = nullptr;
    ActiveColormapsSize = 0;
    Colormaps32 = nullptr;
    Colormaps32Size = 0;
    ScreenBuffers[4] = saved;
  }

  std::vector<uint8_t> maps;
  std::vector<uint32_t> colors = std::vector<uint32_t>(32 * 256);
  std::vector<uint8_t> screen = std::vector<uint8_t>(VIRTUALWIDTH * VIRTUALHEIGHT);
  uint8_t* saved = nullptr;
};

TEST_F(ColormapLight, LightFactorsFallBy2048ARow) {
  EXPECT_EQ(R_ColormapToLightFactor(nullptr), -1);
  EXPECT_EQ(R_ColormapToLightFactor(maps.data()), 65536);
  // The factor is (32 - row) x 2048, here 16 x 2048 = 32768. A pointer to anywhere inside the row
  // gives the same result, as the next line checks with byte 255.
  EXPECT_EQ(R_ColormapToLightFactor(maps.data() + 16 * 256), 32768);
  EXPECT_EQ(R_ColormapToLightFactor(maps.data() + 16 * 256 + 255), 32768);
  EXPECT_EQ(R_ColormapToLightFactor(maps.data() + 31 * 256), 2048);
}

TEST_F(ColormapLight, The32BitEntryOfARowIsAtTheSameOffset) {
  // Null stands for entry 1536, the start of row 6, since 6 x 256 = 1536.
  EXPECT_EQ(R_Colormap32For(nullptr), colors.data() + 1536);
  for (int32_t k : {0, 1, 6, 31}) EXPECT_EQ(R_Colormap32For(maps.data() + k * 256), colors.data() + k * 256);
}

TEST_F(ColormapLight, RowsOutsideTheTableAreFatal) {
  // One past the end is the first address that must be refused. The array below is a separate
  // object, outside the table altogether.
  const uint8_t* past = maps.data() + maps.size();
  const uint8_t before[1] = {};
  EXPECT_THAT([&] { R_ColormapToLightFactor(past); },
              ThrowsMessage<TFatalError>("R_ColormapToLightFactor(): Colormap row outside the colormap table"));
  EXPECT_THAT([&] { R_Colormap32For(before); },
              ThrowsMessage<TFatalError>("R_Colormap32For(): Colormap row outside the colormap table"));
  // A 32-bit table shorter than the colormaps.
  Colormaps32Size = 1536;
  EXPECT_THAT([&] { R_Colormap32For(nullptr); },
              ThrowsMessage<TFatalError>("R_Colormap32For(): Entry 1536 outside the 32-bit colour table"));
  EXPECT_EQ(R_Colormap32For(maps.data() + 1535), colors.data() + 1535);
  // With no active table, even a pointer that was valid before must be refused.
  ActiveColormaps = nullptr;
  EXPECT_THAT([&] { R_ColormapToLightFactor(maps.data()); }, ThrowsMessage<TFatalError>(HasSubstr("outside")));
}

TEST_F(ColormapLight, ARemapChangesExactlyTheCountedBytes) {
  // The arguments are offset, count, screen and colormap: bytes 10 to 109 of screen 4 go through
  // row 3.
  R_ApplyColormapToScreen(10, 100, 4, 3);
  for (int32_t i = 0; i < static_cast<int32_t>(screen.size()); i++) {
    const auto b = static_cast<uint8_t>(i);
    EXPECT_EQ(screen[i], i >= 10 && i < 110 ? maps[3 * 256 + b] : b) << i;
  }
  // The whole screen, through the last row.
  R_ApplyColormapToScreen(0, VIRTUALWIDTH * VIRTUALHEIGHT, 4, 31);
  // The first remap did not touch this byte, so it still holds 255, and row 31 turns it into (255
  // x 7 + 31) & 255 = 24.
  EXPECT_EQ(screen[63999], maps[31 * 256 + static_cast<uint8_t>(63999)]);
  // An empty range that starts exactly at the end of the screen is accepted.
  R_ApplyColormapToScreen(64000, 0, 4, 0);
}

TEST_F(ColormapLight, ARemapOutsideTheScreenOrTheTableIsFatal) {
  // 63991 + 10 passes the 64000 bytes by one. With INT32_MAX the sum of offset and count overflows
  // 32 bits, so the range test cannot rely on a plain 32-bit addition.
  struct {
    int32_t offset, count, screen, colormap;
    const char* message;
  } const cases[] = {
      {0, 10, NUMSCREENS, 0, "R_ApplyColormapToScreen(): Invalid screen 7"},
      {0, 10, -1, 0, "R_ApplyColormapToScreen(): Invalid screen -1"},
      {-1, 10, 4, 0, "R_ApplyColormapToScreen(): 10 bytes from -1 outside screen 4"},
      {63991, 10, 4, 0, "R_ApplyColormapToScreen(): 10 bytes from 63991 outside screen 4"},
      {10, -1, 4, 0, "R_ApplyColormapToScreen(): -1 bytes from 10 outside screen 4"},
      {10, INT32_MAX, 4, 0, "R_ApplyColormapToScreen(): 2147483647 bytes from 10 outside screen 4"},
      {0, 10, 4, 32, "R_ApplyColormapToScreen(): Invalid colormap 32"},
      {0, 10, 4, -1, "R_ApplyColormapToScreen(): Invalid colormap -1"},
  };
  const std::vector<uint8_t> before = screen;
  for (const auto& c : cases)
    EXPECT_THAT([&] { R_ApplyColormapToScreen(c.offset, c.count, c.screen, c.colormap); },
                ThrowsMessage<TFatalError>(std::string(c.message)));
  // A refused call must stop before it writes its first byte.
  EXPECT_EQ(screen, before);
}

}  // namespace
