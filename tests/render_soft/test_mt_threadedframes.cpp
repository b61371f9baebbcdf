// The threaded frames draw the single-thread frame's bytes: every golden
// scene of walls, planes, ripples, things and 32-bit output, and a scene
// with a sprite wide enough for column jobs, through the player frame with
// multithreading off and on, at several processor counts and wall pool
// sizes, in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Base/i_clock.h"
#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "golden.h"
#include "golden_scenes.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_columnjobs.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_viewbuffer.h"
#include "slab_maps.h"
#include "slope_maps.h"
#include "thing_scene.h"
#include "voxel_scene.h"
#include "wall_maps.h"
#include "wall_pools.h"
#include "world/p_allowance.h"
#include "world/p_mobjflags.h"
#include "world/p_mapeffects.h"
#include "world/p_ticker.h"
#include "world/r_leveldata.h"

namespace {

struct TView {
  int32_t x, y, z;
  angle_t angle;
};
TView sceneview{};

// The frame's view set-up without a player: the scene's view point.
void SetupSceneView(player_t*) {
  viewx = sceneview.x << 16;
  viewy = sceneview.y << 16;
  viewz = sceneview.z << 16;
  viewangle = sceneview.angle;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
  visitcount++;
}

struct TConfig {
  bool threaded;
  int32_t processors, wallthreads;
};

std::string Describe(const TConfig& c) {
  if (!c.threaded) return "single thread";
  return std::to_string(c.processors) + " processors, " + std::to_string(c.wallthreads) + " wall threads";
}

constexpr TConfig configs[] = {{false, 0, 0}, {true, 1, 1}, {true, 2, 1}, {true, 8, 1},
                               {true, 1, 8},  {true, 2, 8}, {true, 8, 8}};

class ThreadedFrames : public TThingSceneTest {
 protected:
  void SetUp() override {
    TThingSceneTest::SetUp();
    // The fixture's Z_Init took the column job queue's block with every other.
    columnjobs = {};
    pools = std::make_unique<TWallPools>();
    MT_Init();
    R_InitFlatsCache8();
    R_InitFlatsCache32();
    R_InitRippleEffects();
    saved8 = force_numwallrenderingthreads_8bit;
    saved32 = force_numwallrenderingthreads_32bit;
    R_FrameSteps.UpdateViewForLook = [](player_t*) {};
    R_FrameSteps.SetupViewFrame = SetupSceneView;
  }
  void TearDown() override {
    R_ResetFrame();
    // A player's view set-up leaves its view pointing into this level.
    viewplayer = nullptr;
    viewsubsector = nullptr;
    force_numwallrenderingthreads_8bit = saved8;
    force_numwallrenderingthreads_32bit = saved32;
    R_ShutDownFlatsCache8();
    R_ShutDownFlatsCache32();
    MT_ShutDown();
    I_SetNumCPUsForTests(0);
    pools.reset();
    leveltime = 0;
    RendererLevelData.RippleRow = 0;
    TThingSceneTest::TearDown();
  }
  // The scene's frame under every configuration; each matches the golden
  // image, or without one the single-thread frame.
  void ExpectEveryConfiguration(const std::string& golden, TView view, bool things, player_t* player = nullptr) {
    sceneview = view;
    R_FrameSteps.SetupViewFrame = player ? R_SetupViewFrame : SetupSceneView;
    const auto none = [] {};
    R_FrameSteps.DrawMaskedScene = things ? R_DrawMaskedScene : +none;
    R_FrameSteps.DrawMaskedSceneThreaded = things ? R_DrawMaskedSceneThreaded : +none;
    std::vector<uint8_t> single;
    for (const TConfig& c : configs) {
      SCOPED_TRACE(golden + ", " + Describe(c));
      usemultithread = c.threaded;
      I_SetNumCPUsForTests(c.processors);
      force_numwallrenderingthreads_8bit = force_numwallrenderingthreads_32bit = c.wallthreads;
      R_SetRenderingFunctions();
      std::fill(screen.begin(), screen.end(), 0);
      std::fill(frame32.begin(), frame32.end(), kUntouched32);
      R_ResetFuzzPosition();
      R_RenderPlayerFrame(player);
      EXPECT_EQ(storedspans8.count + storedspanlist32.count, 0);
      if (!golden.empty()) {
        EXPECT_TRUE(golden::FrameMatches(golden));
      } else if (!c.threaded) {
        single = golden::FrameSamples();
      } else {
        EXPECT_TRUE(golden::FrameSamples() == single);
      }
    }
    usemultithread = false;
    R_SetRenderingFunctions();
  }
  auto Spawner() {
    return [this](int32_t x, int32_t y) { return Spawn(x, y); };
  }
  std::unique_ptr<TWallPools> pools;
  int32_t saved8 = 0, saved32 = 0;
};

TEST_F(ThreadedFrames, WallsOfARoomAndADoor) {
  Load(RoomWithPillar());
  SetView(320, 200);
  ExpectEveryConfiguration("walls_room_320x200", {0, -200, 41, ANG90}, false);
  R_FreeMemory();
  Load(ClosedDoor());
  SetView(320, 200);
  ExpectEveryConfiguration("walls_door_320x200", {0, -100, 41, ANG90}, false);
}

// Walls cut at a hand-filled 3D-floor window of one row, none, a band and
// a wide band in turn, lit below it by another sector: the pieces above and
// below go to different batches, which never share a pixel.
TEST_F(ThreadedFrames, WallsCutAtAThreeDFloorWindow) {
  std::vector<int16_t> top(MAXSCREENWIDTH), bottom(MAXSCREENWIDTH);
  for (int32_t x = 0; x < MAXSCREENWIDTH; x++) {
    const int16_t row = static_cast<int16_t>(60 + x % 50);
    const int16_t shapes[4][2] = {{row, row}, {32767, -32768}, {50, 120}, {-100, 150}};
    top[static_cast<size_t>(x)] = shapes[x / 3 % 4][0];
    bottom[static_cast<size_t>(x)] = shapes[x / 3 % 4][1];
  }
  slabclip_t window{nullptr, top.data(), bottom.data()};
  for (const bool truecolour : {false, true}) {
    Load(RoomWithPillar());
    Sectors[0].MidSector = 1;
    Sectors[1].LightLevel = 48;
    if (truecolour) SetView32(320, 200);
    else SetView(320, 200);
    R_Set3DFloorWindowForTests(&window);
    ExpectEveryConfiguration("", {0, -200, 41, ANG90}, false);
    R_Set3DFloorWindowForTests(nullptr);
    R_FreeMemory();
  }
}

// Sloped floors and ceilings beside sloped walls: a floor rising under a
// falling ceiling, a rotated floor falling the other way, a rippling floor
// of a 64-texel flat; runs of 16 and every pixel exact.
TEST_F(ThreadedFrames, SlopedFloorsCeilingsAndWalls) {
  for (const bool truecolour : {false, true}) {
    for (const bool precise : {false, true}) {
      Load(SlopedRooms());
      SlopeTheRooms();
      if (truecolour) SetView32(320, 200);
      else SetView(320, 200);
      preciseslopedrawing = precise;
      leveltime = 37;
      RendererLevelData.RippleRow = leveltime & 31;
      const std::string name = std::string("slopes") + (precise ? "_precise" : "") + (truecolour ? "32" : "");
      ExpectEveryConfiguration(name + "_320x200", {0, -200, 96, ANG90}, false);
      preciseslopedrawing = false;
      R_FreeMemory();
    }
  }
}

TEST_F(ThreadedFrames, PlanesUnderTheSkyWithARotatedStep) {
  Load(RoomWithPillar());
  R_GoldenSkyAndRotatedStep();
  SetView(320, 200);
  ExpectEveryConfiguration("planes_room_320x200", {60, -180, 56, ANG45 + ANG45 / 4}, false);
}

TEST_F(ThreadedFrames, OffsetFlatsUnderAnotherLight) {
  Load(RoomWithPillar());
  R_GoldenOffsetFlats();
  SetView(320, 200);
  ExpectEveryConfiguration("planes_offset_320x200", {30, -150, 60, ANG90 + ANG45 / 2}, false);
}

TEST_F(ThreadedFrames, RipplingFloorsInBothDepths) {
  Load(RoomWithPillar());
  Sectors[0].LightLevel = 208;
  Sectors[0].flags |= 0x01;
  numlinespecials = 0;
  for (const bool bits32 : {false, true}) {
    if (bits32) SetView32(320, 200);
    else SetView(320, 200);
    leveltime = 37;
    P_UpdateSpecials();
    ExpectEveryConfiguration(bits32 ? "ripple_room32_320x200" : "ripple_room_320x200",
                             {60, -180, 56, ANG45 + ANG45 / 4}, false);
  }
}

TEST_F(ThreadedFrames, SpritesBeforeAndBehindAWindow) {
  LoadScene(WindowRooms());
  Spawn(40, -60)->z = 40 << 16;
  Spawn(-40, 120)->z = 40 << 16;
  ExpectEveryConfiguration("things_window_320x200", {0, -200, 41, ANG90}, true);
}

TEST_F(ThreadedFrames, AThingInFootClipWater) {
  LoadScene(WindowRooms());
  Spawn(-30, -100)->floorclip = 20 << 16;
  Spawn(30, -100);
  ExpectEveryConfiguration("things_footclip_320x200", {0, -200, 41, ANG90}, true);
}

TEST_F(ThreadedFrames, ShadowAndTranslatedThings) {
  LoadScene(WindowRooms());
  Spawn(-60, -100)->flags |= MF_SHADOW;
  Spawn(0, -100)->flags |= MF_TRANSLATION;
  Spawn(60, -100)->flags |= MF_TRANSLATION << 1;
  ExpectEveryConfiguration("things_styles_320x200", {0, -200, 41, ANG90}, true);
}

TEST_F(ThreadedFrames, BlendStylesInBothDepths) {
  LoadScene(WindowRooms());
  R_GoldenBlendThings(Spawner());
  R_InitTransparency8Tables();
  const TView view{0, -200, 41, ANG90};
  const bool saveddither = diher8bittransparency;
  ExpectEveryConfiguration("things_blends_320x200", view, true);
  diher8bittransparency = true;
  ExpectEveryConfiguration("things_checkerboard_320x200", view, true);
  diher8bittransparency = saveddither;
  SetView32(320, 200);
  // The tables the palette asks for first, so that the frames keep these.
  R_RebuildColumnMixTables();
  for (int32_t i = 0; i < Colormaps32Size; i++) Colormaps32[i] = ActiveColormaps[i] * 0x010101u;
  ExpectEveryConfiguration("things_blends32_320x200", view, true);
  R_FreeTransparency8Tables();
}

TEST_F(ThreadedFrames, TrueColourRooms) {
  LoadScene(WindowRooms());
  R_GoldenRooms(Spawner(), false);
  SetView32(320, 200);
  ExpectEveryConfiguration("frame32_rooms_320x200", {0, -200, 41, ANG90}, true);
}

// Looking up and down with fake look: the frame rendered at the look's zoom,
// its clip rows set from the look's table and its rows stretched at the end,
// in both depths, through the player's own view set-up.
TEST_F(ThreadedFrames, FakeLookUpAndDownInBothDepths) {
  LoadScene(RoomWithPillar());
  mobj_t* eye = Spawn(0, -200);
  eye->flags2_ex |= MF2_EX_DONTDRAW;
  eye->angle = ANG90;
  player_t player{};
  player.mo = eye;
  player.viewz = 41 << 16;
  const TRenderHooks savedhooks = R_RenderHooks;
  R_RenderHooks.Fake3DRequestTable = R_Fake3DRequestTable;
  R_RenderHooks.BuildRowSlopes = R_BuildRowSlopes;
  R_InitFake3D();
  usefake3d = zaxisshift = true;
  viewplayer = &player;
  // The player's 32-bit frame takes the screen's palette: the grey ramp.
  for (uint32_t i = 0; i < 256; i++) ScreenPalette32[i] = i * 0x010101u;
  for (const bool bits32 : {false, true}) {
    for (const auto& [look, name] : {std::pair{1440, "up1440"}, std::pair{720, "up720"}, std::pair{-1760, "down1760"}}) {
      player.look = look;
      if (bits32) SetView32(320, 200);
      else SetView(320, 200);
      ExpectEveryConfiguration(std::string("fakelook_") + name + (bits32 ? "32" : "") + "_320x200", {}, false, &player);
    }
  }
  usefake3d = false;
  R_ShutDownFake3D();
  R_RenderHooks = savedhooks;
}

// A lift half way through an 8-unit tic, drawn between the tics by the
// injected clock, and its true height back after the restore.
TEST_F(ThreadedFrames, AnInterpolatedLiftAtHalfATic) {
  LoadScene(RoomWithPillar());
  static int32_t tic = 1;
  const TRenderHooks savedhooks = R_RenderHooks;
  R_RenderHooks.GameTic = [] { return tic; };
  R_RenderHooks.TicStartTime = [] { return 0; };
  R_InitInterpolations();
  I_ResetClock();
  I_SetFakeClockForTests(0);
  I_GetFracTics();
  R_StoreInterpolationData();
  Sectors[2].FloorHeight += 8 << 16;
  tic++;
  R_StoreInterpolationData();
  I_AdvanceFakeClock(14'285'715);  // 0x8000 of a tic
  for (const bool bits32 : {false, true}) {
    if (bits32) SetView32(320, 200);
    else SetView(320, 200);
    ASSERT_TRUE(R_InterpolateFrame());
    EXPECT_EQ(Sectors[2].FloorHeight, 28 << 16);
    ExpectEveryConfiguration(std::string("interpolated_lift") + (bits32 ? "32" : "") + "_320x200",
                             {60, -180, 56, ANG45 + ANG45 / 4}, false);
    R_RestoreInterpolationData();
    EXPECT_EQ(Sectors[2].FloorHeight, 32 << 16);
  }
  R_ShutDownInterpolation();
  I_ResetClock();
  R_RenderHooks = savedhooks;
}

// The north room recolours the view from inside it, not from outside: the
// player's own view set-up chooses the map.
TEST_F(ThreadedFrames, ACustomColormapSectorFromInsideAndOutside) {
  std::string inverse(256, '\0');
  for (int32_t i = 0; i < 256; i++) inverse[static_cast<size_t>(i)] = static_cast<char>(255 - i);
  LoadScene(WindowRooms(), {{"INVERSE", inverse}});
  R_InitCustomColormaps();
  ASSERT_EQ(CustomColormapCount, 1);
  Sectors[1].heightsec = 1;
  Sectors[1].midmap = 0;
  // Leaving the map shows the screen's palette again: the grey ramp.
  for (uint32_t i = 0; i < 256; i++) ScreenPalette32[i] = i * 0x010101u;
  Spawn(-40, 120)->z = 40 << 16;
  Spawn(40, -60)->z = 40 << 16;
  mobj_t* eye = Spawn(0, 0);
  eye->flags2_ex |= MF2_EX_DONTDRAW;
  player_t player{};
  player.mo = eye;
  player.viewz = 41 << 16;
  const struct {
    int32_t y;
    angle_t angle;
    const char* golden;
  } views[] = {{200, ANG270, "colormap_inside"}, {-200, ANG90, "colormap_outside"}};
  for (const bool bits32 : {false, true}) {
    if (bits32) SetView32(320, 200);
    else SetView(320, 200);
    for (const auto& v : views) {
      P_UnlinkMobjFromMap(eye);
      eye->y = v.y << 16;
      eye->angle = v.angle;
      P_LinkMobjToMap(eye);
      ExpectEveryConfiguration(std::string(v.golden) + (bits32 ? "32" : "") + "_320x200", {}, true, &player);
    }
  }
  R_ShutDownCustomColormaps();
}

// The slab of the middle and east sectors seen from the south room, which
// has none: from above, below and inside it, its sides in the windows and
// none between the two sectors that share it. A ball under it in the middle
// sector rises into the slab: the bottom face hides its top, the top face
// all of it, and it takes the slab's light; a ball in the south room takes
// the room's.
TEST_F(ThreadedFrames, AThreeDFloorSlabFromAboveBelowAndInside) {
  const struct {
    const char* name;
    int32_t z;
  } views[] = {{"slab_above", 130}, {"slab_below", 24}, {"slab_inside", 70}};
  for (const bool bits32 : {false, true}) {
    LoadScene(SlabRooms());
    SetupTheSlab();
    Spawn(0, 150)->z = 16 << 16;
    Spawn(-70, -60);
    if (bits32) SetView32(320, 200);
    for (const auto& v : views)
      ExpectEveryConfiguration(std::string(v.name) + (bits32 ? "32" : "") + "_320x200", {0, -200, v.z, ANG90}, true);
    LevelHas3dFloors = false;
    R_FreeMemory();
  }
}

// Voxel models in both depths: the window scene; a model in the middle
// sector rising into the slab, its top hidden by the slab's bottom face and
// the rest depth-tested against it; a placed model spinning 90 degrees a
// second, a quarter of a tic past one second, by the injected clock.
TEST_F(ThreadedFrames, VoxelModelsInStylesUnderASlabAndSpinning) {
  const std::unique_ptr<TVoxelModel> model = R_BandedVoxelModel();
  GiveVoxels(VOXELSCENE_STATE, VOXELSCENE_EXTENT);
  const bool savedtransparent = usetransparentsprites;
  usetransparentsprites = true;
  std::array<uint32_t, 256> savedscreenpalette;
  std::copy(std::begin(ScreenPalette32), std::end(ScreenPalette32), savedscreenpalette.begin());
  // The blended and translated styles read the light levels' 32-bit colours.
  const auto view = [this](bool bits32) {
    if (!bits32) return SetView(320, 200);
    SetView32(320, 200);
    std::copy(std::begin(Palette32), std::end(Palette32), std::begin(ScreenPalette32));
    palettechanged = true;
    R_RebuildColumnMixTables();
  };
  for (const bool bits32 : {false, true}) {
    const std::string depth = bits32 ? "32" : "";
    LoadScene(WindowRooms());
    R_InitTransparency8Tables();
    R_MapVoxelModel(model.get());
    R_PlaceWindowVoxels(Spawner());
    view(bits32);
    ExpectEveryConfiguration("voxels_window" + depth + "_320x200", {0, -200, 41, ANG90}, true);
    R_FreeTransparency8Tables();
    R_FreeMemory();

    LoadScene(SlabRooms());
    SetupTheSlab();
    R_MakeVoxelThing(Spawn(10, 40), ANG45)->z = 24 << 16;
    view(bits32);
    ExpectEveryConfiguration("voxel_slab" + depth + "_320x200", {0, -200, 41, ANG90}, true);
    LevelHas3dFloors = false;
    R_FreeMemory();
  }
  static int32_t tic = 35;
  const TRenderHooks savedhooks = R_RenderHooks;
  R_RenderHooks.GameTic = [] { return tic; };
  R_RenderHooks.TicStartTime = [] { return 0; };
  LoadScene(WindowRooms());
  R_MapVoxelModel(model.get(), 90);
  R_MakeVoxelThing(Spawn(0, -130), 0);
  R_InitInterpolations();
  I_ResetClock();
  I_SetFakeClockForTests(0);
  I_GetFracTics();
  R_StoreInterpolationData();
  tic++;
  R_StoreInterpolationData();
  I_AdvanceFakeClock(7'142'858);  // 0x4000 of a tic
  leveltime = 35;
  for (const bool bits32 : {false, true}) {
    view(bits32);
    ASSERT_TRUE(R_InterpolateFrame());
    EXPECT_EQ(R_InterpolationFraction(), 0x4000);
    ExpectEveryConfiguration(std::string("voxel_spin") + (bits32 ? "32" : "") + "_320x200", {0, -200, 41, ANG90}, true);
    R_RestoreInterpolationData();
  }
  R_ShutDownInterpolation();
  I_ResetClock();
  R_RenderHooks = savedhooks;
  R_UnmapVoxelModels();
  usetransparentsprites = savedtransparent;
  std::copy(savedscreenpalette.begin(), savedscreenpalette.end(), std::begin(ScreenPalette32));
}

// 60 units ahead the ball is 85 columns wide: its columns and groups go to
// the job threads, in every style that has job drawers.
TEST_F(ThreadedFrames, ANearWideSpriteThroughColumnJobs) {
  LoadScene(WindowRooms());
  R_InitTransparency8Tables();
  mobj_t* near = Spawn(0, -140);
  near->z = 8 << 16;
  for (const uint8_t style : {mrs_normal, mrs_translucent, mrs_add, mrs_subtract})
    for (const bool grouped : {true, false})
      for (const bool bits32 : {false, true}) {
        SCOPED_TRACE(std::to_string(style) + (grouped ? " grouped" : "") + (bits32 ? " 32-bit" : " 8-bit"));
        near->renderstyle = style;
        near->alpha = 0xA000;
        optimizedthingsrendering = grouped;
        if (bits32) SetView32(320, 200);
        else SetView(320, 200);
        ExpectEveryConfiguration("", {0, -200, 41, ANG90}, true);
        ASSERT_EQ(VisSpriteCount, 1);
        ASSERT_GT(VisSprites[0]->x2 - VisSprites[0]->x1, 64);
      }
  R_FreeTransparency8Tables();
}

}  // namespace
