// Building a 128-cube KVX model (a ball of shaded cells) into its run form,
// with the grid work on the caller alone and on the worker pool, against
// the baseline of copying the file's bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/render_soft/voxel_writers.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelformats.h"

namespace {

// Times the whole path from KVX bytes to a finished voxel frame, and a plain copy of the same
// bytes for scale. The ball is generated once and kept as a file in memory, so both benchmarks
// report throughput over the same byte count. The build runs with the multithreading flag off,
// then on.
constexpr int32_t kSize = 128;

const std::string& BallFile() {
  static const std::string file = [] {
    voxelfix::TKVXColumns columns;
    const int32_t c = kSize / 2, r2 = (kSize / 2 - 1) * (kSize / 2 - 1);
    for (int32_t x = 0; x < kSize; x++)
      for (int32_t y = 0; y < kSize; y++) {
        // What is left of the squared radius after x and y; the loop below takes its whole square
        // root as half the column's height. At the centre 3969 gives 63, so z runs from 1 to 126.
        // On the rim 0 gives no voxels, and the column is left out.
        const int32_t left = r2 - (x - c) * (x - c) - (y - c) * (y - c);
        if (left < 0) continue;
        int32_t half = 0;
        while ((half + 1) * (half + 1) <= left) half++;
        std::vector<uint8_t> colors;
        // The remainder plus one keeps colours within 1 to 254, so indices 0 and 255 never occur.
        for (int32_t z = c - half; z < c + half; z++) colors.push_back(static_cast<uint8_t>(1 + (x + y + z) % 254));
        if (!colors.empty()) columns[{x, y}] = {{c - half, colors}};
      }
    return voxelfix::KVXBytes(kSize, kSize, kSize, columns, voxelfix::FilePalette(), kSize * 128, kSize * 128,
                              kSize * 256);
  }();
  return file;
}

std::array<uint32_t, 256> Palette() {
  std::array<uint32_t, 256> p;
  for (uint32_t i = 0; i < 256; i++) p[i] = i << 16 | (255 - i) << 8 | (i * 7 & 255);
  return p;
}

void BM_BuildKVX(benchmark::State& state) {
  const bool threaded = state.range(0) != 0;
  // The flag is shared by the whole program, so its old value is put back at the end; the workers
  // exist only for the threaded run.
  const bool saved = usemultithread;
  usemultithread = threaded;
  if (threaded) MT_Init();
  const std::string& file = BallFile();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const std::array<uint32_t, 256> palette = Palette();
  for (auto _ : state) {
    // Reading inside the loop starts every iteration from the file's bytes, not from a grid the
    // two passes below have already been through.
    auto grid = VX_ReadKVX(bytes, "ball.kvx");
    VX_RemoveInteriorVoxels(*grid);
    VX_MarkEmptyColumns(*grid);
    auto frame = VX_BuildVoxelFrame(*grid, FRACUNIT, palette.data());
    benchmark::DoNotOptimize(frame->radius);
  }
  if (threaded) MT_ShutDown();
  usemultithread = saved;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_BuildKVX)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CopyKVXBytes(benchmark::State& state) {
  const std::string& file = BallFile();
  std::vector<char> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_CopyKVXBytes)->Unit(benchmark::kMillisecond);

}  // namespace
