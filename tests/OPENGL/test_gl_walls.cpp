// The wall records a seg gives, built without an OpenGL context: heights and
// texture rows by kind and flags, skies, fills, the two-sided middle's
// clipping, 3D-floor sides, light and the frame's draw runs.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "OPENGL/gl_lights.h"
#include "test_gl_walls_fixture.h"
#include "world/p_maprecords.h"

namespace {

// Each test lays out sectors and segs by hand, changes their sides, lines or view, calls Install
// and then Add, and reads back the records the wall code appended to the global lists. Install has
// to come before Add, since it sets up the per-frame marks and the GL seg table that the records
// point into. The lists, the frame number and the level counts are shared state, so a test that
// runs several cases resets the counts and starts a new frame for each. Heights are expected in GL
// units, 128 map units to one, and texture rows in repeats of the texture's buffer height.
constexpr int16_t DONTPEGTOP = 8, DONTPEGBOTTOM = 16;

class GLWallRecords : public TGLRecordTest {
 protected:
  // A one-sided wall 128 units long facing the origin from the north.
  int32_t OneSided(int32_t floor, int32_t ceiling, int16_t middle) {
    const int32_t s = Sector(floor, ceiling);
    const int32_t seg = Seg(Vertex(-64, 128), Vertex(64, 128), s);
    // The side's number is recovered from the seg's own pointer, so this holds for any seg, not
    // just the first one made.
    sides[segs[seg].sidedef - sides.data()].MiddleTexture = middle;
    return seg;
  }
  // A two-sided wall from the front sector to the back one, which has a
  // wall of its own (a sector of one line is a sealed window).
  int32_t TwoSided(int32_t front, int32_t back, int16_t top, int16_t middle, int16_t bottom) {
    const int32_t seg = Seg(Vertex(-64, 128), Vertex(64, 128), front, back);
    side_t& side = *segs[seg].sidedef;
    side.TopTexture = top;
    side.MiddleTexture = middle;
    side.BottomTexture = bottom;
    // Made after the seg under test so that the latter keeps the lower numbers. It is not passed
    // to Add and so gives no records of its own.
    Seg(Vertex(64, 256), Vertex(-64, 256), back);
    return seg;
  }
  void Add(int32_t seg) { glx_AddWall(&segs[seg]); }
};

struct TWallCase {
  const char* what;
  int32_t kind;          // the piece looked at
  int16_t lineflags;     // unpegged bits
  uint32_t wallflags;    // game wall flags
  int16_t texture;
  int32_t rowoffset;     // map units
  // Heights in GL units and texture rows in repeats: a wall 128 high with a 64-high texture runs
  // through 128 / 64 = 2 of them.
  float ytop, ybottom, vt, vb;
};

// Front 0..128; the upper piece against a back ceiling of 64, the lower
// against a back floor of 32.
TEST_F(GLWallRecords, HeightsAndTextureRowsByKindAndFlags) {
  // Edges reach 0.001 past the true height. Pegging ignores that margin: the 48-high texture, in a
  // 64-high buffer, standing on the floor of a 128-high wall starts at (48 - 128) / 64 = -1.25 and
  // ends at 48 / 64 = 0.75. The pieces aligned by game flags span it: 1.002 * 128 / 64 = 2.004.
  // The world-aligned case measures rows from height zero, giving -1.001 * 2 = -2.002 at the top,
  // and its row offset of 16 has no effect.
  const TWallCase cases[] = {
      {"middle", GLWK_MIDDLE, 0, 0, TEX_W64, 0, 1.001f, -0.001f, 0, 2},
      {"middle lower-unpegged", GLWK_MIDDLE, DONTPEGBOTTOM, 0, TEX_W64, 0, 1.001f, -0.001f, -1, 1},
      {"middle 48 high, lower-unpegged", GLWK_MIDDLE, DONTPEGBOTTOM, 0, TEX_W48, 0, 1.001f, -0.001f, -1.25f, 0.75f},
      {"middle row offset 16", GLWK_MIDDLE, 0, 0, TEX_W64, 16, 1.001f, -0.001f, 0.25f, 2.25f},
      {"middle top-aligned 0x20", GLWK_MIDDLE, DONTPEGBOTTOM, 0x20, TEX_W64, 0, 1.001f, -0.001f, 0, 2.004f},
      {"middle bottom-aligned 0x80", GLWK_MIDDLE, 0, 0x80, TEX_W64, 0, 1.001f, -0.001f, -2.004f, 0},
      {"middle other game flag: world-aligned", GLWK_MIDDLE, 0, 0x800, TEX_W64, 16, 1.001f, -0.001f, -2.002f, 0.002f},
      {"upper pegged", GLWK_UPPER, 0, 0, TEX_W64, 0, 1.001f, 0.499f, 0, 1},
      {"upper upper-unpegged", GLWK_UPPER, DONTPEGTOP, 0, TEX_W64, 0, 1.001f, 0.499f, 0, 1},
      {"upper 48 high pegged", GLWK_UPPER, 0, 0, TEX_W48, 0, 1.001f, 0.499f, -0.25f, 0.75f},
      {"upper 0x40 pegged", GLWK_UPPER, 0, 0x40, TEX_W48, 0, 1.001f, 0.499f, 0, 1.004f},
      {"upper 0x40 upper-unpegged", GLWK_UPPER, DONTPEGTOP, 0x40, TEX_W48, 8, 1.001f, 0.499f, 0.125f, 1.129f},
      {"upper bottom-aligned 0x100", GLWK_UPPER, DONTPEGTOP, 0x100, TEX_W64, 0, 1.001f, 0.499f, -1.004f, 0},
      {"lower", GLWK_LOWER, 0, 0, TEX_W64, 0, 0.251f, -0.001f, 0, 0.5f},
      {"lower lower-unpegged", GLWK_LOWER, DONTPEGBOTTOM, 0, TEX_W64, 0, 0.251f, -0.001f, 2.5f, 3},
      {"lower top-aligned 0x20", GLWK_LOWER, DONTPEGBOTTOM, 0x20, TEX_W64, 0, 0.251f, -0.001f, 0, 0.504f},
  };
  for (const TWallCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the second case's line would not be number 0, and the edits below would go to
    // the first case's line and side.
    vertexcount = sectorcount = linecount = segcount = 0;
    NextFrame();
    int32_t seg = 0;
    if (c.kind == GLWK_MIDDLE) {
      // A one-sided seg gives the plain middle; the other kinds need a back sector whose ceiling
      // or floor leaves a step.
      seg = OneSided(0, 128, c.texture);
    } else {
      const int32_t front = Sector(0, 128);
      const int32_t back = c.kind == GLWK_UPPER ? Sector(0, 64) : Sector(32, 128);
      seg = c.kind == GLWK_UPPER ? TwoSided(front, back, c.texture, 0, 0) : TwoSided(front, back, 0, 0, c.texture);
    }
    // ORed in, so that flags the line already has are kept.
    lines[0].flags |= c.lineflags;
    lines[0].wallflags = c.wallflags;
    // Offsets are 16.16 fixed point, hence the shift from map units.
    sides[0].RowOffset = c.rowoffset << 16;
    Install();
    Add(seg);
    // Walls() returns a copy. It is held in a named vector because w points into it until the end
    // of the case.
    const std::vector<GLWall> walls = Walls();
    const GLWall* w = nullptr;
    // A two-sided seg also gives records of other kinds, so the piece is looked up by kind and not
    // by position.
    for (const GLWall& each : walls)
      if (each.kind == c.kind) w = &each;
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->ytop, c.ytop);
    EXPECT_FLOAT_EQ(w->ybottom, c.ybottom);
    // Rows get an absolute tolerance: near zero, as with 0.002, the few rounding steps
    // EXPECT_FLOAT_EQ allows are far tighter than 1e-5.
    EXPECT_NEAR(w->vt, c.vt, 1e-5);
    EXPECT_NEAR(w->vb, c.vb, 1e-5);
    EXPECT_EQ(w->texture, glx_WallTextureRecord(c.texture));
    EXPECT_EQ(w->seg, &glx_GLSegs[seg]);
    EXPECT_EQ(w->blended, 0);
  }
}

