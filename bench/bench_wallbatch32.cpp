// The eight-column 32-bit wall batch members over every column of a
// 1920 x 1080 frame, against a naive one-column-at-a-time textured fill of
// the same pixels, the same with the drawers' table loop, and a memset of
// the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/i_video.h"
#include "bench_wallframe32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"

namespace {

using TWallFrame = TWallFrame32;
constexpr int32_t WIDTH = TWallFrame32::WIDTH, HEIGHT = TWallFrame32::HEIGHT;
constexpr fixed_t ISCALE = TWallFrame32::ISCALE, TEXTUREMID = TWallFrame32::TEXTUREMID;
constexpr int32_t LIGHT = TWallFrame32::LIGHT;

void BM_WallBatch32_W8(benchmark::State& state, wallbatchdrawer32_t member) {
  TWallFrame scene;
  for (auto _ : state) {
    for (const wallbatch32_t& b : scene.batches) member(&b);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size() * 4));
}
BENCHMARK_CAPTURE(BM_WallBatch32_W8, H128, &R_DrawWallBatch32_H128_W8);
BENCHMARK_CAPTURE(BM_WallBatch32_W8, H256, &R_DrawWallBatch32_H256_W8);
BENCHMARK_CAPTURE(BM_WallBatch32_W8, H512, &R_DrawWallBatch32_H512_W8);
BENCHMARK_CAPTURE(BM_WallBatch32_W8, HAny, &R_DrawWallBatch32_HAny_W8);

// The same pixels as the height-128 member, naively: one column at a time
// down the frame, each pixel's position, wrap and light worked out on its own.
void BM_NaiveWallColumns32(benchmark::State& state) {
  TWallFrame scene;
  const uint32_t level = LIGHT >> 8;
  for (auto _ : state) {
    for (int32_t x = 0; x < WIDTH; x++) {
      const uint32_t* source = scene.Source(x);
      for (int32_t y = 0; y < HEIGHT; y++) {
        const uint32_t pos = static_cast<uint32_t>(TEXTUREMID) + static_cast<uint32_t>(y - centery) * ISCALE;
        const uint32_t t = source[(pos >> 16) % 128];
        const uint32_t b = (t & 0xFF) * level >> 8, g = ((t >> 8) & 0xFF) * level >> 8, r = ((t >> 16) & 0xFF) * level >> 8;
        scene.frame[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)] = b | g << 8 | r << 16;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size() * 4));
}
BENCHMARK(BM_NaiveWallColumns32);

// The same, with the drawers' own inner loop: one column at a time, the
// position stepped and the light taken from the factor tables.
void BM_TableWallColumns32(benchmark::State& state) {
  TWallFrame scene;
  const int32_t *blue, *green, *red;
  R_GetColorFactorTables(LIGHT, blue, green, red);
  for (auto _ : state) {
    for (int32_t x = 0; x < WIDTH; x++) {
      const uint32_t* source = scene.Source(x);
      uint32_t pos = static_cast<uint32_t>(TEXTUREMID) - static_cast<uint32_t>(centery) * ISCALE;
      uint32_t* dest = scene.frame.data() + x;
      for (int32_t y = 0; y < HEIGHT; y++, dest += WIDTH, pos += ISCALE) {
        const uint32_t t = source[(pos >> 16) & 127];
        *dest = static_cast<uint32_t>(blue[t & 0xFF] + green[(t >> 8) & 0xFF] + red[(t >> 16) & 0xFF]);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size() * 4));
}
BENCHMARK(BM_TableWallColumns32);

void BM_MemsetFrame32(benchmark::State& state) {
  TWallFrame scene;
  for (auto _ : state) {
    std::memset(scene.frame.data(), 0x40, scene.frame.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size() * 4));
}
BENCHMARK(BM_MemsetFrame32);

}  // namespace
