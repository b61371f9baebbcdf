// The script overlay's tests: the HUD fixture's fonts (letters 5 wide,
// digits 3, others 2; a glyph's pixels are its code), a grey palette (index
// i is (i, i, i), so a grey colour lands on its own index) and pictures
// among the patches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/v_palettes.h"
#include "game/ps_overlaydrawer.h"
#include "hud_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_ticker.h"

// A width x height picture whose texel (column i, row r) is i x 16 + r + 1
// (mod 255, never 0).
inline std::string CountingPicture(int32_t width, int32_t height) {
  std::vector<TTestColumn> columns;
  for (int32_t i = 0; i < width; i++) {
    TTestPost post{0, {}};
    for (int32_t r = 0; r < height; r++) post.texels.push_back(static_cast<uint8_t>((i * 16 + r) % 255 + 1));
    columns.push_back({post});
  }
  return PatchBytes(height, columns);
}

class TOverlayTest : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    savedscreen = gamescreen;
    savedtime = leveltime;
    gamescreen = GS_LEVEL;
    leveltime = 100;
  }
  void TearDown() override {
    drawer.reset();
    gamescreen = savedscreen;
    leveltime = savedtime;
    THudTest::TearDown();
  }

  // Fonts, the pictures "BOX" (4 x 3 of colour 50) and "COUNT16" (16 x 16
  // counting), the screens at the frame size and a drawer.
  void StartOverlay(int32_t width = 320, int32_t height = 200) {
    AddFonts();
    Marker("P_START");
    Add("BOX", PlainPatch(4, 3, 50));
    Add("COUNT16", CountingPicture(16, 16));
    Marker("P_END");
    Start(width, height);
    // Exact greys, whatever the gamma row makes of the palette lump.
    for (int32_t i = 0; i < 256; i++) Palette32[i] = static_cast<uint32_t>(i) * 0x010101u;
    drawer = std::make_unique<TOverlayDrawer>();
  }

  uint8_t At(int32_t x, int32_t y) const { return drawer->Layer()[y * OVERLAYWIDTH + x]; }
  // The layer bytes that are not 0.
  int32_t Lit() const {
    int32_t n = 0;
    for (int32_t i = 0; i < OVERLAYSIZE; i++) n += drawer->Layer()[i] != 0;
    return n;
  }

  std::unique_ptr<TOverlayDrawer> drawer;
  gamescreen_t savedscreen = GS_TITLEPAGE;
  int32_t savedtime = 0;
};
