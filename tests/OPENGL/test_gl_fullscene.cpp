// Whole frames of a grey room built in the test, drawn from the player's eye
// through the scene: things whose state LIGHTDEF, VOXELDEF or MODELDEF lumps
// give a light, a voxel mesh or a model, read at the renderer's start-up as
// the program reads them, and things in the three sprite styles before the
// room's wall; golden pictures with read-back checks beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "OPENGL/gl_modeldefs.h"
#include "md2_writer.h"
#include "model_fixture.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/voxel_writers.h"
#include "resources/t_manager.h"
#include "sprite_fixture.h"
#include "test_gl_walls_level.h"
#include "world/p_mobjflags.h"
#include "world/p_thinglists.h"

namespace {

constexpr int32_t W = GLLEVEL_W, H = GLLEVEL_H;

// Four pillars of one state each ("Tall Gr. Pillar" S_TALLGRNCOL COL1 A and
// so on), which the definitions of each test dress.
enum : int16_t { LIGHTPILLAR = 30, VOXELPILLAR = 31, MODELPILLAR = 32, STYLEPILLAR = 33 };
constexpr int32_t PILLARCOLOUR = 60;  // a yellowish green

// A grey room (0..512) x (0..320), 128 high at full light; the player at
// (256, 40) looking north at its far wall, and the test's things.
TMapBuilder GreyRoom(const std::vector<TMapThing>& things) {
  TMapBuilder map;
  map.AddSector({0, 128, "GREYF", "GREYC", 255});
  for (auto [x, y] : {std::pair{0, 0}, {0, 320}, {512, 320}, {512, 0}})
    map.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  for (uint16_t i = 0; i < 4; i++)
    Textured(map, map.AddWall(i, static_cast<uint16_t>((i + 1) % 4), 0), "-", "GREY", "-");
  map.things = {{256, 40, 90, 1, 7}};
  map.things.insert(map.things.end(), things.begin(), things.end());
  map.segs = std::vector<TMapSeg>{};
  map.subsectors = std::vector<TMapSubsector>{};
  return map;
}

class GLSceneFrames : public TGLLevelTest {
 protected:
  // The picture readers model skins load through.
  void SetUp() override {
    TGLLevelTest::SetUp();
    T_Init();
  }
  void TearDown() override {
    TGLLevelTest::TearDown();
    T_ShutDown();
  }
  // The map objects the map's things of that number spawned.
  static std::vector<mobj_t*> ThingsOf(int16_t number) {
    std::vector<mobj_t*> found;
    P_VisitSectorThings(&Sectors[0], [&](mobj_t* mo) {
      if (mobjinfo[mo->type].KurnEdNum == number) found.push_back(mo);
      return false;
    });
    return found;
  }
  // The one map object of that number, whose state the start-up's
  // definitions gave a list of that kind; else nil.
  template <class List>
  static mobj_t* Dressed(int16_t number, List* state_t::*list) {
    const std::vector<mobj_t*> found = ThingsOf(number);
    return found.size() == 1 && R_StateListUsed(states[found[0]->state].*list) ? found[0] : nullptr;
  }
  static int32_t Red(uint32_t c) { return (c >> 16) & 255; }
  static int32_t Green(uint32_t c) { return (c >> 8) & 255; }
  static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
    return frame[static_cast<size_t>(y * W + x)];
  }
  // Within the goldens' tolerance of each other: a channel off by more
  // than 3 on at most 0.5 % of the pixels.
  static bool Alike(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int64_t bad = 0;
    for (size_t i = 0; i < a.size(); i++)
      for (int32_t shift : {0, 8, 16})
        if (std::abs(int32_t(a[i] >> shift & 255) - int32_t(b[i] >> shift & 255)) > 3) {
          bad++;
          break;
        }
    return bad * 1000 <= static_cast<int64_t>(a.size()) * 5;
  }
  static int64_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int64_t n = 0;
    for (size_t i = 0; i < a.size(); i++) n += !Near(a[i], b[i]);
    return n;
  }

  // The pixels of the pillars' sprite colour.
  static int64_t PillarPixels(const std::vector<uint32_t>& frame) {
    int64_t n = 0;
    for (uint32_t c : frame) n += Near(c, PaletteColour(PILLARCOLOUR));
    return n;
  }

  // The light pillar near the far wall, its frame given a red light of size
  // 64 after the OBJECT line `owner`.
  void LoadRedLamp(const std::string& owner, const std::string& options = "") {
    TLevelLumps lumps;
    lumps.sprites = {{"COL1A0", TaggedPatch(16, 48, PILLARCOLOUR, 8, 44)}};
    lumps.lumps = {{"LIGHTDEF", "pointlight REDLAMP { color 1 0 0 size 64" + options + " }\n" + owner +
                                    "frame COL1A light REDLAMP\n"}};
    Load(GreyRoom({{160, 296, 90, LIGHTPILLAR, 7}}), lumps);
  }

  TModelFiles files;
  TKeep<bool, bool> keepdraw_{gl_drawmodels, gl_drawvoxels};
};

