// Voxel drawing: the model's turn and order, the projection of map points,
// the drawer a vissprite's style chooses, and whole models drawn into a
// small 8-bit view against its clip rows and a depth buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/r_colorcolumns.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/core/r_voxelspin.h"
#include "render_soft/r_voxeldraw.h"
#include "render_soft/r_voxelgrid.h"
#include "render_soft/r_voxelmodels.h"
#include "resources/pak_manager.h"
#include "depth_view.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_records.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

TEST(VoxelTurn, AnglesWrapInTheirLow32Bits) {
  EXPECT_EQ(R_VoxelAngleOffset(90), 0x3FFFFFC0u);
  EXPECT_EQ(R_VoxelAngleOffset(0), 0u);
  EXPECT_EQ(R_VoxelAngleOffset(-90), static_cast<angle_t>(-0x3FFFFFC0));
  struct Case {
    int32_t spin, tics;
    fixed_t fraction;
    angle_t angle;
  };
  const Case cases[] = {
      {90, 35, 0, 0x40000000u},          // one second
      {90, 48 * 35, 0, 0xFFFFFFF4u},     // 51539607540: the low 32 bits
      {90, 0, 0, 0},
      {-90, 35, 0, 0xC0000000u},
      {90, 34, 0x10000, 0x40000000u},    // the fraction counts as a tic
      {360, 0, 0x8000, 61356676u},       // half a tic: round(360 x 11930464.708333 / 70)
  };
  for (const Case& k : cases)
    EXPECT_EQ(R_VoxelSpinAngle(k.spin, k.tics, k.fraction), k.angle) << k.spin << " " << k.tics << " " << k.fraction;
}

TEST(VoxelTurn, OctantsAndLevels) {
  struct Case {
    angle_t toview, thing, turn;
    bool depth;
    int32_t octant;
  };
  const Case cases[] = {
      {0, 0, 0, false, 4},                 // 0x90000000 >> 29
      {0, 0, 0, true, 0},
      {0x70000000u, 0, 0, false, 0},       // a whole turn on
      {0x20000000u, 0, 0, false, 5},
      {0, 0x20000000u, 0, false, 3},
      {0, 0, 0x20000000u, true, 1},
      {0x6FFFFFFFu, 0, 0, false, 7},
  };
  for (const Case& k : cases)
    EXPECT_EQ(R_VoxelOctant(k.toview, k.thing, k.turn, k.depth), k.octant) << std::hex << k.toview << " " << k.thing;
  const std::pair<fixed_t, int32_t> levels[] = {{0x20000, 0}, {0x10000, 0}, {0xFFFF, 1}, {0x8000, 1}, {0x7FFF, 2}, {0, 2}};
  for (const auto& [xscale, level] : levels) EXPECT_EQ(R_VoxelLevel(xscale), level) << xscale;
}

constexpr int32_t VW = 320, VH = 200;

