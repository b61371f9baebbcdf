// Feeds arbitrary bytes to the foreign WAD remapping: as one picture lump,
// and cut into the lumps of a WAD file handed to the converter.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/w_wadconverter.h"
#include "resources/w_wadwriter.h"
#include "fuzz_quiet.h"

namespace {

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_wadconverter." + std::to_string(getpid()) + ".wad";
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // the warnings are expected, not wanted
  if (size > (1 << 20)) return 0;
  uint8_t remap[256];
  for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>(255 - i);

  std::vector<uint8_t> lump(data, data + size);
  if (!TWADConverter::RemapPicture(lump, remap) && lump != std::vector<uint8_t>(data, data + size)) abort();
  // Remapping changes pixels only: the size stays.
  if (lump.size() != size) abort();

  // The same bytes cut into the lumps of a foreign WAD: a name byte picks a
  // marker or a named lump, a length byte its size.
  static const char* const kNames[] = {"S_START", "S_END", "F_START", "F_END", "P1_START", "P1_END", "FF_START",
                                       "FF_END",  "M_KURN", "TITLEPIC", "DEMO2", "ENKURN", "PLAYPAL", "TROOA1"};
  TWadWriter writer;
  writer.AddData("PLAYPAL", data, static_cast<int32_t>(size < 768 ? size : 768));
  for (size_t at = 0; at + 2 <= size;) {
    const char* name = kNames[data[at] % (sizeof(kNames) / sizeof(kNames[0]))];
    const size_t length = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
    writer.AddData(name, data + at + 2, static_cast<int32_t>(length));
    at += 2 + length;
  }
  if (!writer.SaveToFile(ScratchFile())) return 0;
  if (!TWADConverter::IsForeignWAD(ScratchFile())) abort();
  TDMemoryStream stream;
  if (!TWADConverter::ConvertToStream(ScratchFile(), stream)) abort();
  unlink(ScratchFile().c_str());
  return 0;
}