TEST_F(GLSceneFrames, AThingsRedLightReddensTheWallNearItThroughTheLightmap) {
  LoadRedLamp("object \"Tall Gr. Pillar\"\n");
  ASSERT_EQ(lightdefs.size(), 1u);
  ASSERT_NE(Dressed(LIGHTPILLAR, &state_t::dlights), nullptr);
  const std::vector<uint32_t> plain = Frame();
  gl_uselightmaps = true;
  const std::vector<uint32_t> lit = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("lightmap-room-red", lit, W, H));
  EXPECT_GT(gl_lightinstancecount, 0);
  // Beside the pillar the wall (grey but for the faint light-boost glow the
  // frame without the lightmap draws) turns red, its green kept; the right
  // half, far from the light, is as without the lightmap.
  EXPECT_EQ(Red(At(plain, 200, 100)), Green(At(plain, 200, 100)));
  for (int32_t x : {80, 90, 110, 120}) {
    const uint32_t before = At(plain, x, 100), after = At(lit, x, 100);
    EXPECT_GE(Red(after) - Red(before), 60) << x;
    EXPECT_LE(std::abs(Green(after) - Green(before)), 2) << x;
  }
  int64_t changed = 0;
  for (int32_t y = 0; y < H; y++)
    for (int32_t x = W / 2; x < W; x++) changed += !Near(At(lit, x, y), At(plain, x, y));
  EXPECT_EQ(changed, 0);
}

// OBJECT -1 gives the light to every type whose state shows that sprite:
// the same wall reddens.
TEST_F(GLSceneFrames, ALightOfAnyTypeShinesAsTheThingsOwn) {
  LoadRedLamp("object -1\n");
  ASSERT_NE(Dressed(LIGHTPILLAR, &state_t::dlights), nullptr);
  gl_uselightmaps = true;
  EXPECT_TRUE(glgolden::FrameMatches("lightmap-room-red", Frame(), W, H));
}

// OFFSET 0 32 0 raises the light 32 map units (a quarter of an OpenGL
// unit): on the far wall, 280 units off, its glow's top comes 18 rows up.
TEST_F(GLSceneFrames, ALightsOffsetRaisesItsGlowByItsHeight) {
  LoadRedLamp("object \"Tall Gr. Pillar\"\n", " offset 0 32 0");
  gl_uselightmaps = true;
  const std::vector<uint32_t> raised = Frame();
  const std::vector<uint8_t> samples = golden::LoadPNG(glgolden::Folder() + "lightmap-room-red.png", W, H, 3);
  ASSERT_EQ(samples.size(), size_t{3} * W * H);
  std::vector<uint32_t> level(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < level.size(); i++)  // blue, green, red samples
    level[i] = uint32_t{samples[3 * i + 2]} << 16 | uint32_t{samples[3 * i + 1]} << 8 | samples[3 * i];
  // The first wall row beside the pillar redder than the wall's grey.
  const auto top = [](const std::vector<uint32_t>& frame) {
    const int32_t grey = Red(At(frame, 80, 50));
    int32_t y = 50;
    while (y < H - 1 && Red(At(frame, 80, y)) <= grey + 30) y++;
    return y;
  };
  EXPECT_NEAR(top(level) - top(raised), 18, 4);
}

TEST_F(GLSceneFrames, AVoxelThingTurnsAQuarterInThirtyFiveTicsOfItsPlacedSpin) {
  files.Archive({{"VOXELS/CUBE.QZVOX", voxelfix::TwoColourCube()}});
  TLevelLumps lumps;
  lumps.sprites = {{"COL2A0", TaggedPatch(16, 40, PILLARCOLOUR, 8, 36)}};
  lumps.lumps = {{"VOXELDEF", "VOXELDEF cube.qzvox SCALE 8 PLACEDSPIN 90\nSTATE S_SHRTGRNCOL FRAME 0 VOXEL cube.qzvox\n"}};
  Load(GreyRoom({{256, 140, 90, VOXELPILLAR, 7}}), lumps);
  ASSERT_EQ(voxeldefs.size(), 1u);
  mobj_t* cube = Dressed(VOXELPILLAR, &state_t::voxels);
  ASSERT_NE(cube, nullptr);
  leveltime = 0;  // the spin's start
  const std::vector<uint32_t> still = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("voxel-thing", still, W, H));
  for (int32_t tic = 0; tic < 35; tic++) P_Ticker();
  ASSERT_EQ(leveltime, 35);
  const std::vector<uint32_t> turned = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("voxel-thing-90", turned, W, H));
  EXPECT_GT(Differing(still, turned), 500);
  // A quarter: the cube at the spin's start on its thing turned a quarter.
  leveltime = 0;
  cube->angle += ANG90;
  EXPECT_TRUE(Alike(Frame(), turned));
  // Without voxels the thing shows its sprite.
  EXPECT_EQ(PillarPixels(still), 0);
  gl_drawvoxels = false;
  EXPECT_GT(PillarPixels(Frame()), 200);
}

