// The own S3M replayer against libmikmod (no-sound driver, VC_WriteBytes at
// 48000 Hz), both rendering 60 s of pingus-data's gd-giirm.s3m.
#include <benchmark/benchmark.h>
#include <mikmod.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/m_wholefile.h"
#include "sound/i_libs3m.h"
#include "sound/i_s3mmusic.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr int32_t RATE = 48000;
constexpr int64_t SIXTYSECONDS = int64_t{RATE} * 60;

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
    TBytes module = Giirm();
    s3mplayer_t player;
    s3m_init(&player, RATE);
    s3m_load(&player, module.data(), static_cast<int32_t>(module.size()));
    for (int64_t frames = 0; frames < SIXTYSECONDS; frames += S3M_BLOCKFRAMES) {
      if (!player.playing) s3m_start(&player);
      s3m_render(block.data(), S3M_BLOCKBYTES);
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * SIXTYSECONDS);
}

void BM_MikModGiirm(benchmark::State& state) {
  const TBytes& module = Giirm();
  if (module.empty()) {
    state.SkipWithError("pingus-data is not installed");
    return;
  }
  // Registered once: the library loops on a second entry.
  static const bool registered = (MikMod_RegisterDriver(&drv_nos), MikMod_RegisterAllLoaders(), true);
  (void)registered;
  md_mode = DMODE_STEREO | DMODE_16BITS | DMODE_SOFT_MUSIC | DMODE_INTERP;
  md_mixfreq = RATE;
  if (MikMod_Init("") != 0) {
    state.SkipWithError("MikMod_Init failed");
    return;
  }
  std::vector<int16_t> pcm(static_cast<size_t>(S3M_BLOCKFRAMES) * 2);
  for (auto _ : state) {
    MODULE* song = Player_LoadMem(reinterpret_cast<const char*>(module.data()), static_cast<int>(module.size()), 64, 0);
    if (!song) {
      state.SkipWithError("libmikmod refused the module");
      break;
    }
    song->wrap = 1;
    Player_Start(song);
    for (int64_t frames = 0; frames < SIXTYSECONDS; frames += S3M_BLOCKFRAMES)
      VC_WriteBytes(reinterpret_cast<SBYTE*>(pcm.data()), static_cast<ULONG>(pcm.size() * sizeof(int16_t)));
    benchmark::DoNotOptimize(pcm.data());
    Player_Stop();
    Player_Free(song);
  }
  MikMod_Exit();
  state.SetItemsProcessed(state.iterations() * SIXTYSECONDS);
}

}  // namespace

BENCHMARK(BM_S3MReplayerGiirm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikModGiirm)->Unit(benchmark::kMillisecond);