TEST_F(GLWallRecords, TextureColumnsRunFromTheOffsetsAlongTheSeg) {
  const int32_t seg = OneSided(0, 128, TEX_W64);
  sides[0].TextureOffset = 24 << 16;
  segs[seg].offset = 8 << 16;
  Install();
  Add(seg);
  ASSERT_EQ(glx_WallCount, 1);
  // The side's and the seg's offsets add up: (24 + 8) / 64 = 0.5. The right edge lies 128 units
  // further on, at (32 + 128) / 64 = 2.5.
  EXPECT_FLOAT_EQ(glx_Walls[0].ul, 0.5f);
  EXPECT_FLOAT_EQ(glx_Walls[0].ur, 2.5f);
  // The seg table in GL units: x mirrored, 128 map units a unit.
  EXPECT_FLOAT_EQ(glx_GLSegs[seg].x1, 0.5f);
  EXPECT_FLOAT_EQ(glx_GLSegs[seg].x2, -0.5f);
  // The map's y becomes z, and unlike x it keeps its sign: 128 / 128 = 1.
  EXPECT_FLOAT_EQ(glx_GLSegs[seg].z1, 1.0f);
  EXPECT_EQ(glx_GLSegs[seg].backsector, nullptr);
}

TEST_F(GLWallRecords, ASegOnceAFrameAndItsLineMarkedSeen) {
  const int32_t seg = OneSided(0, 128, TEX_W64);
  Install();
  Add(seg);
  // Takes off the bit the first Add set, so that finding it again proves the second call set it.
  lines[0].flags &= ~0x100;
  Add(seg);
  EXPECT_EQ(glx_WallCount, 1);
  EXPECT_TRUE(lines[0].flags & 0x100) << "marked even when already added";
  // No mark is cleared here; the higher frame number is what makes the seg count as not yet added.
  // The list was emptied too, so a count of 1 means a fresh record.
  NextFrame();
  Add(seg);
  EXPECT_EQ(glx_WallCount, 1) << "a new frame adds it again";
}