// A 320 x 200 8-bit view at the origin looking along +x, 160 columns to the
// unit of depth, with a thing whose state maps one voxel model.
class VoxelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    PAK_InitFileSystem();
    saved = {viewrowstart8, viewcolumnoffset};
    viewrowstart8.clear();
    for (int32_t y = 0; y < VH; y++) viewrowstart8.push_back(frame.data() + y * VW);
    viewcolumnoffset.resize(VW);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    viewx = viewy = 0;
    viewz = 2 << 16;
    viewangle = 0;
    R_SetViewTrigonometry();
    R_ClearViewPointAngleCache();
    viewwidth = VW;
    viewheight = VH;
    centerx = VW / 2;
    centery = VH / 2;
    centerxfrac = centerx << 16;
    centeryfrac = centery << 16;
    projection = projectiony = 160 << 16;
    R_SetSpriteClipLimits(-1, VH);
    floorclip.fill(VH);
    ceilingclip.fill(-1);
    mfloorclip = floorclip.data();
    mceilingclip = ceilingclip.data();
    for (int32_t i = 0; i < 256; i++) {
      identity[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
      palette[static_cast<size_t>(i)] = static_cast<uint32_t>(i) * 0x010101u;
    }
    columnstate = {};
    columnstate.col_colormap = identity.data();
    drawerslots.widemaskedcolumnfunc = DrawerId::R_DrawColorColumn8;
    colorpixelfunc = R_DrawColorPixel8;
    states = table.data();
    numstates = 1;
    table[0].voxels = new TDNumberList;
    table[0].voxels->Add(0);
    frame.fill(0);
  }
  void TearDown() override {
    delete table[0].voxels;
    table[0].voxels = nullptr;
    states = nullptr;
    numstates = 0;
    voxeldefs.clear();
    voxelmappings.clear();
    model.reset();
    viewrowstart8 = saved.rows;
    viewcolumnoffset = saved.columns;
    columnstate = {};
    depthbufferactive = false;
    PAK_ShutDown();
  }

  // The model of an n-grid whose filled cells the call sets.
  template <typename Fill>
  void Model(int32_t n, Fill fill, fixed_t scale = FRACUNIT) {
    TVoxelGrid grid(n);
    fill(grid);
    VX_MarkEmptyColumns(grid);
    TCapturePrint quiet;
    model = std::make_unique<TVoxelModel>("absent.qzvox", 0, scale, 0);
    model->frames.push_back(VX_BuildVoxelFrame(grid, scale, palette.data()));
    voxeldef_t def;
    def.model = model.get();
    voxeldefs = {def};
    voxelmappings = {{0, 0, 0}};
  }
  // The thing at (x, y) on a floor at 0, under a ceiling at 128.
  mobj_t Thing(fixed_t x, fixed_t y) const {
    mobj_t mo{};
    mo.x = x;
    mo.y = y;
    mo.ceilingz = 128 << 16;
    mo.state = 0;
    return mo;
  }
  void Draw(const mobj_t& mo) {
    frame.fill(0);
    R_DrawThingVoxel(mo, 0, 0x7FFFFFFF, 0);
  }
  int32_t Count(uint8_t index) const { return static_cast<int32_t>(std::count(frame.begin(), frame.end(), index)); }
  int32_t Drawn() const { return VW * VH - Count(0); }

  std::array<uint8_t, VW * VH> frame{};
  std::array<int16_t, VW> floorclip{}, ceilingclip{};
  std::array<uint8_t, 256> identity{};
  std::array<uint32_t, 256> palette{};
  std::array<state_t, 1> table{};
  std::unique_ptr<TVoxelModel> model;
  struct {
    std::vector<uint8_t*> rows;
    std::vector<int32_t> columns;
  } saved;
  TKeep<int32_t, int32_t, int32_t, int32_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t,
        angle_t, state_t*, int32_t>
      keep{viewwidth, viewheight, centerx, centery, centerxfrac, centeryfrac, projection, projectiony,
           viewx, viewy, viewz, viewangle, states, numstates};
};

TEST_F(VoxelDraw, PointsLandOnTheirColumnAndRow) {
  struct Case {
    int32_t x, y, z;
    bool inside;
    int32_t column, row;
  };
  const Case cases[] = {
      {64, 0, 2, true, 160, 100},      // straight ahead at eye height
      {64, -32, 2, true, 240, 100},    // right: 32 x 160 / 64
      {64, 0, 10, true, 160, 80},      // 8 up: 20 rows
      {64, 0, 1, true, 160, 102},      // 2.5 rows down, toward zero
      {64, 101, 2, false, -92, 0},     // left of the view: column kept, row not
      {64, 0, -100, false, 160, 355},  // below the view: 255 rows down
  };
  for (const Case& k : cases) {
    int32_t column = 0, row = 0;
    EXPECT_EQ(R_PointToScreen(k.x << 16, k.y << 16, k.z << 16, column, row), k.inside) << k.x << "," << k.y;
    EXPECT_EQ(column, k.column) << k.x << "," << k.y;
    if (k.column >= 0) EXPECT_EQ(row, k.row) << k.x << "," << k.y;
  }
  int32_t column = 7, row = 9;
  EXPECT_FALSE(R_PointToScreen(-64 << 16, 0, 2 << 16, column, row));  // behind
}

