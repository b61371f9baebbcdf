// The OpenGL build's texture store: a record per registered picture (wall
// texture, patch, flat), sized at registration and uploaded the first time
// it is bound, one texture name per translation or ripple frame.
#pragma once

#include <cstdint>
#include <string_view>

enum : uint8_t {
  GLTK_NONE = 0,
  GLTK_UNUSABLE = 1,  // registered, too large for the driver; never uploaded
  GLTK_PATCH = 2,
  GLTK_WALL = 3,
  GLTK_FLAT = 4,
  GLTK_SKY = 5,
  GLTK_LIGHT = 6,
};

// Slots of GLTexture::names: 0..10 colour-range translations, 11 the
// untranslated picture, 12..14 player translations, 16..47 ripple frames.
constexpr int32_t GL_TEXTURESLOTS = 48;
constexpr int32_t GL_NOTRANSLATION = 11;
constexpr int32_t GL_PLAYERTRANSLATION = 12;
constexpr int32_t GL_RIPPLESLOT = 16;

struct GLTexture {
  int32_t number = 0;  // wall texture number, or lump number
  int32_t width = 0, height = 0;  // used for drawing
  int32_t left_offset = 0, top_offset = 0;
  int32_t pot_width = 0, pot_height = 0;
  int32_t pic_width = 0, pic_height = 0;
  float flat_scale = 1.0f;
  // The uploaded buffer's size; texture coordinates divide by it.
  int32_t buffer_width = 0, buffer_height = 0;
  int32_t buffer_size = 0;
  float v_scale = 0;  // the part of the texture height the picture fills
  uint32_t names[GL_TEXTURESLOTS] = {};
  uint8_t kind = GLTK_NONE;
  bool mipmap = false;
};

// The driver's largest texture side, and the internal format of uploads.
extern int32_t gl_maxtexsize;
extern int32_t gl_texture_format;
// Set by glx_SetTextureFilter.
extern bool gl_mipmapping;
extern int32_t gl_texfilter;
extern int32_t gl_mipfilter;
extern const char* const gl_tex_filter_names[6];

// The smallest power of two >= n, at most gl_maxtexsize.
int32_t glx_PowerOfTwo(int32_t n);
// The registry entry, created empty when missing; nil outside the registry.
GLTexture* glx_WallTextureRecord(int32_t texture);
GLTexture* glx_LumpTextureRecord(int32_t lump);

// Filled by the first call; later calls return the record as it is.
GLTexture* glx_RegisterTexture(int32_t texture, bool mipmap);
// release: the cached lump may go back to the cache once its header is read.
// Nil for a lump that is no readable picture.
GLTexture* glx_RegisterPatch(int32_t lump, bool release);
GLTexture* glx_RegisterFlat(int32_t lump, bool mipmap);

// Upload on first use and make the texture current. translation: 0..14
// (GL_NOTRANSLATION: none); frame: -1 without ripple, else 0..31.
void glx_BindTexture(GLTexture* record);
void glx_BindPatch(GLTexture* record, int32_t translation);
void glx_BindFlat(GLTexture* record, int32_t frame);
// A new texture name, bound, holding the RGBA pixels: mipmapped with the
// mipmap filters (anisotropic when set), else level 0 alone.
uint32_t glx_UploadPixels(const uint8_t* pixels, int32_t width, int32_t height, bool mipmapped, int32_t wrap);
// For callers that bind textures themselves.
void glx_ForgetBoundTexture();
// A picture file as a new texture name, 0 when none is found.
uint32_t glx_LoadExternalTexture(std::string_view name, bool transparent, int32_t wrap);

// Deletes every texture of the registry and its records; the array stays.
void glx_CleanWallTextures();
void glx_CleanLumpTextures();
// Both, for the console and the menus.
void R_ClearTextureCache();
// Both, and the arrays freed.
void glx_ShutDownTextures();

// gl_tex_filter as a mode 0..5, the text written back upper-cased.
int32_t glx_GetTextureFilterMode();
// The filters of the mode, printed, and its name written to gl_tex_filter.
void glx_SetTextureFilter(int32_t mode);
