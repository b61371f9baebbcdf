// The overlay onto the frame: the screen map at any frame size, the copy of
// the changed range in 8-bit and 32-bit output, alone and in parts, against
// a plain copy pixel by pixel.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "overlay_fixture.h"

namespace {

using OverlayMap = TOverlayTest;

TEST_F(OverlayMap, ALayerByteCoversItsShareOfTheFrame) {
  StartOverlay();
  const struct {
    int32_t width, height;
    // A map entry takes two bytes: 640 x 400 is 256000 pixels, so 512000 bytes.
    int64_t mapbytes;
  } sizes[] = {{640, 400, 512000}, {1366, 768, 2098176}, {1920, 1080, 4147200}};
  for (const auto& s : sizes) {
    ScreenWidth = s.width;
    ScreenHeight = s.height;
    drawer->ResizeScreenBuffer();
    EXPECT_EQ(drawer->ScreenMapBytes(), s.mapbytes) << s.width;
    // An entry is an index into the layer, so dividing by OVERLAYWIDTH gives the layer row, and
    // along frame row 0 the entry is the column itself. Both scale by whole-number division: at
    // height 768, frame row 100 shows layer row 100 * 200 / 768 = 26.
    for (int32_t r = 0; r < s.height; r++)
      ASSERT_EQ(drawer->MapEntry(int64_t{r} * s.width) / OVERLAYWIDTH, r * 200 / s.height) << s.width << " row " << r;
    for (int32_t c = 0; c < s.width; c++)
      ASSERT_EQ(drawer->MapEntry(c), c * 320 / s.width) << s.width << " column " << c;
  }
  ScreenWidth = 640;
  ScreenHeight = 400;
  drawer->ResizeScreenBuffer();
  // At twice the layer's size, layer byte 0 fills the 2 x 2 block of pixels 0, 1, 640 and 641.
  EXPECT_EQ(drawer->FirstFramePixel(0), 0);
  EXPECT_EQ(drawer->LastFramePixel(0), 641);
  // Rows a floating-point form puts one layer row too high.
  for (const int32_t r : {58, 114, 116, 226, 228, 230, 232})
    EXPECT_EQ(drawer->MapEntry(int64_t{r} * 640) / OVERLAYWIDTH, r / 2) << r;
  ScreenWidth = 1920;
  ScreenHeight = 1080;
  drawer->ResizeScreenBuffer();
  // 621 * 200 / 1080 is exactly 115, so a result rounded just below it would drop to row 114.
  EXPECT_EQ(drawer->MapEntry(int64_t{621} * 1920) / OVERLAYWIDTH, 115);
}

class OverlayCopy : public TOverlayTest {
 protected:
  // Items over the whole layer: shapes, pictures, lone pixels at the edges.
  void Fill() {
    drawer->AddPixel(5, 90, 90, 90, 0, 0);
    drawer->AddPixel(5, 91, 91, 91, 319, 0);
    drawer->AddPixel(5, 92, 92, 92, 0, 199);
    drawer->AddPixel(5, 93, 93, 93, 319, 199);
    drawer->AddRect(5, 60, 60, 60, 30, 40, 200, 41);
    drawer->AddLine(5, 70, 70, 70, 0, 5, 319, 194);
    drawer->AddText(5, "Mox overlay", 0, 100, 100);
    drawer->AddPatchStretched(5, "COUNT16", 150, 120, 310, 190);
    // Has to follow the Add calls and come before Plain or a copy reads the layer.
    drawer->Rebuild();
  }
  // Frame pixel i gets layer byte map(i) when that is not 0.
  template <class T, class Convert>
  std::vector<T> Plain(int32_t width, int32_t height, Convert convert) const {
    // The 7 marks pixels the overlay leaves alone: a copy that also wrote the transparent 0 would
    // show up as a 0 here.
    std::vector<T> frame(static_cast<size_t>(width) * height, T(7));
    for (int64_t i = 0; i < int64_t{width} * height; i++) {
      const uint8_t b = drawer->Layer()[drawer->MapEntry(i)];
      if (b) frame[static_cast<size_t>(i)] = convert(b);
    }
    return frame;
  }
};

TEST_F(OverlayCopy, EveryPartCountGivesThePlainCopyInBothDepths) {
  StartOverlay();
  Fill();
  MT_Init();
  for (const auto& [width, height] : {std::pair{640, 400}, std::pair{1366, 768}, std::pair{1920, 1080}}) {
    ScreenWidth = width;
    ScreenHeight = height;
    drawer->ResizeScreenBuffer();
    const auto plain8 = Plain<uint8_t>(width, height, [](uint8_t b) { return b; });
    // The same bit is added to the palette handed to CopyToScreen32 below, so the expected colours
    // are those of that argument and not the bare Palette32.
    const auto plain32 = Plain<uint32_t>(width, height, [](uint8_t b) { return Palette32[b] | 0x01000000u; });
    // 17 divides none of the three frame heights (400 / 17 is 23.5), so whole rows cannot be
    // shared out equally and the seams between parts fall at uneven places.
    for (const int32_t parts : {1, 2, 17}) {
      std::vector<uint8_t> frame8(plain8.size(), 7);
      drawer->CopyToScreen8(frame8.data(), parts);
      // Compared inside EXPECT_TRUE, so a failure names the size and part count instead of
      // printing frame contents.
      EXPECT_TRUE(frame8 == plain8) << width << " x " << height << ", " << parts << " parts";
      std::vector<uint32_t> palette(Palette32, Palette32 + 256);
      for (uint32_t& p : palette) p |= 0x01000000u;
      std::vector<uint32_t> frame32(plain32.size(), 7);
      drawer->CopyToScreen32(frame32.data(), palette.data(), parts);
      EXPECT_TRUE(frame32 == plain32) << width << " x " << height << ", " << parts << " parts, 32-bit";
    }
  }
  MT_ShutDown();
}

TEST_F(OverlayCopy, ALonePixelReachesEveryFramePixelOfItsByte) {
  StartOverlay(640, 400);
  drawer->AddPixel(5, 90, 90, 90, 0, 0);
  drawer->Rebuild();
  std::vector<uint8_t> frame(640 * 400, 0);
  drawer->CopyToScreen8(frame.data(), 1);
  for (const int32_t i : {0, 1, 640, 641}) EXPECT_EQ(frame[i], 90) << i;
  EXPECT_EQ(frame[2], 0);
  EXPECT_EQ(frame[642], 0);
  // The only lit layer row is shown by frame rows 0 and 1 at this size.
  EXPECT_EQ(drawer->UsedRows(), 2);
}

}  // namespace
