// libmikmod as a replayer benchmark's baseline: the no-sound driver and
// VC_WriteBytes rendering 60 s at 48000 Hz in blocks of 16384 frames.
#pragma once

#include <benchmark/benchmark.h>
#include <mikmod.h>

#include <cstdint>
#include <vector>

// `mode` must ask for 16-bit stereo: the buffer size and the frame count below assume four bytes a
// frame.
inline void RenderMikMod(benchmark::State& state, const std::vector<uint8_t>& module, UWORD mode, int maxchannels) {
  constexpr int32_t RATE = 48000;
  constexpr int64_t SIXTYSECONDS = int64_t{RATE} * 60;
  constexpr size_t BLOCKFRAMES = 16384;
  if (module.empty()) {
    state.SkipWithError("the module is missing");
    return;
  }
  // Registered once: the library loops on a second entry.
  static const bool registered = (MikMod_RegisterDriver(&drv_nos), MikMod_RegisterAllLoaders(), true);
  (void)registered;
  // MikMod_Init reads the mode and the rate, so both are set before it.
  md_mode = mode;
  md_mixfreq = RATE;
  if (MikMod_Init("") != 0) {
    state.SkipWithError("MikMod_Init failed");
    return;
  }
  std::vector<int16_t> pcm(BLOCKFRAMES * 2);
  for (auto _ : state) {
    MODULE* song =
        Player_LoadMem(reinterpret_cast<const char*>(module.data()), static_cast<int>(module.size()), maxchannels, 0);
    if (!song) {
      state.SkipWithError("libmikmod refused the module");
      // Leaves only the loop, so MikMod_Exit still runs.
      break;
    }
    // Restarts the module at its end, so that a short one still fills the 60 s.
    song->wrap = 1;
    Player_Start(song);
    // VC_WriteBytes counts bytes: a block is 16,384 * 2 * 2 = 65,536. 2,880,000 frames take 176
    // blocks, the last running past the minute.
    for (int64_t frames = 0; frames < SIXTYSECONDS; frames += BLOCKFRAMES)
      VC_WriteBytes(reinterpret_cast<SBYTE*>(pcm.data()), static_cast<ULONG>(pcm.size() * sizeof(int16_t)));
    benchmark::DoNotOptimize(pcm.data());
    // Playing must stop before the module it reads is freed.
    Player_Stop();
    Player_Free(song);
  }
  MikMod_Exit();
  state.SetItemsProcessed(state.iterations() * SIXTYSECONDS);
}
