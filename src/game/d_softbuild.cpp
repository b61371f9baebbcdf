// The software build's table: its video output and renderer.
#include <cstdlib>
#include <string>

#include "Base/c_shellcmds.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "game/d_main.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_border.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_diskicon.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_startup.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewsize.h"

namespace {

// Brings up the window and then hands over to D_KurnMain for good. Because this is marked
// noreturn, D_KurnMain must not come back either: running off the end here would be undefined
// behaviour.
[[noreturn]] void SoftwareMain() {
  // Read while the program has no main window of its own yet.
  I_PlatformDesktopSize(desktopwidth, desktopheight);
  std::string title = D_VersionString() + " - " + D_BuildString();
  // Only a soft_fullscreen of 1 passes true; 0 and 2, the values ReadSoftwareFullScreen stores,
  // both pass false. Without a window the process ends with status 1 before any of the game
  // starts.
  if (!I_CreateMainWindow(title, true, soft_fullscreen == 1, soft_windowxpos, soft_windowypos))
    std::exit(1);
  I_ShowWindowCursor(false);
  // Has to be set before D_KurnMain, since no line after that call is reached.
  C_WebPageOpener = I_OpenWebPageWindowed;
  D_KurnMain();
}

// The first switch found wins: -fullscreen over the windowed ones.
void ReadSoftwareFullScreen() {
  // With neither kind of switch the setting keeps its value. "-windowed -fullscreen" gives 0
  // whatever the order, because the second test runs only when the first finds nothing.
  if (M_FindParam("-fullscreen")) soft_fullscreen = 0;
  else if (M_FindParam("-nofullscreen") || M_FindParam("-windowed")) soft_fullscreen = 2;
}

}  // namespace

// Designated initializers must stay in the order in which TDBuild and TDRenderer declare their
// members. The size entries and borderneedsrebuild are addresses, so D_ReadDisplaySwitches writes
// straight into soft_screenwidth and soft_screenheight, and D_TakeBorderRebuild clears the
// renderer's own flag. With lastsizeswitchwins false, the later row of NAMEDSIZES wins over the
// later switch: "-svga -fullhd" gives 800x600. softwareswitches lets D_ReadDisplaySwitches honour
// -fake3d and -blancbeforerender.
const TDBuild D_SoftwareBuild = {.mainroutine = SoftwareMain,
                                 .videostartup = I_InitGraphics,
                                 .videoshutdown = I_ShutDownGraphics,
                                 .windowproc = I_WindowProc,
                                 .screenwidth = &soft_screenwidth,
                                 .screenheight = &soft_screenheight,
                                 .readfullscreen = ReadSoftwareFullScreen,
                                 .lastsizeswitchwins = false,
                                 .applydisplaychanges = nullptr,
                                 .requestdisplaymode = nullptr,
                                 .recordprogress = 0,
                                 .videoprogress = 95,
                                 .machineprogress = 96,
                                 .gwafiles = false,
                                 .softwareswitches = true,
                                 .renderer = {.init = R_Init,
                                              .shutdown = R_ShutDown,
                                              .ticker = R_Ticker,
                                              .renderplayerframe = R_RenderPlayerFrame,
                                              .fillviewwindow = R_FillViewWindow,
                                              .executeviewsizechange = R_ExecuteViewSizeChange,
                                              .setrenderingfunctions = R_SetRenderingFunctions,
                                              .buildviewborder = R_BuildViewBorder,
                                              .drawviewborder = R_DrawViewBorderIfSmaller,
                                              .drawdiskicon = R_DrawDiskBusyIcon,
                                              .borderneedsrebuild = &borderneedsrebuild,
                                              .storeinterpolation = R_StoreInterpolationData,
                                              .interpolateframe = R_InterpolateFrame,
                                              .restoreinterpolation = R_RestoreInterpolationData,
                                              .resetinterpolation = R_ResetInterpolation,
                                              .shutdowninterpolation = R_ShutDownInterpolation,
                                              .shutdowndepthbuffer = R_ShutDownDepthBuffer,
                                              .freevisplanedata = R_FreeVisplaneData,
                                              .freeslopedata = R_FreeSlopeData,
                                              .free3dfloordata = R_Free3DFloorData,
                                              .shutdownfake3d = R_ShutDownFake3D,
                                              .initdepthbuffer = R_InitDepthBuffer,
                                              .initfake3d = R_InitFake3D},
                                 .present = I_PresentScreen,
                                 .changefullscreen = I_ChangeFullScreen};
