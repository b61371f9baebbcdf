// Feeds arbitrary bytes to the 32-bit flat cache: the input after four bytes
// is a flat lump of any length, converted from the lump; then the same flat
// is converted from an external picture whose width and height (the first
// two little-endian 16-bit values, 1 .. 4096) and depth (8 or 32 bits by the
// low bit of the width) come from the input, its pixels from the lump bytes.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_flatcache32.h"
#include "resources/t_texture.h"
#include "resources/w_wad.h"
#include "fuzz_lumps.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

TTexture* PictureOf(const uint8_t* data, size_t size) {
  const int32_t width = 1 + ((data[0] | data[1] << 8) & 4095);
  const int32_t height = 1 + ((data[2] | data[3] << 8) & 4095);
  auto* picture = new TTexture();
  picture->SetBytesPerPixel(width & 1 ? 1 : 4);
  picture->SetWidth(width);
  picture->SetHeight(height);
  const int32_t bits = width & 1 ? 8 : 32;
  const int32_t bytes = bits / 8;
  for (int32_t y = 0; y < height && size > 0; y++) {
    const size_t want = static_cast<size_t>(width) * bytes;
    const size_t at = (static_cast<size_t>(y) * want) % size;
    if (at + want <= size) picture->SetRow(0, y, bits, data + at, width);
  }
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size < 4 || size > (1 << 22)) return 0;
  static bool started = false;
  if (!started) {
    Z_Init();
    R_Init32Cache();  // once: it registers console commands
    started = true;
  }
  W_ShutDown();
  fuzzlumps::AddLump("F_START", nullptr, 0);
  fuzzlumps::AddLump("FLAT", data + 4, size - 4);
  fuzzlumps::AddLump("F_END", nullptr, 0);
  try {
    R_InitFlatTable();
    useexternaltextures = false;
    const int32_t flat = R_CheckFlatNumForName("FLAT");
    if (flat >= 0) {
      R_SelectFlat32(flat);
      // The picture replaces the flat from the next conversion on.
      useexternaltextures = true;
      FlatTable[flat]->hirestexture = PictureOf(data, size);
      R_Reset32Cache();
      R_SelectFlat32(flat);
    }
  } catch (const TFuzzFatal&) {
  }
  R_Clear32Cache();
  R_FreeFlats();
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  W_ShutDown();
  return 0;
}
