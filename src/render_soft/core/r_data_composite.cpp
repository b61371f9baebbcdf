#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/z_zone.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/t_patch.h"

namespace {

// A post's top row is one byte and 255 ends the column: a run starting lower
// cannot be stored.
constexpr int32_t kLastPostRow = 254;
constexpr int32_t kMaxPostLength = 255;

// Rewrites a column from its raw texels and mask as posts starting at `out`.
void WritePosts(uint8_t* out, const uint8_t* texels, const uint8_t* mask, int32_t height) {
  int32_t row = 0;
  while (true) {
    while (row < height && !mask[row]) row++;
    if (row >= height || row > kLastPostRow) break;
    int32_t length = 0;
    while (row + length < height && mask[row + length] && length < kMaxPostLength) length++;
    out[0] = static_cast<uint8_t>(row);
    out[1] = static_cast<uint8_t>(length);
    out[2] = 0;
    std::memcpy(out + 3, texels + row, static_cast<size_t>(length));
    out[3 + length] = 0;
    out += PATCH_POSTEXTRA + length;
    row += length;
  }
  out[0] = PATCH_POSTEND;
}

}  // namespace

void R_BuildCompositeTexture(int32_t t) {
  const texture_t& texture = TextureTable[t];
  const int32_t width = texture.width;
  const int32_t height = texture.height;
  auto* block = static_cast<uint8_t*>(Z_Malloc(TextureCompositeSize[t], ZONE_STATIC, &TextureComposite[t]));
  std::memset(block, 0, static_cast<size_t>(TextureCompositeSize[t]));
  const std::vector<int32_t>& columnpatch = TextureColumnPatch[t];
  const std::vector<int32_t>& columnoffset = TextureColumnOffset[t];
  std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  R_ForEachPatchColumn(t, [&](const texturepatch_t& patch, const uint8_t* data, int32_t x, int32_t column) {
    if (columnpatch[x] == TEXTURE_COMPOSITECOLUMN)
      R_DrawColumnPosts(data + R_PatchColumnOffset(data, column), patch.originy, height, block + columnoffset[x],
                        &mask[static_cast<size_t>(x) * height]);
  });
  std::vector<uint8_t> texels(static_cast<size_t>(height));
  for (int32_t x = 0; x < width; x++) {
    if (columnpatch[x] != TEXTURE_COMPOSITECOLUMN) continue;
    uint8_t* column = block + columnoffset[x];
    // A column whose patches hold no post has room for its end marker only.
    std::fill(texels.begin(), texels.end(), 0);
    const int32_t room = std::clamp(TextureCompositeSize[t] - columnoffset[x], 0, height);
    std::memcpy(texels.data(), column, static_cast<size_t>(room));
    WritePosts(column - 3, texels.data(), &mask[static_cast<size_t>(x) * height], height);
  }
  Z_ChangeTag(block, ZONE_CACHE);
}
