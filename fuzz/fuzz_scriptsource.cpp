// Any bytes as a script source file on disk, compiled as the "compile"
// command does it, and as the archive's "fuzz.inc" (all of it) and
// "half.inc" (its first half) for its includes: the engine's compiler with
// its preprocessor, the game's defines and the units the game declares,
// which are built once for the process. It stays below 100 inputs a second:
// a "uses" clause makes the compiler declare the game's units afresh, as it
// does for every compilation, a few thousand declarations each time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "fuzz_folder.h"
#include "fuzz_quiet.h"
#include "resources/pak_manager.h"
#include "scripting/ps_main.h"
#include "world/info.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  Z_Init();
  I_InitInfo(true);
  PS_Init();
  fuzzfolder::Make("fuzz_scriptsource");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzzfolder::Write("fuzz.pas", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = (fuzzfolder::Folder() / "fuzz.pas").string();
  const auto whole = static_cast<int32_t>(size);
  PAK_InitFileSystem();
  PAK_AddEntry(0, whole, "fuzz.inc", path);
  PAK_AddEntry(0, whole / 2, "half.inc", path);
  try {
    fuzzfolder::TInFolder in;
    CmdCompileScript("fuzz.pas", "fuzz.qzout");
  } catch (const TFuzzFatal&) {
  }
  PAK_ShutDown();
  I_ResetErrorState();
  return 0;
}
