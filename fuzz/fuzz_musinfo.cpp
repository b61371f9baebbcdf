// Feeds arbitrary text to the MUSINFO reader, which fills the music table of
// maps and grows the music name table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "sound/s_music.h"
#include "world/p_musinfo.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 14)) return 0;
  S_InitMusicTable();
  P_ClearMusInfo();
  P_ParseMusInfo(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int32_t i = 0; i < P_MusInfoCount(); i++) {
    const musinfo_t& info = P_MusInfoEntry(i);
    if (P_FindMusInfo(info.id, info.mapname) < 0) __builtin_trap();
  }
  return 0;
}