TEST_F(GLWallRecords, RunsFollowTheOrderOfTheTypesAdded) {
  const int32_t front = Sector(0, 128), back = Sector(32, 128);
  int32_t walls[5];
  for (int32_t& w : walls) w = Seg(Vertex(0, 0), Vertex(0, 64), front);
  // Seg numbers serve as side numbers here, since each Seg call so far made one line and one side.
  for (int32_t w : walls) sides[w].MiddleTexture = TEX_W64;
  Install();
  for (int32_t i = 0; i < 3; i++) Add(walls[i]);
  // A flat between walls ends the current wall run, so the walls after it need a run of their own.
  glx_AddFillFlat(back, R_FlatNumForName("FLOOR"), 32 << 16, 0, 0, 0, false);
  for (int32_t i = 3; i < 5; i++) Add(walls[i]);
  ASSERT_EQ(glx_DrawItemCount, 3);
  // Fields are type, count and first, where first indexes the list of that type: the second wall
  // run starts at wall 3, the flat not being counted.
  const GLDrawItem expected[3] = {{GLDI_WALLS, 3, 0}, {GLDI_FLATS, 1, 0}, {GLDI_WALLS, 2, 3}};
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_EQ(glx_DrawItems[i].type, expected[i].type) << i;
    EXPECT_EQ(glx_DrawItems[i].count, expected[i].count) << i;
    EXPECT_EQ(glx_DrawItems[i].first, expected[i].first) << i;
  }
}

TEST_F(GLWallRecords, ATransparentLinesMiddleAloneIsBlended) {
  // The back opening of 32..96 lies inside the front's 0..128, so the upper, middle and lower
  // pieces all exist.
  const int32_t seg = TwoSided(Sector(0, 128), Sector(32, 96), TEX_W64, TEX_W64, TEX_W64);
  lines[0].renderflags |= LRF_TRANSPARENT;
  Install();
  Add(seg);
  const std::vector<GLWall> walls = Walls();
  ASSERT_EQ(walls.size(), 3u);
  for (const GLWall& w : walls) {
    EXPECT_EQ(w.alpha, 0.5f);
    // All three pieces carry the line's alpha, so blended is what tells the drawing which one to
    // treat as transparent.
    EXPECT_EQ(w.blended, w.kind == GLWK_MIDDLE2S) << int(w.kind);
  }
  EXPECT_EQ(walls[0].kind, GLWK_UPPER);
  EXPECT_EQ(walls[1].kind, GLWK_MIDDLE2S);
  EXPECT_EQ(walls[2].kind, GLWK_LOWER);
}

