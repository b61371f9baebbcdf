// Feeds arbitrary text to the include preprocessor. The input is also the
// archive file system's content: A.TXT holds all of it (so it can include
// itself), B.TXT and a second B.TXT its halves (for include-all).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "resources/pak_manager.h"
#include "Base/sc_preprocess.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 16)) return 0;
  static const std::string path = "/tmp/fuzz_preprocess." + std::to_string(getpid()) + ".dat";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int32_t whole = static_cast<int32_t>(size);
  PAK_InitFileSystem();
  PAK_AddEntry(0, whole, "a.txt", path);
  PAK_AddEntry(0, whole / 2, "inc/b.txt", path);
  PAK_AddEntry(whole / 2, whole - whole / 2, "b.txt", path);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out;
  SC_Preprocess(text, size % 2 == 1, out);
  PAK_ShutDown();
  return 0;
}
