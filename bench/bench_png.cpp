// PNG decoding of 1024 and 2048 square images (RGB, RGBA, palette,
// interlaced RGB) by the codec against libpng on the same files, with memory
// the allocator kept from the last decode and with memory mapped fresh for
// each one, and a 1920x1080 screenshot encoded by the codec against libpng at
// the same level.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "../tests/resources/libpng_io.h"
#include "Base/m_stream.h"
#include "resources/png_codec.h"

namespace {

enum TKind { kRGB, kRGBA, kPalette, kInterlaced };

// A photo-like picture: smooth gradients, edges and some noise.
TLibpngImage Picture(TKind kind, uint32_t size) {
  TLibpngImage img;
  img.width = img.height = size;
  img.bitdepth = 8;
  img.colortype = kind == kRGBA ? 6 : kind == kPalette ? 3 : 2;
  img.interlace = kind == kInterlaced;
  const int channels = kind == kRGBA ? 4 : kind == kPalette ? 1 : 3;
  if (kind == kPalette)
    for (int i = 0; i < 256; i++)
      img.palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 3)});
  uint32_t seed = 1;
  for (uint32_t y = 0; y < size; y++) {
    std::vector<uint8_t> row(size * channels);
    for (uint32_t x = 0; x < size; x++) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 29);
      for (int c = 0; c < channels; c++) {
        int v = static_cast<int>((x * (c + 1) + y * (3 - c % 3)) / 4 + ((x / 64 + y / 64) & 1) * 40 + noise);
        if (c == 3) v = (x * y) >> 12;
        row[x * channels + c] = static_cast<uint8_t>(v);
      }
    }
    img.rows.push_back(std::move(row));
  }
  return img;
}

const std::string& File(TKind kind, uint32_t size) {
  static std::map<std::pair<int, uint32_t>, std::string> files;
  std::string& f = files[{kind, size}];
  if (f.empty()) f = LibpngEncode(Picture(kind, size), 6);
  return f;
}

// Where a decode's memory comes from. glibc maps blocks from its threshold up
// anew for each allocation and unmaps them when freed, so fresh memory is
// untouched pages each time; with the largest threshold and no trimming the
// blocks of the last decode stay in the heap and are reused.
void UseMemory(bool fresh) {
  mallopt(M_MMAP_THRESHOLD, fresh ? 64 << 10 : 32 << 20);
  mallopt(M_TRIM_THRESHOLD, fresh ? 64 << 10 : 1 << 30);
}

void BM_PngDecodeCodec(benchmark::State& state) {
  std::string bytes = File(static_cast<TKind>(state.range(0)), static_cast<uint32_t>(state.range(1)));
  UseMemory(state.range(2) != 0);
  TPNGObject png;
  for (auto _ : state) {
    TAttachableMemoryStream s(bytes.data(), static_cast<int32_t>(bytes.size()));
    png.LoadFromStream(s);
    if (!png.FetchLastError().empty()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(png.ScanLine(0));
  }
  state.SetBytesProcessed(state.iterations() * state.range(1) * state.range(1));
}

void BM_PngDecodeLibpng(benchmark::State& state) {
  const std::string& bytes = File(static_cast<TKind>(state.range(0)), static_cast<uint32_t>(state.range(1)));
  UseMemory(state.range(2) != 0);
  for (auto _ : state) {
    TLibpngImage img;
    if (!LibpngDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), img))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(img.rows[0].data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(1) * state.range(1));
}

void DecodeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "size", "fresh"});
  for (int fresh : {0, 1})
    for (int kind : {kRGB, kRGBA, kPalette, kInterlaced})
      for (int size : {1024, 2048}) b->Args({kind, size, fresh});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PngDecodeCodec)->Apply(DecodeArgs);
BENCHMARK(BM_PngDecodeLibpng)->Apply(DecodeArgs);

constexpr int kShotW = 1920;
constexpr int kShotH = 1080;

// The 32-bit screen as the video layer gives it: 0x00RRGGBB.
const std::vector<uint32_t>& Screen() {
  static std::vector<uint32_t> screen;
  if (screen.empty()) {
    const TLibpngImage img = Picture(kRGB, kShotW);
    for (int y = 0; y < kShotH; y++)
      for (int x = 0; x < kShotW; x++) {
        const uint8_t* p = img.rows[y].data() + 3 * x;
        screen.push_back(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
      }
  }
  return screen;
}

void BM_ScreenshotEncodeCodec(benchmark::State& state) {
  const std::vector<uint32_t>& screen = Screen();
  UseMemory(false);
  for (auto _ : state) {
    TPNGObject png;
    png.CreateImage(PNG_RGB, 8, kShotW, kShotH);
    for (int y = 0; y < kShotH; y++) {
      uint8_t* row = png.ScanLine(y);
      const uint32_t* src = screen.data() + y * kShotW;
      for (int x = 0; x < kShotW; x++) {
        row[3 * x] = static_cast<uint8_t>(src[x]);
        row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
      }
    }
    TDMemoryStream out;
    png.SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
  }
}

// libpng at the codec's level 7 and with its Sub filter, then with its own filter choice.
void BM_ScreenshotEncodeLibpng(benchmark::State& state) {
  const std::vector<uint32_t>& screen = Screen();
  UseMemory(false);
  for (auto _ : state) {
    TLibpngImage img;
    img.width = kShotW;
    img.height = kShotH;
    for (int y = 0; y < kShotH; y++) {
      std::vector<uint8_t> row(3 * kShotW);
      const uint32_t* src = screen.data() + y * kShotW;
      for (int x = 0; x < kShotW; x++) {
        row[3 * x] = static_cast<uint8_t>(src[x] >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(src[x]);
      }
      img.rows.push_back(std::move(row));
    }
    const std::string out = LibpngEncode(img, 7, state.range(0) ? PNG_FILTER_SUB : PNG_ALL_FILTERS);
    benchmark::DoNotOptimize(out.size());
  }
}

BENCHMARK(BM_ScreenshotEncodeCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotEncodeLibpng)->ArgName("subfilter")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
