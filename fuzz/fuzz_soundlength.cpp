// Feeds arbitrary bytes as a sound lump to the RIFF walk that measures the
// game's sounds: any answer is -1 or a length, never a read past the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/tz_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so any read past the lump trips the address check.
  const std::vector<uint8_t> lump(data, data + size);
  const int32_t tics = TZ_RiffSoundTics(lump.data(), lump.size());
  if (tics < -1) __builtin_trap();
  return 0;
}
