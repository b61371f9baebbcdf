// The software lights on the drawer test bench: the pixel arithmetic in both
// depths, the depth range and the side test against the range z-buffer; and
// the collection, order and projection of the lights of things.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/v_palettes.h"
#include "drawer_bench.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_zbuffer.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t kWidth = 8, kHeight = 160, kCentre = 80, kColumn = 3;

class SoftLights : public ::testing::Test {
 protected:
  void SetUp() override {
    R_InitZBuffer();
    viewwidth = kWidth;
    viewheight = kHeight;
    centeryfrac = kCentre << 16;
    lightmapcolorintensity = 128;
    lightwidthfactor = 5;
    r_lightmapfadeoutfunc = 0;
    DrawersAre32Bit = 1;
    R_SetupSoftLights();
  }
  void TearDown() override {
    R_ClearZBuffer();
    R_ShutDownZBuffer();
    R_ShutDownLightTexture();
    R_DynamicLightsDone();
    DrawersAre32Bit = 0;
  }
  // A surface over the whole column at the depth, owned by the seg (nil: a
  // plane).
  static void Surface(uint32_t depth, const seg_t* owner) {
    R_ClearZBuffer();
    *R_ZBufferNewRange(&zbuffercolumns[kColumn]) = {0, kHeight - 1, depth, owner};
  }
  // A light of size 64 at (0, 0), one texel a row, its centre texel on
  // (kColumn, kCentre) at scale 1.0, drawn on column kColumn alone.
  void Draw(const lightvalues_t* values = nullptr) {
    vis = {kColumn, kColumn, 0, 0, 0, 64 << 16, FRACUNIT, FRACUNIT, FRACUNIT - 256, FRACUNIT + 256, 256, 256,
           64 << 16, colour};
    const softlight_t light{values, 0, 0, 0, 0, 64 << 16, &vis};
    R_DrawVisLight(light, 0, 1);
  }
  vislight_t vis{};
  uint32_t colour = 0xFFFFFF;
  TKeep<int32_t, int32_t, int32_t, int32_t, int32_t, fixed_t> keep{
      viewwidth, viewheight, lightmapcolorintensity, lightwidthfactor, r_lightmapfadeoutfunc, centeryfrac};
};

TEST_F(SoftLights, CentrePixelChannelsIn32Bits) {
  const struct {
    int32_t intensity;
    uint32_t pixel, expected;
  } cases[] = {
      // D = (32640 x 65536) >> 24 = 127.
      {128, 0x00000000, 0x007E7E7E},
      {128, 0xAA64FF00, 0xAAB0FF7E},  // 100 -> 176, 255 stays, the top byte kept
      // Intensity 256: D = 255.
      {256, 0x00000000, 0x00FDFDFD},
  };
  for (const auto& c : cases) {
    TDrawerBench bench(kWidth, kHeight, kCentre);
    lightmapcolorintensity = c.intensity;
    R_SetupSoftLights();
    Surface(FRACUNIT, nullptr);
    viewrowstart32[kCentre][viewcolumnoffset[kColumn]] = c.pixel;
    bench.Expected(kColumn, kCentre) = c.expected;
    Draw();
    EXPECT_EQ(bench.At(kColumn, kCentre), c.expected) << c.intensity << " " << std::hex << c.pixel;
    // Only the column's rows inside the circle change.
    for (int32_t y = 0; y < kHeight; y++)
      if (y < kCentre - 64 || y >= kCentre + 64) EXPECT_FALSE(bench.Changed(kColumn, y)) << y;
    EXPECT_FALSE(bench.Changed(kColumn - 1, kCentre));
    EXPECT_FALSE(bench.Changed(kColumn + 1, kCentre));
  }
}

TEST_F(SoftLights, DepthRangeAndSidesDecide) {
  // Five units north of the light at (0, 0): eastward the light lies on the
  // seg's front (right) side, westward on its back.
  vertex_t west{-(10 << 16), 5 << 16, 0}, east{10 << 16, 5 << 16, 0};
  seg_t eastward{}, westward{};
  eastward.Vertex1 = westward.Vertex2 = &west;
  eastward.Vertex2 = westward.Vertex1 = &east;
  const struct {
    const char* what;
    uint32_t depth;
    const seg_t* owner;
    bool lit;
  } cases[] = {
      {"centre depth, a plane", FRACUNIT, nullptr, true},
      {"half way to the front", FRACUNIT + 128, nullptr, true},
      {"at the front scale: F = 0", FRACUNIT + 256, nullptr, false},
      {"beyond the back", FRACUNIT - 257, nullptr, false},
      {"nothing drawn there", 0, nullptr, false},
      {"a wall that faces the light", FRACUNIT, &eastward, true},
      {"a wall whose back faces the light", FRACUNIT, &westward, false},
  };
  for (const auto& k : cases) {
    TDrawerBench bench(kWidth, kHeight, kCentre);
    Surface(k.depth, k.owner);
    Draw();
    EXPECT_EQ(bench.Changed(kColumn, kCentre), k.lit) << k.what;
  }
}

