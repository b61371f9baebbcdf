// The OpenGL build's picture records and their binding as the 2D drawing and
// the renderer reach them. Registration finds no record until the texture
// directories exist, and binding a null record binds nothing.
#pragma once

#include <cstdint>

struct GLTexture {
  int32_t number = 0;
  int32_t width = 0, height = 0;
  int32_t left_offset = 0, top_offset = 0;
  int32_t pot_width = 0, pot_height = 0;
  int32_t pic_width = 0, pic_height = 0;
};

// The translation of an untranslated picture.
constexpr int32_t GL_NOTRANSLATION = 11;

GLTexture* glx_RegisterFlat(int32_t lump, bool mipmap);
// frame: -1 without ripple, else 0..31.
void glx_BindFlat(GLTexture* record, int32_t frame);
// release: the cached lump may go back to the cache once its header is read.
GLTexture* glx_RegisterPatch(int32_t lump, bool release);
void glx_BindPatch(GLTexture* record, int32_t translation);

// The driver's largest texture side, and the internal format of uploads.
extern int32_t gl_maxtexsize;
extern int32_t gl_texture_format;

// gl_tex_filter as a mode 0..5, and the filters of that mode set.
int32_t glx_GetTextureFilterMode();
void glx_SetTextureFilter(int32_t mode);
// Every texture of the wall and of the lump registry deleted.
void glx_CleanWallTextures();
void glx_CleanLumpTextures();
