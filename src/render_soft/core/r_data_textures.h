// Wall textures composed from patches by TEXTURE0..2 and PNAMES0/PNAMES, and
// their per-texture tables (all indexed by texture number, TextureCount
// entries). Each column is one column of one patch, a column of a composite
// built on demand, or blank.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Base/d_types.h"
#include "resources/w_names.h"

class TTexture;

// Column patch entries besides a patch lump number (0 or more).
constexpr int32_t TEXTURE_COMPOSITECOLUMN = -1;
constexpr int32_t TEXTURE_BLANKCOLUMN = -2;

struct texturepatch_t {
  int32_t originx;
  int32_t originy;
  int32_t patch;  // lump number
};

struct texture_t {
  name8_t name;  // upper case
  int16_t width = 0;
  int16_t height = 0;
  // Written by the 32-bit wall cache: the external picture (owned; nil until
  // looked up), whether the look-up found none, and the picture's size as a
  // power of two of the texture's.
  int32_t hiresscaleshift = 0;
  TTexture* hirestexture = nullptr;
  bool hiresabsent = false;
  int16_t patchcount = 0;
  std::vector<texturepatch_t> patches;
};

extern int32_t TextureCount;
// Sized once by R_InitTextures and never resized until R_FreeTextures: the
// zone holds addresses of TextureComposite entries as owners.
extern std::vector<texture_t> TextureTable;
extern std::vector<int32_t> TextureWidth;
extern std::vector<fixed_t> TextureHeightFixed;
// The height, raised to 128 when smaller, and that x 65536.
extern std::vector<int32_t> TextureColumnHeight;
extern std::vector<fixed_t> TextureColumnHeightFixed;
// Per column: the patch lump, TEXTURE_COMPOSITECOLUMN or TEXTURE_BLANKCOLUMN;
// and the byte offset of the column's first texel in the lump or composite.
extern std::vector<std::vector<int32_t>> TextureColumnPatch;
extern std::vector<std::vector<int32_t>> TextureColumnOffset;
// The composite block (nil until needed and after the zone reclaims it).
extern std::vector<uint8_t*> TextureComposite;
extern std::vector<int32_t> TextureCompositeSize;
// TextureCount + 1 entries, identity at start; animations rewrite it.
extern std::vector<int32_t> TextureTranslation;

// Reads the patch names and the texture directories and fills every table.
void R_InitTextures();
// The column lookup and composite size of one texture.
void R_GenerateLookup(int32_t texture);
// Builds the composite of a texture with composite columns.
void R_BuildCompositeTexture(int32_t texture);
// Calls visit(patch, lump data, x, patch column) for every column x of the
// texture that a valid patch covers, patch by patch in directory order.
using TPatchColumnVisit =
    std::function<void(const texturepatch_t& patch, const uint8_t* data, int32_t x, int32_t patchcolumn)>;
void R_ForEachPatchColumn(int32_t texture, const TPatchColumnVisit& visit);
// Frees the composites and empties every table.
void R_FreeTextures();
