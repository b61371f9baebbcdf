// The automap's keys, its scales and window, its ticker and its life from
// one opening to the next.
#include <gtest/gtest.h>

#include <string>

#include "automap_fixture.h"

namespace {

// Drives the automap with key events, direct AM_Tick calls and console commands, then checks the
// shared amstate, automapmode and the messages sent to the player. Every case calls Start before
// it opens the map with Tab, because opening works out the scales and window from the level and
// frame size. Held keys only set a zoom or pan rate; AM_Tick applies it, so cases tick by hand to
// see movement. Expected numbers are exact 16.16 fixed-point results, rounding included.
constexpr int32_t TAB = 9, LEFT = 172, UP = 173, RIGHT = 174, DOWN = 175;

using Automap = TAutomapTest;

TEST_F(Automap, TabCyclesTheModesAsTheOverlaySettingAllows) {
  Start();
  struct TCase {
    bool overlay;
    std::vector<int32_t> modes;  // after each Tab
  };
  // Mode 0 is closed, 1 the full-screen map and 2 the overlay. With the overlay allowed Tab goes
  // 0, 1, 2, 0; without it 2 is skipped. Only mode 1 turns the player's view off.
  for (const TCase& c : {TCase{true, {1, 2, 0, 1}}, TCase{false, {1, 0, 1, 0}}}) {
    allowautomapoverlay = c.overlay;
    automapmode = 0;
    for (size_t i = 0; i < c.modes.size(); i++) {
      EXPECT_TRUE(Key(TAB));
      EXPECT_EQ(automapmode, c.modes[i]) << c.overlay << " press " << i;
      EXPECT_EQ(viewactive, c.modes[i] != 1) << c.overlay << " press " << i;
      EXPECT_EQ(amstate.stopped, c.modes[i] == 0) << "closing runs AM_Close";
    }
  }
  // Off, only a Tab key-down is taken.
  automapmode = 0;
  EXPECT_FALSE(Key(TAB, ev_keyup));
  EXPECT_FALSE(Key('f'));
  // The command turns the overlay off.
  allowautomapoverlay = true;
  // Two presses from mode 0 reach the overlay, so the command below has to close a map that is in
  // use, not just change the setting.
  Key(TAB);
  Key(TAB);
  ASSERT_EQ(automapmode, 2);
  C_ExecuteCmd("allowautomapoverlay 0");
  EXPECT_FALSE(allowautomapoverlay);
  EXPECT_EQ(automapmode, 0);
  C_ExecuteCmd("allowautomapoverlay 1");
  EXPECT_TRUE(allowautomapoverlay);
}

TEST_F(Automap, KeysToggleSettingsAndTellThePlayer) {
  Start();
  Key(TAB);
  struct TCase {
    int32_t key;
    bool* setting;  // null: the follow flag
    const char* first;
    const char* second;
  };
  const TCase cases[] = {{'f', nullptr, "Follow Mode OFF", "Follow Mode ON"},
                         {'g', &automapgrid, "Grid ON", "Grid OFF"},
                         {'r', &allowautomaprotate, "Rotate ON", "Rotate OFF"},
                         {'t', &texturedautomap, "TEXTURED AUTOMAP ON", "TEXTURED AUTOMAP OFF"}};
  for (const TCase& c : cases) {
    // A reference, so the checks after each press read the live value. Following starts on, which
    // is why its first message is the OFF one.
    bool& setting = c.setting ? *c.setting : amstate.follow;
    const bool before = setting;
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(Message(), c.first);
    EXPECT_NE(setting, before);
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(Message(), c.second);
    EXPECT_EQ(setting, before);
  }
  EXPECT_FALSE(Key('q')) << "an unknown key is declined";
  EXPECT_FALSE(Key('g', ev_keyup)) << "key up is never taken";
  // The fixed keys come first: a configurable key on "+" does not toggle.
  const TKeep<int32_t> keep(key_am_gridkey);
  key_am_gridkey = '+';
  const bool grid = automapgrid;
  EXPECT_TRUE(Key('+'));
  EXPECT_EQ(automapgrid, grid);
  // 65536 is a factor of 1, so 66846 is about 1.02: the key started zooming in and left the grid
  // alone.
  EXPECT_EQ(amstate.zoomscale, 66846);
}

TEST_F(Automap, MarksFillTenSlotsThenOverwriteTheOldest) {
  Start();
  Key(TAB);
  for (int32_t i = 0; i < 10; i++) {
    Key('m');
    EXPECT_EQ(Message(), "Marked Spot " + std::to_string(i));
  }
  const fixed_t centrex = amstate.window.x + amstate.window.w / 2;
  EXPECT_EQ(amstate.marks[9].x, centrex);
  EXPECT_EQ(amstate.marks[9].y, amstate.window.y + amstate.window.h / 2);
  // Moves the centre, so the eleventh mark can be told from the first one it replaces in slot 0.
  amstate.window.x -= 40000;
  Key('m');
  EXPECT_EQ(Message(), "Marked Spot 0");
  EXPECT_EQ(amstate.marks[0].x, centrex - 40000);
  EXPECT_EQ(amstate.nextmark, 1);
  Key('c');
  EXPECT_EQ(Message(), "All Marks Cleared");
  // An x of -1 means an empty slot.
  for (const ammark_t& m : amstate.marks) EXPECT_EQ(m.x, -1);
  EXPECT_EQ(amstate.nextmark, 0);
}

TEST_F(Automap, TheLevelSetsTheScales) {
  struct TCase {
    int32_t width, height;
    fixed_t minscale, maxscale, scale;
  };
  // The minimum fits the level into the frame: 318 rows over a height of 16.0 give 318 x 4096 =
  // 1302528, less than the 1310720 that the width allows. The maximum is 8 times that, and the
  // opening scale is the minimum divided by about 0.7.
  for (const TCase& c : {TCase{640, 400, 1302528, 10420224, 1860762}, TCase{320, 200, 651264, 5210112, 930381}}) {
    SCOPED_TRACE(c.width);
    Start(c.width, c.height);
    Key(TAB);
    EXPECT_EQ(amstate.framewidth, c.width);
    EXPECT_EQ(amstate.frameheight, c.height * 159 / 200);
    EXPECT_EQ(amstate.minx, 0);
    EXPECT_EQ(amstate.maxx, 2097152);
    EXPECT_EQ(amstate.miny, 0);
    EXPECT_EQ(amstate.maxy, 1048576);
    EXPECT_EQ(amstate.minscale, c.minscale);
    EXPECT_EQ(amstate.maxscale, c.maxscale);
    EXPECT_EQ(amstate.scale, c.scale);
    if (c.width == 640) {
      // The inverse is map units per pixel, 2^32 / 1860762 cut to 2308; the window is the frame
      // times it, 640 x 2308 = 1477120 and 318 x 2308 = 733944.
      EXPECT_EQ(amstate.inverse, 2308);
      EXPECT_EQ(amstate.window.w, 1477120);
      EXPECT_EQ(amstate.window.h, 733944);
      // Centred on the ship at (1048576, 524288).
      EXPECT_EQ(amstate.window.x, 1048576 - 1477120 / 2);
      EXPECT_EQ(amstate.window.y, 524288 - 733944 / 2);
    }
    // Renews the fixture by hand between sizes. The pass ends on a SetUp, so the TearDown that
    // gtest runs afterwards still has its partner.
    TearDown();
    wad.Clear();
    SetUp();
  }
}

TEST_F(Automap, ZoomIsHeldPerTicAndStopsAtTheLimits) {
  Start();
  Key(TAB);
  Key('=');
  for (int32_t t = 0; t < 35; t++) AM_Tick();
  EXPECT_EQ(amstate.scale, 3719891) << "x 1.9991 in one second";
  Key('=', ev_keyup);
  AM_Tick();
  EXPECT_EQ(amstate.scale, 3719891);
  EXPECT_EQ(amstate.zoomscale, 65536);
  // Out from the opening scale: the minimum on the 18th tic.
  amstate.lastmap = -1;
  // With lastmap no longer matching, AM_Open sets the level up again; otherwise it would keep the
  // zoomed scale.
  AM_Open();
  ASSERT_EQ(amstate.scale, 1860762);
  Key('-');
  for (int32_t t = 1; t <= 18; t++) {
    AM_Tick();
    EXPECT_EQ(amstate.scale == amstate.minscale, t == 18) << t;
  }
  // Minimum to maximum.
  Key('-', ev_keyup);
  Key('+');
  int32_t tics = 0;
  // The range is a factor of 8 at about 1.02 a tic: 105 tics fall just short, so the 106th reaches
  // the limit. The bound of 500 ends the loop if the zoom gets stuck.
  while (amstate.scale < amstate.maxscale && tics < 500) {
    AM_Tick();
    tics++;
  }
  EXPECT_EQ(tics, 106);
  EXPECT_EQ(amstate.scale, amstate.maxscale);
  EXPECT_EQ(amstate.window.w, AM_FrameToMap(640)) << "the window follows the scale";
}

TEST_F(Automap, ArrowsPanOnlyOnceFollowingIsOff) {
  Start();
  Key(TAB);
  for (int32_t key : {LEFT, RIGHT, UP, DOWN}) EXPECT_FALSE(Key(key)) << "declined while following " << key;
  Key('f');
  const fixed_t x = amstate.window.x, y = amstate.window.y;
  EXPECT_TRUE(Key(RIGHT));
  EXPECT_TRUE(Key(UP));
  // An arrow pans 4 frame pixels a tic, turned into map units by the inverse scale: 4 x 2308 =
  // 9232. Each axis has its own rate, so releasing one arrow leaves the other running.
  EXPECT_EQ(amstate.panx, 4 * 2308);
  EXPECT_EQ(amstate.pany, 4 * 2308);
  AM_Tick();
  EXPECT_EQ(amstate.window.x, x + 9232);
  EXPECT_EQ(amstate.window.y, y + 9232);
  Key(RIGHT, ev_keyup);
  EXPECT_EQ(amstate.panx, 0);
  EXPECT_EQ(amstate.pany, 9232);
  Key(UP, ev_keyup);
  Key(LEFT);
  EXPECT_EQ(amstate.panx, -9232);
  // The centre stays over the level.
  for (int32_t t = 0; t < 400; t++) AM_Tick();
  // The centre is 1057808 from the left edge at 9232 a tic, so it arrives after about 115 tics and
  // the rest test the stop.
  EXPECT_EQ(amstate.window.x + amstate.window.w / 2, amstate.minx);
  // Panning switches following off, even when it was switched on meanwhile.
  Key('f');
  ASSERT_TRUE(amstate.follow);
  AM_Tick();
  EXPECT_FALSE(amstate.follow);
  EXPECT_EQ(amstate.lastfollowx, 0x7FFFFFFF);
}

TEST_F(Automap, FollowingRecentresOnTheShipAtWholePixels) {
  Start();
  Key(TAB);
  ship.x += 100 * 65536;
  AM_Tick();
  // Going to frame pixels and back drops the fraction of a pixel, so the expected centre can lie
  // slightly off the ship's exact position.
  const fixed_t cx = AM_FrameToMap(AM_ToFrame(AM_MapUnits(ship.x)));
  EXPECT_EQ(amstate.window.x, cx - amstate.window.w / 2);
  EXPECT_EQ(amstate.lastfollowx, ship.x);
  // Nothing moved: the window stays where a pan put it.
  amstate.window.x += 7;
  AM_Tick();
  EXPECT_EQ(amstate.window.x, cx - amstate.window.w / 2 + 7);
  // Off, the ticker does nothing.
  automapmode = 0;
  ship.x += 65536 * 10;
  AM_Tick();
  EXPECT_EQ(amstate.window.x, cx - amstate.window.w / 2 + 7);
}

TEST_F(Automap, BigViewShowsTheLevelAndGivesTheViewBack) {
  Start();
  Key(TAB);
  const fixed_t scale = amstate.scale, x = amstate.window.x;
  EXPECT_TRUE(Key('0'));
  EXPECT_EQ(amstate.scale, amstate.minscale);
  // 3297 is the inverse of the minimum scale, so the window is 2110080 wide and covers the level's
  // 2097152.
  EXPECT_EQ(amstate.window.w, 640 * 3297);
  Key('0');
  EXPECT_EQ(amstate.scale, scale);
  EXPECT_EQ(amstate.window.x, x);
  // Tab to the overlay switches it off.
  Key('0');
  Key(TAB);
  EXPECT_FALSE(amstate.bigview);
}

TEST_F(Automap, OpeningAgainKeepsTheLevelSetUpUntilTheLevelOrSizeChanges) {
  Start();
  Key(TAB);
  Key('m');
  Key('=');
  for (int32_t t = 0; t < 5; t++) AM_Tick();
  const fixed_t zoomed = amstate.scale;
  Key(TAB);
  Key(TAB);
  ASSERT_EQ(automapmode, 0);
  // The zoom key was never released, so opening itself has to put the rate back to 65536, while
  // the scale and marks stay.
  Key(TAB);
  EXPECT_EQ(amstate.scale, zoomed);
  EXPECT_NE(amstate.marks[0].x, -1);
  EXPECT_EQ(amstate.zoomscale, 65536) << "opening stops the zoom";
  // Another map: set up again, marks cleared.
  automapmode = 0;
  gamemap = 2;
  Key(TAB);
  EXPECT_EQ(amstate.scale, 1860762);
  EXPECT_EQ(amstate.marks[0].x, -1);
  // Another frame size likewise.
  Key('m');
  ScreenHeight = 300;
  // Called directly because the map is already open and a Tab would move on to the overlay. The
  // new height is 300 x 159 / 200 = 238, rounded down.
  AM_Open();
  EXPECT_EQ(amstate.frameheight, 238);
  EXPECT_EQ(amstate.marks[0].x, -1);
}

TEST_F(Automap, TheMarkPicturesAreNeededAtOpening) {
  Start(640, 400, false);
  try {
    Key(TAB);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "W_GetNumForName(): DOSSA048 not found!\r\n");
  }
}

