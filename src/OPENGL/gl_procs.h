// The entry points later than OpenGL 1.1, bound through SDL once a context is
// current; the 1.1 calls come straight from libGL.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

struct TGLProcs {
  PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
  PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
  PFNGLTEXIMAGE3DPROC glTexImage3D;
  PFNGLTEXSUBIMAGE3DPROC glTexSubImage3D;
  PFNGLBLENDEQUATIONPROC glBlendEquation;
  // A 1.1 call, reached through the table so that tests can count binds.
  void(APIENTRY* glBindTexture)(GLenum target, GLuint texture) = ::glBindTexture;
};
extern TGLProcs GLProcs;

// Fills GLProcs from the current context; a missing entry point is fatal.
void GL_BindEntryPoints();
