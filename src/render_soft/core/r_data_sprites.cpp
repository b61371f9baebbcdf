/*
 * Finds the range of sprite lumps and records width and offsets for each valid picture in it.
 * R_InitSpriteLumps empties the old tables, settles the range from the markers, sizes the tables,
 * then walks the range and lets ReadSpriteLump fill one entry at a time. Entries for markers,
 * lumps outside them and bad pictures stay zero, with SpriteLumpPresent telling them apart.
 */
#include "render_soft/core/r_data_sprites.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_voxelsprites.h"
#include "resources/m_lebytes.h"
#include "resources/w_wad.h"

int32_t FirstSpriteLump = 0;
int32_t LastSpriteLump = -1;
int32_t SpriteLumpCount = 0;
std::vector<fixed_t> SpriteLumpWidth;
std::vector<fixed_t> SpriteLumpOffset;
std::vector<fixed_t> SpriteLumpTopOffset;
std::vector<uint8_t> SpriteLumpPresent;

namespace {

// A negative number means not found: (-1, 120) gives 120, (300, 120) gives 120, and two missing
// markers give -1.
int32_t FirstOf(int32_t a, int32_t b) { return a < 0 ? b : (b < 0 ? a : std::min(a, b)); }

int32_t Get16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

// Reads the sizes of one lump inside the markers.
void ReadSpriteLump(int32_t lump) {
  const size_t i = static_cast<size_t>(lump - FirstSpriteLump);
  auto* picture = static_cast<const uint8_t*>(W_CacheSpriteNum(lump, ZONE_STATIC));
  // The size comes from the zone block that holds the picture, not from the lump's directory
  // length.
  if (!picture || !R_IsPatchPicture(picture, Z_BlockInfo(const_cast<uint8_t*>(picture)).size)) {
    I_Warning("R_InitSpriteLumps(): Sprite lump %s (%d) is no valid picture, drawn blank\r\n",
              char8tostring(W_GetNameForNum(lump)), lump);
    return;
  }
  // A width of 41 is stored as 41 * 65536 = 2686976.
  SpriteLumpWidth[i] = Get16(picture) * FRACUNIT;
  SpriteLumpOffset[i] = Get16(picture + 4) * FRACUNIT;
  SpriteLumpTopOffset[i] = Get16(picture + 6) * FRACUNIT;
  SpriteLumpPresent[i] = 1;
  Z_ChangeTag(const_cast<uint8_t*>(picture), ZONE_CACHE);
}

}  // namespace

void R_InitSpriteLumps() {
  R_FreeSpriteLumps();
  VX_GenerateVoxelSprites();
  FirstSpriteLump = FirstOf(W_CheckFirstNumForName("S_START"), W_CheckFirstNumForName("SS_START")) + 1;
  LastSpriteLump = W_GetNumForName("S_END") - 1;
  const int32_t ssend = W_CheckNumForName("SS_END");
  // The later end marker wins: S_END at 500 and SS_END at 620 make 619 the last lump.
  if (ssend > 0 && ssend - 1 > LastSpriteLump) LastSpriteLump = ssend - 1;
  if (LastSpriteLump < FirstSpriteLump) {
    I_Warning("R_InitSpriteLumps(): WAD files have missplaced sprite markers (start=%d, end=%d)\r\n", FirstSpriteLump,
              LastSpriteLump);
    LastSpriteLump = W_NumLumps() - 1;
  }
  R_CreateSpriteLumpCache(W_NumLumps());
  SpriteLumpCount = std::max(LastSpriteLump - FirstSpriteLump + 1, 0);
  const auto count = static_cast<size_t>(SpriteLumpCount);
  SpriteLumpWidth.assign(count, 0);
  SpriteLumpOffset.assign(count, 0);
  SpriteLumpTopOffset.assign(count, 0);
  SpriteLumpPresent.assign(count, 0);
  const name8_t starts[] = {UpperName8("S_START"), UpperName8("SS_START")};
  const name8_t ends[] = {UpperName8("S_END"), UpperName8("SS_END")};
  // The range starts right after a start marker, so the walk begins inside.
  bool inside = true;
  for (int32_t lump = FirstSpriteLump; lump <= LastSpriteLump; lump++) {
    name8_t name = W_GetNameForNum(lump);
    UpperName8InPlace(name);
    // The range can span several marker pairs; lumps between an end and the next start are skipped
    // but keep their index.
    if (name == starts[0] || name == starts[1]) inside = true;
    else if (name == ends[0] || name == ends[1]) inside = false;
    else if (inside) ReadSpriteLump(lump);
  }
}

void R_FreeSpriteLumps() {
  // 0 to -1 is an empty range, so loops over it do not run.
  FirstSpriteLump = 0;
  LastSpriteLump = -1;
  SpriteLumpCount = 0;
  SpriteLumpWidth = {};
  SpriteLumpOffset = {};
  SpriteLumpTopOffset = {};
  SpriteLumpPresent = {};
}
