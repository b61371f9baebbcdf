// The GL automap list: its growth and emptying, the items each builder
// records (colours, texture coordinates, floor rotation) without a context,
// and the drawer's pass over the items with one.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_automap.h"
#include "OPENGL/i_glwindow.h"
#include "gl_fixture.h"
#include "texture_context_fixture.h"
#include "world/p_maprecords.h"

namespace {

// The list is one global that outlives a test. Freeing it on both sides makes each test start with
// no items and no capacity, which the growth test counts on.
class GLAutomapList : public ::testing::Test {
 protected:
  void SetUp() override { glx_AutomapListFree(); }
  void TearDown() override { glx_AutomapListFree(); }
  static const GLAutomapItem& Item(int32_t i) { return glx_AutomapList.items[static_cast<size_t>(i)]; }
};

TEST_F(GLAutomapList, GrowsBy64KeepingItemsInOrderAndEmptiesWithoutFreeing) {
  // The 65th line is the first that no longer fits the first block of 64, so the capacity must go
  // to 128.
  for (int32_t i = 0; i < 65; i++) glx_AutomapAddLine(i, 2 * i, 3 * i, 4 * i, 0x010203);
  EXPECT_EQ(glx_AutomapList.count, 65);
  EXPECT_EQ(glx_AutomapList.capacity(), 128);
  // Items 63 and 64 lie on either side of the growth; together with item 0 they show that the
  // earlier items were carried over unchanged.
  for (int32_t i : {0, 63, 64}) {
    EXPECT_EQ(Item(i).kind, GLAM_LINE);
    EXPECT_EQ(Item(i).x1, i);
    EXPECT_EQ(Item(i).y2, 4 * i);
  }
  // Starting a new list only sets the count back, while the free below also gives up the capacity.
  glx_AutomapListInit();
  EXPECT_EQ(glx_AutomapList.count, 0);
  EXPECT_EQ(glx_AutomapList.capacity(), 128) << "the memory stays for the next frame";
  glx_AutomapListFree();
  EXPECT_EQ(glx_AutomapList.capacity(), 0);
}

TEST_F(GLAutomapList, BuildersRecordTheirPointsAndColours) {
  glx_AutomapAddRect(640, 400, 0x080808);
  glx_AutomapAddLine(-5, 7, 700, 9, 0xFF8001);
  glx_AutomapAddPatch(635, 394, 77);
  ASSERT_EQ(glx_AutomapList.count, 3);
  // A rectangle is given by its size alone and starts at the window's corner (0, 0).
  const GLAutomapItem& rect = Item(0);
  EXPECT_EQ(rect.kind, GLAM_RECT);
  EXPECT_EQ((std::vector<int32_t>{rect.x1, rect.y1, rect.x2, rect.y2}), (std::vector<int32_t>{0, 0, 640, 400}));
  for (float c : {rect.red, rect.green, rect.blue}) EXPECT_FLOAT_EQ(c, 8.0f / 255);
  // The ends are recorded as given, even at x = -5 or 700: the builder does not clip. The colour
  // is 0xRRGGBB, each byte divided by 255, so 0x80 becomes 128 / 255.
  const GLAutomapItem& line = Item(1);
  EXPECT_EQ((std::vector<int32_t>{line.x1, line.y1, line.x2, line.y2}), (std::vector<int32_t>{-5, 7, 700, 9}));
  EXPECT_FLOAT_EQ(line.red, 1.0f);
  EXPECT_FLOAT_EQ(line.green, 128.0f / 255);
  EXPECT_FLOAT_EQ(line.blue, 1.0f / 255);
  // The builder only stores the lump number and does not look it up, so 77 needs no picture behind
  // it here.
  const GLAutomapItem& patch = Item(2);
  EXPECT_EQ(patch.kind, GLAM_PICTURE);
  EXPECT_EQ(patch.x1, 635);
  EXPECT_EQ(patch.y1, 394);
  EXPECT_EQ(patch.picture, 77);
}

TEST_F(GLAutomapList, TrianglesRepeatTheFlatPerSizeAndCarryTheFloorRotation) {
  // Map (128, -64), (0, 0) and (-64, 32): sources (x, -y).
  const TGLAutomapCorner corners[3] = {{10, 20, 128 * 65536, 64 * 65536}, {30, 40, 0, 0}, {50, 60, -64 * 65536, -32 * 65536}};
  sector_t plain{};
  sector_t turned{};
  // A quarter of the full 32-bit turn, which is 90 degrees.
  turned.FloorAngle = 0x40000000;
  turned.FloorAngleX = 32 * 65536;
  turned.FloorAngleY = -64 * 65536;
  // The largest 32-bit angle, one step short of a full turn. Read as a signed number it would be
  // -1 and come out close to 0 degrees.
  sector_t full{};
  full.FloorAngle = 0xFFFFFFFFu;
  glx_AutomapAddTriangle(corners, 12, 64, 0xA0A0A0, plain);
  glx_AutomapAddTriangle(corners, 12, 128, 0xFFFFFF, turned);
  glx_AutomapAddTriangle(corners, 12, 64, 0, full);
  const GLAutomapItem& a = Item(0);
  EXPECT_EQ(a.kind, GLAM_TRIANGLE);
  EXPECT_EQ((std::vector<int32_t>{a.x1, a.y1, a.x2, a.y2, a.x3, a.y3}), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
  // Fixed-point sources become map units and are divided by the flat's size of 64: 128 / 64 = 2,
  // 64 / 64 = 1, -32 / 64 = -0.5.
  EXPECT_EQ((std::vector<float>{a.s1, a.t1, a.s2, a.t2, a.s3, a.t3}), (std::vector<float>{2, 1, 0, 0, -1, -0.5f}));
  EXPECT_EQ(a.picture, 12);
  EXPECT_EQ(a.rotated, 0);
  EXPECT_FLOAT_EQ(a.red, 160.0f / 255);
  const GLAutomapItem& b = Item(1);
  // The same corner on a flat of 128 gives half the coordinates.
  EXPECT_EQ((std::vector<float>{b.s1, b.t1}), (std::vector<float>{1, 0.5f}));
  EXPECT_EQ(b.rotated, 1);
  EXPECT_EQ(b.angle, 90.0f);
  // The rotation's origin is divided by the flat's size as well: 32 / 128 = 0.25 and -64 / 128 =
  // -0.5.
  EXPECT_EQ(b.origins, 0.25f);
  EXPECT_EQ(b.origint, -0.5f);
  EXPECT_EQ(Item(2).angle, 360.0f) << "the angle as an unsigned value";
}

class GLAutomapDraw : public GLContextTest {
 protected:
  // The context must be open before the 2D state is set and the window cleared. The black
  // background lets the tests tell drawn pixels from the rest.
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    glx_Reset2D();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glx_AutomapListFree();
  }
  void TearDown() override {
    glx_AutomapListFree();
    GLContextTest::TearDown();
  }
  // The picture is flipped after reading so that the first row is the top one: pixel (x, y) is at
  // y * 320 + x, in the coordinates the automap items use.
  static std::vector<uint32_t> Frame() {
    std::vector<uint32_t> frame(320 * 200);
    I_ReadScreen32(frame.data());
    I_FlipScreen32(frame.data());
    return frame;
  }
};

TEST_F(GLAutomapDraw, ItemsDrawInOrderUnknownKindsAreSkippedAndTheListEmpties) {
  glDisable(GL_TEXTURE_2D);
  glx_DrawAutomap();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "an empty list turns texturing back on";
  const std::vector<uint32_t> black = Frame();
  glx_AutomapAddRect(320, 200, 0xFF0000);
  // The item is a red rectangle over the whole window with its kind overwritten. Were it drawn
  // after all, the frame could not equal the black one; the list must be emptied all the same.
  glx_AutomapList.items[0].kind = 4;
  glx_DrawAutomap();
  EXPECT_EQ(glx_AutomapList.count, 0);
  EXPECT_EQ(Frame(), black);
  glx_AutomapAddRect(100, 50, 0x080808);
  glx_AutomapAddRect(40, 20, 0x00FF00);
  glx_AutomapAddLine(0, 120, 320, 120, 0x0000FF);
  glx_DrawAutomap();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glx_AutomapList.count, 0);
  const std::vector<uint32_t> frame = Frame();
  // Pixel (10, 10) lies in both rectangles, (80, 40) only in the first, and (80, 60) below both,
  // where the background must remain.
  EXPECT_EQ(frame[10 * 320 + 10], 0x0000FF00u) << "the later rectangle over the earlier";
  EXPECT_EQ(frame[40 * 320 + 80], 0x00080808u);
  EXPECT_EQ(frame[60 * 320 + 80], 0u);
  // A line on a row boundary lands on one of the two rows.
  EXPECT_TRUE(frame[119 * 320 + 200] == 0xFFu || frame[120 * 320 + 200] == 0xFFu);
  GL_SwapWindow();
}

