// The eight-column 8-bit wall batch members over every column of a
// 1920 x 1080 frame, against a naive one-column-at-a-time textured fill of
// the same pixels and a memset of the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch8.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
constexpr int32_t TEXTUREHEIGHT = 200;  // the Any members' height
constexpr fixed_t ISCALE = 0x6000, TEXTUREMID = 0x123456;

// The view globals pointed at the frame, and every column of it a
// full-height wall column of its own texture column (512 texels, the widest
// wrap here) and light table, gathered into eight-column batches.
struct TWallFrame8 {
  std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 512);
  std::vector<uint8_t> colormaps = std::vector<uint8_t>(32 * 256);
  std::vector<wallbatch8_t> batches;
  TWallFrame8() {
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint8_t>((i * 0x9E3779B1u) >> 24);
    for (size_t i = 0; i < colormaps.size(); i++) colormaps[i] = static_cast<uint8_t>(i * 7 + i / 256);
    viewrowstart8.resize(HEIGHT);
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart8[y] = frame.data() + static_cast<size_t>(y) * WIDTH;
    viewcolumnoffset.resize(WIDTH);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    centery = HEIGHT / 2;
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    for (int32_t x0 = 0; x0 < WIDTH; x0 += 8) {
      wallbatch8_t b;
      b.count = 8;
      b.height = TEXTUREHEIGHT;
      for (int32_t k = 0; k < 8; k++) {
        const int32_t x = x0 + k;
        b.columns[k] = {Source(x), Colormap(x), HEIGHT - 1, 0, x, ISCALE, TEXTUREMID};
      }
      batches.push_back(b);
    }
  }
  const uint8_t* Source(int32_t x) const { return texels.data() + static_cast<size_t>(x % 64) * 512; }
  const uint8_t* Colormap(int32_t x) const { return colormaps.data() + static_cast<size_t>(x % 32) * 256; }
};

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
