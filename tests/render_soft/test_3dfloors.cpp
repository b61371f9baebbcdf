// 3D floors in the software view: the face each visible subsector of a slab
// sector shows, the face's quad, its outline scan and its fit to the clip
// rows, the record pool, the slab sides of a wall range, the rows of a side
// piece in the masked pass, and where map points land on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "Base/tables.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_clipper.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_screenpoint.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_state.h"
#include "slab_maps.h"
#include "wall_fixture.h"
#include "world/p_level.h"

namespace {

constexpr int32_t CONTROL = 4;

class ThreeDFloors : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    Load(SlabRooms());
    SetupTheSlab();
    SetView(320, 200);
    ViewFrom(0, 0, 0, 0);
  }
  void TearDown() override {
    R_Free3DFloorData();
    LevelHas3dFloors = false;
    TWallFrameTest::TearDown();
  }
  static void ViewFrom(int32_t x, int32_t y, int32_t z, angle_t angle) {
    viewx = x << 16;
    viewy = y << 16;
    viewz = z << 16;
    viewangle = angle;
    R_SetViewTrigonometry();
  }
  // The faces of the slab's subsectors seen from the south room.
  std::vector<visplane_t> FacesFrom(int32_t z) {
    DrawWalls(0, -200, z, ANG90);
    std::vector<visplane_t> faces;
    for (int32_t i = 0; i < R_3DFloorPlaneCount(); i++) faces.push_back(*R_3DFloorPlane(i)->plane);
    return faces;
  }
};

TEST_F(ThreeDFloors, SlabSectorsGetTheirControlSector) {
  EXPECT_TRUE(LevelHas3dFloors);
  EXPECT_EQ(Sectors[SLOPE_MIDDLE].MidSector, CONTROL);
  EXPECT_EQ(Sectors[SLOPE_EAST].MidSector, CONTROL);
  EXPECT_EQ(Sectors[SLOPE_SOUTH].MidSector, -1);
  EXPECT_EQ(Sectors[SLOPE_WEST].MidSector, -1);
}

// Below the slab the view sees its bottom (the control floor, flat and
// light), above it its top (the control ceiling in the sector's own light);
// inside it neither face is drawn. Each face drops its own ripple bit.
TEST_F(ThreeDFloors, TheViewSeesTheFaceOnItsSideOfTheSlab) {
  Sectors[CONTROL].flags |= 0x03;
  const struct {
    int32_t z;
    fixed_t height;
    int32_t picnum;
    bool controllight, hidden;
    uint32_t ripple;
  } cases[] = {{24, SLAB_BOTTOM << 16, Sectors[CONTROL].FloorPicture, true, false, 0x01},
               {130, SLAB_TOP << 16, Sectors[CONTROL].CeilingPicture, false, false, 0x02},
               {70, SLAB_TOP << 16, 0, false, true, 0x02}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    const std::vector<visplane_t> faces = FacesFrom(c.z);
    // The middle and east sectors, a subsector each.
    ASSERT_EQ(faces.size(), 2u);
    for (const visplane_t& f : faces) {
      EXPECT_EQ(f.height, c.height);
      if (!c.hidden) EXPECT_EQ(f.picnum, c.picnum);
      EXPECT_EQ(f.renderflags & 0x03, c.ripple);
      EXPECT_EQ((f.renderflags & PLANE_HIDDENFACE) != 0, c.hidden);
    }
    EXPECT_EQ(faces[0].lightlevel, c.controllight ? SLAB_LIGHT : Sectors[SLOPE_MIDDLE].LightLevel);
    EXPECT_EQ(faces[1].lightlevel, c.controllight ? SLAB_LIGHT : Sectors[SLOPE_EAST].LightLevel);
  }
}

TEST_F(ThreeDFloors, TheFacesQuadWidensItsNearPointsByADegree) {
  ASSERT_EQ(fovangle, 2048);
  const std::array<clipperpoint_t, 4> quad = R_ViewQuad(0xB60B60);
  EXPECT_EQ(quad[0], (clipperpoint_t{22, 23}));
  EXPECT_EQ(quad[1], (clipperpoint_t{22, -23}));
  EXPECT_EQ(quad[2], (clipperpoint_t{92681, -92681}));
  EXPECT_EQ(quad[3], (clipperpoint_t{92681, 92681}));
}

// A slab outside the view, or no record left in the pool: no window, and
// the walls stay whole.
TEST_F(ThreeDFloors, NoFaceWithoutAPolygonInViewOrARecord) {
  FacesFrom(130);
  ASSERT_EQ(R_3DFloorPlaneCount(), 2);
  DrawWalls(0, -200, 130, ANG270);
  EXPECT_EQ(R_3DFloorPlaneCount(), 0);
  EXPECT_EQ(CurrentSlabClip, nullptr);

  FacesFrom(130);
  R_Clear3DFloorPlanes();
  // Small screens keep the pool's blocks small.
  const int32_t width = ScreenWidth;
  ScreenWidth = 4;
  int32_t made = 0;
  while (R_New3DFloorPlane()) made++;
  EXPECT_EQ(made, MAX3DFLOORPLANES);
  ScreenWidth = width;
  int16_t light = 0;
  R_Add3DFloorPlane(&Subsectors[2], &light);
  EXPECT_EQ(CurrentSlabClip, nullptr);
  EXPECT_EQ(light, SLAB_LIGHT);
  R_Free3DFloorData();
  EXPECT_EQ(FloorPlane3DHighWater, -1);
  EXPECT_EQ(R_3DFloorPlaneCount(), 0);
}

