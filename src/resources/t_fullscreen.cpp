/*
 * Draws true-colour pictures in place of full-screen lumps, stretched to the frame. A name becomes
 * a lump number, then an index into picturecache, and the first draw of that index loads the file
 * through T_LoadExternalTexture. Later draws reuse the picture or fail at once. Indices are
 * positions in the cache, so they hold only until T_InitPictureCache or T_ShutDownPictureCache
 * empties it.
 */
#include "resources/t_fullscreen.h"

#include <memory>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

TPaletteEffectHook T_PaletteEffectColor32Hook = nullptr;

namespace {

struct picturecache_t {
  std::unique_ptr<TTexture> picture;  // nil: not tried yet, or failed
  // Tells a failed entry from an untried one, since picture is null in both; it stays set until
  // the cache is emptied.
  bool failed = false;
  int32_t lump = -1;
};

std::vector<picturecache_t> picturecache;

// The palette effect through the gamma row, as the 8-bit palette shows it.
uint32_t FrameTint() {
  const uint32_t effect = T_PaletteEffectColor32Hook ? T_PaletteEffectColor32Hook() : 0;
  // 0 tells the caller to skip tinting. With gamma on, even a zero effect goes through the row,
  // because its entry 0 decides the result.
  if (effect == 0 && usegamma == 0) return 0;
  const uint8_t* gamma = V_GammaRow();
  return static_cast<uint32_t>(gamma[(effect >> 16) & 255]) << 16 |
         static_cast<uint32_t>(gamma[(effect >> 8) & 255]) << 8 | gamma[effect & 255];
}

}  // namespace

void T_InitPictureCache() { picturecache.clear(); }

void T_ShutDownPictureCache() {
  picturecache.clear();
  picturecache.shrink_to_fit();
}

int32_t T_PictureCacheIndex(std::string_view name) {
  const int32_t lump = W_CheckNumForName(name);
  // Names that are no lump all share the one entry with lump -1, which fails on its first draw
  // without a file search.
  for (size_t i = 0; i < picturecache.size(); i++)
    if (picturecache[i].lump == lump) return static_cast<int32_t>(i);
  picturecache.emplace_back().lump = lump;
  return static_cast<int32_t>(picturecache.size()) - 1;
}

bool T_DrawFullScreenPicture(std::string_view name, uint32_t* buffer) {
  return T_DrawFullScreenPictureNum(T_PictureCacheIndex(name), buffer);
}

bool T_DrawFullScreenPictureNum(int32_t index, uint32_t* buffer) {
  if (index < 0 || index >= static_cast<int32_t>(picturecache.size())) return false;
  picturecache_t& entry = picturecache[index];
  if (entry.failed) return false;
  if (!entry.picture) {
    if (entry.lump >= 0) entry.picture = T_LoadExternalTexture(char8tostring(W_GetNameForNum(entry.lump)));
    if (!entry.picture) {
      entry.failed = true;
      return false;
    }
  }
  TTexture& picture = *entry.picture;
  const int32_t width = picture.GetWidth();
  const int32_t height = picture.GetHeight();
  const int32_t framewidth = V_FrameWidth(), frameheight = V_FrameHeight();
  if (width <= 0 || height <= 0 || framewidth <= 0 || frameheight <= 0) return false;
  std::vector<uint32_t> row(static_cast<size_t>(width));
  // 16.16 fixed-point steps, rounded down so that the index stays inside the picture: 200 rows
  // over 480 give 27306, and row 479 reads 479 * 27306 >> 16 = 199.
  const uint32_t vstep = static_cast<uint32_t>(height) * 65536u / static_cast<uint32_t>(frameheight);
  const uint32_t hstep = static_cast<uint32_t>(width) * 65536u / static_cast<uint32_t>(framewidth);
  const uint32_t tint = FrameTint();
  // The canvas page covers the scene whatever the picture's alpha.
  const uint32_t opaque = V_DrawsToCanvas() ? 0xFF000000u : 0u;
  uint32_t* dest = buffer;
  uint32_t yfrac = 0;
  for (int32_t r = 0; r < frameheight; r++, yfrac += vstep) {
    const int32_t y = static_cast<int32_t>(yfrac >> 16);
    // 1-byte pictures take the tint inside the row call; other depths get it added here, which
    // also clears the top byte of each pixel.
    if (picture.GetBytesPerPixel() == 1) {
      picture.GetRow32Tinted(y, width, tint, row.data());
    } else {
      picture.GetRow32(y, width, row.data());
      if (tint)
        for (uint32_t& c : row) c = T_ColorAdd(c, tint);
    }
    uint32_t xfrac = 0;
    // The buffer is filled without gaps between rows, so it must hold framewidth * frameheight
    // pixels.
    for (int32_t c = 0; c < framewidth; c++, xfrac += hstep) *dest++ = row[xfrac >> 16] | opaque;
  }
  return true;
}
