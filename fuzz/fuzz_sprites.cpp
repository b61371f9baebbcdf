// Feeds arbitrary bytes to the converter's sprite and font steps as a data
// file: the first six bytes are the "ObjectBitmaps" head (count and table
// offset), the rest lies behind it for the table and the bitmaps to point
// into; inputs long enough also hold a "SmallFont". A broken table or bitmap
// must end in a fatal error, never in a crash or a read outside the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "resources/tz_converter.h"
#include "resources/tz_datwriter.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_sprites." + std::to_string(getpid()) + ".dat";
  return name;
}

constexpr size_t kHead = 6;
constexpr size_t kSmallFont = 2222;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size < kHead || size > (1 << 20)) return 0;
  TarnoDatWriter writer;
  writer.Add("ObjectBitmaps", TarnoDatWriter::TBytes(data, data + kHead));
  writer.AddBlock(TarnoDatWriter::TBytes(data + kHead, data + size));
  if (size >= kHead + kSmallFont) writer.Add("SmallFont", TarnoDatWriter::TBytes(data + kHead, data + kHead + kSmallFont));
  writer.SaveToFile(ScratchFile());
  try {
    TTarnoToWADConverter converter;
    converter.Open(ScratchFile());
    converter.ReadHeader();
    converter.ReadDirectory();
    converter.ConvertSmallFont();
    converter.GenerateSprites();
  } catch (const TFuzzFatal&) {
  }
  I_ResetErrorState();
  unlink(ScratchFile().c_str());
  return 0;
}
