// Feeds arbitrary bytes to the WAD directory reader and the file reader, and
// reads every lump the reader accepts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/w_wadreader.h"
#include "fuzz_quiet.h"

namespace {

// One file per process, written and removed for every input.
const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_wadreader." + std::to_string(getpid()) + ".wad";
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // the warnings are expected, not wanted
  if (size > (1 << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  wadinfo_t header;
  std::vector<filelump_t> directory;
  if (W_ReadWadDirectory(stream, "fuzz.wad", header, directory).empty()) {
    for (const filelump_t& lump : directory) {
      // Accepted lumps lie inside the input: read them straight from it. An
      // empty one may name any position.
      if (lump.size == 0) continue;
      if (lump.filepos < 0 || lump.size < 0 ||
          static_cast<size_t>(lump.filepos) + static_cast<size_t>(lump.size) > size)
        abort();
      std::vector<uint8_t> copy(bytes.begin() + lump.filepos, bytes.begin() + lump.filepos + lump.size);
    }
  }

  {
    TFile file(ScratchFile(), 0);
    file.Write(data, static_cast<int32_t>(size));
  }
  TWadReader reader;
  reader.OpenWadFile(ScratchFile());
  std::vector<uint8_t> lump;
  for (int32_t i = 0; i < reader.NumEntries(); i++) {
    if (!reader.ReadEntry(i, lump)) abort();
    reader.EntryNumber(reader.EntryName(i));
  }
  reader.Close();
  unlink(ScratchFile().c_str());
  return 0;
}
