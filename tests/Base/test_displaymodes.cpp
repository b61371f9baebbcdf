#include <gtest/gtest.h>

#include "video_fixture.h"

namespace {

using DisplayModes = TVideoTest;
using mode_t = TDummyVideoState::mode_t;

std::vector<std::array<int32_t, 3>> Listed() {
  std::vector<std::array<int32_t, 3>> listed;
  for (const displaymode_t& m : I_DisplayModes()) listed.push_back({m.width, m.height, m.bitsperpixel});
  return listed;
}

void Offer(std::vector<mode_t> modes) {
  I_DummyVideo().modes = std::move(modes);
  I_EnumDisplayModes();
}

TEST_F(DisplayModes, NearestModeMeasuresFromTheFrame) {
  ScreenWidth = 700;
  ScreenHeight = 500;
  Offer({{800, 600, 32}, {640, 480, 32}});
  EXPECT_EQ(I_NearestDisplayMode(700, 500), 0);  // 640 x 480, sorted first
  EXPECT_EQ(I_DisplayModes()[0].width, 640);
  // An exact match wins; without one the frame size, not the request, counts.
  EXPECT_EQ(I_NearestDisplayMode(800, 600), 1);
  EXPECT_EQ(I_NearestDisplayMode(1600, 1200), 0);
  I_SelectDisplaySize(1);
  EXPECT_EQ(DisplayWidth, 640);
  EXPECT_EQ(DisplayHeight, 480);
  // Equal distances: the first in list order; 50 per larger side.
  ScreenWidth = 720;
  ScreenHeight = 540;
  EXPECT_EQ(I_NearestDisplayMode(1, 1), 0);  // 100 against 100 + 100
  ScreenWidth = 840;
  ScreenHeight = 630;
  EXPECT_EQ(I_NearestDisplayMode(1, 1), 1);
}

// A framed window fits on the desktop with its frame: on a desktop whose one
// mode is its own size the window is the desktop less the frame.
TEST_F(DisplayModes, AFramedWindowFitsOnTheDesktopWithItsFrame) {
  int w = 0, h = 0;
  I_PlatformDesktopSize(w, h);
  ScreenWidth = w;
  ScreenHeight = h;
  // The headless body's frame.
  I_DummyVideo().windowmode = 2;
  int32_t framewidth = 0, frameheight = 0;
  I_GetWindowBorderSize(framewidth, frameheight);
  ASSERT_GT(frameheight, 0);
  struct {
    const char* name;
    std::vector<mode_t> modes;
    int32_t width, height;
  } const cases[] = {
      {"the desktop's mode alone", {{w, h, 32}}, w - framewidth, h - frameheight},
      {"a smaller mode", {{w, h, 32}, {w - 100, h - 100, 32}, {320, 200, 32}}, w - 100, h - 100},
  };
  for (const auto& c : cases) {
    Offer(c.modes);
    I_SelectDisplaySize(2);
    EXPECT_EQ(DisplayWidth, c.width) << c.name;
    EXPECT_EQ(DisplayHeight, c.height) << c.name;
  }
  // The mode nearest the frame stays when it fits.
  ScreenWidth = 320;
  ScreenHeight = 200;
  Offer({{w, h, 32}, {w - 100, h - 100, 32}, {320, 200, 32}});
  I_SelectDisplaySize(2);
  EXPECT_EQ(DisplayWidth, 320);
  EXPECT_EQ(DisplayHeight, 200);
}

TEST_F(DisplayModes, ListIsFilteredDeduplicatedAndSorted) {
  Offer({{1024, 768, 32},
         {800, 600, 32},
         {1024, 768, 32},  // another refresh rate
         {800, 480, 32},
         {319, 240, 32},
         {640, 199, 32},
         {5120, 2880, 32},
         {4096, 3072, 32},
         {1280, 720, 16},
         {800, 600, 32}});
  EXPECT_EQ(Listed(), (std::vector<std::array<int32_t, 3>>{
                          {800, 480, 32}, {800, 600, 32}, {1024, 768, 32}, {4096, 3072, 32}}));
  EXPECT_EQ(I_FindDisplayMode(1024, 768), 2);
  EXPECT_EQ(I_FindDisplayMode(1280, 720), -1);
}

TEST_F(DisplayModes, SixteenBitDesktopsAndEmptyLists) {
  Offer({{320, 200, 16}, {640, 480, 16}, {1024, 768, 24}, {640, 480, 16}, {8192, 4096, 16}, {800, 600, 8}});
  EXPECT_EQ(Listed(), (std::vector<std::array<int32_t, 3>>{{640, 480, 16}, {1024, 768, 24}}));
  Offer({{800, 600, 8}});
  EXPECT_EQ(Listed(), (std::vector<std::array<int32_t, 3>>{{320, 200, 32}, {640, 400, 32}}));
}

TEST_F(DisplayModes, WithoutAListTheDesktopAnswers) {
  I_ClearDisplayModes();
  EXPECT_EQ(I_FindDisplayMode(640, 480), -1);
  EXPECT_EQ(I_NearestDisplayMode(640, 480), -1);
  ScreenWidth = 1280;
  ScreenHeight = 1024;
  I_SelectDisplaySize(1);
  int w = 0, h = 0;
  I_PlatformDesktopSize(w, h);
  EXPECT_EQ(DisplayWidth, w);
  EXPECT_EQ(DisplayHeight, h);
  DisplayWidth = DisplayHeight = 1;
  I_SelectDisplaySize(0);
  EXPECT_EQ(DisplayWidth, w);
  // Clipping only shrinks.
  DisplayWidth = 5000;
  DisplayHeight = 100;
  EXPECT_TRUE(I_ClipToDesktop());
  EXPECT_EQ(DisplayWidth, w);
  EXPECT_EQ(DisplayHeight, 100);
  EXPECT_FALSE(I_ClipToDesktop());
}

}  // namespace
