// The texture filters: gl_tex_filter read as a mode, and each mode's
// filters for plain and mipmapped textures.
#include <GL/gl.h>

#include <string>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_strings.h"
#include "OPENGL/gl_textures.h"

// These starting values equal those of mode 1.
bool gl_mipmapping = false;
int32_t gl_texfilter = GL_LINEAR;
int32_t gl_mipfilter = GL_LINEAR;

// A mode is an index into this list and into kModes, so both must keep the same order.
const char* const gl_tex_filter_names[6] = {"GL_NEAREST",
                                            "GL_LINEAR",
                                            "GL_LINEAR_MIPMAP_NEAREST",
                                            "GL_NEAREST_MIPMAP_NEAREST",
                                            "GL_NEAREST_MIPMAP_LINEAR",
                                            "GL_LINEAR_MIPMAP_LINEAR"};

namespace {

struct TFilterMode {
  bool mipmapping;
  int32_t texfilter, mipfilter;
};

constexpr TFilterMode kModes[6] = {
    {false, GL_NEAREST, GL_NEAREST},
    {false, GL_LINEAR, GL_LINEAR},
    {true, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    {true, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
    {true, GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
    {true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
};

// The plain filters' names are entries 0 and 1 of the list.
const char* FilterName(int32_t filter) { return gl_tex_filter_names[filter == GL_NEAREST ? 0 : 1]; }

}  // namespace

int32_t glx_GetTextureFilterMode() {
  gl_tex_filter = UpperCaseAscii(gl_tex_filter);
  // Mode 1 is left out because it is also the fallback: "GL_LINEAR" and unknown text both give 1,
  // while "gl_nearest" has been upper-cased by now and gives 0.
  for (const int32_t mode : {3, 2, 4, 5, 0})
    if (gl_tex_filter == gl_tex_filter_names[mode]) return mode;
  return 1;
}

// An out-of-range mode becomes 1. The name written back at the end makes glx_GetTextureFilterMode
// return the same mode. Texture records already registered keep the sizes chosen under the earlier
// gl_mipmapping until they are cleaned, because sizing happens at first registration only.
void glx_SetTextureFilter(int32_t mode) {
  if (mode < 0 || mode > 5) mode = 1;
  const TFilterMode& m = kModes[mode];
  gl_mipmapping = m.mipmapping;
  gl_texfilter = m.texfilter;
  gl_mipfilter = m.mipfilter;
  if (!m.mipmapping) {
    ConsolePrintf("Using %s for textures.\r\n", std::string(FilterName(m.texfilter)));
  } else {
    ConsolePrintf("Using %s for normal textures.\r\n", std::string(FilterName(m.texfilter)));
    ConsolePrintf("Using %s for mipmap textures.\r\n", std::string(gl_tex_filter_names[mode]));
  }
  gl_tex_filter = gl_tex_filter_names[mode];
}
