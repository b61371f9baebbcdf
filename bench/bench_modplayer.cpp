// The MOD replayer against libmikmod (no-sound driver, VC_WriteBytes at
// 48000 Hz), both rendering 60 s of the sample's D_E1M1 and of a 32-channel
// module written here.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../tests/sound/mod_writer.h"
#include "bench_mikmod.h"
#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "sound/i_modplayer.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Renders two modules through TModPlayback and through RenderMikMod and reports the time of each.
// The two module functions build their bytes on first use and keep them in a static, so both
// players get the same input. An empty vector means the module could not be had, and RenderOwn
// then skips its run.
constexpr int32_t RATE = 48000;
constexpr int64_t SIXTYSECONDS = int64_t{RATE} * 60;

constexpr UWORD MODE = DMODE_SOFT_MUSIC | DMODE_16BITS | DMODE_STEREO;

void Quiet(const std::string&) {}

const TBytes& SampleE1M1() {
  static TBytes bytes;
  if (!bytes.empty()) return bytes;
  PrintHook = Quiet;
  // A failed lookup leaves bytes empty and the next call comes through here again; the static
  // keeps Z_Init to a single run.
  static const bool zone = (Z_Init(), true);
  (void)zone;
  TDStringList files;
  files.Add(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  W_InitMultipleFiles(files);
  const int32_t lump = W_CheckNumForName("D_E1M1");
  if (lump < 0) return bytes;
  // The vector is sized from the directory entry first, because W_ReadLump writes straight into
  // its storage.
  bytes.resize(static_cast<size_t>(W_LumpLength(lump)));
  W_ReadLump(lump, bytes.data());
  return bytes;
}

// Four patterns of notes on every channel of a "32CH" module, with a few
// sliding and vibrating.
const TBytes& ThirtyTwoChannels() {
  static TBytes bytes;
  if (!bytes.empty()) return bytes;
  modfix::TModWriter w("32CH", 32);
  for (int s = 0; s < 8; s++) {
    modfix::TSample sample;
    for (int i = 0; i < 256 * (s + 1); i++) sample.data.push_back(static_cast<int8_t>(((i * (s + 3)) % 200) - 100));
    sample.volume = 24 + 4 * s;
    sample.loopstartword = 32;
    // The loop ends at word 64 * (s + 1), half way through the sample: for s = 0 that is word 64
    // of 128, for s = 7 word 512 of 1024.
    sample.looplengthword = 64 * (s + 1) - 32;
    w.AddSample(sample);
  }
  const int keys[8] = {856, 762, 678, 640, 570, 508, 453, 428};
  for (int p = 0; p < 4; p++) {
    w.AddPattern();
    for (int row = 0; row < 64; row += 4)
      for (int c = 0; c < 32; c++) {
        const int effect = (c % 4 == 1) ? 4 : (c % 4 == 2) ? 10 : 0;
        // Sample numbers start at 1. Pattern 1, row 8, channel 5 gets keys[(2 + 5 + 1) % 8] = 856,
        // sample 1 + 13 % 8 = 6 and effect 4 with 0x46.
        w.Set(p, row, c, {keys[(row / 4 + c + p) % 8], 1 + (c + row) % 8, effect, effect == 4 ? 0x46 : 0x01});
      }
  }
  w.SetSequence({0, 1, 2, 3});
  bytes = w.Bytes();
  return bytes;
}

void RenderOwn(benchmark::State& state, const TBytes& module) {
  if (module.empty()) {
    state.SkipWithError("the module is missing");
    return;
  }
  for (auto _ : state) {
    // A fresh playback per iteration starts the song from its beginning, so loading the module is
    // part of the measured time.
    TModPlayback playback;
    if (!playback.LoadModule(module.data(), static_cast<int32_t>(module.size()))) {
      state.SkipWithError("the replayer refused the module");
      return;
    }
    // Whole blocks are rendered until 2,880,000 frames are reached, so the last block may run past
    // the minute.
    for (int64_t frames = 0; frames < SIXTYSECONDS; frames += MOD_BLOCKFRAMES) playback.PlayBlock(MOD_VolumeGain(8));
    benchmark::DoNotOptimize(playback.block.data());
  }
  state.SetItemsProcessed(state.iterations() * SIXTYSECONDS);
}

void BM_ModReplayerE1M1(benchmark::State& state) { RenderOwn(state, SampleE1M1()); }
void BM_MikModE1M1(benchmark::State& state) { RenderMikMod(state, SampleE1M1(), MODE, 32); }
void BM_ModReplayer32Channels(benchmark::State& state) { RenderOwn(state, ThirtyTwoChannels()); }
void BM_MikMod32Channels(benchmark::State& state) { RenderMikMod(state, ThirtyTwoChannels(), MODE, 32); }

}  // namespace

BENCHMARK(BM_ModReplayerE1M1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikModE1M1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModReplayer32Channels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikMod32Channels)->Unit(benchmark::kMillisecond);
