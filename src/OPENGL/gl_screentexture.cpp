#include "OPENGL/gl_screentexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "Base/m_defaults.h"
#include "OPENGL/v_canvas.h"

uint32_t gl_screentexture = 0;
uint32_t gl_endscreentexture = 0;
uint32_t gl_wipetexture = 0;

void GL_SetCanvasFilter(bool linear) {
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GL_CreateScreenTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  gl_screentexture = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL_SetCanvasFilter(gl_linear_hud);
  // The canvas may not be sized yet at the first start-up: the first upload
  // defines the texture again.
  GL_DefineCanvasTexture();
}

void GL_DefineCanvasTexture() {
  // The texture is wider than the canvas: its rows come from the canvas's
  // rows, CanvasWidth apart.
  glTexImage2D(GL_TEXTURE_2D, 0, 4, CanvasTextureWidth, CanvasTextureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  if (Canvas32 && CanvasWidth > 0 && CanvasHeight > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CanvasWidth, CanvasHeight, GL_BGRA, GL_UNSIGNED_BYTE, Canvas32);
}

void GL_DefinePictureTexture(uint32_t& name, bool linear, int32_t width, int32_t height, const uint32_t* pixels) {
  if (!name) {
    GLuint made = 0;
    glGenTextures(1, &made);
    name = made;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  GL_SetCanvasFilter(linear);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
}