TEST_F(Automap, ClosingMakesTheMarksPurgeableOnce) {
  Start();
  Key(TAB);
  void* mark = W_CachedLump(amstate.marklumps[3]);
  ASSERT_NE(mark, nullptr);
  // A static block stays in memory while the map needs it; the cache tag set on closing lets the
  // zone reclaim it.
  EXPECT_EQ(Z_BlockInfo(mark).tag, ZONE_STATIC);
  automapmode = 0;
  AM_Close();
  EXPECT_EQ(Z_BlockInfo(mark).tag, ZONE_CACHE);
  EXPECT_TRUE(amstate.stopped);
  EXPECT_EQ(automapmode, 0) << "closing leaves the mode to its callers";
}

TEST_F(Automap, TheConsolePlayersDeathEndsOnlyTheFullScreenMap) {
  Start();
  G_InstallWorldHooks();
  // Pairs of the mode before and after the call. Reaching mode 2 by Tab needs the overlay setting
  // on; with it off the loop below would never end.
  for (const auto& [mode, after] : {std::pair{1, 0}, {2, 2}}) {
    automapmode = 0;
    while (automapmode != mode) Key(TAB);
    P_CloseAutomap();
    EXPECT_EQ(automapmode, after) << mode;
    EXPECT_EQ(amstate.stopped, after == 0) << mode;
  }
}

TEST_F(Automap, TheAutomapPlayerIsTheFirstInTheGameWithoutTheConsolePlayer) {
  Start();
  playeringame[0] = false;
  playeringame[2] = true;
  Key(TAB);
  // Slot 0 is out of the game, so the map picks player 2, who then also gets the messages.
  EXPECT_EQ(amstate.player, &players[2]);
  Key('g');
  EXPECT_EQ(std::string(players[2].message), "Grid ON");
}

}  // namespace
