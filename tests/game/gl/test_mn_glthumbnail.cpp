// The savegame thumbnail in the OpenGL build: it samples the view window of
// the window's frame buffer, whose rows run bottom-up, inside the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "game/m_menu.h"
#include "game/mn_glthumbnail.h"
#include "render_soft/core/r_view.h"
#include "resources/v_nearestcolor.h"
#include "support/test_support.h"

namespace {

// A 640 x 400 frame as read back: row 0 the bottom row; pixel (x, y) holds
// palette entry (x + 3 * y) mod 256.
std::vector<uint32_t> frame;
// Copies all of `frame`, so the caller's buffer must hold 640 * 400 pixels, the size SetUp gives
// to the screen.
void ReadFrame(uint32_t* pixels) { std::copy(frame.begin(), frame.end(), pixels); }

class GLThumbnail : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy_n(Palette32, 256, savedpalette_.begin());
    gl_screenwidth = 640;
    gl_screenheight = 400;
    // Red rises and blue falls with the index, so no two entries share a colour: entry 200 is
    // 0xFFC80037.
    for (int32_t i = 0; i < 256; i++) Palette32[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i);
    frame.assign(640 * 400, 0);
    // The mask drops the alpha byte, so a pixel is 0x00RRGGBB. One step in x moves one palette
    // entry and one step in y moves three, so a sample from a neighbouring row or column has
    // another colour.
    for (int32_t y = 0; y < 400; y++)
      for (int32_t x = 0; x < 640; x++) frame[size_t(y) * 640 + x] = Palette32[(x + 3 * y) % 256] & 0xFFFFFF;
    // The whole source is assigned first and its `read` replaced after; the other way round the
    // assignment would overwrite ReadFrame.
    MN_ThumbnailFrameSource = MN_GLThumbnailFrame;
    MN_ThumbnailFrameSource.read = ReadFrame;
  }
  void TearDown() override {
    MN_ThumbnailFrameSource = MN_SoftwareThumbnailFrame;
    std::copy(savedpalette_.begin(), savedpalette_.end(), Palette32);
  }
  static void View(int32_t x, int32_t y, int32_t w, int32_t h) {
    viewwindowx = x;
    viewwindowy = y;
    viewwidth = w;
    viewheight = h;
  }

  TKeep<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> keep_{gl_screenwidth, gl_screenheight, viewwindowx,
                                                                   viewwindowy,    viewwidth,      viewheight};
  std::array<uint32_t, 256> savedpalette_{};
};

TEST_F(GLThumbnail, ASmallViewIsSampledAloneFromTheBottomUpFrame) {
  View(160, 100, 320, 160);
  // The view covers rows 100 to 259 from the top, which are 299 down to 140 in the bottom-up
  // frame. Thumbnail row 0 takes 299; row 71 takes 399 - (157 + 100) = 142.
  for (int32_t i = 0; i < 72; i++) EXPECT_EQ(MN_ThumbnailSourceRow(i), 399 - (i * 160 / 72 + 100)) << i;
  // Integer division keeps the last column inside the view: 93 * 320 / 94 = 316, plus 160 is 476,
  // below the view's end at 480.
  for (int32_t j = 0; j < 94; j++) EXPECT_EQ(MN_ThumbnailSourceColumn(j), j * 320 / 94 + 160) << j;
  menuthumbnailrequest = true;
  MN_TakeScreenThumbnail();
  EXPECT_FALSE(menuthumbnailrequest);
  for (int32_t i = 0; i < 72; i++)
    for (int32_t j = 0; j < 94; j++) {
      const int32_t x = j * 320 / 94 + 160, y = 399 - (i * 160 / 72 + 100);
      const uint32_t colour = frame[size_t(y) * 640 + x];
      ASSERT_EQ(menuthumbnail[i * 94 + j], V_NearestColorIndex(Palette32, colour, 1, 255)) << i << "," << j;
      ASSERT_NE(menuthumbnail[i * 94 + j], 0) << "entry 0 is never chosen";
    }
}

TEST_F(GLThumbnail, AViewLargerThanTheWindowStaysInsideTheFrame) {
  // In turn: a view larger than the window, one starting left of and above it, one starting inside
  // but running past the right and bottom edges, and an empty one.
  const struct {
    int32_t x, y, w, h;
  } views[] = {{0, 0, 4096, 3072}, {-50, -80, 2000, 2000}, {600, 390, 640, 400}, {0, 0, 0, 0}};
  for (const auto& v : views) {
    View(v.x, v.y, v.w, v.h);
    for (int32_t i = 0; i < 72; i++) {
      EXPECT_GE(MN_ThumbnailSourceRow(i), 0);
      EXPECT_LE(MN_ThumbnailSourceRow(i), 399);
    }
    for (int32_t j = 0; j < 94; j++) {
      EXPECT_GE(MN_ThumbnailSourceColumn(j), 0);
      EXPECT_LE(MN_ThumbnailSourceColumn(j), 639);
    }
    MN_TakeScreenThumbnail();  // under the sanitizer: no read outside
  }
  View(0, 0, 0, 0);
  EXPECT_EQ(MN_ThumbnailSourceRow(0), 399) << "no view yet: the whole window, top row first";
  // 71 * 400 / 72 is 394, so the last thumbnail row reads frame row 5.
  EXPECT_EQ(MN_ThumbnailSourceRow(71), 399 - 71 * 400 / 72);
}

}  // namespace
