// One second of 32 voices mixed, against copying the same 192000 bytes of
// output; both in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/i_mixer.h"

namespace {

constexpr int32_t VOICES = 32;
constexpr int32_t FRAMES = MIXER_RATE;

void LoadVoices(TMixer& mixer) {
  // 22,050 samples of 8-bit mono, two seconds at voice 0's 11,025 Hz. The rates climb by 997 to
  // voice 31's 41,932 Hz.
  std::vector<uint8_t> samples(11025 * 2);
  for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<uint8_t>(i * 37);
  sfxformat_t format;
  format.formattag = WAVE_FORMAT_PCM;
  format.bitspersample = 8;
  format.channels = 1;
  for (int32_t v = 0; v < VOICES; v++) {
    // Rates that do not divide the output rate: the interpolation always runs.
    format.samplespersec = 11025 + v * 997;
    mixer.Load(v, format, samples.data(), static_cast<int32_t>(samples.size()));
  }
}

void BM_MixOneSecond(benchmark::State& state) {
  // Static, so it outlives one entry into the benchmark; LoadVoices loads the same 32 voices again
  // each time.
  static TMixer mixer;
  LoadVoices(mixer);
  std::vector<int16_t> out(static_cast<size_t>(FRAMES) * 2);
  for (auto _ : state) {
    // Started again in each iteration, so that each one mixes the same second from the samples'
    // beginning. At a quarter of unit gain, 32 voices can add up to eight times one voice at full
    // gain.
    for (int32_t v = 0; v < VOICES; v++) mixer.Play(v, MIXER_UNITGAIN / 4, MIXER_UNITGAIN / 5);
    mixer.Mix(out.data(), FRAMES);
    benchmark::DoNotOptimize(out.data());
  }
  // Four bytes a frame, two 16-bit samples, as in the copy below, so the two rates compare
  // directly.
  state.SetBytesProcessed(state.iterations() * FRAMES * 4);
}
BENCHMARK(BM_MixOneSecond);

void BM_CopyOneSecond(benchmark::State& state) {
  std::vector<int16_t> from(static_cast<size_t>(FRAMES) * 2, 3);
  // Zeroed here, so its pages are already in place when the timing starts.
  std::vector<int16_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(int16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * FRAMES * 4);
}
BENCHMARK(BM_CopyOneSecond);

}  // namespace
