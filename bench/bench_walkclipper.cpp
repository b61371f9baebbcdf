// One view's walk of a corridor of 64 sectors seen along its length: the
// OpenGL renderer's BSP walk with its angle clipper (walls, flats and things
// handed on to nothing) against the software renderer's walk with its
// column ranges (wall ranges drawn by nothing) in the same run. An item is
// one view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "../tests/render_soft/wall_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "OPENGL/gl_bsp.h"
#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segs.h"
#include "render_soft/core/r_vissprites.h"
#include "bench_corridorview.h"

// The walk's default hand-overs name the OpenGL walls, flats and things,
// which need the OpenGL scene and are left out of this program: here they
// take nothing, as the calls the benchmark installs.
void glx_AddWall(seg_t*) {}
void glx_AddFlats(int32_t, const GLPlane*, const GLPlane*) {}
void R_AddSectorSprites(sector_t*) {}

namespace {

std::vector<uint8_t>& Scene() {
  static std::vector<uint8_t> screen;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    R_LoadWallSceneQuietly(Corridor(64));
    R_SetWallSceneView(320, 200, screen);
  }
  return screen;
}

int64_t handed = 0;  // segs or wall ranges handed on, to show both walks see the corridor
void NoWall(seg_t*) { handed++; }
void NoFlats(int32_t, const GLPlane*, const GLPlane*) {}
void NoThings(sector_t*) {}
void NoRange(int32_t, int32_t) { handed++; }

void BM_GLWalkAndClipper(benchmark::State& state) {
  Scene();
  glx_WalkCalls = {NoWall, NoFlats, NoThings};
  handed = 0;
  for (auto _ : state) {
    B_CorridorView();
    R_ClearPlanesGL();
    glx_ClipperAddViewRange();
    R_RenderBSPNode(NumNodes - 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["walls"] = static_cast<double>(handed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GLWalkAndClipper)->Unit(benchmark::kMicrosecond);

void BM_SoftwareWalk(benchmark::State& state) {
  Scene();
  wallrangerenderer = NoRange;
  handed = 0;
  for (auto _ : state) {
    B_CorridorView();
    R_ClearSolidColumnRanges();
    R_ClearDrawSegs();
    R_ClearVisplanes();
    R_ClearVisSprites();
    R_WalkBSPNode(NumNodes - 1);
    benchmark::ClobberMemory();
  }
  wallrangerenderer = R_ClipAndRenderWallRange;
  state.SetItemsProcessed(state.iterations());
  state.counters["walls"] = static_cast<double>(handed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoftwareWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