TEST_F(GLWallRecords, SkyWallsCarryTheSkyTextureAndItsMatrixShift) {
  const int32_t s = Sector(0, 128, FLAT_FLOOR, FLAT_SKY);
  sectors[s].CeilingPicture = static_cast<int16_t>(skyflatnum);
  // With sky on the floor as well, the one seg gives both an upper and a lower sky wall.
  sectors[s].FloorPicture = static_cast<int16_t>(skyflatnum);
  const int32_t seg = Seg(Vertex(0, 0), Vertex(0, 64), s);
  sides[0].MiddleTexture = TEX_W64;
  glx_ViewYaw = 30;
  Install();
  Add(seg);
  const std::vector<GLWall> walls = Walls();
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(glx_SkyVisible, 1);
  // The upper sky runs from 255 down to the ceiling at 128 / 128 = 1, the lower from the floor at
  // 0 down to -255.
  const float heights[2][2] = {{255, 1}, {0, -255}};
  for (int32_t i = 0; i < 2; i++) {
    EXPECT_EQ(walls[i].kind, GLWK_SKY);
    // Compared bit for bit, so that even a value one rounding step away fails.
    EXPECT_EQ(std::bit_cast<uint32_t>(walls[i].sky_v), 0x3F20401Au);
    // The view's yaw of 30 gives 120 / 90 * -2, about -2.667.
    EXPECT_FLOAT_EQ(walls[i].sky_u, (30.0f + 90.0f) / 90.0f * -2.0f);
    EXPECT_EQ(walls[i].ytop, heights[i][0]);
    EXPECT_EQ(walls[i].ybottom, heights[i][1]);
    EXPECT_EQ(walls[i].texture, glx_WallTextureRecord(TEX_SKY));
    EXPECT_EQ(walls[i].blended, 0);
  }
  EXPECT_EQ(glx_WallTextureRecord(TEX_SKY)->kind, GLTK_SKY);
  EXPECT_FALSE(glx_WallTextureRecord(TEX_SKY)->mipmap);
  // The skies go into the list ahead of the seg's own wall.
  EXPECT_EQ(walls[2].kind, GLWK_MIDDLE);
}

TEST_F(GLWallRecords, SkyBesideATwoSidedLineEndsWhereTheBackSectorShows) {
  const struct {
    const char* what;
    bool ceiling;  // the upper sky (else the lower one)
    bool backsky;
    int32_t backfloor, backceiling;
    int16_t texture;  // upper or lower
    int32_t rowoffset;
    bool wall;
    // In GL units: the closed back sector at 64 with a row offset of 8 ends the sky at (64 + 8) /
    // 128 = 0.5625.
    float edge;  // ybottom of an upper sky, ytop of a lower one
  } cases[] = {
      {"closed sky back sector: at its floor, raised by the row offset", true, true, 64, 64, 0, 8, true, 72.0f / 128},
      {"open sky back sector: none", true, true, 0, 96, 0, 0, false, 0},
      {"upper texture: at the higher ceiling", true, false, 0, 96, TEX_W64, 0, true, 1.0f},
      {"no upper texture: at the back ceiling", true, false, 0, 96, 0, 0, true, 96.0f / 128},
      {"closed sky back floor: at it", false, true, 64, 64, 0, 0, true, 0.5f},
      {"lower texture: at the front floor", false, false, 32, 128, TEX_W64, 0, true, 0},
      {"open sky back floor: none", false, true, 32, 128, 0, 0, false, 0},
      {"no lower texture: at the back floor", false, false, 32, 128, 0, 0, true, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vertexcount = sectorcount = linecount = segcount = 0;
    NextFrame();
    const int32_t front = Sector(0, 128), back = Sector(c.backfloor, c.backceiling);
    // References to the ceiling or floor pictures let one body serve both the upper and the lower
    // sky.
    int16_t& fpic = c.ceiling ? sectors[front].CeilingPicture : sectors[front].FloorPicture;
    int16_t& bpic = c.ceiling ? sectors[back].CeilingPicture : sectors[back].FloorPicture;
    fpic = static_cast<int16_t>(skyflatnum);
    if (c.backsky) bpic = static_cast<int16_t>(skyflatnum);
    const int32_t seg = c.ceiling ? TwoSided(front, back, c.texture, 0, 0) : TwoSided(front, back, 0, 0, c.texture);
    sides[0].RowOffset = c.rowoffset << 16;
    Install();
    Add(seg);
    const GLWall* sky = nullptr;
    const std::vector<GLWall> walls = Walls();
    for (const GLWall& w : walls)
      if (w.kind == GLWK_SKY) sky = &w;
    // Some cases expect no sky wall at all; those are done once its absence is confirmed.
    ASSERT_EQ(sky != nullptr, c.wall);
    if (!sky) continue;
    // The outer edge is the same in each case; just the edge towards the opening varies.
    EXPECT_FLOAT_EQ(c.ceiling ? sky->ytop : sky->ybottom, c.ceiling ? 255.0f : -255.0f);
    EXPECT_FLOAT_EQ(c.ceiling ? sky->ybottom : sky->ytop, c.edge);
  }
}

TEST_F(GLWallRecords, ASealedWindowIsAMiddleOfItsUpperTexture) {
  // The back sector has this one line only.
  const int32_t front = Sector(0, 128), back = Sector(32, 96);
  // Made with Seg and not TwoSided, which would give the back sector a second line and so unseal
  // it.
  const int32_t seg = Seg(Vertex(-64, 128), Vertex(64, 128), front, back);
  sides[0].TopTexture = TEX_W64;
  Install();
  Add(seg);
  const std::vector<GLWall> walls = Walls();
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].kind, GLWK_MIDDLE);
  EXPECT_EQ(walls[0].texture, glx_WallTextureRecord(TEX_W64));
  // The piece covers the front sector's full 0..128, not the back's 32..96, each end widened by
  // 0.001.
  EXPECT_FLOAT_EQ(walls[0].ytop, 1.001f);
  EXPECT_FLOAT_EQ(walls[0].ybottom, -0.001f);
}

