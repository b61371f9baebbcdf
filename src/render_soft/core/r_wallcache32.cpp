/*
 * Builds wall columns as 32-bit texels, keeps them in cache slots and publishes the chosen one
 * through globals. A request tries the external picture first and falls back to the palette
 * texture. Both paths find a slot by texture, column and fraction, refill it on a miss, stamp it
 * with the game tic and publish it. The fraction globals are inputs to set before a request, and
 * the hi-res path may change them.
 */
#include "render_soft/core/r_wallcache32.h"

#include <algorithm>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_renderhooks.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "world/p_allowance.h"

int32_t WallColumnPaletteFraction = 0;
int32_t WallColumnHiresFraction = 0;
const uint32_t* WallColumnSource32 = nullptr;
int32_t WallColumnScaleShift = 0;

namespace {

constexpr int32_t kMaxHiresSide = 1024;

// The height stays that of the unscaled texture, so readers have to apply the shift: at shift 2 a
// 128-row column has 512 texels.
void Publish(const wallcacheentry_t& entry, int32_t texture, int32_t shift) {
  WallColumnScaleShift = shift;
  WallColumnSource32 = entry.texels;
  WallColumnHeight = TextureColumnHeight[texture];
}

void Use(wallcacheentry_t& entry) { entry.stamp = R_HookGameTic(); }

// The external picture of a texture, looked up once; nil when there is none.
TTexture* HiresPicture(int32_t texture) {
  texture_t& t = TextureTable[texture];
  // Success and failure are both remembered in the texture record, so the search for an external
  // picture runs once per texture.
  if (t.hirestexture || t.hiresabsent) return t.hirestexture;
  std::unique_ptr<TTexture> picture = T_LoadExternalTexture(char8tostring(t.name));
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0 || t.width <= 0 || t.height <= 0) {
    t.hiresabsent = true;
    return nullptr;
  }
  // The shift is the smallest power of two that reaches the height ratio, at most 3: 512 rows over
  // 128 give ratio 4 and shift 2, and ratio 3 also gives 2. It then drops until both sides fit
  // kMaxHiresSide, so a texture 256 wide cannot use shift 3, which would need 2048.
  const int32_t ratio = picture->GetHeight() / t.height;
  int32_t shift = 0;
  while (shift < 3 && (1 << shift) < ratio) shift++;
  while (shift > 0 && ((t.width << shift) > kMaxHiresSide || (t.height << shift) > kMaxHiresSide)) shift--;
  picture->ScaleTo(t.width << shift, t.height << shift);
  if (texture == skytexture) picture->Mirror();
  t.hiresscaleshift = shift;
  // The texture record takes over the picture here; callers only borrow the pointer.
  t.hirestexture = picture.release();
  return t.hirestexture;
}

// Reads picture column x as 32-bit texels: an 8-bit picture through its
// palette with the gamma-corrected tint.
void ReadPictureColumn(TTexture& picture, int32_t x, int32_t count, uint32_t* dest) {
  if (picture.GetBitsPerPixel() == 8 && picture.GetColumn32Tinted(x, count, R_GammaTint32(), dest)) return;
  // A column that yields nothing becomes zero texels, so no stale slot contents show through.
  if (picture.GetColumn32(x, count, dest) == 0) std::fill_n(dest, count, 0u);
}

}  // namespace

void R_GetWallColumn32(int32_t texture, int32_t column) {
  if (!R_GetHiresWallColumn32(texture, column)) R_GetPaletteWallColumn32(texture, column);
  CacheStats32.columntotal++;
}

void R_PrecacheWallTexture32(int32_t texture) { R_GetWallColumn32(texture, 0); }

