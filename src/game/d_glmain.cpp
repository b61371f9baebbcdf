// The OpenGL build's table and its main routine.
#include "game/d_glmain.h"

#include "Base/c_shellcmds.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/c_glwebpage.h"
#include "OPENGL/i_glvideo.h"
#include "game/am_map.h"
#include "game/d_main.h"

namespace {

// The later test wins: -nofullscreen or -windowed over -fullscreen.
void ReadGLFullScreen() {
  if (M_FindParam("-fullscreen")) gl_fullscreen = true;
  if (M_FindParam("-nofullscreen") || M_FindParam("-windowed")) gl_fullscreen = false;
}

}  // namespace

void GL_WindowProc(const TWindowEvent& event) {
  // Quitting goes through the menus and the console, never the close button.
  if (event.kind == TWindowEventKind::Close) return;
  I_WindowProc(event);
}

[[noreturn]] void GL_Main() {
  I_PlatformDesktopSize(desktopwidth, desktopheight);
  gl_windowtitle = D_VersionString() + " - " + D_BuildString();
  GL_ScreenUsers.close = AM_Close;
  C_WebPageOpener = C_GoToWebPage;
  D_KurnMain();
}

const TDBuild D_OpenGLBuild = {GL_Main,          GL_InitGraphics, GLVideo::I_ShutDownGraphics,
                               GL_WindowProc,    &gl_screenwidth, &gl_screenheight,
                               ReadGLFullScreen, true, V_ApplyPendingDisplayMode,
                               95,               96,              0,
                               true,             false};
