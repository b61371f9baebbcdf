/*
 * Keeps the records of pictures used as textures in two registries, one indexed by wall texture
 * number and one by lump number. A registration call finds or creates the record and sizes it
 * once; after that its kind is no longer GLTK_NONE and later calls return it unchanged. Sizing
 * depends on gl_maxtexsize and gl_mipmapping, so both must be set before the first registration.
 * Cleaning deletes the GL names and the records, after which pictures are registered afresh.
 */
#include "OPENGL/gl_textures.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Base/z_zone.h"
#include "OPENGL/gl_texbuffers.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/v_patchreader.h"
#include "resources/w_wad.h"

int32_t gl_maxtexsize = 0;
int32_t gl_texture_format = 0;

namespace {

constexpr int32_t kFlatSide = 64;
constexpr int32_t kLargestSmallFlat = 8192;

using TRegistry = std::vector<std::unique_ptr<GLTexture>>;
TRegistry walltextures;
// Patches and flats share this registry, so a lump keeps whichever kind registered it first.
TRegistry lumptextures;

GLTexture* Record(TRegistry& registry, int32_t count, int32_t n) {
  if (registry.empty() && count > 0) registry.resize(static_cast<size_t>(count));
  if (n < 0 || n >= static_cast<int32_t>(registry.size())) return nullptr;
  std::unique_ptr<GLTexture>& entry = registry[static_cast<size_t>(n)];
  if (!entry) entry = std::make_unique<GLTexture>();
  return entry.get();
}

// The sizes and kind of a first registration, from the picture's size.
void Size(GLTexture& r, int32_t picwidth, int32_t picheight, uint8_t kind) {
  r.pic_width = picwidth;
  r.pic_height = picheight;
  r.pot_width = glx_PowerOfTwo(picwidth);
  r.pot_height = glx_PowerOfTwo(picheight);
  // A mipmapped picture keeps its own size in the buffer, while a plain one is padded to powers of
  // two. With a limit of 1024, a plain 24 x 72 picture gets a 32 x 128 buffer and v_scale 72/128 =
  // 0.5625; mipmapped, it gets a 24 x 72 buffer and v_scale 1.
  if (r.mipmap && gl_mipmapping) {
    r.width = r.pot_width;
    r.height = r.pot_height;
    r.buffer_width = picwidth;
    r.buffer_height = picheight;
  } else {
    r.width = std::min(picwidth, r.pot_width);
    r.height = std::min(picheight, r.pot_height);
    r.buffer_width = r.pot_width;
    r.buffer_height = r.pot_height;
  }
  r.buffer_size = r.buffer_width * r.buffer_height * 4;
  r.v_scale = r.pot_height > 0 ? float(r.height) / float(r.pot_height) : 0.0f;
  // A plain 2048-wide picture under a limit of 1024 gets a 1024-wide buffer and is marked
  // unusable.
  r.kind = r.buffer_width >= picwidth && r.buffer_height >= picheight ? kind : uint8_t{GLTK_UNUSABLE};
}

void Clean(TRegistry& registry) {
  for (std::unique_ptr<GLTexture>& entry : registry) {
    if (!entry) continue;
    for (const uint32_t name : entry->names)
      if (name != 0) glDeleteTextures(1, &name);
    entry.reset();
  }
  // A new record may take a freed one's address.
  glx_ForgetBoundTexture();
}

}  // namespace

int32_t glx_PowerOfTwo(int32_t n) {
  int32_t p = 1;
  while (p < n && p < gl_maxtexsize) p *= 2;
  return std::min(p, std::max(gl_maxtexsize, 1));
}

GLTexture* glx_WallTextureRecord(int32_t texture) { return Record(walltextures, TextureCount, texture); }

GLTexture* glx_LumpTextureRecord(int32_t lump) { return Record(lumptextures, W_NumLumps(), lump); }

GLTexture* glx_RegisterTexture(int32_t texture, bool mipmap) {
  GLTexture* r = glx_WallTextureRecord(texture);
  if (!r || r->kind != GLTK_NONE) return r;
  const texture_t& definition = TextureTable[static_cast<size_t>(texture)];
  r->number = texture;
  r->mipmap = mipmap;
  Size(*r, definition.width, definition.height, GLTK_WALL);
  return r;
}

GLTexture* glx_RegisterPatch(int32_t lump, bool release) {
  GLTexture* r = glx_LumpTextureRecord(lump);
  if (!r || r->kind != GLTK_NONE) return r;
  const TPatchRef picture = glx_PatchPicture(lump);
  TPatchReader reader;
  // On failure kind stays GLTK_NONE, so the next call tries the lump again.
  if (!reader.Open(picture)) return nullptr;
  if (release) Z_ChangeTag(const_cast<uint8_t*>(picture.bytes), ZONE_CACHE);
  r->number = lump;
  r->mipmap = false;
  r->left_offset = reader.left_;
  r->top_offset = reader.top_;
  Size(*r, reader.width_, reader.height_, GLTK_PATCH);
  return r;
}

GLTexture* glx_RegisterFlat(int32_t lump, bool mipmap) {
  GLTexture* r = glx_LumpTextureRecord(lump);
  if (!r || r->kind != GLTK_NONE) return r;
  const int32_t length = W_LumpLength(lump);
  // Up to 8192 bytes the side is 64; 16384 bytes give a side of 128 and, if the driver's limit
  // allows it, a flat_scale of 0.5.
  const int32_t side =
      length > kLargestSmallFlat ? static_cast<int32_t>(std::nearbyint(std::sqrt(double(length)))) : kFlatSide;
  r->number = lump;
  r->mipmap = mipmap;
  Size(*r, side, side, GLTK_FLAT);
  r->flat_scale = float(kFlatSide) / float(r->pot_width);
  return r;
}

void glx_CleanWallTextures() { Clean(walltextures); }

void glx_CleanLumpTextures() { Clean(lumptextures); }

void R_ClearTextureCache() {
  glx_CleanWallTextures();
  glx_CleanLumpTextures();
}

void glx_ShutDownTextures() {
  // The GL names must be deleted first, since freeing the records alone would leave the textures
  // allocated.
  R_ClearTextureCache();
  TRegistry().swap(walltextures);
  TRegistry().swap(lumptextures);
}
