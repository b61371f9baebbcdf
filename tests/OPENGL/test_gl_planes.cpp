// The per-frame registry of flat looks: one record per distinct key, sky
// looks folded together, the window and the full search, and the limit.
#include <gtest/gtest.h>

#include <vector>

#include "OPENGL/gl_planes.h"
#include "support/test_support.h"
#include "world/p_allowance.h"

namespace {

class GLPlanes : public ::testing::Test {
 protected:
  void SetUp() override {
    skyflatnum = 9;
    R_ClearPlanesGL();
  }
  void TearDown() override { R_ClearPlanesGL(); }
  TKeep<int32_t> keep_{skyflatnum};
};

GLPlane* Find(fixed_t height, int32_t picture, int32_t light = 160, angle_t angle = 0, fixed_t ox = 0, fixed_t oy = 0,
              int32_t slope = -1, uint32_t flags = 0, bool floor = true) {
  return R_FindPlane(height, picture, light, 0, 0, flags, floor, angle, ox, oy, slope);
}

TEST_F(GLPlanes, EveryFieldOfTheKeyMakesARecordOfItsOwn) {
  GLPlane* base = Find(0, 1);
  EXPECT_EQ(base, Find(0, 1));
  const std::vector<GLPlane*> others = {
      Find(FRACUNIT, 1),  Find(0, 2),  Find(0, 1, 100),
      Find(0, 1, 160, 0x4000'0000, 0, 0),  // a rotation
      Find(0, 1, 160, 0x4000'0000, 64, 0),  // the same rotation about another origin
      Find(0, 1, 160, 0x4000'0000, 0, 64),
      Find(0, 1, 160, 0, 0, 0, 3),  // sloped
      R_FindPlane(0, 1, 160, 8, 0, 0, true, 0, 0, 0, -1),
      R_FindPlane(0, 1, 160, 0, 8, 0, true, 0, 0, 0, -1),
      Find(0, 1, 160, 0, 0, 0, -1, 0x20),
  };
  for (size_t i = 0; i < others.size(); i++) {
    EXPECT_NE(others[i], base) << i;
    for (size_t j = 0; j < i; j++) EXPECT_NE(others[i], others[j]) << i << " " << j;
  }
  EXPECT_EQ(GLPlaneCount, 1 + static_cast<int32_t>(others.size()));
  EXPECT_EQ(others[4]->originx, 64);
  EXPECT_EQ(others[6]->slopekey, 3);
}

TEST_F(GLPlanes, SkyLooksFoldIntoOneRecordPerSide) {
  GLPlane* floor = R_FindPlane(40 * FRACUNIT, 9, 200, 16, 24, 0x61, true, 0x100, 5, 6, 2);
  EXPECT_EQ(R_FindPlane(-8 * FRACUNIT, 9, 96, 0, 3, 0x01, true, 0, 0, 0, -1), floor);
  EXPECT_EQ(R_FindPlane(0, 9, 0, 0, 0, 0x21, true, 0, 0, 0, 7), floor);
  EXPECT_EQ(floor->height, 1);
  EXPECT_EQ(floor->flags, 0x01u);
  EXPECT_EQ(floor->light, 0);
  EXPECT_EQ(floor->xoffset, 0);
  EXPECT_EQ(floor->slopekey, -1);
  EXPECT_EQ(floor->angle, 0u);
  GLPlane* ceiling = R_FindPlane(40 * FRACUNIT, 9, 200, 16, 24, 0x41, false, 0, 0, 0, -1);
  EXPECT_NE(ceiling, floor);
  EXPECT_EQ(ceiling->height, 0);
  // A negative picture is sky too; the picture itself stays in the key.
  GLPlane* none = R_FindPlane(40 * FRACUNIT, -1, 200, 16, 24, 0, false, 0, 0, 0, -1);
  EXPECT_EQ(none->height, 0);
  EXPECT_EQ(none->light, 0);
  EXPECT_NE(none, ceiling);
  EXPECT_EQ(GLPlaneCount, 3);
}

TEST_F(GLPlanes, KeysOfOneHashBeyondTheWindowAreFoundBySearch) {
  // 3 x picture + angle is all that differs: one hash for each pair.
  std::vector<GLPlane*> planes;
  for (int32_t k = 0; k < 24; k++) planes.push_back(Find(0, 20 + k, 160, angle_t(1000 - 3 * k)));
  const uint32_t hash = R_PlaneHashGL(*planes[0]);
  for (int32_t k = 0; k < 24; k++) {
    EXPECT_EQ(R_PlaneHashGL(*planes[k]), hash) << k;
    EXPECT_EQ(planes[k] - planes[0], k);
  }
  for (int32_t k = 23; k >= 0; k--) EXPECT_EQ(Find(0, 20 + k, 160, angle_t(1000 - 3 * k)), planes[k]) << k;
  EXPECT_EQ(GLPlaneCount, 24);
  // The next frame knows none of them, in the window or beyond it.
  R_ClearPlanesGL();
  for (const int32_t k : {20, 3, 21}) {
    GLPlane* plane = Find(0, 20 + k, 160, angle_t(1000 - 3 * k));
    EXPECT_EQ(plane, planes[GLPlaneCount - 1]) << k;
    EXPECT_EQ(plane->picture, 20 + k);
  }
  EXPECT_EQ(GLPlaneCount, 3);
}

// Sums and products taken modulo 2^32 at the end give the same low bits.
uint32_t Reference(const GLPlane& k) {
  const auto u = [](int32_t v) { return uint64_t(uint32_t(v)); };
  uint64_t h = ((((k.flags * uint64_t{3} + u(k.xoffset)) * 1296727 + u(k.yoffset)) * 1296115 + u(k.light) +
                 u(k.height)) * 233 + u(k.picture)) * 3 + u(k.height / FRACUNIT) + (u(k.height) & 0xFFFF);
  if (k.slopekey != -1) h += 7 * (u(k.slopekey) + 1);
  if (k.angle != 0) h += k.angle + 2 * u(k.originx) + 4 * u(k.originy);
  return uint32_t(h & 0xFFFF);
}

TEST_F(GLPlanes, TheHashWrapsInThirtyTwoBits) {
  const GLPlane keys[] = {
      {-0x7FFF'0000, 0x7FFF'FFFF, 255, -1, 0x4000'0000, 0xFFFF'FFFF, 0x7FFF'FFFE, 0xFFFF'FFFF, 0x7FFF'FFFF,
       -0x7FFF'FFFF},
      // -1.5 as 16.16: its whole part counts toward zero, -1.
      {-0x18000, 0, 0, 0, 0, 0, -1, 0, 0, 0},
      {0x7FFF'FFFF, 12, 144, 0x10000, -0x10000, 0x21, 4, 0, 99, 99},
  };
  for (const GLPlane& key : keys) EXPECT_EQ(R_PlaneHashGL(key), Reference(key)) << key.height;
  EXPECT_EQ(R_PlaneHashGL(keys[1]), (uint32_t(-0x18000) * 699 - 1 + 0x8000) & 0xFFFF);
}

TEST_F(GLPlanes, TheLastRecordIsTheLimitAndAClearStartsAgain) {
  for (int32_t i = 0; i < GL_MAXPLANES - 1; i++) Find(i, 1);
  GLPlane* last = Find(GL_MAXPLANES, 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(GLPlaneCount, GL_MAXPLANES);
  EXPECT_EQ(Find(5, 1)->height, 5);  // a known key is still found
  EXPECT_THROW(Find(-1, 1), TFatalError);
  R_ClearPlanesGL();
  EXPECT_EQ(GLPlaneCount, 0);
  GLPlane* first = Find(77, 3);
  EXPECT_EQ(Find(77, 3), first);
  EXPECT_EQ(GLPlaneCount, 1);
  EXPECT_EQ(first->height, 77);
  EXPECT_EQ(first, last - (GL_MAXPLANES - 1));
}

}  // namespace
