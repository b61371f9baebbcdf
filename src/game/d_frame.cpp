/*
 * Builds each picture by calling the screens, the renderer and the platform through the
 * D_FrameCalls table. D_DrawFrame draws the current screen, then the player's view and border,
 * then pause text, HUD, menus and console, and ends in either D_FinishFrame or a fade that runs to
 * its end before returning. What the previous frame showed is kept in file-level variables, and
 * the new values are stored only after the drawing steps have compared them. The exit screen and
 * nodrawers paths return early and leave those variables alone.
 */
#include "game/d_frame.h"

#include <cmath>
#include <cstring>

#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/c_console.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/d_title.h"
#include "game/e_exitscreen.h"
#include "game/f_finale.h"
#include "game/hu_stuff.h"
#include "game/m_menu.h"
#include "game/mn_text.h"
#include "game/st_stuff.h"
#include "game/tz_briefing.h"
#include "game/tz_debriefing.h"
#include "game/tz_hud.h"
#include "game/tz_wipe.h"
#include "game/d_renderer.h"
#include "render_soft/core/r_view.h"
#include "resources/m_screenshot.h"
#include "resources/v_copyrect.h"
#include "resources/v_pages.h"
#include "resources/v_palette.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "game/ps_overlay.h"
#include "world/p_player.h"

int32_t lastframescreen = -1;
int32_t wipegamescreen = -1;
int32_t borderdrawcount = 0;
int32_t diskiconhold = -1;
bool wipeinprogress = false;

