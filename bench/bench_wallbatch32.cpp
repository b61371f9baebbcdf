// The eight-column 32-bit wall batch members over every column of a
// 1920 x 1080 frame, against a naive one-column-at-a-time textured fill of
// the same pixels, the same with the drawers' table loop, and a memset of
// the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch32.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
constexpr int32_t TEXTUREHEIGHT = 200;  // the Any members' height
constexpr fixed_t ISCALE = 0x6000, TEXTUREMID = 0x123456;
constexpr int32_t LIGHT = 0xC000;

// Every column of the frame a full-height wall column of its own texture
// column, 1024 texels deep (any member's widest wrap here).
struct TWallFrame {
  std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint32_t> texels = std::vector<uint32_t>(64 * 1024);
  std::vector<wallbatch32_t> batches;
  TWallFrame() {
    R_InitPrecalc();
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint32_t>(i * 0x9E3779B1u);
    viewrowstart32.resize(HEIGHT);
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart32[y] = frame.data() + static_cast<size_t>(y) * WIDTH;
    viewcolumnoffset.resize(WIDTH);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    centery = HEIGHT / 2;
    ScreenHeight = HEIGHT;
    Screen32Pitch = WIDTH * 4;
    for (int32_t x0 = 0; x0 < WIDTH; x0 += 8) {
      wallbatch32_t b;
      b.count = 8;
      b.textureheight = TEXTUREHEIGHT;
      for (int32_t k = 0; k < 8; k++) b.columns[k] = {Source(x0 + k), 0, HEIGHT - 1, 0, x0 + k, ISCALE, TEXTUREMID, LIGHT};
      batches.push_back(b);
    }
  }
  ~TWallFrame() { R_ShutDownPrecalc(); }
  const uint32_t* Source(int32_t x) const { return texels.data() + static_cast<size_t>(x % 64) * 1024; }
};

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
