// Feeds arbitrary bytes to the OpenGL texture store's CPU side and to the
// colormap tint: a colormap lump between C_START and C_END, a patch lump and
// a flat lump. The input starts with two little-endian 16-bit lengths (the
// colormap and the patch) and a byte choosing translation and ripple frame;
// the flat takes the rest. The patch and the flat are registered, their
// buffers built (the flat also warped), and the patch's coverage drawn.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
// It stays below 100 inputs a second: the colormap is the input's, and its
// reader builds the colormap's 32,768-cell colour table and its tint through
// a nearest-colour grid of the colormap's own first row, for every input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_texbuffers.h"
#include "OPENGL/gl_textures.h"
#include "fuzz_lumps.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_colormaptint.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_ripple.h"
#include "resources/v_palette.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

std::string Palette() {
  std::string palette(768, '\0');
  for (int32_t i = 0; i < 768; i++) palette[static_cast<size_t>(i)] = static_cast<char>(i * 7 / 3);
  return palette;
}


const std::string palette = Palette();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  Z_Init();
  R_InitRippleEffects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > (1 << 18)) return 0;
  W_ShutDown();
  V_ResetPaletteState();
  fuzzlumps::AddLump("PALETTE", palette.data(), palette.size());
  size_t at = 5;
  size_t lengths[3];
  for (int i = 0; i < 3; i++) {
    const size_t want = i < 2 ? size_t{data[2 * i]} | size_t{data[2 * i + 1]} << 8 : size - at;
    lengths[i] = want < size - at ? want : size - at;
    if (i == 0) fuzzlumps::AddLump("C_START", data, 0);
    fuzzlumps::AddLump(i == 0 ? "FOG" : i == 1 ? "PATCH" : "FLAT", data + at, lengths[i]);
    if (i == 0) fuzzlumps::AddLump("C_END", data, 0);
    at += lengths[i];
  }
  W_InitLumpHash();
  BlackColorIndex = 1;
  gl_maxtexsize = 1024;
  gl_mipmapping = (data[4] & 0x80) != 0;
  const int32_t slot = data[4] % 16;
  const int32_t frame = (data[4] >> 2) % 33 - 1;
  try {
    R_InitCustomColormaps();
    R_InitColormapTints();
    if (GLTexture* patch = glx_RegisterPatch(W_GetNumForName("PATCH"), false)) {
      glx_PatchBuffer(*patch, slot);
      if (patch->pic_width > 0 && patch->pic_height > 0 && patch->pic_width * int64_t{patch->pic_height} <= 1 << 22) {
        std::vector<uint8_t> mask(static_cast<size_t>(patch->pic_width) * patch->pic_height);
        glx_DrawPatchCoverage(glx_PatchPicture(patch->number), -3, 5, patch->pic_width, patch->pic_height, mask.data());
      }
    }
    if (GLTexture* flat = glx_RegisterFlat(W_GetNumForName("FLAT"), (data[4] & 1) != 0)) glx_FlatBuffer(*flat, frame);
  } catch (const TFuzzFatal&) {
  }
  glx_ShutDownTextures();
  R_ShutDownCustomColormaps();
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
