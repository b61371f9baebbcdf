// Feeds arbitrary bytes to the sprite lump cache as one sprite lump: the first
// byte chooses whether the rest follows a PNG signature, a "BM" head or
// nothing. Whatever the cache makes of a picture lump must be a column-post
// picture whose header, column offsets and posts stay inside its block and
// whose rows stay inside its height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "resources/m_lebytes.h"
#include "resources/t_manager.h"
#include "resources/t_patch.h"
#include "resources/v_palette.h"
#include "resources/w_wad.h"
#include "fuzz_lumps.h"

namespace {

struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

void Require(bool condition) {
  if (!condition) std::abort();
}

// Every column walked as the column drawing walks tall pictures.
void CheckPicture(const uint8_t* picture, int32_t size) {
  Require(size >= 8);
  const int32_t width = static_cast<int16_t>(GetLE16(picture));
  const int32_t height = static_cast<int16_t>(GetLE16(picture + 2));
  Require(width > 0 && height > 0 && 8 + 4 * width <= size);
  for (int32_t x = 0; x < width; x++) {
    int64_t at = GetLE32(picture + 8 + 4 * x);
    TPostRows rows;
    for (;;) {
      Require(at >= 8 + 4 * width && at < size);
      if (picture[at] == 255) break;
      Require(at + 4 <= size && at + 4 + picture[at + 1] <= size);
      const int32_t top = rows.Next(picture[at]);
      Require(top + picture[at + 1] <= height || picture[at + 1] == 0);
      at += 4 + picture[at + 1];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 18)) return 0;
  PrintHook = fuzzlumps::Discard;
  I_FatalHandler = ThrowFatal;
  static const bool once = [] {
    Z_Init();
    T_Init();
    return true;
  }();
  (void)once;
  const char* heads[] = {"", "\x89PNG\r\n\x1a\n", "BM"};
  const std::string lump =
      std::string(heads[data[0] % 3]) + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string palette(768, '\0');
  for (int32_t i = 0; i < 768; i++) palette[i] = static_cast<char>(i / 3);
  W_ShutDown();
  V_ResetPaletteState();
  fuzzlumps::AddLump("PALETTE", palette.data(), palette.size());
  fuzzlumps::AddLump("SPRTA0", lump.data(), lump.size());
  try {
    R_CreateSpriteLumpCache(W_NumLumps());
    void* picture = W_CacheSpriteNum(1, ZONE_STATIC);
    if (SpriteLumpCache->EntryState(1) > 1)
      CheckPicture(static_cast<const uint8_t*>(picture), Z_BlockInfo(picture).size);
    Require(W_CacheSpriteNum(1, ZONE_STATIC) == picture);
  } catch (const TFuzzFatal&) {
  }
  R_FreeSpriteLumpCache();
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  W_ShutDown();
  I_ResetErrorState();
  return 0;
}
