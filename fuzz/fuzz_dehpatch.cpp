// Any bytes as patch text over freshly built tables: no crash, no hang, and
// every state field still inside a state table below 65536 states. The
// writer, the three tables and the actor-definition text then run over
// whatever the text made of the tables. It stays below 100 inputs a second:
// the tables a patch changes must be built afresh for each input, and the
// writers it checks write all of them, a few thousand lines each.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "scripting/deh_main.h"
#include "scripting/deh_writer.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "world/info.h"
#include "world/info_owners.h"
#include "world/p_patchvalues.h"
#include "world/tz_weapons.h"
#include "fuzz_quiet.h"

namespace {

const std::array<weaponinfo_t, 9> kWeapons = [] {
  std::array<weaponinfo_t, 9> copy;
  std::copy(std::begin(weaponinfo), std::end(weaponinfo), copy.begin());
  return copy;
}();

// Every state field inside a state table below 65536 states. The target's own
// check, not code under test: it counts no coverage.
__attribute__((no_sanitize("coverage"))) bool TablesHold() {
  if (numstates > 65536) return false;
  for (int32_t s = 0; s < numstates; ++s)
    if (states[s].nextstate >= numstates) return false;
  for (int32_t t = 0; t < nummobjtypes; ++t)
    if (mobjinfo[t].SpawnState < 0 || mobjinfo[t].SpawnState >= numstates) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 14)) return 0;
  S_InitSfxTable();
  S_InitMusicTable();
  P_ResetPatchValues();
  std::copy(kWeapons.begin(), kWeapons.end(), std::begin(weaponinfo));
  Info_ShutDown();
  I_InitInfo(true);
  DEH_Init();
  DEH_ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
  Info_CheckStates();
  if (!TablesHold()) __builtin_trap();
  const auto text = DEH_CurrentSettings();
  if (text->GetCount() == 0) __builtin_trap();
  if (DEH_MobjInfoCSV()->GetCount() != nummobjtypes + 1) __builtin_trap();
  DEH_StatesCSV();
  if (DEH_SpritesCSV()->GetCount() != numsprites + 1) __builtin_trap();
  DEH_ActordefText();
  return 0;
}
