/*
 * Checks how full-screen pages reach the frame: pictures drawn onto the 320 x 200 work screen 4 or
 * shown on the frame, and the pillar-box step that squeezes a wide frame into a centred band.
 * Pictures and frames are filled with colours that depend on position, so an expected pixel can be
 * computed from the source coordinate it should show. Frame runs first, and globals such as the
 * stretch flag are set after it and before the draw they govern.
 */
#include <gtest/gtest.h>

#include "resources/v_pages.h"
#include "v_draw_fixture.h"

namespace {

using Pages = TDrawTest;

uint8_t Page(int32_t c, int32_t r) { return static_cast<uint8_t>(1 + (c * 7 + r * 3) % 250); }

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Frame column x holds colour (x mod 250) + 1 in every row.
void FillColumns(TDrawTest& t, bool mode32) {
  for (int32_t y = 0; y < ScreenHeight; y++)
    for (int32_t x = 0; x < ScreenWidth; x++) {
      const uint8_t c = static_cast<uint8_t>(x % 250 + 1);
      if (mode32) t.At32(x, y) = Palette32[c];
      else TDrawTest::At(0, x, y) = c;
    }
}

TEST_F(Pages, PillarBoxSqueezesWideFramesIntoA4By3Band) {
  static const int32_t black = 77;
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(1920, 1080, mode32);
    V_RendererColourLinks.blackindex = &black;
    intermissionstretch = true;
    FillColumns(*this, mode32);
    V_PillarBoxPage();
    // p = 25, side = 230: the band is columns 230 .. 1690, 1461 of them.
    int32_t wrong = 0;
    for (const int32_t y : {0, 539, 1079})
      for (int32_t x = 0; x < 1920; x++) {
        const bool band = x >= 230 && x <= 1690;
        // The last band column, 1690, shows old column 1460 * 1920 / 1461 = 1918, which has colour
        // 169. Outside the band old is -1 and c becomes 0, but c is not looked at there.
        const int32_t old = band ? (x - 230) * 1920 / 1461 : -1;
        const uint8_t c = static_cast<uint8_t>(old % 250 + 1);
        if (mode32) wrong += At32(x, y) != (band ? Palette32[c] : 0u);
        else wrong += At(0, x, y) != (band ? c : black);
      }
    EXPECT_EQ(wrong, 0);
    // Column 229 is the last of the left border and 1690 the last of the band. The border is the
    // linked black index in 8 bits and plain 0 in 32 bits.
    EXPECT_EQ(mode32 ? At32(229, 5) : uint32_t{At(0, 229, 5)}, mode32 ? 0u : uint32_t{black});
    EXPECT_NE(mode32 ? At32(1690, 5) : uint32_t{At(0, 1690, 5)}, mode32 ? 0u : uint32_t{black});
  }
}

TEST_F(Pages, PillarBoxLeavesNarrowFramesAndStretchOffAlone) {
  // 1280 / 1024 is 1.25, narrower than 4:3, so the page has to stay as it is even with the flag
  // on.
  Frame(1280, 1024);
  intermissionstretch = true;
  FillColumns(*this, false);
  const std::vector<uint8_t> before(ScreenBuffers[0], ScreenBuffers[0] + 1280 * 1024);
  V_PillarBoxPage();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), ScreenBuffers[0]));

  Frame(1920, 1080);
  intermissionstretch = false;
  FillColumns(*this, false);
  V_PillarBoxPage();
  EXPECT_EQ(At(0, 0, 0), 1);
  EXPECT_EQ(At(0, 1919, 0), 1919 % 250 + 1);
}

TEST_F(Pages, FullScreenPatchesLandOnScreen4At320x200) {
  const std::string exact = SolidPicture(320, 200, Page);
  const std::string large = SolidPicture(640, 400, Page);
  Frame(640, 480, false, 0, {{"EXACT", Bytes(exact)}, {"LARGE", Bytes(large)}});
  V_DrawFullScreenPatchName("EXACT");
  EXPECT_EQ(At(4, 0, 0), Page(0, 0));
  EXPECT_EQ(At(4, 319, 199), Page(319, 199));
  V_DrawFullScreenPatchName("LARGE");
  // The larger picture is reduced by taking every second pixel, not by averaging: (319, 199) shows
  // picture pixel (638, 398).
  int32_t wrong = 0;
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) wrong += At(4, x, y) != Page(2 * x, 2 * y);
  EXPECT_EQ(wrong, 0);
  // The frame and the other work screens are untouched.
  EXPECT_EQ(At(0, 0, 0), 0);
  EXPECT_EQ(At(3, 0, 0), 0);

  TCapturePrint capture;
  // Seven bytes are fewer than the 8-byte header with a picture's size and offsets, so the call
  // has to end in a warning.
  V_DrawFullScreenPatch(TPatchRef(exact.data(), 7));
  EXPECT_NE(capture.Text().find("V_DrawFullScreenPatch(): not a picture"), std::string::npos);
}

struct PageCase {
  int32_t framewidth, frameheight;
  int32_t picturewidth, pictureheight;
  bool mode32;
  // Frame pixel (x, y) shows picture pixel (x * num / den, y * num / den).
  int32_t num, den;
};

TEST_F(Pages, PagesCoverTheFrameAtTheirOwnResolutionWhereTheyFit) {
  const PageCase cases[] = {
      {640, 400, 640, 400, false, 1, 1},  // drawn at its own resolution
      {320, 200, 640, 400, false, 2, 1},  // first reduced to the frame
      {640, 400, 320, 200, false, 1, 2},  // composed on screen 4, then scaled
      {640, 400, 320, 200, true, 1, 2},   {640, 400, 640, 400, true, 1, 1},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picturewidth << "x" << c.pictureheight << " on " << c.framewidth << "x"
                                    << c.frameheight << (c.mode32 ? " 32" : " 8"));
    const std::string page = SolidPicture(static_cast<int16_t>(c.picturewidth), static_cast<int16_t>(c.pictureheight), Page);
    Frame(c.framewidth, c.frameheight, c.mode32, 0, {{"TITLE", Bytes(page)}});
    // Pillar-boxing would shift the columns, so it is off while positions are compared one by one.
    intermissionstretch = false;
    useexternaltextures = false;
    V_DrawPage("TITLE");
    int32_t wrong = 0;
    for (int32_t y = 0; y < c.frameheight; y++)
      for (int32_t x = 0; x < c.framewidth; x++) {
        // With 1 / 2, frame pixel (101, 60) shows picture pixel (50, 30); with 2 / 1, (100, 60)
        // shows (200, 120).
        const uint8_t want = Page(x * c.num / c.den, y * c.num / c.den);
        wrong += c.mode32 ? At32(x, y) != Palette32[want] : At(0, x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
  // With stretching on the page is pillar-boxed afterwards: 640 x 400 is
  // 16:10, p = 17, side = 51.
  const std::string page = SolidPicture(320, 200, Page);
  Frame(640, 400, false, 0, {{"TITLE", Bytes(page)}});
  static const int32_t black = 9;
  V_RendererColourLinks.blackindex = &black;
  intermissionstretch = true;
  V_DrawPage("TITLE");
  EXPECT_EQ(At(0, 50, 100), 9);
  EXPECT_EQ(At(0, 51, 100), Page(0, 50));
  // The band is 539 columns wide, 51 to 589. Its last column shows old frame column 538 * 640 /
  // 539 = 638, which is picture column 319.
  EXPECT_EQ(At(0, 589, 100), Page(319, 50));
  EXPECT_EQ(At(0, 590, 100), 9);
}

}  // namespace
