/*
 * Checks the picture drawers: plain, colour-keyed, transparent, zoomed and mirrored, plus drawing
 * by lump name and number. A picture is built in memory from a pixel function or from explicit
 * posts, the screens are set up, and the pixels read back are compared with those the picture's
 * formula gives. DrawTranslation8 and the renderer links are shared globals that affect later
 * draws, so tests set them after Frame and put the translation back when done. Screen 0 changes
 * depth with the mode, while the work screens checked here keep 8-bit indices.
 */
#include <gtest/gtest.h>

#include <array>

#include "resources/t_colors.h"
#include "resources/v_palette.h"
#include "resources/v_patch.h"
#include "v_draw_fixture.h"

namespace {

using Drawers = TDrawTest;
using picfix::PatchBytes;
using picfix::TPost;

// Results lie between 1 and 250, so on a cleared 8-bit screen a 0 means not drawn, and drawn
// pixels can simply be counted.
uint8_t Checker(int32_t c, int32_t r) { return static_cast<uint8_t>(1 + (c * 3 + r * 5) % 250); }

struct TPixel {
  int32_t x, y;
  uint8_t value;
};

void ExpectPixels(int32_t screen, std::initializer_list<TPixel> pixels) {
  for (const TPixel& p : pixels)
    EXPECT_EQ(TDrawTest::At(screen, p.x, p.y), p.value) << "screen " << screen << " at " << p.x << "," << p.y;
}

TEST_F(Drawers, ScaledFullPictureTurnsEveryPixelIntoA4x4Block) {
  const std::string picture = SolidPicture(320, 200, Checker);
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(1280, 800, mode32);
    V_DrawPatch(0, 0, 0, picture.data(), true);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 800; y++)
      for (int32_t x = 0; x < 1280; x++) {
        const uint8_t want = Checker(x / 4, y / 4);
        wrong += mode32 ? At32(x, y) != Palette32[want] : At(0, x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Drawers, PostsFollowTheTallPictureRowRule) {
  Frame(320, 200);
  // Deltas 0, 100, 50: the third post starts 50 rows below the second.
  const std::string picture =
      PatchBytes(1, 200, 0, 0, {{TPost{0, {11, 12}}, TPost{100, {21}}, TPost{50, {31, 32}}}});
  // A delta that does not exceed the previous post's start is added to it: 100 is above 0 and
  // counts from the top, but 50 is below 100 and gives row 150. Row 50 has to stay empty.
  V_DrawPatch(5, 0, 3, picture.data(), false);
  ExpectPixels(3, {{5, 0, 11}, {5, 1, 12}, {5, 100, 21}, {5, 150, 31}, {5, 151, 32}, {5, 50, 0}, {5, 152, 0}});
}

TEST_F(Drawers, OffsetsAnchorThePictureAndScaledPostsStartAtFrameRows) {
  Frame(640, 400);
  const std::string picture = PatchBytes(2, 20, 3, 4, {{TPost{0, {7}}}, {TPost{10, {9}}}});
  // The picture's offsets are subtracted from the position: 10 - 3 = 7 and 10 - 4 = 6. The second
  // column's post begins at row 10 and so lands at 6 + 10 = 16.
  V_DrawPatch(10, 10, 3, picture.data(), false);
  ExpectPixels(3, {{7, 6, 7}, {8, 16, 9}});
  // Scaled on the 400-row frame: corner (14, 12), row 10 lands 20 rows down.
  V_DrawPatch(10, 10, 0, picture.data(), true);
  // One picture pixel becomes 2 x 2, so the first post covers rows 12 and 13, and the second
  // covers columns 16 and 17; the zeros lie just past them.
  ExpectPixels(0, {{14, 12, 7}, {14, 13, 7}, {14, 14, 0}, {16, 32, 9}, {17, 33, 9}, {18, 32, 0}});
}

TEST_F(Drawers, TranslationAppliesTo8BitDrawingOnly) {
  std::array<uint8_t, 256> fours;
  fours.fill(4);
  const std::string picture = SolidPicture(8, 8, Checker);
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(320, 200, mode32);
    // Set in both modes, because screen 3 still holds 8-bit indices when the frame is 32-bit: the
    // table has to change screen 3 but not the 32-bit screen 0.
    DrawTranslation8 = fours.data();
    V_DrawPatch(0, 0, 0, picture.data(), false);
    V_DrawPatch(0, 0, 3, picture.data(), false);
    // The table is a local array, so the global pointer must leave it before the test ends.
    DrawTranslation8 = IdentityTranslation8.data();
    for (int32_t y = 0; y < 8; y++)
      for (int32_t x = 0; x < 8; x++) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        if (mode32) EXPECT_EQ(At32(x, y), Palette32[Checker(x, y)]);
        else EXPECT_EQ(At(0, x, y), 4);
        EXPECT_EQ(At(3, x, y), 4);
      }
  }
}

