// The software build's table and the one installed.
#include <cstdlib>
#include <string>

#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "game/d_main.h"

namespace {

[[noreturn]] void SoftwareMain() {
  I_PlatformDesktopSize(desktopwidth, desktopheight);
  std::string title = D_VersionString() + " - " + D_BuildString();
  if (!I_CreateMainWindow(title, true, soft_fullscreen == 1, soft_windowxpos, soft_windowypos))
    std::exit(1);
  I_ShowWindowCursor(false);
  D_KurnMain();
}

// The first switch found wins: -fullscreen over the windowed ones.
void ReadSoftwareFullScreen() {
  if (M_FindParam("-fullscreen")) soft_fullscreen = 0;
  else if (M_FindParam("-nofullscreen") || M_FindParam("-windowed")) soft_fullscreen = 2;
}

const TDBuild* installed = &D_SoftwareBuild;

}  // namespace

const TDBuild D_SoftwareBuild = {.mainroutine = SoftwareMain,
                                 .videostartup = I_InitGraphics,
                                 .videoshutdown = I_ShutDownGraphics,
                                 .windowproc = I_WindowProc,
                                 .screenwidth = &soft_screenwidth,
                                 .screenheight = &soft_screenheight,
                                 .readfullscreen = ReadSoftwareFullScreen,
                                 .lastsizeswitchwins = false,
                                 .applydisplaychanges = nullptr,
                                 .recordprogress = 0,
                                 .videoprogress = 95,
                                 .machineprogress = 96,
                                 .gwafiles = false,
                                 .softwareswitches = true};

const TDBuild& D_Build() { return *installed; }

void D_InstallBuild(const TDBuild& build) { installed = &build; }
