// Building voxel meshes as start-up does, from a VOX ball of four colour
// bands: 64 and 256 cells across with the fast pass, 64 across with three
// full passes (the full pass is quadratic in the quads, so not at 256).
// Counters give the quads before and after. The baseline decodes the same
// file into the shared cell grid without building anything.
#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "../tests/render_soft/voxel_writers.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "OPENGL/gl_voxelgrid.h"
#include "OPENGL/gl_voxelreaders.h"
#include "render_soft/core/r_voxeldecode.h"

namespace {

const std::string& BallFile(int32_t n) {
  static std::map<int32_t, std::string> files;
  std::string& file = files[n];
  if (file.empty()) {
    std::vector<uint8_t> indexes(static_cast<size_t>(n) * n * n, 255);
    const int32_t c = n / 2, r2 = (n / 2 - 2) * (n / 2 - 2);
    size_t at = 0;
    for (int32_t x = 0; x < n; x++)
      for (int32_t y = 0; y < n; y++)
        for (int32_t z = 0; z < n; z++, at++)
          if ((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c) <= r2)
            indexes[at] = static_cast<uint8_t>(1 + (z / 8) % 4);
    file = voxelfix::VOXBytes(n, n, n, indexes, voxelfix::FilePalette());
  }
  return file;
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void BM_BuildVoxelMesh(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto passes = static_cast<int32_t>(state.range(1));
  const TPrintHook print = PrintHook;
  PrintHook = [](const std::string&) {};
  const int32_t saved = vx_maxoptimizerpasscount;
  const std::string& file = BallFile(n);
  VX_AllocateGrid();
  int32_t after = 0;
  for (auto _ : state) {
    vx_maxoptimizerpasscount = passes;
    const auto mesh = glx_BuildVOXMesh(Bytes(file), "ball.vox", 0, 1);
    after = mesh->Count();
    benchmark::DoNotOptimize(after);
  }
  state.counters["quads_after"] = after;
  vx_maxoptimizerpasscount = saved;
  VX_ReleaseGrid();
  PrintHook = print;
}
BENCHMARK(BM_BuildVoxelMesh)->Args({64, 0})->Args({64, 3})->Args({256, 0})->Unit(benchmark::kMillisecond);

// The faces each ball has before any merge.
void BM_VoxelFacesBeforeMerging(benchmark::State& state) {
  const std::string& file = BallFile(static_cast<int32_t>(state.range(0)));
  VX_AllocateGrid();
  int32_t quads = 0;
  for (auto _ : state) quads = VX_BuildGridMesh(*VX_DecodeVOX(Bytes(file)), 0, 1)->Count();
  state.counters["quads_before"] = quads;
  VX_ReleaseGrid();
}
BENCHMARK(BM_VoxelFacesBeforeMerging)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_DecodeVoxelFile(benchmark::State& state) {
  const std::string& file = BallFile(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    const auto grid = VX_DecodeVOX(Bytes(file));
    benchmark::DoNotOptimize(grid->cells.data());
  }
}
BENCHMARK(BM_DecodeVoxelFile)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
