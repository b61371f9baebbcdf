// Any bytes behind "MThd" through loading and the conversion of the whole
// song twice over, into the recording synthesizer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "sound/i_tmidi.h"
#include "sound/platform/i_midisynth.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 16)) return 0;
  static TRecordingSink sink;
  I_SetMidiSink(&sink);
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  file.insert(file.end(), data, data + size);
  TMidi midi;
  if (!midi.LoadData(file.data(), static_cast<int32_t>(file.size()))) return 0;
  midi.Play(true);
  midibuffer_t buffer;
  int32_t loops = 0;
  uint32_t last = 0;
  // Each buffer holds at least one event of the song, so the bound covers
  // two passes of any file this size.
  for (size_t i = 0; i < 2 * file.size() + 4 && loops < 2; i++) {
    if (midi.ConvertToBuffer(false, buffer) != MIDI_NOERROR) break;
    if (buffer.recorded < 0 || buffer.recorded > MIDI_BUFFERBYTES) __builtin_trap();
    if (midi.CurrentTick() < last) loops++;
    last = midi.CurrentTick();
  }
  return 0;
}
