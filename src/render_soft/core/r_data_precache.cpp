/*
 * Loads the graphics the level uses ahead of drawing and prints what each kind took. Flats,
 * textures and sprites follow the same path: fetch the level's marks, note the heap size, load
 * each marked item, then Report. R_PrecacheLevel also fills the 32-bit flat and wall caches, while
 * R_PrecacheLevelLumps loads only the lumps.
 */
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_levelmarks.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_wallcache32.h"
#include "resources/w_wad.h"

namespace {

// What one kind took: the bytes loaded plus what the heap grew by meanwhile.
void Report(const char* kind, int64_t bytes, int64_t heapbefore) {
  // Loading 2048 KB of lumps while the heap grows by 512 KB reports 2560 KB; a shrinking heap
  // lowers the figure.
  const int64_t total = bytes + HeapAllocatedSize() - heapbefore;
  ConsolePrintf("%6d KB memory usage for %s\r\n", static_cast<int32_t>(total / 1024), std::string(kind));
}

void PrecacheFlats(bool cache32) {
  // Fetched before the heap reading, so memory taken by the marks is not counted as growth.
  const std::vector<uint8_t> marks = R_LevelFlatMarks();
  const int64_t heap = HeapAllocatedSize();
  ConsolePrint(" Precaching flats\r\n");
  int64_t bytes = 0;
  for (int32_t f = 0; f < FlatCount; f++) {
    if (!marks[f]) continue;
    const int32_t lump = R_FlatLumpForNum(f);
    // Held static so that allocations made by R_SelectFlat32 cannot purge the lump; the cache tag
    // afterwards lets the zone reclaim it.
    void* data = W_CacheLumpNum(lump, ZONE_STATIC);
    if (cache32) R_SelectFlat32(f);
    Z_ChangeTag(data, ZONE_CACHE);
    bytes += W_LumpLength(lump);
  }
  Report("flats", bytes, heap);
}

void PrecacheTextures(bool cache32) {
  const std::vector<uint8_t> marks = R_LevelTextureMarks();
  const int64_t heap = HeapAllocatedSize();
  ConsolePrint(" Precaching textures\r\n");
  if (cache32) {
    WallColumnPaletteFraction = 0;
    WallColumnHiresFraction = 0;
  }
  int64_t bytes = 0;
  for (int32_t t = 0; t < TextureCount; t++) {
    if (!marks[t]) continue;
    for (const texturepatch_t& patch : TextureTable[t].patches) {
      // No pointer is kept, so the patch can be purgeable from the start.
      W_CacheLumpNum(patch.patch, ZONE_CACHE);
      bytes += W_LumpLength(patch.patch);
    }
    if (cache32) R_PrecacheWallTexture32(t);
  }
  Report("textures", bytes, heap);
}

void PrecacheSprites() {
  const std::vector<uint8_t> marks = R_LevelSpriteMarks();
  const int64_t heap = HeapAllocatedSize();
  ConsolePrint(" Precaching sprites\r\n");
  int64_t bytes = 0;
  // Bounded by the marks' own size, unlike the loops above, which need a mark for every flat or
  // texture number.
  for (int32_t s = 0; s < static_cast<int32_t>(marks.size()); s++)
    if (marks[s]) bytes += R_PrecacheSpriteLumps(s);
  Report("sprites", bytes, heap);
}

void Precache(bool cache32) {
  ConsolePrint("R_PrecacheLevel()\r\n");
  PrecacheFlats(cache32);
  PrecacheTextures(cache32);
  PrecacheSprites();
}

}  // namespace

void R_PrecacheLevel() { Precache(true); }

void R_PrecacheLevelLumps() { Precache(false); }