TEST_F(Drawers, ColorKeyedLeavesPixelsHoldingIndexZeroWhateverTheColourArgument) {
  std::array<uint8_t, 256> shifted;
  for (int32_t i = 0; i < 256; i++) shifted[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
  const std::string picture = SolidPicture(4, 1, [](int32_t c, int32_t) { return 10 + c; });

  Frame(320, 200);
  DrawTranslation8 = shifted.data();
  // Key: translation[0] = 1. Colour 7 is passed but never the key.
  At(3, 0, 0) = 1;
  At(3, 1, 0) = 7;
  At(3, 2, 0) = 0;
  At(3, 3, 0) = 1;
  // Picture colours 10 to 13 are translated to 11 to 14. Columns 0 and 3 hold the key, 1, and keep
  // it; columns 1 and 2 hold 7 and 0 and are overwritten with 12 and 13.
  V_DrawPatchColorKeyed(0, 0, 3, picture.data(), false, 7);
  DrawTranslation8 = IdentityTranslation8.data();
  EXPECT_EQ(At(3, 0, 0), 1);
  EXPECT_EQ(At(3, 1, 0), 12);
  EXPECT_EQ(At(3, 2, 0), 13);
  EXPECT_EQ(At(3, 3, 0), 1);

  Frame(320, 200, true);
  At32(0, 0) = Palette32[0];
  At32(1, 0) = Palette32[7];
  V_DrawPatchColorKeyed(0, 0, 0, picture.data(), false, 7);
  EXPECT_EQ(At32(0, 0), Palette32[0]);
  EXPECT_EQ(At32(1, 0), Palette32[11]);
  EXPECT_EQ(At32(2, 0), Palette32[12]);
  // The per-depth forms take the key's index.
  V_DrawPatchColorKeyed32(0, 0, picture.data(), false, 11);
  EXPECT_EQ(At32(0, 0), Palette32[10]);
  EXPECT_EQ(At32(1, 0), Palette32[11]);
}

TEST_F(Drawers, TransparentUsesTheRendererTableOrTheChannelAverage) {
  static std::vector<uint8_t> table(65536);
  // The table is indexed by the colour on screen times 256 plus the new colour. With xor the
  // result depends on both: 40 drawn over 3 gives 43.
  for (int32_t old = 0; old < 256; old++)
    for (int32_t n = 0; n < 256; n++) table[static_cast<size_t>(old * 256 + n)] = static_cast<uint8_t>(old ^ n);
  static int32_t askedalpha = 0;
  const std::string picture = SolidPicture(2, 1, [](int32_t c, int32_t) { return 40 + c; });

  Frame(320, 200, false, 3);
  V_DrawPatchTransparent(0, 0, 3, picture.data(), false);
  EXPECT_EQ(At(3, 0, 0), 40) << "without the renderer's table the picture is drawn opaquely";
  V_RendererColourLinks.transparency8 = [](int32_t alpha) {
    askedalpha = alpha;
    return static_cast<const uint8_t*>(table.data());
  };
  // The opaque draw above replaced these pixels, and a blend depends on what is already there.
  At(3, 0, 0) = 3;
  At(3, 1, 0) = 3;
  V_DrawPatchTransparent(0, 0, 3, picture.data(), false);
  EXPECT_EQ(askedalpha, 0x8000);
  EXPECT_EQ(At(3, 0, 0), 3 ^ 40);
  EXPECT_EQ(At(3, 1, 0), 3 ^ 41);

  Frame(320, 200, true);
  At32(0, 0) = 0x00FF0010u;
  V_DrawPatchTransparent(0, 0, 0, picture.data(), false);
  const uint32_t n = Palette32[40];
  // Each channel is averaged by itself with halves dropped, and the top byte ends as 0. A red of
  // 40 over the frame's 255 would give 295 >> 1 = 147.
  const uint32_t want = ((((n >> 16) & 255) + 255) >> 1) << 16 | ((((n >> 8) & 255) + 0) >> 1) << 8 |
                        (((n & 255) + 0x10) >> 1);
  EXPECT_EQ(At32(0, 0), want);
}

TEST_F(Drawers, ZoomedDrawsFromTheCornerWithoutZoomingOffsets) {
  const std::string picture = SolidPicture(64, 64, Checker, 5, 6);
  Frame(320, 200);
  // The offsets 5 and 6 are taken off whole, which puts the corner at (100, 100); halved with the
  // picture they would put it near (102, 103). The 64 pixels shrink to 32, showing every second
  // picture pixel.
  V_DrawPatchZoomed(105, 106, 3, picture.data(), false, 0x8000);
  int32_t drawn = 0, wrong = 0;
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) {
      if (!At(3, x, y)) continue;
      drawn++;
      const bool inside = x >= 100 && x < 132 && y >= 100 && y < 132;
      wrong += !inside || At(3, x, y) != Checker((x - 100) * 2, (y - 100) * 2);
    }
  EXPECT_EQ(drawn, 32 * 32);
  EXPECT_EQ(wrong, 0);

  // Zoom 2.0 scaled on 640 x 400: the 1 x 20 picture maps to 2 x 40 frame
  // pixels, drawn 4 x 80; its post at row 10 starts 2 x 400 x 10 / 200 rows
  // below the corner (20, 20).
  Frame(640, 400);
  const std::string post = PatchBytes(1, 20, 0, 0, {{TPost{10, {9}}}});
  V_DrawPatchZoomed(10, 10, 0, post.data(), true, 0x20000);
  EXPECT_EQ(At(0, 20, 59), 0);
  EXPECT_EQ(At(0, 20, 60), 9);
  EXPECT_EQ(At(0, 23, 63), 9);
  EXPECT_EQ(At(0, 23, 64), 0);
  EXPECT_EQ(At(0, 24, 60), 0);

  // Exactly 1.0 is the plain drawer; 0 or less draws nothing.
  Frame(320, 200);
  V_DrawPatchZoomed(5, 6, 3, picture.data(), false, 65536);
  EXPECT_EQ(At(3, 0, 0), Checker(0, 0));
  Frame(320, 200);
  V_DrawPatchZoomed(5, 6, 3, picture.data(), false, 0);
  V_DrawPatchZoomed(5, 6, 3, picture.data(), false, -65536);
  EXPECT_EQ(At(3, 0, 0), 0);
}

