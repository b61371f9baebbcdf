// Binding and upload of the texture store's records, and the replacement
// pictures that stand in for the game's own.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_texbuffers.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_textures.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/w_wad.h"

namespace {

// What was bound last through the store.
const GLTexture* lastrecord = nullptr;
int32_t lasttranslation = -1;
int32_t lastframe = -1;

// Whether the request repeats the last one; else it becomes the last one.
bool Repeated(const GLTexture* record, int32_t translation, int32_t frame) {
  // One record owns several textures, so translation and ripple frame belong to the comparison as
  // well.
  if (record == lastrecord && translation == lasttranslation && frame == lastframe) return true;
  lastrecord = record;
  lasttranslation = translation;
  lastframe = frame;
  return false;
}

void Bind(uint32_t name) { GLProcs.glBindTexture(GL_TEXTURE_2D, name); }

// A record that cannot be drawn so: untextured, and not remembered.
void Refuse(bool translation) {
  Bind(0);
  lastrecord = nullptr;
  if (translation) lasttranslation = -1;
}

bool Mipmapped(bool mipmap) { return mipmap && gl_mipmapping; }

void SetFilters(bool mipmapped) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl_texfilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? gl_mipfilter : gl_texfilter);
  // Anisotropy is requested only along with mipmaps.
  if (mipmapped && gl_texture_filter_anisotropic)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2.0f);
}

void UploadBuffer(const GLTexture& r, const std::vector<uint8_t>& buffer, int32_t wrap, uint32_t& slot) {
  // Storing the name in the record's slot is what lets later binds skip the upload.
  slot = glx_UploadPixels(buffer.data(), r.buffer_width, r.buffer_height, Mipmapped(r.mipmap), wrap);
}

bool HasHoles(const GLTexture& r) {
  // Patches and lights always count as having holes, walls only when their texture has some, and
  // other kinds never.
  if (r.kind == GLTK_PATCH || r.kind == GLTK_LIGHT) return true;
  return r.kind == GLTK_WALL && glx_WallTextureHasHoles(r.number);
}

// Up to the largest size: 2^e x the record's drawing size, 2^e covering the
// picture's height over the record's.
int32_t ReplacementScale(const TTexture& picture, const GLTexture& r) {
  // A 64 x 64 record with a picture 256 high gives k = 4 and scale 4; with a largest size of 128
  // the second loop lowers it to 2. A k of 3 rounds up to 4, and a picture lower than the record,
  // or a record without height, gives 1.
  const int32_t k = r.height > 0 ? picture.GetHeight() / r.height : 0;
  int32_t e = 0;
  while ((1 << e) < k && (1 << e) < gl_maxtexsize) e++;
  while (e > 0 && ((r.width << e) > gl_maxtexsize || (r.height << e) > gl_maxtexsize)) e--;
  return 1 << e;
}

// The picture in the top-left corner of a power-of-two texture.
uint32_t UploadPicture(const TTexture& picture, bool mipmapped, int32_t wrap) {
  const int32_t w = picture.GetWidth(), h = picture.GetHeight();
  const uint8_t* pixels = picture.GetImageData();
  // gluBuild2DMipmaps accepts sides of any length, so only the plain upload needs padding.
  if (mipmapped) return glx_UploadPixels(pixels, w, h, true, wrap);
  const int32_t potw = glx_PowerOfTwo(w), poth = glx_PowerOfTwo(h);
  if (potw == w && poth == h) return glx_UploadPixels(pixels, w, h, false, wrap);
  // The padding is zero, that is transparent black. The minimums in the copy keep it inside the
  // buffer should a padded side be shorter than the picture's.
  std::vector<uint8_t> buffer(static_cast<size_t>(potw) * poth * 4, 0);
  for (int32_t y = 0; y < std::min(h, poth); y++)
    std::copy_n(pixels + 4 * static_cast<size_t>(y) * w, 4 * std::min(w, potw), buffer.data() + 4 * static_cast<size_t>(y) * potw);
  return glx_UploadPixels(buffer.data(), potw, poth, false, wrap);
}

// The replacement picture of the name into the slot of frame; false when
// there is none.
bool Replacement(GLTexture& r, const std::string& name, int32_t frame) {
  if (!useexternaltextures) return false;
  std::unique_ptr<TTexture> picture = T_LoadExternalTexture(name);
  if (!picture) return false;
  picture->ConvertTo32bit();
  picture->SwapRGB();
  // Flats and skies are made opaque even if the picture has alpha. Other kinds keep their alpha;
  // without one, holes come from the transparent colours if the record can have them, and
  // otherwise the picture becomes solid.
  if (r.kind == GLTK_FLAT || r.kind == GLTK_SKY) {
    picture->MakeOpaque();
  } else if (!picture->HasAlpha()) {
    if (HasHoles(r)) {
      picture->ApplyTransparentColors();
    } else {
      picture->ClearTransparentColors();
      picture->SetAlpha(255);
    }
  }
  // Each ripple frame loads the picture afresh and warps it before scaling, and fills a slot of
  // its own.
  if (frame >= 0) glx_RippleWarp(picture->GetImageData(), picture->GetWidth(), picture->GetHeight(), frame);
  // Both sides become the same multiple of the record's size, so texture coordinates worked out
  // from the record still fit: 40/64 equals 160/256.
  const int32_t scale = ReplacementScale(*picture, r);
  picture->ScaleTo(r.width * scale, r.height * scale);
  r.names[frame < 0 ? GL_NOTRANSLATION : GL_RIPPLESLOT + frame] =
      UploadPicture(*picture, Mipmapped(r.mipmap), GL_REPEAT);
  return true;
}

