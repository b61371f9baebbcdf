// A level built in the test and set up as the OpenGL build sets levels up
// (GL nodes from glbsp, sector fans, wall segs), with textures of bright
// hues, drawn from the player's eye at 320 x 200.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_thingprojection.h"
#include "OPENGL/gl_walls.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "harness/wt_run.h"
#include "texture_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/v_palette.h"
#include "scripting/sc_statenames.h"
#include "sound/s_music.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"
#include "world/r_texturenames.h"

constexpr int32_t GLLEVEL_W = 320, GLLEVEL_H = 200;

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
inline std::string HuePalette() {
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
inline std::string CheckedFlat(int32_t a, int32_t b) {
  std::string bytes;
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) bytes.push_back(static_cast<char>(((x / 8 + y / 8) % 2) ? b : a));
  return bytes;
}
// 64 x 64, stripes of 8 texels along x.
inline std::string StripedFlat(int32_t a, int32_t b) {
  std::string bytes;
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) bytes.push_back(static_cast<char>((x / 8) % 2 ? b : a));
  return bytes;
}

inline constexpr int32_t FLOORCOLOURS[2] = {20, 28};
// Three greys at the palette's top, for rooms that show light: the wall,
// the floor and the ceiling of texture GREY and flats GREYF and GREYC.
inline constexpr int32_t GREYS[3] = {250, 251, 252};

// What a test adds to the level's lumps: palette entries (index, 0xRRGGBB),
// sprites between the markers, and lumps after the textures (definitions).
struct TLevelLumps {
  std::vector<std::pair<int32_t, uint32_t>> colours;
  std::vector<std::pair<std::string, std::string>> sprites, lumps;
};

inline std::string LevelPalette(const TLevelLumps& extra) {
  std::string palette = HuePalette();
  std::vector<std::pair<int32_t, uint32_t>> colours = {{GREYS[0], 0x808080}, {GREYS[1], 0x606060}, {GREYS[2], 0xA0A0A0}};
  colours.insert(colours.end(), extra.colours.begin(), extra.colours.end());
  for (const auto& [index, rgb] : colours)
    for (int32_t k = 0; k < 3; k++) palette[static_cast<size_t>(3 * index + k)] = static_cast<char>(rgb >> (16 - 8 * k) & 255);
  return palette;
}

inline void AddLevelLumps(TWadWriter& wad, const TLevelLumps& extra = {}) {
  AddLump(wad, "PALETTE", LevelPalette(extra));
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", CheckedFlat(FLOORCOLOURS[0], FLOORCOLOURS[1]));
  AddLump(wad, "CEIL", StripedFlat(150, 160));
  AddLump(wad, "STEP", CheckedFlat(90, 100));
  AddLump(wad, "F_SKY1", std::string(4096, '\x80'));
  AddLump(wad, "GREYF", std::string(4096, static_cast<char>(GREYS[1])));
  AddLump(wad, "GREYC", std::string(4096, static_cast<char>(GREYS[2])));
  wad.AddSeparator("F_END");
  AddSpriteRange(wad, extra.sprites);
  AddLump(wad, "PWALL", SolidPatch(64, 64, 1));
  AddLump(wad, "PPILLAR", SolidPatch(64, 64, 60));
  AddLump(wad, "PUPPER", SolidPatch(64, 64, 110));
  AddLump(wad, "PLOWER", SolidPatch(64, 64, 170));
  AddLump(wad, "PGLASS", SolidPatch(64, 64, 200));
  AddLump(wad, "PGREY", TaggedPatch(64, 64, GREYS[0]));
  AddLump(wad, "PNAMES", PNamesBytes({"PWALL", "PPILLAR", "PUPPER", "PLOWER", "PGLASS", "PGREY"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"NONE", 16, 16, {{0, 0, 0}}},
                                                 {"WALL", 64, 64, {{0, 0, 0}}},
                                                 {"PILLAR", 64, 64, {{0, 0, 1}}},
                                                 {"UPPER", 64, 64, {{0, 0, 2}}},
                                                 {"LOWER", 64, 64, {{0, 0, 3}}},
                                                 {"GLASS", 64, 64, {{0, 0, 4}}},
                                                 {"GREY", 64, 64, {{0, 0, 5}}}}));
  for (const auto& [name, bytes] : extra.lumps) AddLump(wad, name, bytes);
}

// A wall with the textures on its front side.
inline void Textured(TMapBuilder& map, int32_t line, const std::string& top, const std::string& middle,
                     const std::string& bottom) {
  TMapSide& side = map.sides[map.lines[static_cast<size_t>(line)].front];
  side.top = top;
  side.middle = middle;
  side.bottom = bottom;
}

class TGLLevelTest : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);  // glbsp's node files go here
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
    // The renderer's own shut-down, while the context lives, as the
    // program's renderer shut-down ends.
    R_ShutDownOpenGL();
    GL_InstallLevelSetup(false);
    if (glx_SectorLoops)
      for (int32_t i = 0; i < NumSectors; i++)
        if (glx_SectorLoops[i].displaylist > 0) glDeleteLists(static_cast<GLuint>(glx_SectorLoops[i].displaylist), 1);
    glx_SectorLoops = nullptr;
    glx_GLSegs = nullptr;
    glx_ShutDownTextures();
    R_ShutDownSprites();
    R_ShutDownSpritesGL();
    R_FreeMemory();
    W_ShutDown();
    R_ResetViewSetup();
    StateNames.reset();
    EXPECT_EQ(chdir(previous_), 0);
    GLContextTest::TearDown();
  }

  // The map set up as moxgl sets a level up, with the player present: the
  // renderer starts once the lumps and the state tables are in, so that it
  // reads the definitions among the lumps as the program does.
  void Load(const TMapBuilder& map, const TLevelLumps& extra = {}) {
    tracescript_t script;
    script.present[0] = true;
    WT_ResetWorld(script);
    TWadWriter wad;
    AddLevelLumps(wad, extra);
    map.Write(wad);
    InstallWad(wad, dir_.File("level.wad"));
    TCapturePrint quiet;
    SC_ParseStatedefLump();  // the names MODELDEF and VOXELDEF look states up by
    Open();
    glx_SetTextureFilter(0);  // GL_NEAREST
    R_InitData();
    R_InitSpriteSystem();  // what the renderer's start-up hook does in P_Init
    Colormaps = ActiveColormaps = maps_.data();
    ActiveColormapsSize = ColormapsSize = static_cast<int32_t>(maps_.size());
    R_ResetViewSetup();
    screenblocks = 11;
    R_ExecuteSetViewSize();
    skyflatnum = R_FlatNumForName("F_SKY1");
    GL_InstallLevelSetup(true);
    P_SetupLevel(map.name[1] - '0', map.name[3] - '0');  // ExMy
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
    std::vector<uint32_t> frame(GLLEVEL_W * GLLEVEL_H);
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
    const uint32_t c = frame[static_cast<size_t>((GLLEVEL_H - 1) * GLLEVEL_W + GLLEVEL_W / 2)];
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
