// The eight-column 8-bit wall batch members over every column of a
// 1920 x 1080 frame, against a naive one-column-at-a-time textured fill of
// the same pixels and a memset of the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/i_video.h"
#include "bench_wallframe8.h"
#include "render_soft/core/r_view.h"

namespace {

constexpr int32_t WIDTH = TWallFrame8::WIDTH, HEIGHT = TWallFrame8::HEIGHT;
constexpr fixed_t ISCALE = TWallFrame8::ISCALE, TEXTUREMID = TWallFrame8::TEXTUREMID;

// Fills the frame with fill(scene) every iteration; the bytes counted are the frame's.
template <typename Fill>
void RunFrame(benchmark::State& state, Fill fill) {
  TWallFrame8 scene;
  for (auto _ : state) {
    fill(scene);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size()));
}

void BM_WallBatch8_W8(benchmark::State& state, wallbatchdrawer8_t member) {
  RunFrame(state, [member](TWallFrame8& scene) {
    for (const wallbatch8_t& b : scene.batches) member(&b);
  });
}
BENCHMARK_CAPTURE(BM_WallBatch8_W8, H128, &R_DrawWallBatch8_H128_W8);
BENCHMARK_CAPTURE(BM_WallBatch8_W8, H256, &R_DrawWallBatch8_H256_W8);
BENCHMARK_CAPTURE(BM_WallBatch8_W8, H512, &R_DrawWallBatch8_H512_W8);
BENCHMARK_CAPTURE(BM_WallBatch8_W8, HAny, &R_DrawWallBatch8_HAny_W8);

// The same pixels as the height-128 member, naively: one column at a time
// down the frame, each pixel's position and wrap worked out on its own.
void BM_NaiveWallColumns8(benchmark::State& state) {
  RunFrame(state, [](TWallFrame8& scene) {
    for (int32_t x = 0; x < WIDTH; x++) {
      const uint8_t* source = scene.Source(x);
      const uint8_t* colormap = scene.Colormap(x);
      for (int32_t y = 0; y < HEIGHT; y++) {
        const uint32_t pos = static_cast<uint32_t>(TEXTUREMID) + static_cast<uint32_t>(y - centery) * ISCALE;
        scene.frame[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)] = colormap[source[(pos >> 16) % 128]];
      }
    }
  });
}
BENCHMARK(BM_NaiveWallColumns8);

void BM_MemsetFrame8(benchmark::State& state) {
  RunFrame(state, [](TWallFrame8& scene) { std::memset(scene.frame.data(), 0x40, scene.frame.size()); });
}
BENCHMARK(BM_MemsetFrame8);

}  // namespace
