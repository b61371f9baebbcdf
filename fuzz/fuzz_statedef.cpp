// Any bytes as the "STATEDEF" lump over the built-in tables: the state names
// are read from it (or, for a list of another length, built in), the weapon
// states named after them, and the first words of the text looked up as
// state names and labels, bare and with an offset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/sc_engine.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/tz_weapons.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

// Each look-up walks the list: a few words show what the names make.
constexpr int32_t LOOKUPS = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  Z_Init();
  I_InitInfo(true);
  weaponstatecount = 3;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  W_ShutDown();
  fuzzlumps::AddLump("STATEDEF", data, size);
  try {
    SC_ParseStatedefLump();
    SC_AddWeaponInfoStates();
    if (StateNames->Count() != NUMSTATES + weaponstatecount) __builtin_trap();
    TScriptEngine words(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t i = 0; i < LOOKUPS && words.GetString(); i++) {
      const std::string word = words.CurrentToken();
      const int32_t state = SC_StateNameIndex(word);
      if (state >= StateNames->Count()) __builtin_trap();
      if (state >= 0 && SC_StateName(state).empty()) __builtin_trap();
      SC_GetStateFromLabel(nullptr, word + "+1");
      SC_GetJumpState(nullptr, word);
    }
  } catch (const TFuzzFatal&) {
  }
  StateNames.reset();
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
