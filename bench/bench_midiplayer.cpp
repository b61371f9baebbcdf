// A MIDI file rendered for 60 s at 48000 Hz: our conversion, stream and
// FluidSynth sink through the mixer, against FluidSynth's own file player
// on the same synthesizer settings and soundfont (the setting's).
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "sound/i_sound.h"
#include "sound/i_tmidi.h"
#include "sound/platform/i_audio.h"
#include "sound/platform/i_midisynth.h"

namespace {

constexpr int32_t RATE = 48000;
constexpr int32_t CHUNK = 1024;
// Counted in frames, not samples: 48,000 * 60 = 2,880,000.
constexpr int64_t SIXTYSECONDS = int64_t{RATE} * 60;
const char* const SONG = "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";

void Quiet(const std::string&) {}

// Reads the song on first use and keeps it, so file access stays out of the timed loops. If the
// file can't be read the result is empty, which both benchmarks test before they use it.
const std::vector<uint8_t>& Song() {
  static std::vector<uint8_t> bytes;
  if (bytes.empty()) {
    std::ifstream in(SONG, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return bytes;
}

void BM_OurPlayer(benchmark::State& state) {
  PrintHook = Quiet;
  // The backend must be chosen before I_InitSound, so that the sound system starts on the capture
  // one, from which the loop pulls frames as fast as they can be mixed.
  I_SetAudioBackend(I_CaptureAudioBackend());
  I_InitSound();
  if (Song().empty() || !I_MidiSynth()) {
    state.SkipWithError("no song or soundfont");
    return;
  }
  std::vector<int16_t> frames(2 * CHUNK);
  for (auto _ : state) {
    // A new object per iteration puts loading and conversion inside the measured time, as the
    // other benchmark does by making a new player.
    TMidi midi;
    midi.LoadData(Song().data(), static_cast<int32_t>(Song().size()));
    midi.Play(true);
    midi.SetMasterVolume(100);
    // 2,880,000 / 1024 is 2812.5, so 2813 chunks are rendered. The other loop has the same bounds
    // and overshoots by the same half chunk.
    for (int64_t done = 0; done < SIXTYSECONDS; done += CHUNK) I_CaptureAudioFrames(frames.data(), CHUNK);
    benchmark::DoNotOptimize(frames.data());
  }
  I_ShutDownSound();
}
BENCHMARK(BM_OurPlayer)->Unit(benchmark::kMillisecond);

void BM_FluidPlayer(benchmark::State& state) {
  if (Song().empty()) {
    state.SkipWithError("no song");
    return;
  }
  fluid_settings_t* settings = new_fluid_settings();
  // The synthesizer takes its rate from the settings when it is created, so this has to come
  // first.
  fluid_settings_setnum(settings, "synth.sample-rate", RATE);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
    state.SkipWithError("no soundfont");
    return;
  }
  std::vector<float> left(CHUNK);
  std::vector<float> right(CHUNK);
  std::vector<int16_t> frames(2 * CHUNK);
  for (auto _ : state) {
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add_mem(player, Song().data(), Song().size());
    // -1 repeats without end, so a song shorter than 60 s doesn't leave the rest silent.
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    for (int64_t done = 0; done < SIXTYSECONDS; done += CHUNK) {
      // No audio driver is needed: rendering samples is what moves the player on. Offset 0 and
      // step 1 write each channel to its own array, and the loop below interleaves them.
      fluid_synth_write_float(synth, CHUNK, left.data(), 0, 1, right.data(), 0, 1);
      // The same conversion to 16-bit frames as ours.
      for (int32_t i = 0; i < CHUNK; i++) {
        frames[2 * i] = static_cast<int16_t>(left[i] * 32767.0f);
        frames[2 * i + 1] = static_cast<int16_t>(right[i] * 32767.0f);
      }
      benchmark::DoNotOptimize(frames.data());
    }
    // The player goes before the synthesizer it drives is reset. The reset silences notes still
    // sounding, which would otherwise carry over into the next iteration.
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
  }
  // The synthesizer uses the settings, so they are deleted after it.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}
BENCHMARK(BM_FluidPlayer)->Unit(benchmark::kMillisecond);

}  // namespace
