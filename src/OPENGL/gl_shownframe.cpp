/*
 * Saves the window's back buffer in a texture and hands it back as pixels on request.
 * GL_KeepShownFrame defines the texture anew when its padded size changes, then copies the window
 * into it. GL_ReadShownFrame depends on that copy and gives black when the texture is smaller than
 * the window. The name and the size are shared state, which GL_FreeShownFrame clears together.
 */
#include "OPENGL/gl_shownframe.h"

#include "OPENGL/gl_screentexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_wipe.h"

uint32_t gl_shownframetexture = 0;

namespace {

// The texture's size: powers of two holding the window.
int32_t texwidth = 0, texheight = 0;

}  // namespace

void GL_KeepShownFrame() {
  const int32_t w = GL_WipeImageSide(gl_screenwidth), h = GL_WipeImageSide(gl_screenheight);
  glPushAttrib(GL_TEXTURE_BIT);
  if (!gl_shownframetexture || w != texwidth || h != texheight) {
    GL_FreeShownFrame();
    GL_DefinePictureTexture(gl_shownframetexture, false, w, h, nullptr);
    texwidth = w;
    texheight = h;
  }
  glBindTexture(GL_TEXTURE_2D, gl_shownframetexture);
  // Only the window's part in the lower left corner is written; the padding up to the power of two
  // stays as it is.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, gl_screenwidth, gl_screenheight);
  glPopAttrib();
}

void GL_ReadShownFrame(uint32_t* buffer) {
  const int64_t width = gl_screenwidth, height = gl_screenheight;
  if (!gl_shownframetexture || texwidth < width || texheight < height) {
    std::fill(buffer, buffer + width * height, 0u);
    return;
  }
  // glGetTexImage returns the whole texture, so the padding is read too and dropped row by row
  // below.
  std::vector<uint32_t> image(size_t(int64_t(texwidth) * texheight));
  glPushAttrib(GL_TEXTURE_BIT);
  glBindTexture(GL_TEXTURE_2D, gl_shownframetexture);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.data());
  glPopAttrib();
  for (int64_t y = 0; y < height; y++) {
    const uint32_t* row = image.data() + y * texwidth;
    std::transform(row, row + width, buffer + y * width, [](uint32_t pixel) { return pixel & 0x00FFFFFF; });
  }
}

void GL_FreeShownFrame() {
  if (gl_shownframetexture) {
    const GLuint name = gl_shownframetexture;
    glDeleteTextures(1, &name);
  }
  gl_shownframetexture = 0;
  texwidth = texheight = 0;
}