TEST_F(GLWallRecords, ASkyFromALineTakesThatLinesUpperTexture) {
  const int32_t s = Sector(0, 128, FLAT_FLOOR, FLAT_SKY);
  sectors[s].CeilingPicture = static_cast<int16_t>(skyflatnum);
  const int32_t seg = Seg(Vertex(0, 0), Vertex(0, 64), s);
  const int32_t transfer = Seg(Vertex(0, 64), Vertex(0, 128), s);
  sides[transfer].TopTexture = TEX_W128;
  // The top bit is set over the line's number. The OR is done unsigned because 0x80000000 does not
  // fit in an int32_t.
  sectors[s].skyline = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(transfer));
  Install();
  Add(seg);
  // Only the first record matters here, as the sky wall precedes any other.
  ASSERT_GE(glx_WallCount, 1);
  EXPECT_EQ(glx_Walls[0].kind, GLWK_SKY);
  EXPECT_EQ(glx_Walls[0].texture, glx_WallTextureRecord(TEX_W128));
}

TEST_F(GLWallRecords, FakeContrastBrightensNorthSouthLinesAndDarkensEastWestOnes) {
  const struct {
    int32_t dx, dy;
    bool on;
    int32_t contrast;
  } cases[] = {{0, 64, true, 16}, {64, 0, true, -16}, {64, 64, true, 0}, {0, 64, false, 0}, {64, 0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.on ? " on" : " off"));
    vertexcount = sectorcount = linecount = segcount = 0;
    NextFrame();
    r_fakecontrast = c.on;
    // One step of extra light adds 32, so a north-south line comes to 160 + 16 + 32 = 208, and an
    // east-west one to 176.
    viewextralight = 1;
    const int32_t seg = Seg(Vertex(0, 0), Vertex(c.dx, c.dy), Sector(0, 128));
    sides[0].MiddleTexture = TEX_W64;
    Install();
    Add(seg);
    ASSERT_EQ(glx_WallCount, 1);
    EXPECT_EQ(glx_Walls[0].light, glx_LightBrightness(160 + c.contrast + 32));
  }
}

