// Feeds arbitrary bytes to the ZIP reader as an archive file and inflates every entry.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/pak_stream.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // warnings about damaged archives are expected
  static const std::string path = "/tmp/fuzz_zip." + std::to_string(getpid()) + ".zip";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TZipFile zip(path);
  std::vector<uint8_t> entry;
  for (int32_t i = 0; i < zip.Count(); i++) zip.GetFile(i, entry);
  if (zip.Count() > 0) zip.GetFileByName(zip.GetFileName(0), entry);
  return 0;
}
