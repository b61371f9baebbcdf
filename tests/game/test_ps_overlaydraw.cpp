// The overlay layer's drawing: shapes clipped to 320 x 200, text widths and
// alignment, pictures plain, stretched and mirrored, colours through the
// palette; the whole layer against one golden image.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "golden_fixture.h"
#include "overlay_fixture.h"
#include "resources/w_wad.h"

namespace {

using OverlayDraw = TOverlayTest;

// Scans row by row, so the points come sorted by y and then by x, whatever order they were drawn
// in. Index 321 becomes (1, 1). Expected lists have to be written in that order.
std::vector<std::pair<int32_t, int32_t>> LitPoints(const TOverlayDrawer& d) {
  std::vector<std::pair<int32_t, int32_t>> points;
  for (int32_t i = 0; i < OVERLAYSIZE; i++)
    if (d.Layer()[i]) points.emplace_back(i % OVERLAYWIDTH, i / OVERLAYWIDTH);
  return points;
}

// Both corners belong to a rectangle: -10 to 5 keeps columns and rows 0 to 5, which is 6 x 6 = 36
// pixels, and 300 to 400 by 190 to 300 keeps 20 x 10 = 200. A second corner left of the first
// draws nothing, and a line wholly outside is dropped, not pushed onto the border.
TEST_F(OverlayDraw, RectanglesAndStraightLinesAreClippedToTheLayer) {
  StartOverlay();
  const struct {
    int32_t x1, y1, x2, y2;
    bool line;
    int32_t lit;
  } cases[] = {
      {-10, -10, 5, 5, false, 36}, {5, 5, 2, 9, false, 0},   {300, 190, 400, 300, false, 200},
      {-5, 10, 400, 10, true, 320}, {10, -50, 10, 500, true, 200}, {0, 250, 100, 250, true, 0},
      {-5, 10, -5, 20, true, 0},
  };
  for (const auto& c : cases) {
    // Lit() counts the whole layer, so the pixels of the case before have to go first.
    drawer->ResetLayer();
    if (c.line) drawer->DrawLineAt(c.x1, c.y1, c.x2, c.y2, 90, 90, 90);
    else drawer->DrawRectAt(c.x1, c.y1, c.x2, c.y2, 90, 90, 90);
    EXPECT_EQ(Lit(), c.lit) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  drawer->ResetLayer();
  drawer->DrawRectAt(-10, -10, 5, 5, 90, 90, 90);
  EXPECT_EQ(At(0, 0), 90);
  EXPECT_EQ(At(5, 5), 90);
  EXPECT_EQ(At(6, 5), 0);
}

TEST_F(OverlayDraw, SlopedLinesFollowTheirOwnDirection) {
  StartOverlay();
  drawer->DrawLineAt(0, 0, 2, 1, 90, 90, 90);
  using P = std::vector<std::pair<int32_t, int32_t>>;
  // Halfway along, y is 0.5 and the tie goes towards the end point: row 1 when drawn from (0, 0),
  // row 0 when drawn back from (2, 1). Swapping the end points therefore changes the picture.
  EXPECT_EQ(LitPoints(*drawer), (P{{0, 0}, {1, 1}, {2, 1}}));
  drawer->ResetLayer();
  drawer->DrawLineAt(2, 1, 0, 0, 90, 90, 90);
  EXPECT_EQ(LitPoints(*drawer), (P{{0, 0}, {1, 0}, {2, 1}}));
  drawer->ResetLayer();
  // Steep, half outside: only the points inside.
  drawer->DrawLineAt(1, -2, 2, 3, 90, 90, 90);
  // The slope is taken from the real start at y = -2, not from the clipped edge: x is 1.4 on row 0
  // and 1.6 on row 1, so the step to column 2 falls between them.
  EXPECT_EQ(LitPoints(*drawer), (P{{1, 0}, {2, 1}, {2, 2}, {2, 3}}));
}

TEST_F(OverlayDraw, ColoursGoToTheNearestPaletteIndexAndBlackStaysTransparent) {
  StartOverlay();
  const struct {
    int32_t red, green, blue;
    uint8_t index;
  } cases[] = {{90, 90, 90, 90}, {255, 255, 255, 255}, {1, 0, 0, 0}, {0, 0, 0, 0}, {30, 33, 30, 31}};
  // The cases share one pixel with no reset between them, so the 0 expected for 1, 0, 0 has to
  // replace the 255 drawn just before. For 30, 33, 30 the grey 31 is nearest: its squared distance
  // is 1 + 4 + 1 = 6, against 9 for 30 and for 32.
  for (const auto& c : cases) {
    drawer->DrawPixelAt(7, 7, c.red, c.green, c.blue);
    EXPECT_EQ(At(7, 7), c.index) << c.red << " " << c.green << " " << c.blue;
  }
  drawer->ResetLayer();
  // Unclipped, (320, 0) would be index 320, which is the pixel (0, 1); the others would fall
  // before or behind the layer.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {320, 0}, {0, 200}, {0, -1}})
    drawer->DrawPixelAt(x, y, 90, 90, 90);
  EXPECT_EQ(Lit(), 0) << "no pixel outside wraps into the layer";
}

TEST_F(OverlayDraw, TextIsMeasuredByItsGlyphsAndAligned) {
  StartOverlay();
  // "AB C": 5 + 1, 5 + 1, 4 for the blank, 5 + 1 = 22.
  const struct {
    // The first lit column: 100 itself, 100 - 22 = 78 when the text ends there, 100 - 22 / 2 = 89
    // when it is centred.
    int32_t align, first;
  } cases[] = {{0, 100}, {1, 78}, {2, 89}};
  for (const auto& c : cases) {
    drawer->ResetLayer();
    drawer->DrawTextAt("AB C", c.align, 100, 50);
    EXPECT_EQ(At(c.first - 1, 50), 0) << c.align;
    // The test glyphs are filled with their own character code, so a pixel tells which letter
    // covers it. C starts at 6 + 6 + 4 = 16, and column 21 is the gap behind its five pixels.
    EXPECT_EQ(At(c.first, 50), 'A') << c.align;
    EXPECT_EQ(At(c.first + 6, 50), 'B') << c.align;
    EXPECT_EQ(At(c.first + 16, 50), 'C') << c.align;
    EXPECT_EQ(At(c.first + 21, 50), 0) << c.align;
  }
}

TEST_F(OverlayDraw, StretchedPicturesScaleMirrorAndNeedAnArea) {
  StartOverlay();
  const int32_t lump = W_CheckNumForName("COUNT16");
  // The value at column i, row r of the 16 x 16 test picture. The remainder plus one stays within
  // 1 to 255, so no texel is the transparent 0 and Lit() counts every drawn pixel; column 15, row
  // 15 gives 255 % 255 + 1 = 1.
  auto texel = [](int32_t i, int32_t r) { return static_cast<uint8_t>((i * 16 + r) % 255 + 1); };
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  const TPatchRef picture(data, W_LumpLength(lump));
  // The end corner is left out here, unlike in DrawRectAt: 10 to 42 is 32 pixels, two for each
  // texel.
  drawer->DrawPatchStretchedAt(10, 10, picture, 42, 42);
  for (int32_t y = 10; y < 42; y++)
    for (int32_t x = 10; x < 42; x++) ASSERT_EQ(At(x, y), texel((x - 10) / 2, (y - 10) / 2)) << x << "," << y;
  EXPECT_EQ(Lit(), 32 * 32);
  drawer->ResetLayer();
  // Mirroring keeps the rule that the start belongs and the end does not, so columns 42 down to 11
  // are drawn and column 42 shows texel column 0.
  drawer->DrawPatchStretchedAt(42, 10, picture, 10, 42);
  for (int32_t y = 10; y < 42; y++)
    for (int32_t x = 11; x <= 42; x++) ASSERT_EQ(At(x, y), texel((42 - x) / 2, (y - 10) / 2)) << x << "," << y;
  EXPECT_EQ(Lit(), 32 * 32);
  drawer->ResetLayer();
  drawer->DrawPatchStretchedAt(10, 10, picture, 10, 42);
  drawer->DrawPatchStretchedAt(10, 10, picture, 42, 10);
  EXPECT_EQ(Lit(), 0);
  // The scratch area is clean again: a smaller stretch shows no old texels.
  drawer->DrawPatchStretchedAt(0, 0, TPatchRef(data, W_LumpLength(lump)), 8, 8);
  EXPECT_EQ(At(0, 0), texel(0, 0));
  // 16 texels on 8 pixels take every second one, so pixel 7 shows texel 14.
  EXPECT_EQ(At(7, 7), texel(14, 14));
}

TEST_F(OverlayDraw, PicturesReadNoBytePastTheirEnd) {
  StartOverlay();
  std::string bytes = CountingPicture(4, 8);
  // Cut inside the last column's post: what is there is drawn, no more.
  bytes.resize(bytes.size() - 6);
  // In the Doom patch layout the six missing bytes are the end mark, the pad byte and the last
  // four texels, so column 3 keeps rows 0 to 3.
  drawer->DrawPatchAt(0, 0, TPatchRef(bytes.data(), static_cast<int64_t>(bytes.size())));
  EXPECT_EQ(At(3, 0), 16 * 3 + 1);
  EXPECT_EQ(At(3, 4), 0);
  drawer->ResetLayer();
  // Seven bytes do not even hold the eight-byte patch header.
  drawer->DrawPatchAt(0, 0, TPatchRef(bytes.data(), 7));
  EXPECT_EQ(Lit(), 0);
}

TEST_F(OverlayDraw, EveryKindOnTheLayer) {
  StartOverlay();
  drawer->AddLeftText(10, "hello, overlay!", 4, 4);
  drawer->AddRightText(10, "right", 316, 4);
  drawer->AddCenterText(10, "centre 42", 160, 14);
  drawer->AddPixel(10, 255, 255, 255, 160, 100);
  drawer->AddPixel(10, 1, 0, 0, 161, 100);  // nearest index 0: transparent
  drawer->AddRect(10, 120, 120, 120, -10, 150, 40, 210);
  drawer->AddRect(10, 200, 200, 200, 60, 150, 40, 190);  // corners the wrong way: nothing
  drawer->AddLine(10, 220, 220, 220, 0, 30, 319, 120);
  drawer->AddLine(10, 180, 180, 180, 300, 199, 310, 20);
  drawer->AddPatch(10, "BOX", 150, 60);
  drawer->AddPatchStretched(10, "COUNT16", 200, 60, 248, 92);
  drawer->AddPatchStretched(10, "COUNT16", 120, 160, 80, 120);  // mirrored both ways
  drawer->Rebuild();
  // The long line passes y = 86 at x = 200, inside the stretched picture there, so the golden
  // image also fixes which of the two lies on top.
  ExpectGolden("overlay_layer", drawer->Layer(), OVERLAYWIDTH, OVERLAYHEIGHT);
}

}  // namespace
