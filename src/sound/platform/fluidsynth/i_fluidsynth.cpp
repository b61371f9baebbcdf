// General MIDI through FluidSynth: a synthesizer without an audio driver of
// its own, rendered by the mixer's music source.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/platform/i_midisynth.h"

namespace {

// Against FluidSynth's default of 0.2 this is a factor of 3.75, about 11.5 dB.
constexpr double SYNTHGAIN = 0.75;

class TFluidSink : public TMidiSink {
 public:
  TFluidSink(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}
  // The synthesizer goes first because it uses the settings until it is deleted.
  ~TFluidSink() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  // The message is unpacked from the low byte up: 0x403C90 is status 0x90 on channel 0 with data
  // 0x3C and 0x40. Masking the data to 7 bits keeps it within MIDI's range, and statuses from 0xF0
  // up fall through to the default and are dropped.
  void Message(uint32_t message) override {
    const int channel = static_cast<int>(message & 0x0F);
    const int first = static_cast<int>((message >> 8) & 0x7F);
    const int second = static_cast<int>((message >> 16) & 0x7F);
    switch (message & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, channel, first); break;
      case 0x90: fluid_synth_noteon(synth_, channel, first, second); break;
      case 0xA0: fluid_synth_key_pressure(synth_, channel, first, second); break;
      case 0xB0: fluid_synth_cc(synth_, channel, first, second); break;
      case 0xC0: fluid_synth_program_change(synth_, channel, first); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, channel, first); break;
      // The bend is 14 bits wide, low half first: data 0 and 64 give 64 << 7 = 8192, the centre.
      case 0xE0: fluid_synth_pitch_bend(synth_, channel, first | (second << 7)); break;
      default: break;
    }
  }

  // Channel -1 addresses all channels.
  void SoundsOff() override { fluid_synth_all_sounds_off(synth_, -1); }

  void Render(int16_t* frames, int32_t count) override {
    // The two sides are rendered apart and interleaved below; the vectors are members so that
    // their storage is reused from call to call.
    left_.resize(static_cast<size_t>(count));
    right_.resize(static_cast<size_t>(count));
    fluid_synth_write_float(synth_, count, left_.data(), 0, 1, right_.data(), 0, 1);
    for (int32_t i = 0; i < count; i++) {
      frames[2 * i] = Sample(left_[i]);
      frames[2 * i + 1] = Sample(right_[i]);
    }
  }

 private:
  // Clamping has to precede the cast: 1.0 scales to 32768, one more than 16 bits hold, and becomes
  // 32767.
  static int16_t Sample(float v) {
    return static_cast<int16_t>(std::lrintf(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
  }

  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace

TMidiSink* I_NewFluidSynth(const std::string& path) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  // The settings are filled in before the synthesizer is created from them; the rate has to equal
  // the output stream's, or the music changes pitch.
  fluid_settings_setnum(settings, "synth.sample-rate", 48000.0);
  // FluidSynth's own gain (0.2) leaves General MIDI songs some 12 dB below
  // modules at the same music volume.
  fluid_settings_setnum(settings, "synth.gain", SYNTHGAIN);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) {
    delete_fluid_settings(settings);
    return nullptr;
  }
  // From here the sink owns both objects, so deleting it is the whole clean-up when the soundfont
  // fails to load.
  auto* sink = new TFluidSink(settings, synth);
  if (fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
    delete sink;
    return nullptr;
  }
  return sink;
}
