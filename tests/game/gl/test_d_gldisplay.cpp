// What the OpenGL build's frame tells the canvas upload: the screen, the
// menus, the status bar, demo playback and the rows drawn at the top.
#include <gtest/gtest.h>

#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/d_gldisplay.h"
#include "game/d_ticks.h"
#include "game/g_game.h"
#include "support/test_support.h"

namespace {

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
    SCOPED_TRACE(int(c.screen) * 100 + c.automap * 10 + c.menus);
    gamescreen = c.screen;
    automapmode = c.automap;
    menuactive = c.menus;
    screenblocks = c.blocks;
    demoplayback = c.demo;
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

}  // namespace
