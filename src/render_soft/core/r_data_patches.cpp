/*
 * Checks picture lumps and reads their columns. R_IsPatchLump remembers its verdict per lump in
 * patchchecks, so the full check and its warning happen once until R_ForgetPatchChecks. The
 * readers do no bounds checks on the picture and rely on that verdict.
 */
#include "render_soft/core/r_data_patches.h"

#include <algorithm>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "resources/m_lebytes.h"
#include "resources/t_patch.h"
#include "resources/w_wad.h"

namespace {

// Per lump: 0 not checked, 1 valid, -1 bad.
std::vector<int8_t> patchchecks;

}  // namespace

bool R_IsPatchPicture(const void* data, int32_t size) {
  if (!data || size <= 0) return false;
  TAttachableMemoryStream stream(const_cast<void*>(data), size);
  return T_IsPatchInFile(stream, 0, size);
}

bool R_IsPatchLump(int32_t lump) {
  if (lump < 0 || lump >= W_NumLumps()) return false;
  // Lumps added since the last call get 0 and are checked when first asked for.
  if (static_cast<int32_t>(patchchecks.size()) < W_NumLumps()) patchchecks.resize(static_cast<size_t>(W_NumLumps()), 0);
  int8_t& check = patchchecks[static_cast<size_t>(lump)];
  if (check == 0) {
    const void* data = W_CacheLumpNum(lump, ZONE_CACHE);
    check = R_IsPatchPicture(data, W_LumpLength(lump)) ? 1 : -1;
    if (check < 0)
      I_Warning("R_IsPatchLump(): Lump %s (%d) is no valid picture, drawn blank\r\n",
                char8tostring(W_GetNameForNum(lump)), lump);
  }
  return check > 0;
}

void R_ForgetPatchChecks() {
  patchchecks.clear();
  patchchecks.shrink_to_fit();
}

int32_t R_PatchWidth(const uint8_t* patch) { return static_cast<int16_t>(GetLE16(patch)); }

int32_t R_PatchColumnOffset(const uint8_t* patch, int32_t column) {
  return GetLE32(patch + PATCH_HEADERSIZE + 4 * column);
}

int32_t R_PatchColumnPosts(const uint8_t* patch, int32_t column) {
  int32_t posts = 0;
  // Each step moves by the post's own length byte, so a column without its end marker would run on
  // past the picture.
  for (const uint8_t* post = patch + R_PatchColumnOffset(patch, column); post[0] != PATCH_POSTEND;
       post += PATCH_POSTEXTRA + post[1])
    posts++;
  return posts;
}

void R_DrawColumnPosts(const uint8_t* post, int32_t originy, int32_t height, uint8_t* out, uint8_t* mask) {
  TPostRows rows;
  for (; post[0] != PATCH_POSTEND; post += PATCH_POSTEXTRA + post[1]) {
    // Next is called for every post, even one clipped away entirely, so rows sees the whole column
    // in order.
    const int32_t top = originy + rows.Next(post[0]);
    // Rows above the top are skipped in the source too: with top = -10 the loop starts at i = 10
    // and writes post[13] to out[0].
    for (int32_t i = std::max(0, -top); i < post[1] && top + i < height; i++) {
      out[top + i] = post[3 + i];
      if (mask) mask[top + i] = 255;
    }
  }
}
