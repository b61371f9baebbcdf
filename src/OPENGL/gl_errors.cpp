#include "OPENGL/gl_errors.h"

#include <GL/gl.h>

#include "Base/i_error.h"

int32_t glx_ErrorCount = 0;

void glx_CheckErrors([[maybe_unused]] const char* where) {
#ifndef NDEBUG
  // A context that was lost keeps reporting; a bound keeps the loop finite.
  for (int32_t i = 0; i < 32; i++) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    glx_ErrorCount++;
    I_Warning("OpenGL error 0x%04X after %s.\n", static_cast<uint32_t>(error), where);
  }
#endif
}