TEST_F(GLWallRecords, MissingUpperAndLowerTexturesAreFilledWithTheBackFlats) {
  // The back sector's two flats differ, so each fill's texture shows which one it took: the
  // ceiling's for the upper, the floor's for the lower.
  const int32_t front = Sector(0, 128), back = Sector(32, 96, FLAT_BIG, FLAT_FLOOR);
  const int32_t seg = TwoSided(front, back, 0, 0, 0);
  Install();
  Add(seg);
  std::vector<GLWall> walls = Walls();
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(walls[0].kind, GLWK_UPPERFILL);
  EXPECT_EQ(walls[0].texture, glx_LumpTextureRecord(R_FlatLumpForNum(FLAT_FLOOR)));
  EXPECT_FLOAT_EQ(walls[0].ytop, 1.001f);
  // The back ceiling less the margin: 96 / 128 - 0.001. The lower fill's top is 32 / 128 + 0.001 =
  // 0.251.
  EXPECT_FLOAT_EQ(walls[0].ybottom, 0.749f);
  EXPECT_EQ(walls[1].kind, GLWK_MIDDLE2S) << "texture 0 is a record, never drawn";
  EXPECT_EQ(walls[2].kind, GLWK_LOWERFILL);
  EXPECT_EQ(walls[2].texture, glx_LumpTextureRecord(R_FlatLumpForNum(FLAT_BIG)));
  EXPECT_FLOAT_EQ(walls[2].ytop, 0.251f);
  EXPECT_FLOAT_EQ(walls[2].ybottom, -0.001f);

  // From below the back floor no lower fill; an isolated line no upper one.
  NextFrame();
  // The eye's height is held twice, in fixed-point map units and in GL units, and the two are kept
  // in step.
  viewz = 20 << 16;
  glx_CameraRecord[1] = 20.0f / 128;
  lines[0].renderflags |= LRF_ISOLATED;
  Add(seg);
  walls = Walls();
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].kind, GLWK_MIDDLE2S);
}

