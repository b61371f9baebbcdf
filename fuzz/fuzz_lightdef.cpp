// Feeds random bytes as a LIGHTDEF text to both passes of the light parser
// against a small type and state table, in map units or (first byte odd) in
// the OpenGL build's units. Warnings only; every attached pair names a
// stored light.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/m_lists.h"
#include "render_soft/core/r_lightdefparse.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "fuzz_spritestates.h"

namespace {

void Discard(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1 << 20)) return 0;
  const float divisor = (data[0] & 1) ? LIGHTDEF_GLUNITS : LIGHTDEF_MAPUNITS;
  PrintHook = Discard;
  const TFuzzSpriteStates table;
  std::array<mobjinfo_t, 2> types{};
  Info_SetMobjName(types[0], "Ship");
  types[0].SpawnState = 1;
  Info_SetMobjName(types[1], "Crate");
  types[1].SpawnState = 4;
  mobjinfo = types.data();
  nummobjtypes = static_cast<int32_t>(types.size());
  SC_DoParseDynamicLight(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), divisor);
  for (const state_t& st : table.Table())
    for (int32_t i = 0; st.dlights && i < st.dlights->Count(); i++) {
      const T2DNumberItem pair = st.dlights->Get(i);
      if (pair.y < 0 || static_cast<size_t>(pair.y) >= lightdefs.size() || pair.x < -1 || pair.x >= 2)
        __builtin_trap();
    }
  for (size_t i = 0; i < lightdefs.size(); i++) R_AnimateLightDefinition(static_cast<int32_t>(i));
  R_FreeLightDefinitions();
  mobjinfo = nullptr;
  nummobjtypes = 0;
  return 0;
}
