#include "OPENGL/gl_textures.h"

// No texture directory yet: no picture has a record.
GLTexture* glx_RegisterFlat(int32_t, bool) { return nullptr; }
void glx_BindFlat(GLTexture*, int32_t) {}
GLTexture* glx_RegisterPatch(int32_t, bool) { return nullptr; }
void glx_BindPatch(GLTexture*, int32_t) {}
