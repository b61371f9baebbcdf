// The OpenGL frame's wall and flat records for one view of a corridor of 64
// sectors seen along its length, without OpenGL: the walk handing its segs
// and subsectors to the records, against the same walk handing them to
// nothing in the same run. The difference is what building the records
// costs a frame. An item is one view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/render_soft/core/render_lumps.h"
#include "../tests/render_soft/wall_maps.h"
#include "OPENGL/gl_bsp.h"
#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_viewsetup.h"
#include "resources/w_wad.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "world/r_matrix.h"
#include "world/r_texturenames.h"
#include "bench_corridorview.h"

namespace {

// The corridor's walls and flats in a WAD of their own, the geometry loaded
// and prepared as the OpenGL build prepares a level, drawn by nothing.
void Scene() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  Z_Init();
  gl_maxtexsize = 2048;
  TWadWriter wad;
  AddLump(wad, "PALETTE", GreyPalette());
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  for (const char* flat : {"FLOOR", "CEIL", "F_SKY1"}) AddLump(wad, flat, std::string(4096, '\x40'));
  wad.AddSeparator("F_END");
  AddSpriteRange(wad);
  AddLump(wad, "WP", SolidPatch(64, 128, 1));
  AddLump(wad, "PNAMES", PNamesBytes({"WP"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"NONE", 64, 128, {{0, 0, 0}}},
                                                 {"WALL", 64, 128, {{0, 0, 0}}},
                                                 {"STEP", 64, 128, {{0, 0, 0}}},
                                                 {"GRID", 64, 128, {{0, 0, 0}}}}));
  const TMapBuilder map = Corridor(64);
  map.Write(wad);
  char folder[] = "/tmp/moxbench.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string path = std::string(folder) + "/corridor.wad";
  if (!TMapBuilder::InstallWad(wad, path)) std::abort();
  R_InitData();
  skyflatnum = R_FlatNumForName("F_SKY1");
  P_LoadMapGeometry(W_CheckNumForName(map.name), nullptr);
  R_PrecalcPointInSubSector();
  glx_PreprocessSectors();
  glx_BuildGLSegs();
  std::remove(path.c_str());
  std::remove(folder);
}

// What the scene's start does, without OpenGL.
void View() {
  B_CorridorView();
  glx_CameraRecord[1] = static_cast<float>(viewz / 8388608.0);
  glx_FrameNumber++;
  glx_WallCount = glx_FlatCount = glx_SpriteCount = glx_DrawItemCount = 0;
  R_ClearPlanesGL();
  glx_ClipperAddViewRange();
}

void Walk(benchmark::State& state, const TGLWalkCalls& calls) {
  Scene();
  glx_WalkCalls = calls;
  for (auto _ : state) {
    View();
    R_RenderBSPNode(NumNodes - 1);
    benchmark::ClobberMemory();
  }
  glx_WalkCalls = {glx_AddWall, glx_AddFlats, R_AddSectorSprites};
  state.SetItemsProcessed(state.iterations());
  state.counters["walls"] = glx_WallCount;
  state.counters["flats"] = glx_FlatCount;
  state.counters["runs"] = glx_DrawItemCount;
}

void BM_GLWalkToNothing(benchmark::State& state) {
  Walk(state, {[](seg_t*) {}, [](int32_t, const GLPlane*, const GLPlane*) {}, [](sector_t*) {}});
}
BENCHMARK(BM_GLWalkToNothing)->Unit(benchmark::kMicrosecond);

void BM_GLWalkBuildingRecords(benchmark::State& state) { Walk(state, {glx_AddWall, glx_AddFlats, [](sector_t*) {}}); }
BENCHMARK(BM_GLWalkBuildingRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