void R_GetPaletteWallColumn32(int32_t texture, int32_t column) {
  const int32_t fraction = std::clamp(WallColumnPaletteFraction, 0, 7);
  const int32_t key = R_WallCacheKey(texture, column, fraction);
  TWallCacheSlot slot = R_FindWallCacheSlot(R_WallCacheBucket(texture, column, fraction), key);
  if (!slot.hit) {
    CacheStats32.columnmisses++;
    const uint8_t* p = R_GetWallColumn8(texture, column);
    const int32_t height = WallColumnHeight;
    wallcacheentry_t& entry = R_RefillWallCacheSlot(slot.entry, height);
    TextureTable[texture].hiresscaleshift = 0;
    uint32_t* texels = entry.texels;
    // A texture under 128 rows has only its own texels in the 8-bit column:
    // they repeat down the entry.
    const int32_t own = std::clamp<int32_t>(TextureTable[texture].height, 1, height);
    if (fraction > 0) {
      // The next column may come from the same scratch block.
      const std::vector<uint8_t> here(p, p + own);
      const uint8_t* q = R_GetWallColumn8(texture, column + 1);
      // Each fraction has its own 256 by 256 table, indexed by this texel and its neighbour:
      // texels 3 and 5 read entry 773.
      const uint32_t* mix = ColumnMixTables + fraction * 65536;
      for (int32_t i = 0; i < height; i++) texels[i] = mix[here[i % own] * 256 + q[i % own]];
      // Fetched again because reading the neighbour may have overwritten the scratch block the
      // base column was in.
      WallColumnSource8 = R_GetWallColumn8(texture, column);
    } else {
      for (int32_t i = 0; i < height; i++) texels[i] = TranslatedPalette32[p[i % own]];
      WallColumnSource8 = p;
    }
    // The guard texel stands for the row below the last one: the first row again for a wall, but
    // for the sky row 127, or the last row of a shorter column.
    texels[height] = texture == skytexture ? texels[std::min(127, height - 1)] : texels[0];
    slot.key = key;
  }
  Use(*slot.entry);
  Publish(*slot.entry, texture, 0);
}

bool R_HasHiresWallPicture(int32_t texture) { return useexternaltextures && HiresPicture(texture); }

bool R_GetHiresWallColumn32(int32_t texture, int32_t column) {
  if (!useexternaltextures) return false;
  // Known to have no picture: the search could only find the palette column
  // the caller looks up next.
  if (TextureTable[texture].hiresabsent) return false;
  int32_t fraction = std::clamp(WallColumnHiresFraction, 0, 7);
  const int32_t key = R_WallCacheKey(texture, column, fraction);
  TWallCacheSlot slot = R_FindWallCacheSlot(R_WallCacheBucket(texture, column, fraction), key);
  const texture_t& t = TextureTable[texture];
  if (!slot.hit) {
    CacheStats32.columnmisses++;
    TTexture* picture = HiresPicture(texture);
    if (!picture) {
      // The palette path will count this miss itself, so it is taken back here.
      CacheStats32.columnmisses--;
      return false;
    }
    const int32_t width = TextureWidth[texture];
    // Read after HiresPicture, which sets the shift when it first loads the picture.
    const int32_t shift = t.hiresscaleshift;
    // The remainder keeps the sign of the column, so column -1 of a 64-wide texture becomes -1 and
    // then 63.
    int32_t x = column % width;
    if (x < 0) x += width;
    int32_t height = TextureColumnHeight[texture];
    if (shift > 0) {
      const int32_t d = 1 << shift;
      height *= d;
      // Splits the fraction into whole picture columns and a rest. With shift 1 and fraction 5,
      // sub is 1, so picture column 2x + 1 is read and 1 remains as the blend weight.
      const int32_t sub = (fraction * d) >> 3;
      fraction -= (1 << (3 - shift)) * sub;
      x = x * d + sub;
    } else {
      fraction = std::clamp(WallColumnPaletteFraction, 0, 7);
    }
    WallColumnHiresFraction = fraction;
    wallcacheentry_t& entry = R_RefillWallCacheSlot(slot.entry, height);
    uint32_t* texels = entry.texels;
    ReadPictureColumn(*picture, x, height, texels);
    if (fraction > 0) {
      std::vector<uint32_t> next(static_cast<size_t>(height));
      ReadPictureColumn(*picture, x + 1, height, next.data());
      // Converts eighths to a weight out of 65536, so 4 becomes 32768.
      for (int32_t i = 0; i < height; i++) texels[i] = R_ColorMix(texels[i], next[i], fraction * 8192);
    }
    R_CustomColormapTexels32(texels, height);
    // Pictures of 8 bits take their tint while being read; the others are tinted here.
    if (picture->GetBitsPerPixel() != 8) R_TintTexels32(texels, height, true);
    texels[height] = texture == skytexture ? texels[height - 1] : texels[0];
    slot.key = key;
  }
  WallColumnPaletteFraction = WallColumnHiresFraction;
  Use(*slot.entry);
  Publish(*slot.entry, texture, t.hiresscaleshift);
  return true;
}