TEST_F(GLSceneFrames, AModelThingDrawsItsMD2AndItsSpriteWhenModelsAreOff) {
  files.Archive({{"MODELS/SHIP.MD2", Ship().Bytes()}, {"SKIN.PNG", SkinPNG(files.Dir().File("skin.png"))}});
  TLevelLumps lumps;
  lumps.sprites = {{"COL3A0", TaggedPatch(16, 48, PILLARCOLOUR, 8, 44)}};
  lumps.lumps = {{"MODELDEF", "MODELDEF ship.md2 ZOFFSET 24\nSTATE S_TALLREDCOL FRAME 0 MODEL ship.md2 TEXTURE skin.png\n"}};
  Load(GreyRoom({{256, 140, 45, MODELPILLAR, 7}}), lumps);
  ASSERT_EQ(modeldefs.size(), 1u);
  mobj_t* ship = Dressed(MODELPILLAR, &state_t::models);
  ASSERT_NE(ship, nullptr);
  const std::vector<uint32_t> model = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("md2-thing", model, W, H));
  gl_drawmodels = false;
  const std::vector<uint32_t> sprite = Frame();
  EXPECT_GT(Differing(model, sprite), 300);
  // The sprite shows only in the frame without models.
  EXPECT_EQ(PillarPixels(model), 0);
  EXPECT_GT(PillarPixels(sprite), 200);
  // The ship faces its thing's way: east its pointed nose is at the right,
  // its flat tail at the left (fewer pixels in the nose's end column than
  // in the tail's); west the other way.
  gl_drawmodels = true;
  ship->flags2_ex |= MF2_EX_DONTDRAW;
  const std::vector<uint32_t> room = Frame();
  ship->flags2_ex &= ~MF2_EX_DONTDRAW;
  for (const auto& [angle, east] : {std::pair{0u, true}, {ANG180, false}}) {
    ship->angle = angle;
    const std::vector<uint32_t> facing = Frame();
    std::vector<int32_t> column(W, 0);
    for (int32_t y = 0; y < H; y++)
      for (int32_t x = 0; x < W; x++) column[static_cast<size_t>(x)] += !Near(At(facing, x, y), At(room, x, y));
    int32_t left = 0, right = W - 1;
    while (left < W - 1 && column[static_cast<size_t>(left)] == 0) left++;
    while (right > 0 && column[static_cast<size_t>(right)] == 0) right--;
    ASSERT_LT(left + 4, right) << angle;
    const int32_t leftend = column[static_cast<size_t>(left + 2)], rightend = column[static_cast<size_t>(right - 2)];
    EXPECT_GT(east ? leftend : rightend, 3 * (east ? rightend : leftend)) << angle;
  }
}

TEST_F(GLSceneFrames, TranslucentAdditiveAndFuzzSpritesBeforeTheGreyWall) {
  TLevelLumps lumps;
  lumps.colours = {{200, 0xE63C14}};
  lumps.sprites = {{"COL4A0", TaggedPatch(40, 56, 200, 20, 50)}};
  Load(GreyRoom({{176, 260, 90, STYLEPILLAR, 7}, {256, 260, 90, STYLEPILLAR, 7}, {336, 260, 90, STYLEPILLAR, 7}}),
       lumps);
  std::vector<mobj_t*> balls = ThingsOf(STYLEPILLAR);
  ASSERT_EQ(balls.size(), 3u);
  std::sort(balls.begin(), balls.end(), [](const mobj_t* a, const mobj_t* b) { return a->x < b->x; });
  for (mobj_t* mo : balls) mo->alpha = 0x8000;
  balls[0]->flags_ex |= MF_EX_TRANSPARENT;
  balls[1]->renderstyle = mrs_add;
  balls[2]->flags |= MF_SHADOW;
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(glgolden::FrameMatches("sprites-room", frame, W, H));
  // At each sprite's middle, over the wall's grey: the translucent one mixes
  // 66 % of its colour in, the additive one adds half its colour (its
  // alpha), the fuzz one darkens every channel.
  const uint32_t wall = At(frame, 20, 100), colour = 0xE63C14;
  const auto blend = [&](double keep, double add) {
    uint32_t c = 0;
    for (int32_t shift : {16, 8, 0})
      c |= static_cast<uint32_t>(std::min(255L, std::lround(keep * (wall >> shift & 255) + add * (colour >> shift & 255))))
           << shift;
    return c;
  };
  EXPECT_TRUE(Near(At(frame, 102, 100), blend(0.34, 0.66))) << std::hex << At(frame, 102, 100);
  EXPECT_TRUE(Near(At(frame, 160, 100), blend(1, 0.5))) << std::hex << At(frame, 160, 100);
  const uint32_t fuzz = At(frame, 218, 100);
  for (int32_t shift : {16, 8, 0}) EXPECT_LT(fuzz >> shift & 255, wall >> shift & 255) << shift;
}

}  // namespace
