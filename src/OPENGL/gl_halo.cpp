/*
 * Makes one square light texture from the light boost table on first use, and binds it with
 * blending, alpha test and colour set for drawing halos. The pointer halo tells whether the
 * texture exists; shutting down clears it, so the next use uploads a new one.
 */
#include "OPENGL/gl_halo.h"

#include <GL/gl.h>

#include <vector>

#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_lightboost.h"

namespace {

GLTexture* halo = nullptr;

constexpr int32_t SIZE = LIGHTBOOSTSIZE;

void MakeHalo() {
  static GLTexture record;
  record = GLTexture{};
  record.kind = GLTK_LIGHT;
  record.width = record.height = record.pot_width = record.pot_height = SIZE;
  record.pic_width = record.pic_height = record.buffer_width = record.buffer_height = SIZE;
  record.buffer_size = SIZE * SIZE * 4;
  record.mipmap = gl_mipmapping;
  std::vector<uint8_t> pixels(static_cast<size_t>(record.buffer_size));
  for (int32_t i = 0; i < SIZE; i++)
    for (int32_t j = 0; j < SIZE; j++) {
      uint8_t* p = &pixels[static_cast<size_t>((i * SIZE + j) * 4)];
      // All four channels get the same value, so alpha fades along with the brightness.
      p[0] = p[1] = p[2] = p[3] = glx_HaloTexel(i, j);
    }
  record.names[GL_NOTRANSLATION] = glx_UploadPixels(pixels.data(), SIZE, SIZE, record.mipmap, GL_REPEAT);
  halo = &record;
}

}  // namespace

uint8_t glx_HaloTexel(int32_t row, int32_t column) {
  if (!lightboosttable) R_InitLightBoost();
  const uint32_t boost = lightboosttable[row * SIZE + column];
  // Table values count from 65536 as no boost: 98304 leaves 32768, which gives 128. A value
  // outside 65536 to 131071 would wrap in the byte.
  return static_cast<uint8_t>((boost - 65536u) >> 8);
}

void glx_InitLightTexture() {
  // The bind below goes straight to OpenGL, so the remembered texture would no longer match.
  glx_ForgetBoundTexture();
  if (!halo) MakeHalo();
  glBindTexture(GL_TEXTURE_2D, halo->names[GL_NOTRANSLATION]);
}

void glx_BeginLightHalo(float red, float green, float blue) {
  glx_InitLightTexture();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GEQUAL, 0.01f);
  glColor4f(red, green, blue, 0.5f);
}

const GLTexture* glx_LightTextureRecord() { return halo; }

void glx_ShutDownLightTexture() {
  if (!halo) return;
  const GLuint name = halo->names[GL_NOTRANSLATION];
  glDeleteTextures(1, &name);
  halo = nullptr;
}
