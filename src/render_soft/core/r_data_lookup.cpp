/*
 * Works out, for each column of a wall texture, where its texels come from: straight from one
 * patch lump, from a composite block, or nowhere. R_ForEachPatchColumn walks the covered columns
 * and hands each to a visitor; R_GenerateLookup uses it to count patches and posts, then fills
 * TextureColumnPatch, TextureColumnOffset and TextureCompositeSize. The per-texture tables must
 * already be sized, as only their entries are written here.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/w_wad.h"

namespace {

// Every column of the texture blank, its composite gone.
void BlankTexture(int32_t t) {
  std::fill(TextureColumnPatch[t].begin(), TextureColumnPatch[t].end(), TEXTURE_BLANKCOLUMN);
  std::fill(TextureColumnOffset[t].begin(), TextureColumnOffset[t].end(), 0);
  TextureCompositeSize[t] = 0;
}

}  // namespace

void R_ForEachPatchColumn(int32_t t, const TPatchColumnVisit& visit) {
  const texture_t& texture = TextureTable[t];
  for (const texturepatch_t& patch : texture.patches) {
    if (!R_IsPatchLump(patch.patch)) continue;
    // The static tag keeps the lump in memory while visit runs, since data points into it; line by
    // line the visitor may cause other allocations.
    void* lump = W_CacheLumpNum(patch.patch, ZONE_STATIC);
    const auto* data = static_cast<const uint8_t*>(lump);
    const int32_t x1 = patch.originx;
    const int32_t x2 = std::min(x1 + R_PatchWidth(data), static_cast<int32_t>(texture.width));
    // An origin left of the texture skips patch columns: with x1 = -8 the first visit is x = 0,
    // patch column 8.
    for (int32_t x = std::max(x1, 0); x < x2; x++) visit(patch, data, x, x - x1);
    Z_ChangeTag(lump, ZONE_CACHE);
  }
}

void R_GenerateLookup(int32_t t) {
  const texture_t& texture = TextureTable[t];
  const std::string name = char8tostring(texture.name);
  // A block built from an earlier lookup would not match the new offsets.
  if (TextureComposite[t]) Z_Free(TextureComposite[t]);
  BlankTexture(t);
  const int32_t width = texture.width;
  const int32_t height = texture.height;
  if (width <= 0 || height <= 0) {
    I_Warning("R_GenerateLookup(): Texture %s has no size (%d x %d), drawn blank\r\n", name, width, height);
    return;
  }
  std::vector<int32_t>& columnpatch = TextureColumnPatch[t];
  std::vector<int32_t>& columnoffset = TextureColumnOffset[t];
  std::vector<int32_t> patchcount(static_cast<size_t>(width), 0);
  std::vector<int64_t> postcount(static_cast<size_t>(width), 0);
  R_ForEachPatchColumn(t, [&](const texturepatch_t& patch, const uint8_t* data, int32_t x, int32_t column) {
    postcount[x] += R_PatchColumnPosts(data, column);
    patchcount[x]++;
    columnpatch[x] = patch.patch;
    // The 3 skips the first post's header bytes, so the offset lands on a texel.
    columnoffset[x] = R_PatchColumnOffset(data, column) + 3;
  });
  // With a single patch nothing overlaps, so the columns stay pointed at the lump and no composite
  // is needed.
  if (texture.patchcount < 2) {
    for (int32_t x = 0; x < width; x++)
      if (patchcount[x] == 0) I_DevParmWarning("R_GenerateLookup(): column (%d) without a patch (%s)\r\n", x, name);
    return;
  }
  int64_t size = 0;
  for (int32_t x = 0; x < width; x++) {
    if (patchcount[x] > 0) {
      columnpatch[x] = TEXTURE_COMPOSITECOLUMN;
      columnoffset[x] = static_cast<int32_t>(size + 3);
      // Room for the column as posts, 4 bytes of overhead each plus the end marker. At height 128
      // with one post per column, a column takes 5 + 128 = 133 bytes, so the offsets run 3, 136,
      // 269.
      size += 4 * postcount[x] + 1;
    } else {
      I_DevParmWarning("R_GenerateLookup(): column (%d) without a patch (%s, column=%d)\r\n", x, name, x);
    }
    size += height;
  }
  // Offsets and zone blocks are 32-bit.
  if (size > std::numeric_limits<int32_t>::max()) {
    I_Warning("R_GenerateLookup(): Texture %s needs a composite of %d bytes, drawn blank\r\n", name, size);
    BlankTexture(t);
    return;
  }
  TextureCompositeSize[t] = static_cast<int32_t>(size);
  if (size > 65536 - height) I_DevParmWarning("R_GenerateLookup(): texture %d is > 64k\r\n", t);
}
