// Feeds arbitrary bytes to the archive file system as one archive (PACK, ZIP,
// WAD or WAD2 by its first bytes) and reads every entry through a stream.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/w_addfile.h"
#include "fuzz_quiet.h"

namespace {
constexpr int32_t kChunk = 65536;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  static const std::string path = "/tmp/fuzz_pak." + std::to_string(getpid()) + ".pak";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  PAK_InitFileSystem();
  pakmanager->AddFile(path);
  std::vector<uint8_t> buffer(kChunk);
  for (int32_t i = 0; i < pakmanager->Count(); i++) {
    TPakStream s(i);
    // Sizes of stored entries may claim more than the file holds: read in chunks.
    for (int32_t left = s.Size(); left > 0;) {
      const int32_t got = s.Read(buffer.data(), left < kChunk ? left : kChunk);
      if (got <= 0) break;
      left -= got;
    }
    s.Seek(s.Size(), 0);
    s.Seek(1, 1);
  }
  PAK_ShutDown();
  W_ShutDownFiles();
  return 0;
}