// A mark's picture at a window of 640 x 400: twice its size about its
// centre.
class GLAutomapPicture : public TTextureContextTest {
 protected:
  // Twice the virtual 320 x 200 on both axes, so a mark is drawn at double size.
  GLAutomapPicture() : TTextureContextTest(640, 400) {}
  void SetUp() override {
    TTextureContextTest::SetUp();
    glx_Reset2D();
    glx_AutomapListFree();
  }
  void TearDown() override {
    glx_AutomapListFree();
    TTextureContextTest::TearDown();
  }
};

TEST_F(GLAutomapPicture, MarksAreScaledByTheWindowOverTheVirtualScreen) {
  // A black rectangle covers the window first, so that every pixel other than zero belongs to the
  // mark.
  glx_AutomapAddRect(640, 400, 0);
  glx_AutomapAddPatch(100, 100, W_GetNumForName("PDOT"));  // 4 x 4
  glx_DrawAutomap();
  std::vector<uint32_t> frame(640 * 400);
  I_ReadScreen32(frame.data());
  I_FlipScreen32(frame.data());
  // The bounds start inside out. If nothing was drawn they stay at 640, 400, -1, -1 and the
  // comparison fails.
  int32_t left = 640, right = -1, top = 400, bottom = -1;
  for (int32_t y = 0; y < 400; y++)
    for (int32_t x = 0; x < 640; x++)
      if (frame[static_cast<size_t>(y) * 640 + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Unscaled, the 4 x 4 mark covers 100 to 103 with its centre at 102. Doubled to 8 x 8 about that
  // centre it covers 98 to 105; the position itself is not scaled.
  EXPECT_EQ((std::vector<int32_t>{left, top, right, bottom}), (std::vector<int32_t>{98, 98, 105, 105}));
  GL_SwapWindow();
}

}  // namespace
