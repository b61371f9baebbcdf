// Whole frames of levels built in the test, loaded as the OpenGL build loads
// them (GL nodes from glbsp, sector fans, wall segs) and drawn from the
// player's eye, against small golden pictures; probes beside them.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/gl.h>
#include <unistd.h>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include <cmath>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_walls.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "harness/wt_run.h"
#include "texture_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/v_palette.h"
#include "sound/s_music.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"
#include "world/r_texturenames.h"

namespace {

constexpr int32_t W = 320, H = 200;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOX_LSAN 1
#endif
#endif
struct TDriverLeaksIgnored {
#ifdef MOX_LSAN
  TDriverLeaksIgnored() { __lsan_disable(); }
  ~TDriverLeaksIgnored() { __lsan_enable(); }
#endif
};

// Bright hues round the circle: a texture's columns and a flat's checks are
// told apart in the picture; no entry is black, the clear colour.
std::string HuePalette() {
  std::string palette;
  for (int32_t i = 0; i < 256; i++) {
    const double h = i * 6.0 / 256.0;
    const int32_t sector = static_cast<int32_t>(h);
    const double f = h - sector;
    const double v = 230, p = 60, q = 60 + 170 * (1 - f), t = 60 + 170 * f;
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (double c : rgb[sector]) palette.push_back(static_cast<char>(std::lround(c)));
  }
  return palette;
}

// 64 x 64, checks of 8 texels of two colours.
std::string CheckedFlat(int32_t a, int32_t b) {
  std::string bytes;
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) bytes.push_back(static_cast<char>(((x / 8 + y / 8) % 2) ? b : a));
  return bytes;
}
// 64 x 64, stripes of 8 texels along x.
std::string StripedFlat(int32_t a, int32_t b) {
  std::string bytes;
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) bytes.push_back(static_cast<char>((x / 8) % 2 ? b : a));
  return bytes;
}

constexpr int32_t FLOORCOLOURS[2] = {20, 28};

void AddLevelLumps(TWadWriter& wad) {
  AddLump(wad, "PALETTE", HuePalette());
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", CheckedFlat(FLOORCOLOURS[0], FLOORCOLOURS[1]));
  AddLump(wad, "CEIL", StripedFlat(150, 160));
  AddLump(wad, "STEP", CheckedFlat(90, 100));
  AddLump(wad, "F_SKY1", std::string(4096, '\x80'));
  wad.AddSeparator("F_END");
  AddSpriteRange(wad);
  AddLump(wad, "PWALL", SolidPatch(64, 64, 1));
  AddLump(wad, "PPILLAR", SolidPatch(64, 64, 60));
  AddLump(wad, "PUPPER", SolidPatch(64, 64, 110));
  AddLump(wad, "PLOWER", SolidPatch(64, 64, 170));
  AddLump(wad, "PGLASS", SolidPatch(64, 64, 200));
  AddLump(wad, "PNAMES", PNamesBytes({"PWALL", "PPILLAR", "PUPPER", "PLOWER", "PGLASS"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"NONE", 16, 16, {{0, 0, 0}}},
                                                 {"WALL", 64, 64, {{0, 0, 0}}},
                                                 {"PILLAR", 64, 64, {{0, 0, 1}}},
                                                 {"UPPER", 64, 64, {{0, 0, 2}}},
                                                 {"LOWER", 64, 64, {{0, 0, 3}}},
                                                 {"GLASS", 64, 64, {{0, 0, 4}}}}));
}

// A wall with the texture on its front side.
void Textured(TMapBuilder& map, int32_t line, const std::string& top, const std::string& middle,
              const std::string& bottom) {
  TMapSide& side = map.sides[map.lines[static_cast<size_t>(line)].front];
  side.top = top;
  side.middle = middle;
  side.bottom = bottom;
}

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

