// Feeds arbitrary bytes to the lump directory as one -file WAD: W_AddFile,
// the lump hash, a look-up of every name and a read of every lump.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "fuzz_quiet.h"

namespace {

// A WAD without its id is a fatal error by design: it ends this input only.
struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 20)) return 0;
  static const std::string path = "/tmp/fuzz_addfile." + std::to_string(getpid()) + ".wad";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    TDStringList files;
    files.Add(path);
    W_InitMultipleFiles(files);
    std::vector<uint8_t> lump;
    for (int32_t i = 0; i < numlumps; i++) {
      const std::string name = char8tostring(W_GetNameForNum(i));
      if (!name.empty() && W_CheckNumForName(name) < i) abort();
      W_CheckNumForName(name, WNS_SPRITES);
      lump.resize(static_cast<size_t>(W_LumpLength(i)));
      // Accepted lumps lie inside the file: a short read is a fatal error.
      W_ReadLump(i, lump.data());
    }
  } catch (const TFuzzFatal&) {
  }
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