namespace {

constexpr int32_t VIEWFILLCOLOUR = 63, HOMCOLOUR = 234;
constexpr int32_t DISKICONTICS = 4;
constexpr int32_t PAUSESCREEN = 4;
constexpr int32_t AUTOMAPFULL = 1, AUTOMAPOVERLAY = 2;

bool oldmenuactive = false;
bool oldviewactive = false;
bool oldmultithread = false;

void SetTitlePalette() {
  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  I_SetScreenPalette(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
}

void CopyPauseScreen() {
  V_CopyRectMasked(0, 0, PAUSESCREEN, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
}

void TakeQuietScreenShot(std::string_view name) { M_SaveScreenShot(name, true); }

// Filled by position, so the order must match the members of TFrameCalls. Many entries share the
// signature void(), and two of them swapped would still compile.
constexpr TFrameCalls DEFAULTCALLS = {
    E_DrawEndScreen,   HU_SampleFrameTime, D_ExecuteViewSizeChange, D_SetRenderingFunctions,
    TZ_WipeStartScreen, TZ_WipeEndScreen,  TZ_WipeScreen,           HU_EraseWidgets,
    AM_DrawMap,        TZ_DrawTarnoHud,    ST_UpdatePalette,        TZ_DrawBriefing,
    TZ_DrawDebriefing, F_DrawFinale,       D_DrawTitlePage,         D_RenderView,
    SetTitlePalette,   D_BuildViewBorder,  D_DrawViewBorder,        MN_DrawCenteredText,
    CopyPauseScreen,   HU_Drawer,          PS_DrawOverlay,          M_DrawMenus,
    C_DrawConsole,     D_DrawDiskIcon,     NetUpdate,               D_PresentFrame,
    TakeQuietScreenShot, V_DrawPage,       V_DrawPatchNum,
};

bool LevelShown() { return gamescreen == GS_LEVEL && gametic > 0; }

void DrawScreen() {
  switch (gamescreen) {
    case GS_LEVEL:
      if (!LevelShown()) break;
      if (automapmode == AUTOMAPFULL) {
        D_FrameCalls.DrawAutomap();
        D_FrameCalls.DrawGameHud();
        D_FrameCalls.DrawStatusBar();
      }
      break;
    case GS_BRIEFING:
      D_FrameCalls.DrawBriefing();
      break;
    case GS_DEBRIEFING:
      D_FrameCalls.DrawDebriefing();
      break;
    case GS_FINALE:
      D_FrameCalls.DrawFinale();
      break;
    case GS_TITLEPAGE:
      D_FrameCalls.DrawTitlePage();
      break;
    default:
      break;
  }
}

// True when the HUD text is to be drawn.
bool DrawView() {
  if (LevelShown() && automapmode != AUTOMAPFULL) {
    D_FrameCalls.RenderView(&players[displayplayer]);
    D_FrameCalls.DrawGameHud();
    if (automapmode == AUTOMAPOVERLAY) D_FrameCalls.DrawAutomap();
    return true;
  }
  // lastframescreen still holds the previous frame's screen here, so the palette is set on the
  // first frame of a non-level screen and not again while that screen stays.
  if (gamescreen != GS_LEVEL && gamescreen != lastframescreen) D_FrameCalls.SetPalette();
  return false;
}

// True when the border was redrawn.
bool DrawBorder() {
  if (gamescreen != GS_LEVEL) return false;
  if (D_TakeBorderRebuild() || lastframescreen != GS_LEVEL) {
    // Treating the view as inactive before makes the test below restart the border count.
    oldviewactive = false;
    D_FrameCalls.BuildViewBorder();
  }
  if (automapmode == AUTOMAPFULL) return false;
  bool redrawn = false;
  if (viewwidth > 0 && viewwidth < *D_Build().screenwidth) {
    // Any of these restarts the count. A menu closed just before this frame still has
    // oldmenuactive set, so the border is painted now (3 to 2) and on the next two frames (2 to 1,
    // 1 to 0), then left alone.
    if (menuactive || oldmenuactive || !oldviewactive || C_IsConsoleActive()) borderdrawcount = 3;
    if (borderdrawcount > 0) {
      D_FrameCalls.DrawViewBorder();
      D_FrameCalls.DrawGameHud();
      borderdrawcount--;
      redrawn = true;
    }
  }
  D_FrameCalls.DrawStatusBar();
  return redrawn;
}

void DrawPause() {
  // Colour 0 is transparent in the masked copy, so clearing first leaves just the two text lines
  // to land on the frame.
  if (uint8_t* work = ScreenBuffers[PAUSESCREEN]) std::memset(work, 0, VIRTUALWIDTH * VIRTUALHEIGHT);
  D_FrameCalls.DrawCenteredText(80, "GAME PAUSED", PAUSESCREEN);
  D_FrameCalls.DrawCenteredText(88, "PRESS PAUSE AGAIN TO CONTINUE", PAUSESCREEN);
  D_FrameCalls.CopyPauseScreen();
}

void DrawDiskIcon(bool borderredrawn, bool hudtext) {
  const int32_t now = I_GetTics();
  if (diskbusy) {
    diskbusy = false;
    // Busy seen at tic 100 gives 104: the icon is drawn for tics 100 to 103, and the first frame
    // from 104 on removes it. New disk activity pushes the end further out.
    diskiconhold = now + DISKICONTICS;
  }
  if (diskiconhold < 0) return;
  if (now < diskiconhold) {
    D_FrameCalls.DrawDiskIcon();
    return;
  }
  // The border is repainted to remove the icon unless DrawBorder did so this frame. The HUD text
  // follows because it was drawn earlier and may be covered.
  if (!borderredrawn && gamescreen == GS_LEVEL) {
    D_FrameCalls.DrawViewBorder();
    if (hudtext) D_FrameCalls.DrawHud();
  }
  diskiconhold = -1;
}

bool FadePass(int32_t tics) {
  const bool done = D_FrameCalls.WipeScreen(tics);
  D_FrameCalls.DrawMenus();
  D_FrameCalls.DrawConsole();
  // Each step is presented here, which is why D_DrawFrame skips D_FinishFrame after a fade.
  D_FrameCalls.Present();
  D_FrameCalls.SampleFrameTime();
  return done;
}

// Runs the fade from the captured old frame to the new one, a step per tic.
void RunFade() {
  D_FrameCalls.WipeEndScreen();
  wipeinprogress = true;
  const uint8_t savedmode = VideoMode;
  VideoMode = 1;
  I_RunEveryTic(FadePass);
  VideoMode = savedmode;
  wipeinprogress = false;
}

}  // namespace

TFrameCalls D_FrameCalls = DEFAULTCALLS;

void D_RenderView(player_t* player) {
  if (norender) {
    D_FillViewWindow(0, VIEWFILLCOLOUR);
    return;
  }
  if (homdetection) {
    const long double seconds = I_GetSeconds();
    // Alternates every half second: at 12.3 floor and round both give 12, at 12.7 they give 12 and
    // 13. Pixels the renderer misses then show as blinking areas.
    D_FillViewWindow(0, std::floor(seconds) == std::round(seconds) ? VIEWFILLCOLOUR : HOMCOLOUR);
  } else if (blancbeforerender) {
    D_FillViewWindow(0, VIEWFILLCOLOUR);
  }
  if (player) D_RenderPlayerFrame(player);
}

void D_FinishFrame() {
  if (!noblit) D_FrameCalls.Present();
  if (autoscreenshot) D_FrameCalls.ScreenShot(IntToTextZeroPad(8, I_GetTics()));
}

void D_DrawFrame() {
  if (gamescreen == GS_EXITSCREEN) {
    D_FrameCalls.DrawEndScreen();
    D_FinishFrame();
    return;
  }
  D_FrameCalls.SampleFrameTime();
  if (nodrawers) {
    if (D_Build().nodrawkeepsview) {
      DrawView();
      D_FinishFrame();
    }
    return;
  }

  if (viewsizepending) {
    D_FrameCalls.ExecuteViewSizeChange();
    // With -1 here DrawBorder sees a change of screen and rebuilds the border for the new size.
    lastframescreen = -1;
    borderdrawcount = 3;
  }
  if (usemultithread != oldmultithread) {
    D_FrameCalls.SetRenderingFunctions();
    oldmultithread = usemultithread;
  }

  // The start image must be captured before anything below overwrites the old frame. In the OpenGL
  // build D_DisplayFrame has already set wipegamescreen, so no fade runs here.
  const bool fade = gamescreen != wipegamescreen;
  if (fade) D_FrameCalls.WipeStartScreen();
  if (LevelShown()) D_FrameCalls.EraseHud();

  DrawScreen();
  const bool hudtext = DrawView();
  const bool borderredrawn = DrawBorder();

  oldmenuactive = menuactive;
  oldviewactive = viewactive;
  lastframescreen = gamescreen;
  wipegamescreen = gamescreen;

  if (paused) DrawPause();
  if (hudtext) D_FrameCalls.DrawHud();
  D_FrameCalls.DrawOverlay();
  D_FrameCalls.DrawMenus();
  D_FrameCalls.DrawConsole();
  DrawDiskIcon(borderredrawn, hudtext);
  D_FrameCalls.NetUpdate();

  if (!fade) {
    D_FinishFrame();
    return;
  }
  RunFade();
}

void D_ResetFrame() {
  lastframescreen = -1;
  wipegamescreen = -1;
  borderdrawcount = 0;
  diskiconhold = -1;
  wipeinprogress = false;
  oldmenuactive = oldviewactive = false;
  oldmultithread = usemultithread;
  D_FrameCalls = DEFAULTCALLS;
}
