/*
 * Turns palette-indexed pictures into RGBA bytes in main memory. Patch drawing and coverage both
 * run through WalkPatch, which clips a patch's posts to an area and hands each remaining texel to
 * a callback. The buffer builders expect a record whose sizes registration has already filled;
 * they start from a zeroed buffer, so undrawn pixels stay transparent, and return it empty when
 * the record has no size. Flats are raw rows of indexes, so they skip the patch walk and may be
 * rippled as a last step.
 */
#include "OPENGL/gl_texbuffers.h"

#include <algorithm>
#include <cmath>

#include "Base/z_zone.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_translations.h"
#include "resources/v_palette.h"
#include "resources/v_patchreader.h"
#include "resources/w_wad.h"
#include "world/p_allowance.h"

namespace {

// pixel(offset into the area, palette index) for every pixel the patch
// covers inside the area.
template <class F>
void WalkPatch(TPatchRef patch, int32_t x, int32_t y, int32_t width, int32_t height, int32_t stride, F pixel) {
  TPatchReader reader;
  if (!reader.Open(patch)) return;
  // Clips the columns to both the patch and the area: with x = -8, width 64 and an 80-column
  // patch, c runs from 8 to 71 and lands on columns 0 to 63.
  const int32_t last = std::min(reader.width_, width - x);
  for (int32_t c = std::max(0, -x); c < last; c++)
    reader.Posts(c, [&](int32_t row, const uint8_t* texels, int32_t count) {
      const int32_t top = row + y;
      // A post that starts above the area loses its first texels: top = -5 starts at i = 5, which
      // lands on row 0. Otherwise the offset would go negative.
      for (int32_t i = std::max(0, -top); i < count && top + i < height; i++)
        pixel((top + i) * stride + c + x, texels[i]);
    });
}

void PutColour(uint8_t* out, const uint8_t* palette, uint8_t index) {
  std::copy_n(palette + 3 * index, 3, out);
  out[3] = 255;
}

TPatchRef LumpPicture(int32_t lump) {
  if (lump < 0 || lump >= W_NumLumps()) return {nullptr, 0};
  return {W_CacheLumpNum(lump, ZONE_CACHE), W_LumpLength(lump)};
}

// Player slots count from 12, so slot 13 takes the second 256-byte table. Slot 11, a slot outside
// both ranges or a null table pointer gives null, which glx_DrawPatchRGBA takes as no translation.
const uint8_t* SlotTranslation(int32_t slot) {
  if (slot >= 0 && slot < GL_NOTRANSLATION && translationextensions) return translationextensions + 256 * slot;
  if (slot >= GL_PLAYERTRANSLATION && slot < GL_PLAYERTRANSLATION + 3 && translationtables)
    return translationtables + 256 * (slot - GL_PLAYERTRANSLATION);
  return nullptr;
}

std::vector<uint8_t> EmptyBuffer(const GLTexture& record) {
  return std::vector<uint8_t>(static_cast<size_t>(std::max(record.buffer_size, 0)), 0);
}

// The picture's area inside the buffer.
int32_t AreaWidth(const GLTexture& r) { return std::min(r.pic_width, r.buffer_width); }
int32_t AreaHeight(const GLTexture& r) { return std::min(r.pic_height, r.buffer_height); }

// 16.16 ripple offset i of the frame, scaled from 64 texels to `size`.
int32_t RippleShift(int32_t frame, int32_t position, int32_t size) {
  // The mask wraps the index into the row, which equals a modulo only while RIPPLE_ROWLENGTH is a
  // power of two. Before the mask, position 32 of 64 gives index 64 and position 32 of 128 gives
  // 32.
  const auto i = static_cast<int32_t>(std::nearbyint(128.0 * position / size)) & (RIPPLE_ROWLENGTH - 1);
  return static_cast<int32_t>(std::nearbyint(RippleTable[frame * RIPPLE_ROWLENGTH + i] / 65536.0 * size / 64.0));
}

// The C++ remainder keeps the dividend's sign, so -3 over 64 gives -3 and is lifted to 61. The
// size must be positive.
int32_t Wrap(int32_t v, int32_t size) {
  const int32_t r = v % size;
  return r < 0 ? r + size : r;
}

}  // namespace

void glx_DrawPatchRGBA(TPatchRef patch, int32_t x, int32_t y, int32_t width, int32_t height, int32_t stride,
                       const uint8_t* translation, const uint8_t* palette, uint8_t* out) {
  WalkPatch(patch, x, y, width, height, stride, [&](int32_t at, uint8_t index) {
    PutColour(out + 4 * static_cast<size_t>(at), palette, translation ? translation[index] : index);
  });
}

