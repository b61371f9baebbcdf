/*
 * Draws the end picture over a cleared window, with the OpenGL state saved around it, and finishes
 * the frame; without an image the window is only cleared.
 */
#include "OPENGL/gl_endscreen.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_overlay.h"
#include "OPENGL/gl_screentexture.h"

void GL_DrawEndScreen() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glx_Enter2D();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (const uint32_t* image = GL_EndScreenImage()) {
    GL_DefinePictureTexture(gl_endscreentexture, gl_linear_hud, GL_ENDTEXTUREWIDTH, GL_ENDTEXTUREHEIGHT, image);
    // The picture fills only a corner of the texture: 640/1024 = 0.625 across and 200/256 =
    // 0.78125 down.
    GL_DrawWindowQuad(float(GL_ENDSCREENWIDTH) / GL_ENDTEXTUREWIDTH, float(GL_ENDSCREENHEIGHT) / GL_ENDTEXTUREHEIGHT);
  }
  glDisable(GL_BLEND);
  glx_Leave2D();
  glPopAttrib();
  glx_Finish();
}
