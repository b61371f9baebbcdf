// Feeds arbitrary bytes to the texture catalogue as PNAMES, TEXTURE0,
// TEXTURE1 and two patch lumps (PATCH0, PATCH1, between patch markers), then
// reads every column of every texture. The input starts with four
// little-endian 16-bit lengths (three lumps and the first patch); the lumps
// follow in order, the second patch takes the rest.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "fuzz_quiet.h"

namespace {


struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_texturedata." + std::to_string(getpid()) + ".wad";
  return name;
}

// Composites and masks of huge textures are legal but slow the run down.
constexpr int64_t kMaxTexels = 1 << 20;

void ReadEveryColumn() {
  R_InitTextures();
  for (int32_t t = 0; t < TextureCount; t++) {
    const int64_t texels = int64_t{TextureTable[t].width} * TextureTable[t].height;
    if (texels > kMaxTexels) continue;
    for (int32_t column = -1; column <= TextureTable[t].width; column++) R_GetWallColumn8(t, column);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size < 8 || size > (1 << 20)) return 0;
  static bool zone = false;
  if (!zone) {
    Z_Init();
    zone = true;
  }

  const char* const names[4] = {"PNAMES", "TEXTURE0", "TEXTURE1", "PATCH0"};
  TWadWriter wad;
  size_t at = 8;
  for (int i = 0; i < 4; i++) {
    if (i == 3) wad.AddSeparator("P_START");
    const size_t want = data[2 * i] | data[2 * i + 1] << 8;
    const size_t take = want < size - at ? want : size - at;
    wad.AddData(names[i], data + at, static_cast<int32_t>(take));
    at += take;
  }
  wad.AddData("PATCH1", data + at, static_cast<int32_t>(size - at));
  wad.AddSeparator("P_END");
  if (!wad.SaveToFile(ScratchFile())) return 0;
  TDStringList files;
  files.Add(ScratchFile());
  W_InitMultipleFiles(files);

  try {
    ReadEveryColumn();
  } catch (const TFuzzFatal&) {
  }
  R_FreeMemory();
  Z_FreeTags(ZONE_LEVEL, ZONE_CACHE);
  W_ShutDown();
  unlink(ScratchFile().c_str());
  return 0;
}