// Two columns of a 4-grid side by side on screen: (0, 0) from 1.5 to 2.5
// units beyond the thing, (3, 3) from 0.5 to 1.5 before it (thing angle 0
// turns grid z to -x and grid x to +y).
void TwoColumns(TVoxelGrid& g) {
  for (int32_t h = 0; h < 4; h++) {
    g.At(0, h, 0) = 0x404040;
    g.At(3, h, 3) = 0x808080;
  }
}

TEST_F(VoxelDraw, NearThingsAndNearCornersAreLeftOut) {
  Model(4, TwoColumns);
  struct Case {
    fixed_t x;
    bool far, near;
  };
  const Case cases[] = {
      {(4 << 16) + 5, true, false},   // 4.0 in front (the view's cosine is 65535 / 65536)
      {(4 << 16) + 4, false, false},  // nearer: nothing at all
      {5 << 16, true, false},         // the near column's corner at 3.5
      {6 << 16, true, true},
  };
  for (const Case& k : cases) {
    Draw(Thing(k.x, 0));
    EXPECT_EQ(Count(0x40) > 0, k.far) << k.x;
    EXPECT_EQ(Count(0x80) > 0, k.near) << k.x;
    EXPECT_EQ(Drawn(), Count(0x40) + Count(0x80));
  }
}

TEST_F(VoxelDraw, AFootprintNarrowerThanAPixelDrawsNoBlock) {
  // A full-height column of a 64-grid, 3 cells tall per entry at step 3.
  Model(64, [](TVoxelGrid& g) {
    for (int32_t h = 0; h < 64; h++) g.At(2, h, 2) = 0x606060;
  });
  Draw(Thing(5120 << 16, 0));  // xscale 1/32: 63 cells are 2 pixels tall, 3 wide are 0
  EXPECT_EQ(Drawn(), 0);
  Draw(Thing(100 << 16, 0));
  EXPECT_GT(Count(0x60), 0);
}

// Every pixel drawn under the clip equals the unclipped one, and what the
// clip hides stays as it was; over a flat clip and one that steps.
TEST_F(VoxelDraw, ClippedBlocksKeepTheUnclippedPixelsBetweenTheClipRows) {
  Model(8, [](TVoxelGrid& g) {
    for (int32_t x = 0; x < 8; x++)
      for (int32_t z = 0; z < 8; z++)
        for (int32_t h = 0; h < 8; h++) g.At(x, h, z) = (h < 4 ? 0x303030u : 0x909090u) + static_cast<uint32_t>(x);
  });
  const mobj_t mo = Thing(20 << 16, 0);
  Draw(mo);
  const auto unclipped = frame;
  ASSERT_GT(Drawn(), 1000);
  const auto flat = [](int32_t) { return std::pair<int16_t, int16_t>{70, 130}; };
  const auto stepped = [](int32_t x) {
    return x < 150 ? std::pair<int16_t, int16_t>{60, 140} : x < 170 ? std::pair<int16_t, int16_t>{-1, 90}
                                                                  : std::pair<int16_t, int16_t>{80, VH};
  };
  for (const bool step : {false, true}) {
    for (int32_t x = 0; x < VW; x++) {
      const auto [top, bottom] = step ? stepped(x) : flat(x);
      ceilingclip[static_cast<size_t>(x)] = top;
      floorclip[static_cast<size_t>(x)] = bottom;
    }
    Draw(mo);
    int32_t differences = 0;
    for (int32_t y = 0; y < VH; y++)
      for (int32_t x = 0; x < VW; x++) {
        const bool open = y > ceilingclip[static_cast<size_t>(x)] && y < floorclip[static_cast<size_t>(x)];
        const size_t i = static_cast<size_t>(y * VW + x);
        differences += frame[i] != (open ? unclipped[i] : 0);
      }
    EXPECT_EQ(differences, 0) << step;
  }
}

