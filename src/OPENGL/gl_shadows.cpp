/*
 * Keeps a table of black styles in steps of 16 map units and picks one by radius.
 */
#include "OPENGL/gl_shadows.h"

#include <algorithm>

GLShadowStyle glx_ShadowStyles[GL_SHADOWSTYLES];

void glx_InitShadows() {
  for (int32_t i = 0; i < GL_SHADOWSTYLES; i++)
    glx_ShadowStyles[i] = {0, 0, 0, static_cast<float>((i + 1) * 16) / 128.0f, 0, 0, 0, 1};
}

void glx_ShutDownShadows() {}

const GLShadowStyle* glx_ShadowForRadius(int32_t radius) {
  // Radius 40 gives index 2, size 48 map units; 240 and above share the last style.
  return &glx_ShadowStyles[std::clamp(radius / 16, 0, GL_SHADOWSTYLES - 1)];
}
