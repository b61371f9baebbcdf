// Feeds arbitrary bytes to the game-data converter as a data file, and to the
// picture writers as each of the data file's picture layouts. A broken file
// must end in a fatal error, never in a crash or a read outside the input.
// It stays below 100 inputs a second: a data file's palette is the input's,
// and the converter builds its palettes and light shades by a nearest-colour
// search over it for every input, before the first lump it converts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/tz_converter.h"
#include "resources/tz_patchwriter.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_datfile." + std::to_string(getpid()) + ".dat";
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const int32_t length = static_cast<int32_t>(size);
  // Exact-size copies, so that a read past the input is caught.
  std::vector<uint8_t> bytes(data, data + size);
  TZ_WriteRowMajorPatch(bytes.data(), length, size & 1);
  TZ_WriteSkyPatch(bytes.data(), length);
  uint32_t colours[256];
  for (uint32_t i = 0; i < 256; i++) colours[i] = i * 0x010101u;
  TZ_RemapPalettedPicture(bytes.data(), length, true, colours);
  TZ_RemapPalettedPictureMasked(bytes.data(), length, size > 0 ? data[0] : 0, colours);

  {
    TFile file(ScratchFile(), 0);
    file.Write(data, length);
  }
  try {
    TDMemoryStream wad;
    TZ_DATToWADStream(ScratchFile(), wad);
  } catch (const TFuzzFatal&) {
  }
  I_ResetErrorState();
  unlink(ScratchFile().c_str());
  return 0;
}
