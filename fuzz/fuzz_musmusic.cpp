// Any bytes behind the MUS magic through counting and conversion: both walk
// the score the same way and stay inside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "sound/i_musmidi.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 20)) return 0;
  std::vector<uint8_t> mus = {'M', 'U', 'S', 0x1A};
  mus.insert(mus.end(), data, data + size);
  const auto length = static_cast<int32_t>(mus.size());
  const int32_t count = I_CountMusEvents(mus.data(), length);
  std::vector<midistreamevent_t> events;
  if (!I_MusToMidi(mus.data(), length, events)) __builtin_trap();
  if (count < 2 || static_cast<int32_t>(events.size()) != count) __builtin_trap();
  return 0;
}
