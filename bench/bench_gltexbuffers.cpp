// The OpenGL texture store's buffer composition: every wall texture of the
// sample data composed into its RGBA buffer, against the software
// renderer's walk of the same patch columns into 8-bit columns.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_texbuffers.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"

namespace {

// Both benchmarks work on one set of textures that is loaded on first use and then shared. Each
// asks for it before its timed loop, so loading stays out of the figures, and one iteration of
// either covers the whole set, which makes their times per iteration comparable.
void Quiet(const std::string&) {}

// The sample's textures, each registered without mipmaps.
const std::vector<GLTexture*>& SampleTextures() {
  static std::vector<GLTexture*> records;
  // The static list doubles as the loaded flag: once it holds records, later calls return here
  // without setting up the zone and the WAD again.
  if (!records.empty()) return records;
  PrintHook = Quiet;
  Z_Init();
  TDStringList files;
  files.Add(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  W_InitMultipleFiles(files);
  R_InitData();
  gl_maxtexsize = 4096;
  for (int32_t t = 0; t < TextureCount; t++) records.push_back(glx_RegisterTexture(t, false));
  return records;
}

void BM_GLWallTextureBuffers(benchmark::State& state) {
  const std::vector<GLTexture*>& records = SampleTextures();
  if (records.empty()) return state.SkipWithError("the sample's textures are missing");
  int64_t bytes = 0;
  for (auto _ : state)
    for (const GLTexture* r : records) {
      // A new vector is built for each texture, so its allocation and release are part of the
      // measured time.
      const std::vector<uint8_t> buffer = glx_WallTextureBuffer(*r);
      benchmark::DoNotOptimize(buffer.data());
      bytes += static_cast<int64_t>(buffer.size());
    }
  // The sum already spans all iterations, so it isn't multiplied by their number.
  state.SetBytesProcessed(bytes);
  state.counters["textures"] = static_cast<double>(records.size());
}
BENCHMARK(BM_GLWallTextureBuffers)->Unit(benchmark::kMillisecond);

void BM_SoftwareColumnWalk(benchmark::State& state) {
  // Called mainly to load the texture tables; the records serve only for the empty check.
  const std::vector<GLTexture*>& records = SampleTextures();
  if (records.empty()) return state.SkipWithError("the sample's textures are missing");
  std::vector<uint8_t> column;
  for (auto _ : state)
    for (int32_t t = 0; t < TextureCount; t++) {
      const int32_t height = TextureTable[static_cast<size_t>(t)].height;
      // One buffer holds the whole texture column after column, zeroed for each texture: at 64 x
      // 128 it has 8192 bytes, and column 3 starts at 384.
      column.assign(static_cast<size_t>(height) * TextureTable[static_cast<size_t>(t)].width, 0);
      R_ForEachPatchColumn(t, [&](const texturepatch_t& patch, const uint8_t* data, int32_t x, int32_t c) {
        const uint8_t* post = data + R_PatchColumnOffset(data, c);
        R_DrawColumnPosts(post, patch.originy, height, column.data() + static_cast<size_t>(x) * height, nullptr);
      });
      benchmark::DoNotOptimize(column.data());
    }
}
BENCHMARK(BM_SoftwareColumnWalk)->Unit(benchmark::kMillisecond);

}  // namespace
