// The synthesizer of the tests: what arrived and when, no sound.
#include <algorithm>

#include "sound/platform/i_midisynth.h"

void TRecordingSink::Message(uint32_t message) { records.push_back({frames, message}); }

void TRecordingSink::SoundsOff() { soundsoff++; }

void TRecordingSink::Render(int16_t* out, int32_t count) {
  std::fill(out, out + 2 * static_cast<int64_t>(count), int16_t{0});
  frames += count;
}
