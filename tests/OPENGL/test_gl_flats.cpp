// The flat records of reached subsectors, 3D floors and fills, built without
// an OpenGL context.
#include <gtest/gtest.h>

#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_planes.h"
#include "test_gl_walls_fixture.h"

namespace {

// Each test lays out a tiny level by hand, calls glx_AddFlats or glx_AddFillFlat directly and
// reads back the records.
class GLFlatRecords : public TGLRecordTest {
 protected:
  // A room of one sector (floor, ceiling) that is its own subsector 0.
  int32_t Room(int32_t floor, int32_t ceiling) {
    const int32_t s = Sector(floor, ceiling);
    // The seg is what gives the sector its subsector; the 3D floor's control sector below gets
    // none and is reached through MidSector.
    Seg(Vertex(0, 0), Vertex(0, 64), s);
    return s;
  }
  // Height comes in whole map units and is shifted to 16.16 here, but angle, ox and oy pass
  // through raw, so callers shift the origins themselves.
  static GLPlane Plane(int32_t height, uint32_t flags = 0, angle_t angle = 0, fixed_t ox = 0, fixed_t oy = 0) {
    return {height << 16, 0, 160, 0, 0, flags, -1, angle, ox, oy};
  }
};

// The eye is at 41. A floor at 41 is not below it, so just the ceiling at 128 is recorded; a slope
// flag keeps the floor, since one height cannot settle which side of a slope the eye is on.
TEST_F(GLFlatRecords, OnlyPlanesFacingTheEyeUnlessSloped) {
  const struct {
    const char* what;
    int32_t floor, ceiling;
    uint32_t sectorflags;
    size_t flats;
  } cases[] = {
      {"both face the eye", 0, 128, 0, 2},
      {"floor at the eye", 41, 128, 0, 1},
      {"sloped floor at the eye", 41, 128, SECF_SLOPEDFLOOR, 2},
      {"ceiling at the eye", 0, 41, 0, 1},
      {"sloped ceiling at the eye", 0, 41, SECF_SLOPEDCEILING, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed counts make the next room sector 0 and subsector 0 again; the new frame then keeps
    // the previous case's mark on sector 0 from suppressing its flats.
    vertexcount = sectorcount = linecount = segcount = 0;
    NextFrame();
    const int32_t s = Room(c.floor, c.ceiling);
    sectors[s].flags = c.sectorflags;
    Install();
    const GLPlane floor = Plane(c.floor), ceiling = Plane(c.ceiling);
    glx_AddFlats(0, &floor, &ceiling);
    EXPECT_EQ(Flats().size(), c.flats);
    EXPECT_EQ(sectorrendered[s], glx_FrameNumber);
  }
}

// Heights are divided by 128, offsets and origins by 64: height -64 gives z -0.5, offset 32 gives
// 0.5, origin 128 gives 2. Angle 0x40000000 is a quarter of the 32-bit circle, hence 90 degrees.
TEST_F(GLFlatRecords, AFloorCarriesItsHeightLightOffsetsRippleAndRotation) {
  const int32_t s = Room(0, 128);
  sectors[s].FloorLightLevel = 200;
  sectors[s].CeilingLightLevel = 100;
  sectors[s].FloorXOffset = 32 << 16;
  sectors[s].CeilingYOffset = -(16 << 16);
  Install();
  const GLPlane floor = Plane(-64, 0x01, 0x40000000, 64 << 16, 128 << 16);
  const GLPlane ceiling = Plane(128, 0x01);
  glx_AddFlats(0, &floor, &ceiling);
  const std::vector<GLFlat> flats = Flats();
  ASSERT_EQ(flats.size(), 2u);
  const GLFlat& f = flats[0];
  EXPECT_EQ(f.sector, s);
  EXPECT_EQ(f.ceiling, 0);
  EXPECT_FLOAT_EQ(f.z, -0.5f);
  EXPECT_EQ(f.light, glx_LightBrightness(200));
  EXPECT_EQ(f.texture, glx_LumpTextureRecord(R_FlatLumpForNum(FLAT_FLOOR)));
  EXPECT_EQ(f.has_offset, 1);
  EXPECT_FLOAT_EQ(f.x_offset, 0.5f);
  EXPECT_FLOAT_EQ(f.y_offset, 0);
  EXPECT_EQ(f.ripple, 1);
  EXPECT_EQ(f.has_rotation, 1);
  EXPECT_EQ(f.angle, 90.0f);
  EXPECT_FLOAT_EQ(f.origin_x, 1);
  EXPECT_FLOAT_EQ(f.origin_y, 2);
  const GLFlat& c = flats[1];
  EXPECT_EQ(c.ceiling, 1);
  EXPECT_FLOAT_EQ(c.z, 1);
  EXPECT_EQ(c.light, glx_LightBrightness(100));
  EXPECT_FLOAT_EQ(c.y_offset, -0.25f);
  EXPECT_EQ(c.ripple, 0) << "the ceiling's ripple is bit 1";
  EXPECT_EQ(c.has_rotation, 0);
  EXPECT_EQ(c.angle, 0);
  EXPECT_EQ(c.origin_x, 0);
  // The sector's two records share one draw item, whose count covers both.
  EXPECT_EQ(glx_DrawItemCount, 1);
  EXPECT_EQ(glx_DrawItems[0].count, 2);
}

TEST_F(GLFlatRecords, ASectorOnceAFrameAndSkiesNever) {
  const int32_t s = Room(0, 128);
  sectors[s].CeilingPicture = static_cast<int16_t>(skyflatnum);
  Install();
  const GLPlane floor = Plane(0), ceiling = Plane(128);
  glx_AddFlats(0, &floor, &ceiling);
  glx_AddFlats(0, &floor, &ceiling);
  ASSERT_EQ(glx_FlatCount, 1);
  EXPECT_EQ(glx_Flats[0].ceiling, 0);
  glx_AddFlats(0, nullptr, nullptr);
  EXPECT_EQ(glx_FlatCount, 1);
}

TEST_F(GLFlatRecords, AThreeDFloorShowsTheFaceTheEyeSees) {
  const int32_t s = Room(0, 256);
  const int32_t c = Sector(64, 96, FLAT_BIG, FLAT_CEIL);
  // Different levels for the slab (80) and for the light it casts on the floor below (90) show
  // which one each record took.
  sectors[c].LightLevel = 80;
  sectors[c].FloorLightLevel = 90;
  sectors[c].FloorAngle = 0x40000000;
  sectors[s].MidSector = c;
  Install();
  // Below the slab: its bottom, the control sector's floor picture and light;
  // the sector's own floor takes the control sector's floor light.
  const GLPlane floor = Plane(0);
  glx_AddFlats(0, &floor, nullptr);
  std::vector<GLFlat> flats = Flats();
  ASSERT_EQ(flats.size(), 2u);
  EXPECT_EQ(flats[0].light, glx_LightBrightness(90));
  EXPECT_EQ(flats[1].texture, glx_LumpTextureRecord(R_FlatLumpForNum(FLAT_BIG)));
  EXPECT_FLOAT_EQ(flats[1].z, 0.5f);
  EXPECT_EQ(flats[1].light, glx_LightBrightness(80));
  EXPECT_EQ(flats[1].angle, 90.0f);
  // The record belongs to the room's sector, though its picture and light are the control
  // sector's; a slab's bottom is seen from below, so it counts as a ceiling.
  EXPECT_EQ(flats[1].sector, s);
  EXPECT_EQ(flats[1].ceiling, 1);
  // Above it: its top, lit by the sector itself.
  NextFrame();
  // An eye at 120 is above the slab's top at 96, which gives z 96/128 = 0.75.
  viewz = 120 << 16;
  glx_AddFlats(0, nullptr, nullptr);
  flats = Flats();
  ASSERT_EQ(flats.size(), 1u);
  EXPECT_EQ(flats[0].texture, glx_LumpTextureRecord(R_FlatLumpForNum(FLAT_CEIL)));
  EXPECT_FLOAT_EQ(flats[0].z, 0.75f);
  EXPECT_EQ(flats[0].light, glx_LightBrightness(160));
}

TEST_F(GLFlatRecords, AFillFlatOnceAFrameMarkedBeforeItsTexture) {
  const int32_t s = Room(0, 128);
  sectors[s].LightLevel = 120;
  sectors[s].CeilingXOffset = 64 << 16;
  Install();
  // The first call marks the sector for the frame, so the second is dropped despite its other
  // picture, and sector -1 is ignored. The scale of 0.5 below shows that FLAT_BIG was the one
  // kept.
  glx_AddFillFlat(s, FLAT_BIG, 32 << 16, 0, 0, 0, true);
  glx_AddFillFlat(s, FLAT_FLOOR, 32 << 16, 0, 0, 0, true);
  glx_AddFillFlat(-1, FLAT_FLOOR, 0, 0, 0, 0, false);
  const std::vector<GLFlat> flats = Flats();
  ASSERT_EQ(flats.size(), 1u);
  EXPECT_EQ(flats[0].texture->flat_scale, 0.5f);
  EXPECT_EQ(flats[0].light, glx_LightBrightness(120));
  EXPECT_FLOAT_EQ(flats[0].x_offset, 1);
  EXPECT_FLOAT_EQ(flats[0].z, 0.25f);
  EXPECT_EQ(flats[0].ripple, 1);
  EXPECT_EQ(csectorrenderedflatex[s], glx_FrameNumber);
}

}  // namespace
