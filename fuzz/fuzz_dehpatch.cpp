// Any bytes as patch text over freshly built tables: no crash, no hang, and
// every state field still inside a state table below 65536 states.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "scripting/deh_main.h"
#include "sound/s_sfx.h"
#include "world/info.h"
#include "world/info_owners.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 14)) return 0;
  S_InitSfxTable();
  Info_ShutDown();
  I_InitInfo(true);
  DEH_Init();
  DEH_ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
  Info_CheckStates();
  if (numstates > 65536) __builtin_trap();
  for (int32_t s = 0; s < numstates; ++s)
    if (states[s].nextstate >= numstates) __builtin_trap();
  for (int32_t t = 0; t < nummobjtypes; ++t)
    if (mobjinfo[t].SpawnState < 0 || mobjinfo[t].SpawnState >= numstates) __builtin_trap();
  return 0;
}
