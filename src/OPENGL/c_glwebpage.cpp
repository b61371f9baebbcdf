/*
 * Opens a web address through the shell; fullscreen stays off even on failure.
 */
#include "OPENGL/c_glwebpage.h"

#include "Base/i_shellopen.h"
#include "Base/m_defaults.h"
#include "OPENGL/i_glvideo.h"

bool C_GoToWebPage(const std::string& address) {
  if (gl_fullscreen) GL_ChangeFullScreen(false);
  return I_ShellOpen(address);
}