// The face's rows of one column widened by a row each way, then fitted
// between the clip rows; a face reaching a clip row closes it.
TEST_F(ThreeDFloors, AFaceColumnFitsBetweenTheClipRows) {
  const struct {
    uint16_t top, bottom;
    int16_t floor, ceiling;
    uint16_t fittop, fitbottom;
    int16_t newfloor, newceiling;
  } cases[] = {{10, 50, 40, 5, 9, 39, 9, 5},
               {10, 50, 8, 5, 1, 0, 8, 5},
               {10, 50, 200, 20, 21, 51, 200, 51},
               {0, 199, 200, -1, 0, 199, 0, 199}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << ".." << c.bottom << " clips " << c.ceiling << ", " << c.floor);
    R_Clear3DFloorPlanes();
    slabclip_t* r = R_New3DFloorPlane();
    ASSERT_NE(r, nullptr);
    constexpr int32_t x = 100;
    r->plane->minx = r->plane->maxx = x;
    r->plane->top[x + 1] = c.top;
    r->plane->bottom[x + 1] = c.bottom;
    floorclip[x] = c.floor;
    ceilingclip[x] = c.ceiling;
    R_Fit3DFloorPlaneToClips(*r);
    EXPECT_EQ(r->plane->top[x + 1], c.fittop);
    EXPECT_EQ(r->plane->bottom[x + 1], c.fitbottom);
    EXPECT_EQ(floorclip[x], c.newfloor);
    EXPECT_EQ(ceilingclip[x], c.newceiling);
  }
}

// Edges step their rows from column to column, truncated; the silhouette
// keeps rows far off the screen within 16 bits, the face within the view.
TEST_F(ThreeDFloors, TheOutlineScanWidensTheSilhouetteAndTheFace) {
  R_Clear3DFloorPlanes();
  slabclip_t* r = R_New3DFloorPlane();
  ASSERT_NE(r, nullptr);
  R_Scan3DFloorOutline({{10, 20}, {20, 40}, {20, 60}, {10, 20}}, *r, true);
  EXPECT_EQ(r->plane->minx, 10);
  EXPECT_EQ(r->plane->maxx, 20);
  EXPECT_EQ(r->toprow[10], 20);
  EXPECT_EQ(r->bottomrow[10], 20);
  EXPECT_EQ(r->toprow[15], 30);
  EXPECT_EQ(r->bottomrow[15], 40);
  EXPECT_EQ(r->toprow[20], 40);
  EXPECT_EQ(r->bottomrow[20], 60);
  EXPECT_EQ(r->plane->top[16], 30);
  EXPECT_EQ(r->plane->bottom[16], 40);
  // Right of every column: nothing.
  R_Scan3DFloorOutline({{400, 5}, {500, 9}}, *r, true);
  EXPECT_EQ(r->plane->maxx, 20);
  // Far rows: the silhouette at +-32000, the face at the view's edges; the
  // silhouette alone leaves the face as it is.
  R_Scan3DFloorOutline({{100, -60000}, {101, 60000}}, *r, false);
  EXPECT_EQ(r->toprow[100], -32000);
  EXPECT_EQ(r->bottomrow[101], 32000);
  EXPECT_EQ(r->plane->top[101], PLANEUNUSED);
  R_Scan3DFloorOutline({{100, -60000}, {101, 60000}}, *r, true);
  EXPECT_EQ(r->plane->top[101], 0);
  EXPECT_EQ(r->plane->bottom[102], 199);
}