class GLLevelFrames : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);  // glbsp's node files go here
    glx_SetTextureFilter(0);  // GL_NEAREST
    // Free look with the dome; no fog, lightmap or interpolation.
    for (bool* off : {&widescreensupport, &use_fog, &gl_stencilsky, &gl_renderwireframe, &gl_uselightmaps, &interpolate})
      *off = false;
    zaxisshift = true;
    screenblocks = 11;
    displayplayer = consoleplayer = 0;
  }
  void TearDown() override {
    // The level's music lump is the map's own marker here.
    S_StopMusic();
    GL_InstallLevelSetup(false);
    if (glx_SectorLoops)
      for (int32_t i = 0; i < NumSectors; i++)
        if (glx_SectorLoops[i].displaylist > 0) glDeleteLists(static_cast<GLuint>(glx_SectorLoops[i].displaylist), 1);
    glx_SectorLoops = nullptr;
    glx_GLSegs = nullptr;
    glx_ShutDownTextures();
    R_FreeMemory();
    W_ShutDown();
    R_ResetViewSetup();
    EXPECT_EQ(chdir(previous_), 0);
    GLContextTest::TearDown();
  }

  // The map set up as moxgl sets a level up, with the player present.
  void Load(const TMapBuilder& map) {
    tracescript_t script;
    script.present[0] = true;
    WT_ResetWorld(script);
    TWadWriter wad;
    AddLevelLumps(wad);
    map.Write(wad);
    InstallWad(wad, dir_.File("level.wad"));
    TCapturePrint quiet;
    R_InitData();
    Colormaps = ActiveColormaps = maps_.data();
    ActiveColormapsSize = ColormapsSize = static_cast<int32_t>(maps_.size());
    R_ResetViewSetup();
    screenblocks = 11;
    R_ExecuteSetViewSize();
    skyflatnum = R_FlatNumForName("F_SKY1");
    GL_InstallLevelSetup(true);
    P_SetupLevel(1, map.name == "E1M2" ? 2 : 1);
    ASSERT_NE(players[0].mo, nullptr);
    // A tic puts the eye at its height.
    P_Ticker();
  }
  std::vector<uint32_t> Frame() {
    {
      // Mesa's software driver keeps 48 bytes of a display list of several
      // fans past the context's end (deleted or not): its leak, not ours.
      TDriverLeaksIgnored ignored;
      R_RenderPlayerView(&players[0]);
    }
    std::vector<uint32_t> frame(W * H);
    I_ReadScreen32(frame.data());
    I_FlipScreen32(frame.data());
    return frame;
  }
  // The colour a texel of the palette shows at full light.
  static uint32_t PaletteColour(int32_t index) {
    const std::string palette = HuePalette();
    const auto c = [&](int32_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(palette[3 * index + k])); };
    return c(0) << 16 | c(1) << 8 | c(2);
  }
  static bool Near(uint32_t a, uint32_t b) {
    for (int32_t shift : {0, 8, 16})
      if (std::abs(int32_t(a >> shift & 255) - int32_t(b >> shift & 255)) > 3) return false;
    return true;
  }
  // Straight below the view's centre, at the bottom row, the floor flat's
  // texel at full light: one of its two checks.
  static void ExpectFloorBelowTheCentre(const std::vector<uint32_t>& frame) {
    const uint32_t c = frame[static_cast<size_t>((H - 1) * W + W / 2)];
    EXPECT_TRUE(Near(c, PaletteColour(FLOORCOLOURS[0])) || Near(c, PaletteColour(FLOORCOLOURS[1]))) << std::hex << c;
  }
  static void ExpectNoClearColour(const std::vector<uint32_t>& frame) {
    int32_t cleared = 0;
    for (uint32_t c : frame) cleared += (c & 0xFFFFFF) == 0;
    EXPECT_EQ(cleared, 0) << "pixels of the clear colour inside the view";
  }

  TTempDir dir_;
  std::vector<uint8_t> maps_ = std::vector<uint8_t>(34 * 256, 0);

 private:
  char previous_[4096] = {};
  TKeep<bool, bool, bool, bool, bool, bool, bool, int32_t, int32_t, int32_t, int32_t, uint8_t*, uint8_t*, int32_t,
        int32_t>
      keep_{widescreensupport, use_fog,       zaxisshift, gl_stencilsky, gl_renderwireframe, gl_uselightmaps,
            interpolate,       screenblocks,  displayplayer, consoleplayer, skyflatnum,        Colormaps,
            ActiveColormaps,   ActiveColormapsSize, ColormapsSize};
  TStoreSettings store_;
};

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
