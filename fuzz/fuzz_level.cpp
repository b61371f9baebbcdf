// Feeds arbitrary bytes to the level resource reader and the level converter,
// with the wrap flag off and on. Every count in a level resource is untrusted:
// the conversion must end normally, never read outside the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/tz_level.h"
#include "resources/tz_levelformat.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 20)) return 0;
  // An exact-size copy, so that a read past the input is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  const int32_t length = static_cast<int32_t>(size);
  tzlevel_t level;
  TZ_ReadLevel("E1M1", bytes.data(), length, level);
  std::vector<uint8_t> flats(64, 0);
  TWadWriter plain;
  TZ_ConvertLevel("E1M1", bytes.data(), length, plain, size & 1, flats);
  TWadWriter wrapped;
  TZ_ConvertLevelAs("E3M2", bytes.data(), length, wrapped, true, flats, {false, false, true});
  return 0;
}
