#include "game/d_gldisplay.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "OPENGL/r_glview.h"
#include "OPENGL/v_canvas.h"
#include "game/am_map.h"
#include "game/c_console.h"
#include "game/d_frame.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/hu_stuff.h"
#include "game/m_menu.h"
#include "resources/v_video.h"
#include "game/ps_overlay.h"

namespace {

constexpr int32_t AUTOMAPFULL = 1;
constexpr int32_t FULLSCREENBLOCKS = 12;

bool LevelShown() { return gamescreen == GS_LEVEL && gametic > 0; }

// No fade between screens until the wipe of this build exists.
void NoFadeStart() {}
void NoFadeEnd() {}
bool FadeDone(int32_t) { return true; }

}  // namespace

TGLOverlayFrame D_GLOverlayFrame() {
  TGLOverlayFrame frame;
  frame.newtic = NewTicFrame;
  frame.menusopen = menuactive;
  frame.plainlevel = gamescreen == GS_LEVEL && automapmode == 0 && !menuactive;
  frame.statusbar = screenblocks < FULLSCREENBLOCKS;
  frame.demoplayback = demoplayback;
  frame.endscreen = gamescreen == GS_EXITSCREEN;
  const int32_t overlay = LevelShown() ? PS_OverlayTopRows() : 0;
  frame.topbandrows = std::max({C_GetConsoleHeight(), overlay, V_ScaleY(HU_GetTopBandRows()), V_ScaleY(DiskIconHeight)});
  return frame;
}

void D_PresentGLFrame() {
  GL_OverlayFrame = D_GLOverlayFrame();
  I_PresentFrame();
}

void D_DisplayFrame() {
  if (NewTicFrame && Canvas32) MT_ZeroMemory(Canvas32, int64_t(CanvasWidth) * CanvasHeight * 4);
  DiskIconHeight = 0;
  if (LevelShown() && automapmode != AUTOMAPFULL) R_FillBackScreen();
  D_DrawFrame();
}

void D_InstallGLFrame() {
  D_TicCalls.DrawFrame = D_DisplayFrame;
  D_FrameCalls.WipeStartScreen = NoFadeStart;
  D_FrameCalls.WipeEndScreen = NoFadeEnd;
  D_FrameCalls.WipeScreen = FadeDone;
}
