// Arbitrary text as a MODELDEF lump against a small state and type table,
// with one small MD2 file "M.MD2" in an archive so that blocks naming it make
// real models. Unknown model types and missing files are
// fatal, an expected outcome here; every state's list must name a stored
// record, and every record a stored model and texture.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/sc_tokens.h"
#include "OPENGL/gl_modeldefs.h"
#include "../tests/resources/pak_fixtures.h"
#include "fuzz_quiet.h"
#include "resources/pak_manager.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/info_lookup.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>(v >> (8 * i));
}

// One triangle, one frame named "fly1", skin 4 × 4.
std::string OneTriangleMD2() {
  std::string out = "IDP2";
  const uint32_t header[] = {8, 4, 4, 52, 1, 3, 3, 1, 0, 1, 68, 68, 80, 92, 144, 144};
  for (uint32_t v : header) Put32(out, v);
  out += std::string("\0\0\0\0\4\0\0\0\4\0\4\0", 12);        // texture coordinates
  out += std::string("\0\0\1\0\2\0\0\0\1\0\2\0", 12);        // the triangle
  for (int i = 0; i < 3; i++) Put32(out, 0x3F800000);        // scale 1.0
  for (int i = 0; i < 3; i++) Put32(out, 0);                 // translate
  out += std::string("fly1\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  out += std::string("\0\0\0\0\x10\0\0\0\0\x10\x10\0", 12);  // vertices
  return out;
}

// An archive holding M.MD2 in a folder of its own, made once; the working
// folder stays, so that a relative corpus folder still names the corpus.
bool MakeModelArchive() {
  char folder[] = "/tmp/fuzz_modeldef.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string archive = std::string(folder) + "/models.pak";
  pakfix::WriteFile(archive, pakfix::PackBytes({{"M.MD2", OneTriangleMD2()}}));
  PAK_InitFileSystem();
  pakmanager->AddFile(archive);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  static const bool ready = MakeModelArchive();
  (void)ready;
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  gl_precachemodeltextures = false;  // no GL context here
  std::array<state_t, 4> table{};
  states = table.data();
  numstates = static_cast<int32_t>(table.size());
  StateNames = std::make_unique<TTokenList>();
  for (const char* name : {"S_NULL", "S_SHIP", "S_CRATE, S_BOX", "S_BARREL"}) StateNames->Add(name);
  std::array<mobjinfo_t, 2> types{};
  Info_SetMobjName(types[0], "Ship");
  types[0].SpawnState = 1;
  Info_SetMobjName(types[1], "Crate");
  types[1].SpawnState = 2;
  mobjinfo = types.data();
  nummobjtypes = static_cast<int32_t>(types.size());
  try {
    SC_ParseModelDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const TFuzzFatal&) {
  }
  for (const state_t& st : table)
    for (int32_t i = 0; st.models && i < st.models->Count(); i++) {
      const int32_t index = st.models->Get(i);
      if (index < 0 || static_cast<size_t>(index) >= modelstates.size()) __builtin_trap();
    }
  for (const modelstate_t& r : modelstates) {
    if (r.modelidx < -1 || r.modelidx >= static_cast<int32_t>(modeldefs.size())) __builtin_trap();
    if (r.textureidx < -1 || r.textureidx >= static_cast<int32_t>(modeltextures.size())) __builtin_trap();
  }
  SC_CmdModelMapping("", "");
  SC_ShutDownModelDefinitions();
  for (state_t& st : table) delete st.models;
  StateNames.reset();
  states = nullptr;
  numstates = 0;
  mobjinfo = nullptr;
  nummobjtypes = 0;
  return 0;
}
