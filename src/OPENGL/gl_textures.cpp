#include "OPENGL/gl_textures.h"

// No texture directory yet: no picture has a record.
GLTexture* glx_RegisterFlat(int32_t, bool) { return nullptr; }
void glx_BindFlat(GLTexture*, int32_t) {}
GLTexture* glx_RegisterPatch(int32_t, bool) { return nullptr; }
void glx_BindPatch(GLTexture*, int32_t) {}

int32_t gl_maxtexsize = 0;
int32_t gl_texture_format = 0;

// No filter modes and no registries yet.
int32_t glx_GetTextureFilterMode() { return 1; }
void glx_SetTextureFilter(int32_t) {}
void glx_CleanWallTextures() {}
void glx_CleanLumpTextures() {}