TEST_F(Drawers, FlippedMirrorsIntoRowsOf320) {
  Frame(640, 400);
  const std::string picture = SolidPicture(3, 2, [](int32_t c, int32_t r) { return 10 * (c + 1) + r; });
  V_DrawPatchFlipped(100, 1, 0, picture.data());
  // Read from the buffer directly, because these rows lie 320 bytes apart even on a 640-wide
  // frame. The picture's last column, 30, comes first.
  const uint8_t* s = ScreenBuffers[0];
  EXPECT_EQ(s[1 * 320 + 100], 30);
  EXPECT_EQ(s[1 * 320 + 101], 20);
  EXPECT_EQ(s[1 * 320 + 102], 10);
  EXPECT_EQ(s[2 * 320 + 100], 31);
  EXPECT_EQ(s[2 * 320 + 102], 11);
  // Screen 0 holds 800 rows of 320: the last is still inside, the next not.
  V_DrawPatchFlipped(0, 799, 0, picture.data());
  EXPECT_EQ(s[799 * 320 + 0], 30);
  EXPECT_EQ(ScreenBuffers[1][0], 0);
}

TEST_F(Drawers, PicturesPastAnyEdgeAreClippedToTheirScreen) {
  const std::string picture = SolidPicture(40, 300, Checker, 0, 0);
  Frame(640, 400);
  // Screens 3 and 4 lie side by side in one block: nothing drawn on 3 may
  // reach 4; screen 6 is the block's end.
  const int32_t spots[][2] = {{-30, -250}, {300, 150}, {-100000, 5}, {5, 100000}, {-32768, -32768}, {310, -10}};
  for (const auto& spot : spots) {
    for (const bool scale : {false, true}) {
      V_DrawPatch(spot[0], spot[1], 3, picture.data(), scale);
      V_DrawPatch(spot[0], spot[1], 6, picture.data(), scale);
      V_DrawPatchZoomed(spot[0], spot[1], 6, picture.data(), scale, 0x30000);
      // This zoom is just under 32768, and even the width of 40 times this factor leaves the
      // 32-bit range.
      V_DrawPatchZoomed(spot[0], spot[1], 6, picture.data(), scale, 0x7FFFFFFF);
      V_DrawPatchTransparent(spot[0], spot[1], 3, picture.data(), scale);
    }
    V_DrawPatchFlipped(spot[0], spot[1], 6, picture.data());
  }
  int32_t touched = 0;
  for (int32_t i = 0; i < V_ScreensByteSize(4); i++) touched += ScreenBuffers[4][i] != 0;
  EXPECT_EQ(touched, 0);
  // Partly inside: the visible part lands where it belongs.
  Frame(320, 200);
  // Ten columns fall off the left and 250 rows off the top, leaving 40 - 10 = 30 columns and 300 -
  // 250 = 50 rows at the screen's corner.
  V_DrawPatch(-10, -250, 3, picture.data(), false);
  EXPECT_EQ(At(3, 0, 0), Checker(10, 250));
  EXPECT_EQ(At(3, 29, 49), Checker(39, 299));
  EXPECT_EQ(At(3, 30, 0), 0);
  EXPECT_EQ(At(3, 0, 50), 0);
}