TEST_F(VoxelDraw, ColumnsSmallerThanAPixelBecomePointsBetweenTheClips) {
  Model(4, [](TVoxelGrid& g) { g.At(2, 0, 2) = 0x505050; });
  const mobj_t mo = Thing(1000 << 16, 0);  // xscale 0.16: three cells under half a pixel
  Draw(mo);
  EXPECT_EQ(Count(0x50), 1);
  const auto at = std::find(frame.begin(), frame.end(), 0x50) - frame.begin();
  const int32_t x = static_cast<int32_t>(at % VW), y = static_cast<int32_t>(at / VW);
  // The point's row is a clip row: left out.
  ceilingclip[static_cast<size_t>(x)] = static_cast<int16_t>(y);
  Draw(mo);
  EXPECT_EQ(Drawn(), 0);
  ceilingclip[static_cast<size_t>(x)] = static_cast<int16_t>(y - 1);
  floorclip[static_cast<size_t>(x)] = static_cast<int16_t>(y + 1);
  Draw(mo);
  EXPECT_EQ(Count(0x50), 1);
}

// The same view with a depth buffer of its own.
class VoxelDepth : public VoxelDraw {
 protected:
  void SetUp() override {
    VoxelDraw::SetUp();
    ScreenWidth = VW;
    ScreenHeight = VH;
    depth.emplace();
  }
  void TearDown() override {
    depth.reset();
    VoxelDraw::TearDown();
  }
  static void StoreRow(int32_t y, uint32_t depth) {
    R_SetDepthTestSpan(y, 0, VW - 1, depth);
    R_DepthBufferWriteSpan();
  }
  TKeep<int32_t, int32_t> keepscreen{ScreenWidth, ScreenHeight};
  std::optional<TDepthBufferView> depth;
};

TEST_F(VoxelDepth, PointsAreTestedAgainstTheStoredDepthAndWriteNone) {
  Model(4, [](TVoxelGrid& g) { g.At(2, 0, 2) = 0x505050; });
  const mobj_t mo = Thing(1000 << 16, 0);
  Draw(mo);
  const auto at = std::find(frame.begin(), frame.end(), 0x50) - frame.begin();
  ASSERT_LT(at, VW * VH);
  const int32_t x = static_cast<int32_t>(at % VW), y = static_cast<int32_t>(at / VW);
  struct Case {
    uint32_t stored, depth;
    bool drawn;
  };
  const Case cases[] = {{0, 100, true}, {100, 100, true}, {101, 100, false}, {99, 100, true}};
  for (const Case& k : cases) {
    StoreRow(y, k.stored);
    frame.fill(0);
    R_DrawThingVoxel(mo, 0, static_cast<fixed_t>(k.depth), 0);
    EXPECT_EQ(Count(0x50), k.drawn ? 1 : 0) << k.stored;
    EXPECT_EQ(R_DepthBufferAt(x, y), k.stored);
  }
}

TEST_F(VoxelDepth, OpaqueBlocksWriteTheirDepthAndSeeThroughOnesOnlyTest) {
  Model(4, [](TVoxelGrid& g) {
    for (int32_t h = 0; h < 4; h++) g.At(2, h, 2) = 0x606060;
  });
  const mobj_t mo = Thing(10 << 16, 0);
  for (const int32_t flags : {1, 0}) {
    frame.fill(0);
    R_DrawThingVoxel(mo, 0, 0x7FFFFFFF, flags);
    const auto at = std::find(frame.begin(), frame.end(), 0x60) - frame.begin();
    ASSERT_LT(at, VW * VH);
    const uint32_t depth = R_DepthBufferAt(static_cast<int32_t>(at % VW), static_cast<int32_t>(at / VW));
    if (flags) EXPECT_EQ(depth, 0u);
    else EXPECT_GT(depth, 0u);
  }
  // What the opaque pass stored now hides the same blocks drawn again farther.
  frame.fill(0);
  const mobj_t far = Thing(11 << 16, 0);
  R_DrawThingVoxel(far, 0, 0x7FFFFFFF, 1);
  EXPECT_EQ(Count(0x60), 0);
}

