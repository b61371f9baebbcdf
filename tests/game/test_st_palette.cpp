// The screen palette of a level: palette 0 of "PALETTE" is applied by the
// first frame after a level starts, and again only after the next start.
#include <gtest/gtest.h>

#include <string>

#include "Base/v_palettes.h"
#include "game/st_stuff.h"
#include "render_soft/core/render_data_fixture.h"

namespace {

class StatusBarPalette : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    ST_ResetPalette();
  }
  void TearDown() override {
    ST_ResetPalette();
    TRenderDataTest::TearDown();
  }
};

TEST_F(StatusBarPalette, AWarpedLevelShowsPaletteZeroFromItsFirstFrame) {
  // Palette 0 all mid-grey, palette 1 white.
  Add("PALETTE", std::string(768, '\x20') + std::string(768, '\x3f'));
  Install();
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u) << "no level started";
  ST_StartLevel();
  ST_UpdatePalette();
  const uint32_t grey = ScreenPalette32[5];
  EXPECT_NE(grey, 0u);
  EXPECT_EQ(ScreenPalette32[200], grey);
  // Shown already: not set again until the next level starts.
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u);
  ST_StartLevel();
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], grey);
}

TEST_F(StatusBarPalette, AShortOrMissingPaletteLumpSetsNothing) {
  Add("PALETTE", std::string(100, '\x20'));
  Install();
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_StartLevel();
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u);
}

}  // namespace