TEST_F(SoftLights, EightBitPixelsGoThroughTheRGBTable) {
  DrawersAre32Bit = 0;
  R_SetupSoftLights();
  TDrawerBench8 bench(kWidth, kHeight, kCentre);
  std::vector<uint8_t> table(RGBTABLESIZE);
  for (size_t i = 0; i < table.size(); i++) table[i] = static_cast<uint8_t>(i * 7 + 3);
  TKeep<const uint8_t*> keeptable{RGBToPalette8Table};
  RGBToPalette8Table = table.data();
  std::array<uint32_t, 256> savedpalette;
  std::copy(std::begin(ScreenPalette32), std::end(ScreenPalette32), savedpalette.begin());
  const uint8_t index = bench.At(kColumn, kCentre);
  ScreenPalette32[index] = 0x00102030;
  colour = 0x00FF8000;  // red, half green, no blue
  Surface(FRACUNIT, nullptr);
  Draw();
  // D = 127: red 0x10 + (127 x 239 x 255 >> 16) = 134, green 0x20 + (127 x 223 x 128 >> 16) = 87, blue 0x30.
  const uint32_t r = 0x10 + ((127 * 239 * 255) >> 16), g = 0x20 + ((127 * 223 * 128) >> 16), bl = 0x30;
  EXPECT_EQ(bench.At(kColumn, kCentre), table[(r / 8) * 1024 + (g / 8) * 32 + bl / 8]);
  std::copy(savedpalette.begin(), savedpalette.end(), std::begin(ScreenPalette32));
}

class SoftLightCollection : public SoftLights {
 protected:
  void SetUp() override {
    SoftLights::SetUp();
    for (state_t& s : table) s = {};
    states = table;
    numstates = 2;
    lightdef_t d = R_NewLightDefinition(LIGHT_POINT);
    d.size1 = d.size2 = 32;
    d.color1[0] = d.color2[0] = 1;
    R_AddLightDefinition(d);
    d.offset1[0] = d.offset2[0] = 100;  // the second light 100 units east of its thing
    R_AddLightDefinition(d);
    states[1].dlights = new T2DNumberList;
    states[1].dlights->Add(-1, 0);
    states[1].dlights->Add(7, 1);
    viewx = viewy = viewz = 0;
    viewangle = 0;
    R_SetViewTrigonometry();
    R_ClearSoftLights();
  }
  mobj_t* Thing(int32_t x, int32_t y, int32_t type = 7) {
    mobj_t& mo = things.emplace_back(mobj_t{});
    mo.x = x << 16;
    mo.y = y << 16;
    mo.type = type;
    mo.state = 1;
    mo.lightframe = renderframe - 1;
    return &mo;
  }
  TKeep<state_t*, int32_t, fixed_t, fixed_t, fixed_t, angle_t> keepview{states, numstates, viewx, viewy, viewz,
                                                                        viewangle};
  state_t table[2];
  std::vector<mobj_t> things = std::vector<mobj_t>();
};

TEST_F(SoftLightCollection, FarLightsAreDroppedAndTheRestSortedNearestFirst) {
  things.reserve(8);
  R_AddThingLights(Thing(1000, 0));         // 1000 and 1100 away
  R_AddThingLights(Thing(1947, 0));         // 1947, and 2047 away
  R_AddThingLights(Thing(1948, 0));         // 1948, its second at 2048: dropped
  R_AddThingLights(Thing(0, 500, 3));       // not type 7: its first light only
  R_AddThingLights(Thing(-500, 0, 3));      // as far as the one before
  ASSERT_EQ(numsoftlights, 7);
  // Once a frame per thing.
  R_AddThingLights(&things[0]);
  EXPECT_EQ(numsoftlights, 7);
  R_SortSoftLights();
  std::vector<std::pair<int32_t, int32_t>> order;
  for (int32_t i = 0; i < numsoftlights; i++) order.emplace_back(softlights[i].x >> 16, softlights[i].y >> 16);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 500},    {-500, 0},   {1000, 0}, {1100, 0},
                                                             {1947, 0},   {1948, 0},   {2047, 0}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(softlights[0].size, 32 << 16);
}

TEST_F(SoftLightCollection, LightsPastThePoolAreNotProjected) {
  vislight_t* first = R_NewVisLight();
  for (int32_t i = 1; i < MAXVISLIGHTS - 1; i++) ASSERT_NE(R_NewVisLight(), nullptr) << i;
  vislight_t* last = R_NewVisLight();
  EXPECT_EQ(last - first, MAXVISLIGHTS - 1);
  // No shared record that every later light would overwrite.
  EXPECT_EQ(R_NewVisLight(), nullptr);
  R_ClearSoftLights();
  EXPECT_EQ(R_NewVisLight(), first);
}

TEST_F(SoftLightCollection, ProjectionLeavesOutLightsBehindOrFarToTheSide) {
  TKeep<fixed_t, fixed_t, fixed_t> keepprojection{projection, projectiony, centerxfrac};
  // A narrow projection keeps lights far to the side on the screen.
  projection = projectiony = 8192;
  centerxfrac = (kWidth / 2) << 16;
  const struct {
    int32_t x, y;
    bool projected;
  } cases[] = {
      {100, 0, true},
      {4, 0, false},      // tz <= 4
      {-100, 0, false},   // behind
      {100, 401, false},  // |tx| > 4 tz
      {100, 399, true},
  };
  for (const auto& c : cases) {
    R_ClearSoftLights();
    EXPECT_EQ(R_ProjectVisLight(c.x << 16, c.y << 16, 0, 0xFFFFFF, 1 << 16) != nullptr, c.projected)
        << c.x << "," << c.y;
  }
}

}  // namespace
