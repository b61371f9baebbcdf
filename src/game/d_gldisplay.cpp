#include "game/d_gldisplay.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "OPENGL/gl_endscreen.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/r_glview.h"
#include "OPENGL/v_canvas.h"
#include "game/am_map.h"
#include "game/c_console.h"
#include "game/d_frame.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/e_exitscreen.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/hu_stuff.h"
#include "game/m_draw.h"
#include "game/m_menu.h"
#include "game/mn_glthumbnail.h"
#include "game/tz_hudparts.h"
#include "world/g_flowstate.h"
#include "resources/m_screenshot.h"
#include "resources/v_video.h"
#include "game/ps_overlay.h"

namespace {

constexpr int32_t AUTOMAPFULL = 1;
constexpr int32_t FULLSCREENBLOCKS = 12;
// The work screen of the pause text.
constexpr int32_t PAUSESCREEN = 4;

// The screen of the last fade; -1 before the first.
int32_t lastwipescreen = -1;

bool LevelShown() { return gamescreen == GS_LEVEL && gametic > 0; }

void CaptureEnd() { D_FrameCalls.WipeEndScreen(); }
bool StepFade(int32_t tics) { return D_FrameCalls.WipeScreen(tics); }
void DrawMenusAndConsole() {
  D_FrameCalls.DrawMenus();
  D_FrameCalls.DrawConsole();
}
void SampleFrameTime() { D_FrameCalls.SampleFrameTime(); }
void SetFadeRunning(bool on) {
  wipeinprogress = on;
  if (on) NewTicFrame = true;
}

// The rows of a virtual work screen (copied onto the canvas with colour 0
// transparent) that hold another colour.
void MarkDrawnRows(int32_t screen, TVirtualRows& rows) {
  const uint8_t* pixels = ScreenBuffers[screen];
  if (!pixels) return;
  const int32_t width = V_GetScreenWidth(screen);
  const int32_t height = std::min<int32_t>(V_GetScreenHeight(screen), int32_t(rows.size()));
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* row = pixels + int64_t(y) * width;
    if (std::any_of(row, row + width, [](uint8_t c) { return c != 0; })) rows.set(y);
  }
}

}  // namespace

void TZ_WipeCheckStart() {
  if (GL_WipePending || gamescreen == lastwipescreen || gamescreen == GS_EXITSCREEN) return;
  GL_WipePending = true;
  D_FrameCalls.WipeStartScreen();
  lastwipescreen = gamescreen;
}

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
  // The game HUD and the pause text cover rows of the view as well.
  if (LevelShown()) MarkDrawnRows(HUDSCREEN, frame.extrarows);
  if (paused) MarkDrawnRows(PAUSESCREEN, frame.extrarows);
  return frame;
}

void D_PresentGLFrame() {
  GL_OverlayFrame = D_GLOverlayFrame();
  I_PresentFrame();
}

void D_DisplayFrame() {
  TZ_WipeCheckStart();
  // The fade runs in the present step here, never in the shared frame.
  wipegamescreen = gamescreen;
  if (NewTicFrame && Canvas32) MT_ZeroMemory(Canvas32, int64_t(CanvasWidth) * CanvasHeight * 4);
  DiskIconHeight = 0;
  if (LevelShown() && automapmode != AUTOMAPFULL) R_FillBackScreen();
  D_DrawFrame();
}

void D_InstallGLFrame() {
  D_TicCalls.DrawFrame = D_DisplayFrame;
  D_FrameCalls.WipeStartScreen = GL_WipeStartScreen;
  D_FrameCalls.WipeEndScreen = GL_WipeEndScreen;
  D_FrameCalls.WipeScreen = GL_WipeScreen;
  E_EndScreenOutput = {GL_MakeEndScreenImage, GL_FreeEndScreenImage};
  MN_ThumbnailFrameSource = MN_GLThumbnailFrame;
  // Shots are of the frame shown, taken before its swap.
  M_ScreenShotSource = {&gl_screenwidth, &gl_screenheight, I_ReadShownScreen32TopDown};
  // The menu background: the canvas's colours halved, alpha 128.
  M_ShadeFramePixels = V_ShadeScreen;
  M_ShadeFrameArea = V_CanvasArea;
  GL_WipeCalls = {CaptureEnd, StepFade, DrawMenusAndConsole, SampleFrameTime, SetFadeRunning};
}

void D_ResetGLWipe() { lastwipescreen = -1; }
