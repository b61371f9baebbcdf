// Feeds arbitrary bytes to the custom colormaps: a PALETTE of any length and
// up to three lumps between C_START and C_END (two of one name). The input
// starts with three little-endian 16-bit lengths (the palette and the first
// two lumps); the lumps follow in order, the third takes the rest. Every
// loaded colormap is made active and its light tables built.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
// It stays below 100 inputs a second: palette and colormaps are the input's,
// and their reader builds a 32,768-cell colour table through a nearest-colour
// grid for each colormap it loads, for every input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "resources/v_palette.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  Z_Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || size > (1 << 18)) return 0;
  W_ShutDown();
  V_ResetPaletteState();
  const char* const names[4] = {"PALETTE", "GREEN", "FOG", "FOG"};
  size_t at = 6;
  for (int i = 0; i < 4; i++) {
    const size_t want = i < 3 ? size_t{data[2 * i]} | size_t{data[2 * i + 1]} << 8 : size - at;
    const size_t take = want < size - at ? want : size - at;
    if (i == 1) fuzzlumps::AddLump("C_START", data, 0);
    fuzzlumps::AddLump(names[i], data + at, take);
    at += take;
  }
  fuzzlumps::AddLump("C_END", data, 0);
  W_InitLumpHash();
  BlackColorIndex = 1;
  viewwidth = 320;
  ScreenWidth = 640;
  try {
    R_InitCustomColormaps();
    for (int32_t i = 0; i < CustomColormapCount; i++) {
      activecustomcolormap = &CustomColormaps[i];
      R_ApplyCustomColormapLights();
    }
  } catch (const TFuzzFatal&) {
  }
  activecustomcolormap = nullptr;
  R_ShutDownCustomColormaps();
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