TPatchRef glx_PatchPicture(int32_t lump) {
  if (lump < 0 || lump >= W_NumLumps()) return {nullptr, 0};
  void* data = W_CacheSpriteNum(lump, ZONE_CACHE);
  // A converted picture is the cache's own, well formed.
  if (SpriteLumpCache && SpriteLumpCache->EntryState(lump) > 1) return {data};
  return {data, W_LumpLength(lump)};
}

void glx_DrawPatchCoverage(TPatchRef patch, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* mask) {
  WalkPatch(patch, x, y, width, height, width, [&](int32_t at, uint8_t) { mask[at] = 1; });
}

// The definition's order is kept because later patches overwrite earlier ones where they overlap.
// The texture number is not checked here, so it must be a valid index.
std::vector<TGLPatchPlace> glx_WallTexturePlaces(int32_t texture) {
  const texture_t& definition = TextureTable[static_cast<size_t>(texture)];
  std::vector<TGLPatchPlace> places;
  for (const texturepatch_t& patch : definition.patches) places.push_back({patch.patch, patch.originx, patch.originy});
  if (texture == skytexture && places.size() == 1) places[0].x = places[0].y = 0;
  return places;
}

bool glx_WallTextureHasHoles(int32_t texture) {
  if (texture == skytexture) return false;
  const texture_t& definition = TextureTable[static_cast<size_t>(texture)];
  const int32_t width = definition.width, height = definition.height;
  if (width <= 0 || height <= 0) return false;
  // One byte per pixel at the texture's full size, not the size cut to a buffer, so the answer
  // does not depend on the driver's limit.
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
  for (const TGLPatchPlace& place : glx_WallTexturePlaces(texture))
    glx_DrawPatchCoverage(LumpPicture(place.lump), place.x, place.y, width, height, mask.data());
  return std::find(mask.begin(), mask.end(), 0) != mask.end();
}

// The area limits the drawing while buffer_width sets the row step: a 24-wide picture in a 32-wide
// buffer leaves columns 24 to 31 of each row transparent.
std::vector<uint8_t> glx_WallTextureBuffer(const GLTexture& record) {
  std::vector<uint8_t> buffer = EmptyBuffer(record);
  if (buffer.empty()) return buffer;
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  for (const TGLPatchPlace& place : glx_WallTexturePlaces(record.number))
    glx_DrawPatchRGBA(LumpPicture(place.lump), place.x, place.y, AreaWidth(record), AreaHeight(record),
                      record.buffer_width, nullptr, palette, buffer.data());
  return buffer;
}

std::vector<uint8_t> glx_PatchBuffer(const GLTexture& record, int32_t slot) {
  std::vector<uint8_t> buffer = EmptyBuffer(record);
  if (buffer.empty()) return buffer;
  glx_DrawPatchRGBA(glx_PatchPicture(record.number), 0, 0, AreaWidth(record), AreaHeight(record), record.buffer_width,
                    SlotTranslation(slot), V_ReadPalette(ZONE_CACHE), buffer.data());
  return buffer;
}

std::vector<uint8_t> glx_FlatBuffer(const GLTexture& record, int32_t frame) {
  std::vector<uint8_t> buffer = EmptyBuffer(record);
  if (buffer.empty() || record.number < 0 || record.number >= W_NumLumps()) return buffer;
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  const auto* bytes = static_cast<const uint8_t*>(W_CacheLumpNum(record.number, ZONE_CACHE));
  const int64_t length = W_LumpLength(record.number);
  const int32_t width = AreaWidth(record), height = AreaHeight(record);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      // Source rows are pic_width apart even when the area is narrower. Once a short lump runs
      // out, the remaining pixels stay transparent.
      const int64_t at = int64_t{y} * record.pic_width + x;
      if (at >= length) break;
      PutColour(buffer.data() + 4 * (static_cast<size_t>(y) * record.buffer_width + x), palette, bytes[at]);
    }
  if (frame >= 0) glx_RippleWarp(buffer.data(), record.buffer_width, record.buffer_height, frame);
  return buffer;
}

void glx_RippleWarp(uint8_t* pixels, int32_t width, int32_t height, int32_t frame) {
  if (width <= 0 || height <= 0 || frame < 0 || frame >= RIPPLE_ROWS) return;
  std::vector<int32_t> dx(static_cast<size_t>(height)), dy(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; y++) dx[y] = RippleShift(frame, y, height);
  for (int32_t x = 0; x < width; x++) dy[x] = RippleShift(frame, x, width);
  // Pixels are read from a copy, since working in place would feed already moved pixels into later
  // ones.
  const std::vector<uint8_t> source(pixels, pixels + 4 * static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      const size_t from = static_cast<size_t>(Wrap(y + dy[x], height)) * width + Wrap(x + dx[y], width);
      std::copy_n(source.data() + 4 * from, 4, pixels + 4 * (static_cast<size_t>(y) * width + x));
    }
}
