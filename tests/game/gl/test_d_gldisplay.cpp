// What the OpenGL build's frame tells the canvas upload: the screen, the
// menus, the status bar, demo playback and the rows drawn at the top.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_overlay.h"
#include "OPENGL/gl_endscreen.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/v_canvas.h"
#include "game/d_frame.h"
#include "game/am_map.h"
#include "game/d_gldisplay.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/e_exitscreen.h"
#include "game/m_draw.h"
#include "game/mn_thumbnail.h"
#include "game/g_game.h"
#include "resources/m_screenshot.h"
#include "resources/v_video.h"
#include "world/g_flowstate.h"
#include "support/test_support.h"

namespace {

// Each row sets the game's globals, builds one frame and compares its fields. A level counts as
// plain with the automap and the menus closed, so opening the menus alone clears the flag;
// screenblocks 11 keeps the status bar; the end flag goes with GS_EXITSCREEN. The third row
// changes automap, screenblocks and demo together, so a failure there can come from any of them.
TEST(GLDisplayFrame, TheOverlayStateFollowsTheGame) {
  TKeep<gamescreen_t, int32_t, bool, int32_t, bool, bool> keep(gamescreen, automapmode, menuactive, screenblocks,
                                                               demoplayback, NewTicFrame);
  const struct {
    gamescreen_t screen;
    int32_t automap;
    bool menus;
    int32_t blocks;
    bool demo;
    bool plain, statusbar, end;
  } cases[] = {
      {GS_LEVEL, 0, false, 11, false, true, true, false},   {GS_LEVEL, 0, true, 11, false, false, true, false},
      {GS_LEVEL, 2, false, 12, true, false, false, false},  {GS_TITLEPAGE, 0, false, 10, false, false, true, false},
      {GS_EXITSCREEN, 0, false, 11, false, false, true, true},
  };
  for (const auto& c : cases) {
    // Gives each row its own number in a failure message: the first two rows differ by 1 through
    // the menus, and the automap row adds 20.
    SCOPED_TRACE(int(c.screen) * 100 + c.automap * 10 + c.menus);
    gamescreen = c.screen;
    automapmode = c.automap;
    menuactive = c.menus;
    screenblocks = c.blocks;
    demoplayback = c.demo;
    // The tic flag takes the opposite of the menus column, so a frame that mixed up newtic and
    // menusopen would fail in every row.
    NewTicFrame = !c.menus;
    const TGLOverlayFrame frame = D_GLOverlayFrame();
    EXPECT_EQ(frame.plainlevel, c.plain);
    EXPECT_EQ(frame.menusopen, c.menus);
    EXPECT_EQ(frame.statusbar, c.statusbar);
    EXPECT_EQ(frame.demoplayback, c.demo);
    EXPECT_EQ(frame.endscreen, c.end);
    EXPECT_EQ(frame.newtic, !c.menus);
  }
}

TEST(GLDisplayFrame, TheGameHudAndThePauseTextMarkTheRowsTheyDraw) {
  TKeep<gamescreen_t, int32_t, bool, uint8_t*, uint8_t*> keep(gamescreen, gametic, paused, ScreenBuffers[3],
                                                              ScreenBuffers[4]);
  std::vector<uint8_t> hud(320 * 200), pause(320 * 200);
  // One non-zero byte marks its whole row. Offset 100 * 320 + 7 = 32007 lies in row 100, and 199 *
  // 320 + 319 = 63999 is the buffer's last byte, so a scan that stops early misses row 199.
  hud[100 * 320 + 7] = 5;
  hud[199 * 320 + 319] = 9;
  pause[85 * 320 + 160] = 1;
  ScreenBuffers[3] = hud.data();
  ScreenBuffers[4] = pause.data();
  // HUD rows count in a level whose gametic is not 0. The pause row needs no level, so the title
  // page still reports row 85. List the expected rows in ascending order, as the loop below
  // collects them from row 0 up.
  const struct {
    gamescreen_t screen;
    int32_t tic;
    bool paused;
    std::vector<int> rows;
  } cases[] = {
      {GS_LEVEL, 5, false, {100, 199}},
      {GS_LEVEL, 5, true, {85, 100, 199}},
      {GS_LEVEL, 0, false, {}},
      {GS_TITLEPAGE, 5, true, {85}},
  };
  for (const auto& c : cases) {
    gamescreen = c.screen;
    gametic = c.tic;
    paused = c.paused;
    const TGLOverlayFrame frame = D_GLOverlayFrame();
    std::vector<int> rows;
    for (int r = 0; r < 200; r++)
      if (frame.extrarows[r]) rows.push_back(r);
    EXPECT_EQ(rows, c.rows) << int(c.screen) << " " << c.tic << " " << c.paused;
  }
}

TEST(GLDisplayFrame, ANewGameScreenOtherThanTheExitScreenMakesOneFadePending) {
  TKeep<gamescreen_t, TFrameCalls> keep(gamescreen, D_FrameCalls);
  static int captures = 0;
  // A static's initialiser runs once per process, so a repeated run of this test needs the reset.
  captures = 0;
  D_FrameCalls.WipeStartScreen = [] { captures++; };
  D_ResetGLWipe();
  GL_WipePending = false;
  gamescreen = GS_TITLEPAGE;
  TZ_WipeCheckStart();
  EXPECT_TRUE(GL_WipePending);
  EXPECT_EQ(captures, 1);
  // This change comes while the title page's fade is pending, so nothing is captured. It is not
  // lost either: once the flag is cleared, the next check still sees a new screen and makes the
  // second capture.
  gamescreen = GS_LEVEL;
  TZ_WipeCheckStart();
  EXPECT_EQ(captures, 1) << "one fade at a time";
  GL_WipePending = false;
  TZ_WipeCheckStart();
  EXPECT_EQ(captures, 2);
  GL_WipePending = false;
  TZ_WipeCheckStart();
  EXPECT_FALSE(GL_WipePending) << "the same screen again";
  gamescreen = GS_EXITSCREEN;
  TZ_WipeCheckStart();
  EXPECT_FALSE(GL_WipePending);
  D_ResetGLWipe();
}

// The frame, the fade, the exit screen, the thumbnail and the menu shade
// reach this build's bodies once the frame is installed.
TEST(GLDisplayFrame, InstallingTheFrameWiresThisBuildsScreenFeatures) {
  TKeep<TFrameCalls, TTicCalls, TGLWipeCalls, TEndScreenOutput, TThumbnailFrameSource, void (*)(int32_t, int32_t),
        TScreenShotSource, int32_t (*)()>
      keep(D_FrameCalls, D_TicCalls, GL_WipeCalls, E_EndScreenOutput, MN_ThumbnailFrameSource, M_ShadeFramePixels,
           M_ScreenShotSource, M_ShadeFrameArea);
  D_InstallGLFrame();
  EXPECT_EQ(D_FrameCalls.WipeStartScreen, &GL_WipeStartScreen);
  EXPECT_EQ(D_FrameCalls.WipeEndScreen, &GL_WipeEndScreen);
  EXPECT_EQ(D_FrameCalls.WipeScreen, &GL_WipeScreen);
  EXPECT_EQ(E_EndScreenOutput.show, &GL_MakeEndScreenImage);
  EXPECT_EQ(E_EndScreenOutput.release, &GL_FreeEndScreenImage);
  EXPECT_TRUE(MN_ThumbnailFrameSource.bottomup);
  EXPECT_EQ(MN_ThumbnailFrameSource.read, &I_ReadScreen32);
  EXPECT_EQ(M_ShadeFramePixels, &V_ShadeScreen);
  EXPECT_EQ(M_ShadeFrameArea, &V_CanvasArea);
  // Shots are the window's size, not the software screen's.
  EXPECT_EQ(M_ScreenShotSource.read, &I_ReadShownScreen32TopDown);
  // Width and height are pointers to the settings, so a later change of window size is seen
  // without installing the frame again.
  EXPECT_EQ(M_ScreenShotSource.width, &gl_screenwidth);
  EXPECT_EQ(M_ScreenShotSource.height, &gl_screenheight);
}

}  // namespace