std::string LumpName(int32_t lump) { return char8tostring(W_GetNameForNum(lump)); }

}  // namespace

uint32_t glx_UploadPixels(const uint8_t* pixels, int32_t width, int32_t height, bool mipmapped, int32_t wrap) {
  GLuint name = 0;
  // Each call makes a new texture and leaves it bound; the caller owns the name. The bind
  // functions rely on this and do not bind again after an upload.
  glGenTextures(1, &name);
  Bind(name);
  if (mipmapped)
    gluBuild2DMipmaps(GL_TEXTURE_2D, gl_texture_format, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, gl_texture_format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  SetFilters(mipmapped);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return name;
}

void glx_BindTexture(GLTexture* r) {
  // Runs before the checks and already notes the request, which is why Refuse has to take a
  // rejected one back.
  if (Repeated(r, -1, -1)) return;
  // A null record unbinds here, whereas glx_BindPatch and glx_BindFlat leave the binding as it is.
  if (!r) return Bind(0);
  if (r->kind != GLTK_WALL && r->kind != GLTK_SKY) return Refuse(true);
  uint32_t& slot = r->names[GL_NOTRANSLATION];
  // Cheapest source first: the texture made earlier, then a replacement picture, then the buffer
  // built from the game's own data.
  if (slot != 0) return Bind(slot);
  if (Replacement(*r, char8tostring(TextureTable[static_cast<size_t>(r->number)].name), -1)) return;
  UploadBuffer(*r, glx_WallTextureBuffer(*r), GL_REPEAT, slot);
}

void glx_BindPatch(GLTexture* r, int32_t translation) {
  if (Repeated(r, translation, -1) || !r) return;
  if (r->kind != GLTK_PATCH || translation < 0 || translation >= GL_PLAYERTRANSLATION + 3) return Refuse(true);
  uint32_t& slot = r->names[translation];
  if (slot != 0) return Bind(slot);
  // Replacements serve only the untranslated slot; translated pictures are built from the game's
  // patch.
  if (translation == GL_NOTRANSLATION && Replacement(*r, LumpName(r->number), -1)) return;
  // Clamped, since a patch is not tiled and filtering would otherwise mix in the opposite edge.
  UploadBuffer(*r, glx_PatchBuffer(*r, translation), GL_CLAMP, slot);
}

void glx_BindFlat(GLTexture* r, int32_t frame) {
  if (Repeated(r, -1, frame) || !r) return;
  // Frame -1 is the still flat; frames from 0 must fit the slots after GL_RIPPLESLOT.
  if (r->kind != GLTK_FLAT || frame < -1 || frame >= GL_TEXTURESLOTS - GL_RIPPLESLOT) return Refuse(false);
  uint32_t& slot = r->names[frame < 0 ? GL_NOTRANSLATION : GL_RIPPLESLOT + frame];
  if (slot != 0) return Bind(slot);
  if (Replacement(*r, LumpName(r->number), frame)) return;
  UploadBuffer(*r, glx_FlatBuffer(*r, frame), GL_REPEAT, slot);
}

void glx_ForgetBoundTexture() {
  // Needed after a bind that went past the store; otherwise the next request for the remembered
  // record would be skipped while another texture is bound.
  lastrecord = nullptr;
  lasttranslation = -1;
  lastframe = -1;
}

uint32_t glx_LoadExternalTexture(std::string_view name, bool transparent, int32_t wrap) {
  std::unique_ptr<TTexture> picture = T_LoadExternalTexture(name);
  // 0 means there is no such picture. Nothing is cached, so each successful call uploads a new
  // texture that the caller must keep and delete.
  if (!picture) return 0;
  picture->ConvertTo32bit();
  picture->SwapRGB();
  if (!picture->HasAlpha()) {
    if (transparent) {
      picture->ApplyTransparentColors();
    } else {
      picture->ClearTransparentColors();
      picture->SetAlpha(255);
    }
  }
  // Stretched rather than padded, so coordinates 0..1 cover the whole picture.
  picture->ScaleTo(glx_PowerOfTwo(picture->GetWidth()), glx_PowerOfTwo(picture->GetHeight()));
  // The store's memo does not know this texture is current now.
  glx_ForgetBoundTexture();
  return glx_UploadPixels(picture->GetImageData(), picture->GetWidth(), picture->GetHeight(), gl_mipmapping, wrap);
}
