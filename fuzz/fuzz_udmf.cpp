// Any text through the text-map preparing, parsing and writing to a memory
// stream; no file is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"
#include "world/p_udmf.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // the warnings are expected, not wanted
  TUDMFManager map;
  map.LoadFromString(std::string_view(reinterpret_cast<const char*>(data), size));
  TDMemoryStream wad;
  map.SaveToStream("MAP01", wad);
  const int32_t records = static_cast<int32_t>(map.things.size() * 10 + map.linedefs.size() * 14 +
                                               map.sidedefs.size() * 30 + map.vertexes.size() * 4 +
                                               map.sectors.size() * 26);
  // The layout stands whatever the text: header, data, then the directory.
  if (wad.Size() != 12 + records + 11 * 16 || GetLE32(wad.Data() + 8) != 12 + records) std::abort();
  return 0;
}