TEST_F(GLWallRecords, TheTwoSidedMiddleHangsInItsOpening) {
  const struct {
    const char* what;
    int32_t backfloor, backceiling;
    int16_t texture, top, bottom, lineflags;
    int32_t rowoffset;
    // These edges have no 0.001 margin. A row offset of -32 moves the piece from 1.0 to 1.0 - 32 /
    // 128 = 0.75. The 128-high texture hung from 96 would reach -32; cut at 32 it shows rows 0 to
    // 64 / 128 = 0.5. Standing on 32 it would reach 160; cut at 96 it starts at (160 - 96) / 128 =
    // 0.5.
    float ytop, ybottom, vt, vb;
  } cases[] = {
      {"from the top", 0, 128, TEX_W64, 0, 0, 0, 0, 1.0f, 0.5f, 0, 1},
      {"lower-unpegged from the bottom", 0, 128, TEX_W64, 0, 0, DONTPEGBOTTOM, 0, 0.5f, 0, 0, 1},
      {"row offset lifts it", 0, 128, TEX_W64, 0, 0, 0, -32, 0.75f, 0.25f, 0, 1},
      {"cut by the lower texture's floor", 32, 96, TEX_W128, TEX_W64, TEX_W64, 0, 0, 0.75f, 0.25f, 0, 0.5f},
      {"lower-unpegged cut by the upper's ceiling", 32, 96, TEX_W128, TEX_W64, TEX_W64, DONTPEGBOTTOM, 0, 0.75f,
       0.25f, 0.5f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vertexcount = sectorcount = linecount = segcount = 0;
    NextFrame();
    const int32_t seg = TwoSided(Sector(0, 128), Sector(c.backfloor, c.backceiling), c.top, c.texture, c.bottom);
    lines[0].flags |= c.lineflags;
    sides[0].RowOffset = c.rowoffset << 16;
    Install();
    Add(seg);
    const GLWall* middle = nullptr;
    const std::vector<GLWall> walls = Walls();
    for (const GLWall& w : walls)
      if (w.kind == GLWK_MIDDLE2S) middle = &w;
    ASSERT_NE(middle, nullptr);
    EXPECT_FLOAT_EQ(middle->ytop, c.ytop);
    EXPECT_FLOAT_EQ(middle->ybottom, c.ybottom);
    EXPECT_FLOAT_EQ(middle->vt, c.vt);
    EXPECT_FLOAT_EQ(middle->vb, c.vb);
  }
}

TEST_F(GLWallRecords, AFrontOnlyMiddleShowsFromTheFrontSide) {
  const int32_t seg = TwoSided(Sector(0, 128), Sector(16, 112), 0, TEX_W64, 0);
  // 0x200 limits the middle to the front side; 0x20 aligns it to the top and lets it repeat down
  // the whole opening.
  lines[0].wallflags = 0x200 | 0x20;
  Install();
  // Reads the list afresh on each call, so the same lambda serves both frames.
  auto middles = [this] {
    std::vector<GLWall> found;
    for (const GLWall& w : Walls())
      if (w.kind == GLWK_MIDDLE2S) found.push_back(w);
    return found;
  };
  viewy = 256 << 16;  // behind the line (it runs east, its front is south)
  Add(seg);
  EXPECT_TRUE(middles().empty());
  // A seg is taken once a frame, so looking from the other side needs a new one.
  NextFrame();
  viewy = 0;
  Add(seg);
  const std::vector<GLWall> walls = middles();
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_FLOAT_EQ(walls[0].ytop, 112.0f / 128);
  EXPECT_FLOAT_EQ(walls[0].ybottom, 16.0f / 128);
  EXPECT_FLOAT_EQ(walls[0].vt, 0);
  // The opening of 16..112 is 96 high, so the 64-high texture repeats one and a half times.
  EXPECT_FLOAT_EQ(walls[0].vb, 96.0f / 64);
}

TEST_F(GLWallRecords, AThreeDFloorGivesItsSideAndSplitsTheLight) {
  // Equal heights front and back leave no upper or lower step, so the slab's side comes first and
  // the middle right after it.
  const int32_t front = Sector(0, 128), back = Sector(0, 128);
  const int32_t control = Sector(32, 64);
  sectors[control].LightLevel = 96;
  const int32_t seg = TwoSided(front, back, 0, 0, 0);
  // Stands away from the seg under test and is not added itself; it just lends its middle texture
  // to the slab's side.
  const int32_t maker = Seg(Vertex(300, 0), Vertex(300, 64), control);
  sides[maker].MiddleTexture = TEX_W64;
  // The control sector's floor and ceiling, 32 and 64, become the bottom and top of the slab in
  // the front sector.
  sectors[front].MidSector = control;
  sectors[front].MidLine = maker;
  Install();
  Add(seg);
  const std::vector<GLWall> walls = Walls();
  ASSERT_GE(walls.size(), 2u);
  const GLWall& side = walls[0];
  EXPECT_EQ(side.kind, GLWK_SIDE3D);
  EXPECT_EQ(side.texture, glx_WallTextureRecord(TEX_W64));
  // The texture's first row at the slab's top, as on every other piece.
  EXPECT_FLOAT_EQ(side.ytop, 0.5f);
  EXPECT_FLOAT_EQ(side.ybottom, 0.25f);
  EXPECT_FLOAT_EQ(side.vt, 0);
  // The slab is 32 high, half of the 64-high texture.
  EXPECT_FLOAT_EQ(side.vb, 0.5f);
  EXPECT_EQ(side.has_split, 0);
  // The seg's own pieces are lit by the control sector below its middle.
  const GLWall& middle = walls[1];
  EXPECT_EQ(middle.kind, GLWK_MIDDLE2S);
  EXPECT_EQ(middle.has_split, 1);
  // Halfway up the slab: (32 + 64) / 2 = 48.
  EXPECT_FLOAT_EQ(middle.split_height, 48.0f / 128);
  // The line runs east: darker by the contrast.
  EXPECT_EQ(middle.lower_light, glx_LightBrightness(96 - 16));
  EXPECT_EQ(middle.light, glx_LightBrightness(160 - 16));
  // The slab's side takes the front sector's light of 160 less the contrast, not the control
  // sector's 96.
  EXPECT_EQ(side.light, middle.light);
}

TEST_F(GLWallRecords, BadSidesAndDegenerateOpeningsGiveNothing) {
  // A colormap number in place of a texture, a closed one-sided sector.
  const int32_t a = OneSided(0, 128, -3);
  const int32_t b = OneSided(64, 64, TEX_W64);
  Install();
  Add(a);
  Add(b);
  EXPECT_EQ(glx_WallCount, 0);
  // No draw run may be opened either, or the frame would hold an empty one.
  EXPECT_EQ(glx_DrawItemCount, 0);
}

}  // namespace
