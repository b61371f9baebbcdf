#include "OPENGL/gl_procs.h"

#include <SDL.h>

#include "Base/i_error.h"

TGLProcs GLProcs;

namespace {

template <class P>
void Bind(P& proc, const char* name) {
  proc = reinterpret_cast<P>(SDL_GL_GetProcAddress(name));
  if (!proc) I_Error("GL_InitGraphics(): Unable to bind OpenGL entry point %s", name);
}

}  // namespace

void GL_BindEntryPoints() {
  Bind(GLProcs.glActiveTextureARB, "glActiveTextureARB");
  Bind(GLProcs.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
  Bind(GLProcs.glTexImage3D, "glTexImage3D");
  Bind(GLProcs.glTexSubImage3D, "glTexSubImage3D");
  Bind(GLProcs.glBlendEquation, "glBlendEquation");
}
