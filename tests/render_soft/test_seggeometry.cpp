// Seg lengths stored per level, and the view point's distance from a seg's
// line and offset along it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render_soft/core/r_view.h"
#include "render_soft/r_seggeometry.h"
#include "world/p_level.h"

namespace {

class SegGeometry : public ::testing::Test {
 protected:
  void TearDown() override {
    Segs = nullptr;
    NumSegs = 0;
    viewx = viewy = 0;
  }
  // One seg from (x1, y1) to (x2, y2) in 16.16, its lengths filled.
  seg_t& Seg(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2) {
    vertices = {{x1, y1, 0}, {x2, y2, 0}};
    segs.assign(1, seg_t{});
    segs[0].Vertex1 = &vertices[0];
    segs[0].Vertex2 = &vertices[1];
    Segs = segs.data();
    NumSegs = 1;
    R_PrecalcSegLengths();
    return segs[0];
  }
  std::vector<vertex_t> vertices;
  std::vector<seg_t> segs;
};

TEST_F(SegGeometry, LengthsRoundToTheNearestUnitTiesToEven) {
  const struct {
    fixed_t length;
    int32_t units;
  } cases[] = {
      {0x18000, 2}, {0x28000, 2}, {0x8000, 0}, {0x8001, 1}, {0xFF8000, 256}, {0xFE8000, 254}, {300 << 16, 300},
  };
  for (const auto& c : cases) {
    const seg_t& seg = Seg(0, 0, c.length, 0);
    EXPECT_EQ(seg.length, c.units) << c.length;
    EXPECT_DOUBLE_EQ(seg.invlength, 1.0 / c.length);
  }
  // A 3-4-5 seg at an angle, and a seg whose ends coincide.
  EXPECT_EQ(Seg(0, 0, 3 << 16, 4 << 16).length, 5);
  const seg_t& point = Seg(5 << 16, 5 << 16, 5 << 16, 5 << 16);
  EXPECT_EQ(point.length, 0);
  EXPECT_TRUE(std::isinf(point.invlength));
}

TEST_F(SegGeometry, DistanceAndOffsetOfTheViewPoint) {
  viewx = 7 << 16;
  viewy = 40 << 16;
  // Horizontal: |viewy - y| whatever invlength holds.
  seg_t& horizontal = Seg(0, 100 << 16, 64 << 16, 100 << 16);
  horizontal.invlength = 0;
  EXPECT_EQ(R_SegDistanceFromView(&horizontal), 3932160);
  // Vertical: |viewx - x|.
  EXPECT_EQ(R_SegDistanceFromView(&Seg(-20 << 16, 0, -20 << 16, 64 << 16)), 27 << 16);
  // A diagonal through the origin at 45 degrees: the view point (7, 40)
  // lies 33 / sqrt 2 from it and 47 / sqrt 2 along it.
  const seg_t& diagonal = Seg(0, 0, 64 << 16, 64 << 16);
  EXPECT_EQ(R_SegDistanceFromView(&diagonal), std::lround(33 / std::sqrt(2.0) * 65536));
  EXPECT_EQ(R_SegOffsetFromView(&diagonal), std::lround(47 / std::sqrt(2.0) * 65536));
  // A foot before the first vertex gives a positive offset, as its mirror.
  const seg_t& ahead = Seg(100 << 16, 40 << 16, 200 << 16, 40 << 16);
  EXPECT_EQ(R_SegOffsetFromView(&ahead), 93 << 16);
  // Coinciding ends: the horizontal distance and an offset of 0.
  const seg_t& point = Seg(1 << 16, 1 << 16, 1 << 16, 1 << 16);
  EXPECT_EQ(R_SegDistanceFromView(&point), 39 << 16);
  EXPECT_EQ(R_SegOffsetFromView(&point), 0);
}

}  // namespace
