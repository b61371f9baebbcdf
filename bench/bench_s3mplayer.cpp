// The own S3M replayer against libmikmod (no-sound driver, VC_WriteBytes at
// 48000 Hz), both rendering 60 s of pingus-data's gd-giirm.s3m.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/m_wholefile.h"
#include "bench_mikmod.h"
#include "sound/i_libs3m.h"
#include "sound/i_s3mmusic.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr int32_t RATE = 48000;
// This counts frames, not samples: 2,880,000 of them.
constexpr int64_t SIXTYSECONDS = int64_t{RATE} * 60;

// Read from disk once, on the first call. An absent file gives an empty vector, which the caller
// has to check for.
const TBytes& Giirm() {
  static const TBytes bytes = [] {
    const std::string path = "/usr/share/games/pingus/data/music/gd-giirm.s3m";
    return std::filesystem::exists(path) ? M_ReadFileBytes(path) : TBytes{};
  }();
  return bytes;
}

void BM_S3MReplayerGiirm(benchmark::State& state) {
  if (Giirm().empty()) {
    state.SkipWithError("pingus-data is not installed");
    return;
  }
  std::vector<int16_t> block(static_cast<size_t>(S3M_BLOCKFRAMES) * 2);
  for (auto _ : state) {
    // s3m_load is given a writable pointer, so each iteration hands it a fresh copy and the shared
    // bytes stay as read. Copy, set-up and load are timed along with the rendering.
    TBytes module = Giirm();
    s3mplayer_t player;
    s3m_init(&player, RATE);
    s3m_load(&player, module.data(), static_cast<int32_t>(module.size()));
    for (int64_t frames = 0; frames < SIXTYSECONDS; frames += S3M_BLOCKFRAMES) {
      // True on the first block if loading leaves the player stopped, and again whenever the song
      // ends before the 60 seconds are full.
      if (!player.playing) s3m_start(&player);
      s3m_render(block.data(), S3M_BLOCKBYTES);
    }
    benchmark::DoNotOptimize(block.data());
  }
  // Items are frames, so items per second divided by 48000 tells how many times faster than real
  // time the replayer runs.
  state.SetItemsProcessed(state.iterations() * SIXTYSECONDS);
}

void BM_MikModGiirm(benchmark::State& state) {
  RenderMikMod(state, Giirm(), DMODE_STEREO | DMODE_16BITS | DMODE_SOFT_MUSIC | DMODE_INTERP, 64);
}

}  // namespace

BENCHMARK(BM_S3MReplayerGiirm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikModGiirm)->Unit(benchmark::kMillisecond);
