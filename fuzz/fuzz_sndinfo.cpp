// Feeds any text to the SNDINFO reader as a lump, then looks up every name
// and value it stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_lumps.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_sndinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzzlumps::SetOneLump("SNDINFO", data, size);
  SC_Init();
  SC_ParseSndInfoLumps();
  for (int32_t i = 0; i < SoundAliases->Count(); i++) {
    // Every lookup answers a lump name or "0", never nothing.
    if (SC_SoundAlias(SoundAliases->GetName(i)).empty()) __builtin_trap();
    SC_SoundAlias(SoundAliases->GetValueFromIndex(i));
  }
  SC_ShutDown();
  return 0;
}
