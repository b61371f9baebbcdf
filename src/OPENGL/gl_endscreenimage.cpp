#include "OPENGL/gl_endscreen.h"

#include <vector>

#include "OPENGL/v_canvas.h"

// Kept apart from the drawing, which brings the whole video layer along.
namespace {

std::vector<uint32_t> image;

}  // namespace

void GL_MakeEndScreenImage(const uint8_t* picture) {
  if (image.empty()) image.assign(size_t(GL_ENDTEXTUREWIDTH) * GL_ENDTEXTUREHEIGHT, 0);
  for (int32_t y = 0; y < GL_ENDSCREENHEIGHT; y++)
    for (int32_t x = 0; x < GL_ENDSCREENWIDTH; x++)
      image[size_t(y) * GL_ENDTEXTUREWIDTH + x] = CanvasPalette32[picture[y * GL_ENDSCREENWIDTH + x]] | 0xFF000000u;
}

void GL_FreeEndScreenImage() { std::vector<uint32_t>().swap(image); }

const uint32_t* GL_EndScreenImage() { return image.empty() ? nullptr : image.data(); }