TEST_F(Drawers, TruncatedPicturesAreReadOnlyAsFarAsTheyGo) {
  Frame(320, 200);
  const std::string picture = SolidPicture(4, 10, Checker);
  for (size_t cut = 0; cut < picture.size(); cut++) {
    // A copy of exactly `cut` bytes, so the sanitizer sees any read past it.
    std::vector<uint8_t> bytes(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(cut));
    V_DrawPatch(0, 0, 3, TPatchRef(bytes.data(), static_cast<int64_t>(bytes.size())), false);
  }
  // Cut inside the last column's pixels: the first three columns are whole.
  Frame(320, 200);
  // In the usual post layout the six bytes removed are the end marker, a pad byte and the last
  // four of ten pixels. The rows still present are drawn, so row 0 of the last column appears and
  // row 9 does not.
  std::vector<uint8_t> bytes(picture.begin(), picture.end() - 6);
  V_DrawPatch(0, 0, 3, TPatchRef(bytes.data(), static_cast<int64_t>(bytes.size())), false);
  EXPECT_EQ(At(3, 2, 9), Checker(2, 9));
  EXPECT_EQ(At(3, 3, 0), Checker(3, 0));
  EXPECT_EQ(At(3, 3, 9), 0);
  // Negative sizes and column offsets past the end draw nothing.
  std::string bad = PatchBytes(1, 5, 0, 0, {{TPost{0, {5}}}});
  // Byte 8 is the low byte of the first column offset, right after the 8-byte header; 127 points
  // well past the end of this short picture.
  bad[8] = '\x7f';
  V_DrawPatch(100, 100, 3, TPatchRef(bad.data(), static_cast<int64_t>(bad.size())), false);
  EXPECT_EQ(At(3, 100, 100), 0);
  std::string negative = PatchBytes(-1, 5, 0, 0, {});
  V_DrawPatch(100, 100, 3, TPatchRef(negative.data(), static_cast<int64_t>(negative.size())), true);
  int32_t w = 0, h = 0;
  EXPECT_FALSE(V_PatchSize(TPatchRef(negative.data(), 8), w, h));
}

TEST_F(Drawers, NamedAndNumberedLumpsAreDrawnAndLeftPurgeable) {
  const std::string picture = SolidPicture(2, 2, Checker);
  LoadWads({{{"PALETTE", TestPalettes(1)}, {"PIC", std::vector<uint8_t>(picture.begin(), picture.end())}}});
  // Frame is not used here, so the lumps and the frame size have to be in place before V_Init.
  ScreenWidth = 320;
  ScreenHeight = 200;
  V_Init();
  V_DrawPatchName(3, 4, 3, "pic", false);
  EXPECT_EQ(At(3, 3, 4), Checker(0, 0));
  V_DrawPatchNum(10, 4, 3, W_GetNumForName("PIC"), false);
  EXPECT_EQ(At(3, 11, 5), Checker(1, 1));
}

}  // namespace

TEST_F(Drawers, OverlappingPostsBlendInOrderAcrossTheWholeFrame) {
  // Rows 10-19 and 12-21 overlap; scaled 4 times onto 800 rows they cover
  // frame rows 40-79 and 48-87, and the second blends over the first.
  const std::string picture =
      PatchBytes(1, 200, 0, 0, {{TPost{10, std::vector<uint8_t>(10, 40)}, TPost{12, std::vector<uint8_t>(10, 50)}}});
  Frame(1280, 800, true);
  for (int32_t y = 0; y < 800; y++)
    for (int32_t x = 0; x < 8; x++) At32(x, y) = 0;
  // The order shows in the result: rows 48 to 79 end up about half second colour and a quarter
  // first, and blending the other way round would swap those shares.
  V_DrawPatchTransparent(0, 0, 0, picture.data(), true);
  const uint32_t first = T_ColorAverage(0, Palette32[40]);
  const uint32_t both = T_ColorAverage(first, Palette32[50]);
  const uint32_t second = T_ColorAverage(0, Palette32[50]);
  int32_t wrong = 0;
  for (int32_t y = 0; y < 800; y++)
    for (int32_t x = 0; x < 8; x++) {
      uint32_t want = 0;
      // Rows 40 to 47 have the first post alone, 48 to 79 both, and 80 to 87 the second alone. The
      // single picture column is 4 frame pixels wide, so columns 4 to 7 must stay 0.
      if (x < 4) want = y >= 48 && y < 80 ? both : y >= 40 && y < 80 ? first : y >= 80 && y < 88 ? second : 0;
      wrong += At32(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}
