// Whole frames of levels built in the test, drawn from the player's eye,
// against small golden pictures; probes beside them.
#include <gtest/gtest.h>

#include "test_gl_walls_level.h"

namespace {

constexpr int32_t W = GLLEVEL_W, H = GLLEVEL_H;

class GLLevelFrames : public TGLLevelTest {};

// A room (0..512) x (0..384) with a pillar, opening north on two alcoves: a
// window with upper and lower textures into the left one, a transparent
// middle without a lower texture into the right one.
TMapBuilder WallsMap() {
  TMapBuilder map;
  TMapSector room{0, 128, "FLOOR", "CEIL", 255};
  map.AddSector(room);
  map.AddSector({32, 96, "STEP", "CEIL", 255});
  map.AddSector({24, 128, "STEP", "CEIL", 255});
  for (auto [x, y] : {std::pair{0, 0}, {0, 384}, {256, 384}, {512, 384}, {512, 0}, {0, 512}, {256, 512}, {512, 512},
                      {320, 224}, {384, 224}, {384, 288}, {320, 288}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  auto wall = [&](uint16_t a, uint16_t b, uint16_t sector, const char* texture) {
    Textured(map, map.AddWall(a, b, sector), "-", texture, "-");
  };
  wall(0, 1, 0, "WALL");
  wall(3, 4, 0, "WALL");
  wall(4, 0, 0, "WALL");
  const int32_t window = map.AddTwoSided(1, 2, 0, 1);
  Textured(map, window, "UPPER", "-", "LOWER");
  const int32_t glass = map.AddTwoSided(2, 3, 0, 2);
  Textured(map, glass, "-", "GLASS", "-");
  map.lines[static_cast<size_t>(glass)].special = 260;
  wall(1, 5, 1, "WALL");
  wall(5, 6, 1, "WALL");
  wall(6, 7, 2, "WALL");
  wall(7, 3, 2, "WALL");
  const int32_t between = map.AddTwoSided(6, 2, 1, 2);
  Textured(map, between, "UPPER", "-", "LOWER");
  for (uint16_t i = 0; i < 4; i++) wall(static_cast<uint16_t>(8 + i), static_cast<uint16_t>(8 + (i + 1) % 4), 0, "PILLAR");
  map.things = {{256, 40, 90, 1, 7}};
  map.segs = std::vector<TMapSeg>{};
  map.subsectors = std::vector<TMapSubsector>{};
  return map;
}

// A room whose floor rises to the north, against a step its slope line
// aligns it with; the ceiling turned and shifted in the test.
TMapBuilder SlopedMap() {
  TMapBuilder map;
  map.name = "E1M2";
  map.AddSector({0, 192, "FLOOR", "CEIL", 255});
  map.AddSector({96, 192, "STEP", "CEIL", 255});
  for (auto [x, y] : {std::pair{0, 0}, {0, 512}, {512, 512}, {512, 0}, {0, 640}, {512, 640}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  auto wall = [&](uint16_t a, uint16_t b, uint16_t sector) { Textured(map, map.AddWall(a, b, sector), "-", "WALL", "-"); };
  wall(0, 1, 0);
  wall(2, 3, 0);
  wall(3, 0, 0);
  wall(1, 4, 1);
  wall(4, 5, 1);
  wall(5, 2, 1);
  const int32_t slope = map.AddTwoSided(1, 2, 0, 1);
  Textured(map, slope, "-", "-", "LOWER");
  map.lines[static_cast<size_t>(slope)].special = 386;
  map.things = {{256, 48, 90, 1, 7}};
  map.segs = std::vector<TMapSeg>{};
  map.subsectors = std::vector<TMapSubsector>{};
  return map;
}


TEST_F(GLLevelFrames, ARoomWithAPillarAWindowAFillAndGlass) {
  Load(WallsMap());
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("walls-room", frame, W, H));
  ExpectNoClearColour(frame);
  ExpectFloorBelowTheCentre(frame);
  // Walls of every kind went in, the transparent middle blended.
  bool fill = false, blended = false, upper = false, lower = false;
  for (int32_t i = 0; i < glx_WallCount; i++) {
    const GLWall& w = glx_Walls[static_cast<size_t>(i)];
    fill |= w.kind == GLWK_LOWERFILL;
    blended |= w.kind == GLWK_MIDDLE2S && w.blended;
    upper |= w.kind == GLWK_UPPER;
    lower |= w.kind == GLWK_LOWER;
  }
  EXPECT_TRUE(fill && blended && upper && lower);
}

TEST_F(GLLevelFrames, ASlopedFloorUnderATurnedShiftedCeiling) {
  Load(SlopedMap());
  ASSERT_TRUE(Sectors[0].flags & SECF_SLOPEDFLOOR);
  Sectors[0].CeilingAngle = 0x15555555;  // 30 degrees
  Sectors[0].CeilingAngleX = 256 << 16;
  Sectors[0].CeilingAngleY = 256 << 16;
  Sectors[0].CeilingXOffset = 16 << 16;
  Sectors[0].CeilingYOffset = 8 << 16;
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("flats-sloped", frame, W, H));
  ExpectNoClearColour(frame);
  ExpectFloorBelowTheCentre(frame);
}

}  // namespace