TEST_F(VoxelDraw, TheStyleChoosesTheDrawer) {
  using D = DrawerId;
  mobj_t mo{};
  vissprite_t v{};
  v.thing = &mo;
  std::vector<uint8_t> maps(7 * 256);
  std::vector<uint32_t> maps32(7 * 256);
  TKeep<uint8_t*, int32_t, uint32_t*, int32_t> keepmaps(ActiveColormaps, ActiveColormapsSize, Colormaps32,
                                                        Colormaps32Size);
  ActiveColormaps = maps.data();
  ActiveColormapsSize = Colormaps32Size = static_cast<int32_t>(maps.size());
  Colormaps32 = maps32.data();
  const uint8_t* colormap = maps.data() + 256;
  TKeep<bool, uint8_t, DrawerSlots, uint8_t*> keepstyle(usetransparentsprites, DrawersAre32Bit, drawerslots,
                                                       translationtables);
  static uint8_t translations[3 * 256] = {};
  translationtables = translations;
  DrawersAre32Bit = 1;
  DrawerSlots& s = drawerslots;
  s = {};
  s.widefuzzcolumnfunc = D::R_DrawWideFuzzColumn32;
  s.widetranslatedcolumnfunc = D::R_DrawWideTranslatedColumn32;
  s.widealphacolumnfunc = D::R_DrawWideAlphaColumn32;
  s.wideadditivecolumnfunc = D::R_DrawWideAdditiveColumn32;
  s.widesubtractivecolumnfunc = D::None;  // an empty slot
  s.wideaveragecolumnfunc = D::R_DrawWideAverageColumn32;
  struct Case {
    bool colormap, transparent;
    uint32_t translation;
    uint8_t style;
    uint32_t renderflags;
    DrawerId drawer;
  };
  const Case cases[] = {
      {false, true, 1, 1, 1, D::R_DrawWideFuzzColumn32},  // no colormap wins over all
      {true, true, 1, 1, 1, D::R_DrawWideTranslatedColumn32},
      {true, true, 0, 1, 1, D::R_DrawWideAlphaColumn32},
      {true, true, 0, 2, 0, D::R_DrawWideAdditiveColumn32},
      {true, true, 0, 3, 0, D::R_DrawColorColumn32},  // empty: the solid colour
      {true, true, 0, 0, 1, D::R_DrawWideAverageColumn32},
      {true, false, 0, 1, 1, D::R_DrawColorColumn32},
      {true, true, 0, 0, 0, D::R_DrawColorColumn32},
  };
  for (const Case& k : cases) {
    s.widemaskedcolumnfunc = D::None;
    usetransparentsprites = k.transparent;
    v.colormap = k.colormap ? colormap : nullptr;
    v.mobjflags = k.translation << MF_TRANSLATION_BIT;
    mo.renderstyle = k.style;
    v.renderflags = k.renderflags;
    columnstate.col_iscale = 0x10000;
    columnstate.col_texturemid = 0x1234;
    R_SetVoxelDrawers(v);
    EXPECT_EQ(columnstate.col_light32, k.colormap ? 65536 - 2048 : -1);
    EXPECT_EQ(s.widemaskedcolumnfunc, k.drawer) << k.colormap << k.transparent << k.translation << int{k.style};
    EXPECT_EQ(colorpixelfunc, &R_DrawColorPixel32);
    if (k.drawer == D::R_DrawWideTranslatedColumn32) EXPECT_EQ(columnstate.col_translation, translations);
    // Every row samples the one colour byte.
    EXPECT_EQ(columnstate.col_iscale, 0);
    EXPECT_EQ(columnstate.col_texturemid, 0);
  }
  // The inverse map lights the solid colour by the grey ramp.
  TKeep<int32_t, uint8_t*> keepfixed(viewfixedcolormapnum, viewfixedcolormap);
  uint8_t fixedmap[256] = {};
  viewfixedcolormap = fixedmap;
  viewfixedcolormapnum = 32;
  v.colormap = colormap;
  R_SetVoxelDrawers(v);
  EXPECT_EQ(columnstate.col_light32, -1);
}

}  // namespace
