/*
 * Turns texture and flat numbers into the texel pointers the drawers read. With 32-bit drawers the
 * selection goes to the 32-bit caches; otherwise it sets WallColumnSource8 or FlatSource8 from
 * cached lumps, composites or padded copies. An 8-bit flat's lump is held from R_SelectFlat until
 * R_ReleaseFlat.
 */
#include "render_soft/core/r_data_columns.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_tallcolumns.h"
#include "render_soft/core/r_wallcache32.h"
#include "resources/t_patch.h"
#include "resources/w_wad.h"

const uint8_t* WallColumnSource8 = nullptr;
int32_t WallColumnHeight = 0;
const uint8_t* FlatSource8 = nullptr;
uint8_t FlatSizeCode = 0;

namespace {

constexpr int32_t kFlatTexels = 4096;

// An empty post list, then zeros for as many rows as any texture has.
const std::array<uint8_t, 3 + 32768> blankcolumn = [] {
  std::array<uint8_t, 3 + 32768> column{};
  column[0] = PATCH_POSTEND;
  return column;
}();

// Flat lumps shorter than one 64 x 64 flat, padded with 0; by lump.
std::map<int32_t, std::vector<uint8_t>> flatcopies;
// The lump the 8-bit flat source was cached from, until it is drawn.
const uint8_t* selectedflatlump = nullptr;

}  // namespace

const uint8_t* R_GetWallColumn8(int32_t texture, int32_t column) {
  if (texture < 0 || texture >= TextureCount) I_Error("R_GetWallColumn8(): Invalid texture %d", texture);
  WallColumnHeight = TextureColumnHeight[texture];
  const int32_t width = TextureWidth[texture];
  // Skips the 3-byte post header, so a reader that steps back 3 bytes finds the end marker and one
  // that reads on finds zeros. Returning here also keeps the remainder below from dividing by
  // zero.
  if (width <= 0) return blankcolumn.data() + 3;
  column %= width;
  // The remainder keeps the sign of column: with width 64, column -1 stays -1 and becomes 63 here.
  if (column < 0) column += width;
  const int32_t patch = TextureColumnPatch[texture][column];
  const int32_t offset = TextureColumnOffset[texture][column];
  if (patch == TEXTURE_BLANKCOLUMN) return blankcolumn.data() + 3;
  // A patch of 0 or more is the lump that supplies the whole column; other values mark blank and
  // composite columns.
  if (patch >= 0) {
    const auto* data = static_cast<const uint8_t*>(W_CacheLumpNum(patch, ZONE_LEVEL));
    return R_GetTallColumn(data + offset, W_LumpLength(patch) - offset, texture, column, false);
  }
  // Composites are built on first use, and again whenever their slot is null.
  if (!TextureComposite[texture]) R_BuildCompositeTexture(texture);
  return R_GetTallColumn(TextureComposite[texture] + offset, TextureCompositeSize[texture] - offset, texture, column,
                         true);
}

void R_SelectWallColumn(int32_t texture, int32_t column) {
  if (DrawersAre32Bit) R_GetWallColumn32(texture, column);
  else WallColumnSource8 = R_GetWallColumn8(texture, column);
}

void R_SelectFlat(int32_t flat) {
  if (DrawersAre32Bit) {
    R_SelectFlat32(flat);
    return;
  }
  const int32_t lump = R_FlatLumpForNum(flat);
  const int32_t length = W_LumpLength(lump);
  const auto* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
  // Only one lump is remembered, so release each flat before selecting the next; otherwise the
  // earlier lump stays ZONE_STATIC.
  selectedflatlump = data;
  FlatSizeCode = R_FlatSizeCode(length);
  if (length >= kFlatTexels) {
    FlatSource8 = data;
    return;
  }
  // Map entries do not move when others are added, so FlatSource8 can point into a copy until
  // R_FreeSelectionData. A lump of 1000 bytes is followed by 3096 zeros.
  std::vector<uint8_t>& copy = flatcopies[lump];
  if (copy.empty()) {
    copy.assign(kFlatTexels, 0);
    if (length > 0) std::memcpy(copy.data(), data, static_cast<size_t>(length));
  }
  FlatSource8 = copy.data();
}

void R_ReleaseFlat() {
  // The 32-bit path of R_SelectFlat records no lump, so there is then nothing to retag.
  if (selectedflatlump) Z_ChangeTag(const_cast<uint8_t*>(selectedflatlump), ZONE_CACHE);
  selectedflatlump = nullptr;
}

void R_FreeSelectionData() {
  selectedflatlump = nullptr;
  flatcopies.clear();
  FlatSource8 = nullptr;
  WallColumnSource8 = nullptr;
}
