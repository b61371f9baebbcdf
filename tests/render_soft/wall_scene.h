// A level of TMapBuilder drawn walls and planes, no things, for tests and benchmarks: the
// render data and the map in one WAD, the renderer's catalogues, a
// full-screen 8-bit view and the steps of a frame that draw walls and
// planes.
// Textures hold texel = base + column.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../world/map_builder.h"
#include "Base/c_print.h"
#include "Base/i_video.h"
#include "Base/z_zone.h"
#include "Base/m_defaults.h"
#include "../render_soft/core/render_lumps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_seggeometry.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_viewsize.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "world/r_matrix.h"
#include "world/r_texturenames.h"

// A texture of one patch, texel = base + column.
struct TWallTexture {
  std::string name;
  int32_t width, height, base;
};

inline const std::vector<TWallTexture> defaultwalltextures = {
    {"WALL", 64, 128, 64}, {"STEP", 32, 72, 136}, {"DOOR", 64, 128, 176}, {"GRID", 64, 128, 0}, {"SKY1", 128, 128, 40}};

// A 64 x 64 flat of squares of side `square`, dark and light, with a
// brighter first row and column so that its seams show.
inline std::string SceneFlat(int32_t square, int32_t dark, int32_t light) {
  std::string flat(4096, '\0');
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) {
      const bool odd = ((x / square) + (y / square)) & 1;
      flat[static_cast<size_t>(y * 64 + x)] = static_cast<char>(x == 0 || y == 0 ? 230 : odd ? light : dark);
    }
  return flat;
}

// A lump between the sprite markers.
struct TSpriteLump {
  std::string name, bytes;
};

// Writes the WAD as path, makes it the lump directory, builds the catalogues
// and loads the map as the level set-up loads it; false when it cannot. No
// sprites given: one of its own. Colormap lumps go between C_START and C_END.
inline bool R_LoadWallScene(const std::string& path, const TMapBuilder& map,
                            const std::vector<TWallTexture>& textures = defaultwalltextures,
                            const std::vector<TSpriteLump>& sprites = {},
                            const std::vector<TSpriteLump>& colormaps = {}) {
  TWadWriter wad;
  AddLump(wad, "PALETTE", GreyPalette());
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", SceneFlat(8, 40, 100));
  AddLump(wad, "CEIL", SceneFlat(16, 150, 200));
  AddLump(wad, "F_SKY1", std::string(4096, '\x03'));
  wad.AddSeparator("F_END");
  if (sprites.empty()) {
    AddSpriteRange(wad);
  } else {
    wad.AddSeparator("S_START");
    for (const TSpriteLump& sprite : sprites) AddLump(wad, sprite.name, sprite.bytes);
    wad.AddSeparator("S_END");
  }
  if (!colormaps.empty()) {
    wad.AddSeparator("C_START");
    for (const TSpriteLump& colormap : colormaps) AddLump(wad, colormap.name, colormap.bytes);
    wad.AddSeparator("C_END");
  }
  // Texture 0 stands for none.
  std::vector<std::string> patchnames = {"WP"};
  AddLump(wad, "WP", SolidPatch(2, 2, 1));
  std::vector<TTestTexture> directory = {{"NONE", 2, 2, {{0, 0, 0}}}};
  for (size_t i = 0; i < textures.size(); i++) {
    const TWallTexture& t = textures[i];
    patchnames.push_back("WP" + std::to_string(i));
    AddLump(wad, patchnames.back(), SolidPatch(t.width, t.height, t.base));
    directory.push_back({t.name, t.width, t.height, {{0, 0, static_cast<int32_t>(i + 1)}}});
  }
  AddLump(wad, "PNAMES", PNamesBytes(patchnames));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes(directory));
  map.Write(wad);
  if (!TMapBuilder::InstallWad(wad, path)) return false;
  R_InitData();
  R_InitLightTables();
  const int32_t marker = W_CheckNumForName(map.name);
  if (marker < 0) return false;
  P_LoadMapGeometry(marker, nullptr);
  // As the level set-up: the frame pools' blocks went with the last level,
  // and the vertex bounds are the matrix's.
  R_ResetLevelRenderData();
  R_PrecalcPointInSubSector();
  skyflatnum = R_FlatNumForName("F_SKY1");
  skytexture = R_TextureNumForName("SKY1");
  R_DetectLargeMap();
  R_PrecalcSegLengths();
  return true;
}

// The same on a fresh zone, quietly, from a WAD in a new temporary folder;
// file and folder are removed at once (the lump directory keeps the file
// open). Fatal when it cannot load: benchmarks use it.
inline void R_LoadWallSceneQuietly(const TMapBuilder& map,
                                   const std::vector<TWallTexture>& textures = defaultwalltextures,
                                   const std::vector<TSpriteLump>& sprites = {}) {
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  Z_Init();
  char folder[] = "/tmp/mox_scene.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string path = std::string(folder) + "/scene.wad";
  if (!R_LoadWallScene(path, map, textures, sprites)) std::abort();
  std::remove(path.c_str());
  std::remove(folder);
  PrintHook = previous;
}

// A full-screen 8-bit view of the frame size on screen.
inline void R_SetWallSceneView(int32_t width, int32_t height, std::vector<uint8_t>& screen) {
  ScreenWidth = width;
  ScreenHeight = height;
  V_InitScaleTables();
  screen.assign(static_cast<size_t>(width) * height, 0);
  ScreenBuffers[0] = screen.data();
  screenblocks = 11;
  detaillevel = 0;
  R_SetViewSize();
  R_ExecuteViewSizeChange();
}

// The same view drawing 32-bit frames into frame32, each pixel first set to
// untouched.
inline void R_SetWallSceneView32(int32_t width, int32_t height, std::vector<uint8_t>& screen,
                                 std::vector<uint32_t>& frame32, uint32_t untouched) {
  R_SetWallSceneView(width, height, screen);
  frame32.assign(static_cast<size_t>(width) * height, untouched);
  ScreenBuffer32 = frame32.data();
  Screen32Pitch = width * 4;  // as the video start-up sets it
  detaillevel = 1;
  R_SetViewSize();
  R_ExecuteViewSizeChange();
}

// The walls and planes seen from (x, y) at height z (units) looking along angle; the
// seg loops the frame selects, or the slots as they are.
inline void R_DrawWallScene(int32_t x, int32_t y, int32_t z, angle_t angle, bool selectloops = true) {
  viewx = x << 16;
  viewy = y << 16;
  viewz = z << 16;
  viewangle = angle;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
  if (selectloops) R_SelectSegLoops();
  R_ClearSolidColumnRanges();
  R_ClearDrawSegs();
  R_ClearWallScales();
  R_ClearVisplanes();
  R_WalkBSPNode(NumNodes - 1);
  R_DrawVisplanes();
  R_ResetVisplaneBounds();
}
