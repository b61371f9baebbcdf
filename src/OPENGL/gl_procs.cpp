#include "OPENGL/gl_procs.h"

#include <SDL.h>

#include <cassert>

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
  // The first GL call of a run: none may come before the context.
  assert(SDL_GL_GetCurrentContext());
  Bind(GLProcs.glActiveTextureARB, "glActiveTextureARB");
  Bind(GLProcs.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
  Bind(GLProcs.glTexImage3D, "glTexImage3D");
  Bind(GLProcs.glTexSubImage3D, "glTexSubImage3D");
  Bind(GLProcs.glBlendEquation, "glBlendEquation");
}
