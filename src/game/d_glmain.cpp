// The OpenGL build's table and its main routine.
#include "game/d_glmain.h"

#include "Base/c_shellcmds.h"
#include "Base/i_io.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/c_glwebpage.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/r_glview.h"
#include "OPENGL/v_canvas.h"
#include "game/am_map.h"
#include "game/d_gldisplay.h"
#include "game/d_main.h"
#include "game/d_notify.h"
#include "game/hu_lib.h"
#include "game/m_glmenu.h"
#include "resources/v_video.h"

namespace {

// The later test wins: -nofullscreen or -windowed over -fullscreen.
void ReadGLFullScreen() {
  if (M_FindParam("-fullscreen")) gl_fullscreen = true;
  // Only presence counts, not position: -windowed -fullscreen still ends windowed. With none of
  // the three, gl_fullscreen keeps its value.
  if (M_FindParam("-nofullscreen") || M_FindParam("-windowed")) gl_fullscreen = false;
}

// The menus' switch and Alt+Enter (whose argument is the software build's
// mode): the other window mode, applied between frames.
void ToggleFullScreen(int32_t) { V_RequestFullScreenSwitch(); }

// After a size change, what was fitted to the old canvas fits the new one.
void RefitScreenUsers() {
  const TDisplayModeCalls& calls = D_DisplayModeCalls;
  // The automap was closed before the canvas was rebuilt, so it is opened anew here rather than
  // adjusted.
  calls.OpenAutomap();
  calls.AdjustConsole();
  // Refits the view at once instead of waiting for viewsizepending in the next D_DrawFrame.
  R_ExecuteSetViewSize();
  calls.ResizeOverlay();
}

}  // namespace

void D_InstallGLScreenUsers() {
  // The three hooks serve one size change in this order; GL_Main sets them before start-up reaches
  // the video.
  GL_ScreenUsers.close = AM_Close;
  GL_ScreenUsers.rebuild = V_ReInit;
  GL_ScreenUsers.reopen = RefitScreenUsers;
}

void GL_WindowProc(const TWindowEvent& event) {
  // Quitting goes through the menus and the console, never the close button.
  if (event.kind == TWindowEventKind::Close) return;
  I_WindowProc(event);
}

// Every hook must be in place before the last call, because D_KurnMain runs start-up and then a
// loop without an exit, so nothing after it would execute.
[[noreturn]] void GL_Main() {
  I_PlatformDesktopSize(desktopwidth, desktopheight);
  I_SetLogPrefix("GL");
  gl_windowtitle = D_VersionString() + " - " + D_BuildString();
  D_InstallGLScreenUsers();
  V_InstallCanvas();
  HU_CanvasText = true;
  // Replaces the three wipe entries of D_FrameCalls; a later D_ResetFrame would put the default
  // ones back.
  D_InstallGLFrame();
  C_WebPageOpener = C_GoToWebPage;
  D_KurnMain();
}

// Shared code asks this table where the builds differ. A zero machineprogress makes StartMachine
// skip that report, so its progress runs 95, 96, 97. Screen width and height are pointers, so
// readers such as DrawBorder see the current size after a mode change. nodrawkeepsview lets
// D_DrawFrame still render and finish the view under nodrawers, and applydisplaychanges runs at
// the end of each main loop pass.
const TDBuild D_OpenGLBuild = {.mainroutine = GL_Main,
                               .videostartup = GL_InitGraphics,
                               .videoshutdown = I_ShutDownGraphics,
                               .windowproc = GL_WindowProc,
                               .screenwidth = &gl_screenwidth,
                               .screenheight = &gl_screenheight,
                               .readfullscreen = ReadGLFullScreen,
                               .lastsizeswitchwins = true,
                               .applydisplaychanges = V_ApplyPendingDisplayMode,
                               .requestdisplaymode = V_RequestScreenSize,
                               .recordprogress = 95,
                               .videoprogress = 96,
                               .machineprogress = 0,
                               .gwafiles = true,
                               .softwareswitches = false,
                               .nodrawkeepsview = true,
                               .statcopy = true,
                               .renderer = {.init = GL_InitRenderer,
                                            .shutdown = GL_ShutDownRenderer,
                                            .renderplayerframe = R_RenderPlayerView,
                                            .fillviewwindow = GL_FillViewWindow,
                                            .executeviewsizechange = R_ExecuteSetViewSize,
                                            .drawviewborder = GL_DrawViewBorderIfSmaller,
                                            .drawdiskicon = GL_DrawDiskBusyIcon},
                               .present = D_PresentGLFrame,
                               .changefullscreen = ToggleFullScreen,
                               .fillmenupages = M_FillGLMenuPages};