// The pieces of slab side a two-sided range shows: heights in units,
// lights, or none.
TEST_F(ThreeDFloors, SlabSidesOfARange) {
  constexpr int32_t FRONTSLAB = SLOPE_WEST;
  const struct {
    const char* what;
    int16_t frontslabfloor, frontslabceiling;  // 0, 0: the front has none
    int16_t slabfloor, slabceiling;
    std::vector<std::array<int32_t, 3>> pieces;  // bottom, top, light
  } cases[] = {
      {"back slab within the opening", 0, 0, 32, 64, {{32, 64, 160}}},
      {"back slab cut by the front ceiling", 0, 0, 96, 200, {{96, 128, 160}}},
      {"back slab below the front floor", 0, 0, -40, 0, {}},
      {"back slab above the front ceiling", 0, 0, 128, 180, {}},
      {"the back slab reaches above the front one", 16, 48, 32, 96, {{48, 96, 160}}},
      {"equal slabs", 32, 96, 32, 96, {}},
      {"the back slab below the front one", 64, 100, 16, 48, {{16, 48, 192}}},
      {"the back slab around the front one", 40, 60, 20, 90, {{60, 90, 160}, {20, 40, 192}}},
  };
  sector_t& front = Sectors[SLOPE_SOUTH];
  sector_t& back = Sectors[SLOPE_MIDDLE];
  front.FloorHeight = back.FloorHeight = 0;
  front.CeilingHeight = back.CeilingHeight = 128 << 16;
  front.LightLevel = 160;
  Sectors[FRONTSLAB].LightLevel = 192;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    front.MidSector = c.frontslabceiling ? FRONTSLAB : -1;
    Sectors[FRONTSLAB].FloorHeight = c.frontslabfloor << 16;
    Sectors[FRONTSLAB].CeilingHeight = c.frontslabceiling << 16;
    Sectors[CONTROL].FloorHeight = c.slabfloor << 16;
    Sectors[CONTROL].CeilingHeight = c.slabceiling << 16;
    R_ClearVisplanes();
    drawseg_t ds{};
    ds.x1 = 10;
    ds.x2 = 19;
    R_Setup3DFloorSides(&ds, &front, &back);
    ASSERT_EQ(ds.slabcount, static_cast<int32_t>(c.pieces.size()));
    EXPECT_EQ(ds.slabmaskedcolumns != nullptr, !c.pieces.empty());
    for (size_t p = 0; p < c.pieces.size(); p++) {
      EXPECT_EQ(ds.slabbottom[p], c.pieces[p][0] << 16) << p;
      EXPECT_EQ(ds.slabtop[p], c.pieces[p][1] << 16) << p;
      EXPECT_EQ(ds.slablight[p], c.pieces[p][2]) << p;
    }
    if (!c.pieces.empty()) {
      EXPECT_EQ(ds.slabsector, &Sectors[CONTROL]);
      EXPECT_EQ(ds.slabside, &Sides[Lines[back.MidLine].sidenum[0]]);
    }
  }
}

// A piece 32 units high whose top is 64 above the eye, at scale 1.0 and
// centre row 100, covers rows 37..68 stepping a texel a row, in 16.16 and
// in floating point; a column is drawn once a frame.
TEST_F(ThreeDFloors, ASidePieceCoversItsRowsOnce) {
  R_SetRenderingFunctions();
  R_ClearVisplanes();
  ViewFrom(0, -200, 0, ANG90);
  ASSERT_EQ(centery, 100);
  Sectors[CONTROL].FloorHeight = 32 << 16;
  Sectors[CONTROL].CeilingHeight = 64 << 16;
  drawseg_t ds{};
  ds.curline = &Segs[0];
  ds.x1 = ds.x2 = 160;
  R_Setup3DFloorSides(&ds, &Sectors[SLOPE_SOUTH], &Sectors[SLOPE_MIDDLE]);
  ASSERT_EQ(ds.slabcount, 1);
  ds.slabmaskedcolumns[160] = 0;
  auto drawnrows = [&] {
    std::fill(screen.begin(), screen.end(), 0);
    R_Render3DFloorMaskedRange(&ds, 0, 319);
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < 200; y++)
      if (screen[static_cast<size_t>(y * 320 + 160)] != 0) rows.push_back(y);
    return rows;
  };
  const struct {
    bool floating;
    double fscale;
    fixed_t iscale;
  } cases[] = {{false, 0, 65536}, {true, 65536.0, 65536}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floating);
    ds.scale1 = 1 << 16;
    ds.floatscale = c.floating;
    ds.fscale1 = c.fscale;
    ds.slabmaskedcolumns[160] = 0;
    const std::vector<int32_t> rows = drawnrows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 37);
    EXPECT_EQ(rows.back(), 68);
    EXPECT_EQ(columnstate.col_iscale, c.iscale);
    EXPECT_EQ(ds.slabmaskedcolumns[160], 0x7FFF);
    EXPECT_TRUE(drawnrows().empty());
  }
  // A huge floating scale steps at least 4 a row.
  ds.floatscale = true;
  ds.fscale1 = 2147483647.0;
  ds.slabmaskedcolumns[160] = 0;
  drawnrows();
  EXPECT_EQ(columnstate.col_iscale, 4);
}

// View at the origin looking east, 320 x 200: a point's column and row,
// halved together when far out; behind the view: false and 0, 0.
TEST_F(ThreeDFloors, MapPointsLandOnTheScreen) {
  ViewFrom(0, 0, 0, 0);
  const struct {
    int32_t x, y, z;
    bool inside;
    int32_t column, row;
  } cases[] = {{100, 0, 0, true, 160, 100},        {100, -50, 0, true, 240, 100},
               {100, 50, 10, true, 80, 84},        {-100, 0, 0, false, 0, 0},
               {100, -300, 0, false, 640, 100},    {1, -100000, 0, false, 62500, 0},
               {100, 0, -1000000, false, 5, 50003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    int32_t column = -1, row = -1;
    EXPECT_EQ(R_PointToScreenFloat(c.x * 65536.0, c.y * 65536.0, c.z * 65536.0, column, row), c.inside);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

}  // namespace
