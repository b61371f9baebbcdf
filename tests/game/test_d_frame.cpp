/*
 * Draws single frames with every drawing step replaced by a recorder, and compares the joined list
 * of step names with the order expected. D_DrawFrame reads its state from globals such as
 * gamescreen, gametic and paused, so a test sets these, draws, and reads the record back through
 * Calls(), which also empties it. A screen that differs from the last one drawn starts a fade
 * inside the same call, so most tests first draw a settling frame and throw its record away. The
 * later tests leave the frame and check the view's test fill, the loop of title pages and demos,
 * and the title picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "game/d_main.h"
#include "game/tz_wipe.h"
#include "game_fixture.h"
#include "patchtexts_fixture.h"
#include "render_soft/r_frame.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "support/test_support.h"

namespace {

class Frame : public TGameFlowTest {
 protected:
  // The recorders are installed anew for each test, so a test may swap single entries of
  // D_FrameCalls, as the real fade below does, without putting them back.
  void SetUp() override {
    TGameFlowTest::SetUp();
    RecordFrame();
    StartClock();
    diskbusy = false;
  }
  // These are globals that outlive the fixture. They are cleared here because a failed ASSERT
  // leaves a test before its own last lines.
  void TearDown() override {
    nodrawers = noblit = norender = blancbeforerender = autoscreenshot = homdetection = false;
    viewwidth = viewheight = viewwindowx = viewwindowy = 0;
    viewsizepending = borderneedsrebuild = false;
    menuactive = false;
    diskbusy = false;
    TGameFlowTest::TearDown();
  }

  // The entries are matched to the members of D_FrameCalls by position alone, so a step added
  // there needs its recorder at the same place here. The lambdas capture nothing and reach the
  // record and the counters through static members.
  static void RecordFrame() {
    D_FrameCalls = {
        [] { calls.push_back("endscreen"); },
        [] { calls.push_back("sample"); },
        [] {
          calls.push_back("viewsize");
          // Takes the request back, so that a pending size does not stay pending for the frames
          // after this one.
          viewsizepending = false;
        },
        [] { calls.push_back("drawers"); },
        [] { calls.push_back("wipestart"); },
        [] { calls.push_back("wipeend"); },
        [](int32_t tics) {
          calls.push_back("wipe " + std::to_string(tics));
          // True ends the fade. With fadesteps 1 the first call ends it, with 3 the third. The
          // count runs on between fades, so a later fade in the same test ends at its first step.
          return ++wipesteps >= fadesteps;
        },
        [] { calls.push_back("erasehud"); },
        [] { calls.push_back("automap"); },
        [] { calls.push_back("gamehud"); },
        [] { calls.push_back("statusbar"); },
        [] { calls.push_back("briefing"); },
        [] { calls.push_back("debriefing"); },
        [] { calls.push_back("finale"); },
        [] { calls.push_back("titlepage"); },
        [](player_t* p) { calls.push_back("view " + std::to_string(P_PlayerNumber(p))); },
        [] { calls.push_back("palette"); },
        [] { calls.push_back("buildborder"); },
        [] { calls.push_back("border"); },
        [](int32_t y, std::string_view text, int32_t screen) {
          // Gives the row, the text and the target screen, as in "text 80 GAME PAUSED 4".
          calls.push_back("text " + std::to_string(y) + " " + std::string(text) + " " + std::to_string(screen));
        },
        [] { calls.push_back("copypause"); },
        [] { calls.push_back("hudtext"); },
        [] { calls.push_back("overlay"); },
        [] { calls.push_back("menus"); },
        [] { calls.push_back("console"); },
        [] { calls.push_back("disk"); },
        [] { calls.push_back("net"); },
        [] { calls.push_back("present"); },
        [](std::string_view name) { calls.push_back("shot " + std::string(name)); },
        [](std::string_view name) { calls.push_back("page " + std::string(name)); },
        [](int32_t x, int32_t y, int32_t screen, int32_t lump, bool) {
          // Gives x, y, screen and lump number; the flag in the last argument is not recorded.
          calls.push_back("patch " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(screen) +
                          " " + std::to_string(lump));
        },
    };
    // The counters are static and would otherwise carry over from the test before.
    wipesteps = 0;
    fadesteps = 1;
  }
  // A first frame of the screen, so that the next one runs no fade.
  static void Settle(gamescreen_t screen) {
    gamescreen = screen;
    // A fade runs to its end within this one call, so clearing the record afterwards leaves
    // nothing of it for the test to see.
    D_DrawFrame();
    calls.clear();
  }

  static inline int32_t wipesteps = 0, fadesteps = 1;
};

TEST_F(Frame, EachScreenDrawsItsStepsInOrder) {
  // In a level, automap mode 2 draws the map after the view and the game HUD, while mode 1 draws
  // it in place of the view and drops the HUD text. At gametic 0 a level has neither view nor HUD,
  // only the status bar. The exit screen skips even the sound of "sample" and goes straight to
  // presenting.
  struct {
    gamescreen_t screen;
    int32_t automap, gametic;
    const char* calls;
  } cases[] = {
      {GS_LEVEL, 0, 5, "sample, erasehud, view 0, gamehud, statusbar, hudtext, overlay, menus, console, net, present"},
      {GS_LEVEL, 2, 5,
       "sample, erasehud, view 0, gamehud, automap, statusbar, hudtext, overlay, menus, console, net, present"},
      {GS_LEVEL, 1, 5, "sample, erasehud, automap, gamehud, statusbar, overlay, menus, console, net, present"},
      {GS_LEVEL, 0, 0, "sample, statusbar, overlay, menus, console, net, present"},
      {GS_BRIEFING, 0, 5, "sample, briefing, overlay, menus, console, net, present"},
      {GS_DEBRIEFING, 0, 5, "sample, debriefing, overlay, menus, console, net, present"},
      {GS_FINALE, 0, 5, "sample, finale, overlay, menus, console, net, present"},
      {GS_TITLEPAGE, 0, 5, "sample, titlepage, overlay, menus, console, net, present"},
      {GS_EXITSCREEN, 0, 5, "endscreen, present"},
  };
  for (const auto& c : cases) {
    automapmode = 0;
    // Settled with the automap off, so that the case's own mode and tic are first seen by the
    // recorded frame.
    Settle(c.screen);
    automapmode = c.automap;
    gametic = c.gametic;
    D_DrawFrame();
    EXPECT_EQ(Calls(), c.calls) << int(c.screen) << " " << c.automap << " " << c.gametic;
  }
}

TEST_F(Frame, AChangedScreenFadesAndSetsThePalette) {
  // Three steps show the shape of the fade loop. The new screen is drawn between the two captures
  // and is not presented itself; then each step repeats wipe, menus, console, present and sample,
  // three times over.
  fadesteps = 3;
  D_DrawFrame();  // the first frame after start-up
  EXPECT_EQ(Calls(),
            "sample, wipestart, titlepage, palette, overlay, menus, console, net, wipeend, "
            "wipe 1, menus, console, present, sample, wipe 1, menus, console, present, sample, "
            "wipe 1, menus, console, present, sample");
  EXPECT_FALSE(wipeinprogress);
  EXPECT_EQ(VideoMode, 0);
  // The screen is now known as the last one drawn, so the same screen again gives neither captures
  // nor a palette step and is presented directly.
  D_DrawFrame();
  EXPECT_EQ(Calls(), "sample, titlepage, overlay, menus, console, net, present");
}

TEST_F(Frame, TheFadesWaitSleepsToTheNextTic) {
  const int32_t before = I_GetTics();
  D_DrawFrame();
  // Nothing in the test moves the clock, so the one tic gained comes from the fade's own wait.
  // That same tic is the 1 handed to the wipe step.
  EXPECT_EQ(I_GetTics(), before + 1);
  EXPECT_NE(Calls().find("wipe 1"), std::string::npos);
}

// In 8-bit output the captures are the frame through the screen palette and
// the fade draws into the 32-bit screen; either way 32 presents.
TEST_F(Frame, ARealFadeTakesThirtyTwoTicsAndFreesItsCaptures) {
  // Static because the lambdas installed below cannot capture, yet have to reach the buffers.
  static std::vector<uint32_t> frame32;
  static std::vector<uint8_t> frame8;
  static std::vector<uint32_t> presented;
  const TKeep keep(ScreenBuffer32, ScreenWidth, ScreenHeight, VideoMode, I_VideoScreenLinks.screen8, ScreenPalette32[1],
                   ScreenPalette32[2]);
  // Palette entries 1 and 2 are the same two colours that the 32-bit mode writes directly, so both
  // modes must present identical pixels.
  ScreenPalette32[1] = 0xFF8000;
  ScreenPalette32[2] = 0x0000FF;
  ScreenWidth = 8;
  ScreenHeight = 2;
  for (const uint8_t mode : {0, 1}) {
    // In mode 0 the old picture exists only as index 1 in the 8-bit frame and the 32-bit one
    // starts black; in mode 1 the 32-bit frame holds the colour itself.
    frame32.assign(16, mode ? 0xFF8000 : 0);
    frame8.assign(16, 1);
    presented.clear();
    ScreenBuffer32 = frame32.data();
    I_VideoScreenLinks.screen8 = frame8.data();
    VideoMode = mode;
    // No screen has the value -1, so the next frame counts as a change and fades. Without this the
    // second round would find the same screen and present just once.
    wipegamescreen = -1;
    D_FrameCalls.WipeStartScreen = TZ_WipeStartScreen;
    // The new screen is drawn between the captures.
    D_FrameCalls.WipeEndScreen = [] {
      std::fill(frame32.begin(), frame32.end(), 0x0000FF);
      std::fill(frame8.begin(), frame8.end(), 2);
      TZ_WipeEndScreen();
    };
    D_FrameCalls.WipeScreen = TZ_WipeScreen;
    // Keeps the last of the 8 by 2 pixels at each present, so the list shows the fade's progress
    // over time.
    D_FrameCalls.Present = [] { presented.push_back(frame32[15]); };
    const int32_t before = I_GetTics();
    D_DrawFrame();
    EXPECT_EQ(I_GetTics(), before + 32);
    // An ASSERT, since the lines below index up to 31 and would read past a shorter list.
    ASSERT_EQ(presented.size(), 32u);
    // The first step is still near the old 0xFF8000, the sixteenth is a dark grey, and the last is
    // exactly the new colour with no rounding left over.
    EXPECT_EQ(presented[0], 0xF07901u);
    EXPECT_EQ(presented[15], 0x161616u);
    EXPECT_EQ(presented[31], 0x0000FFu);
    EXPECT_FALSE(TZ_WipeHoldsScreens());
    EXPECT_EQ(VideoMode, mode);
  }
}

TEST_F(Frame, TheDrawingSwitches) {
  // nodrawers stops a title frame before any drawing or presenting but does not touch the exit
  // screen. noblit leaves the drawing alone and takes away only the present, on both screens.
  struct {
    bool nodraw, noblit;
    gamescreen_t screen;
    const char* calls;
  } cases[] = {
      {true, false, GS_TITLEPAGE, "sample"},
      {true, false, GS_EXITSCREEN, "endscreen, present"},
      {false, true, GS_TITLEPAGE, "sample, titlepage, overlay, menus, console, net"},
      {false, true, GS_EXITSCREEN, "endscreen"},
  };
  for (const auto& c : cases) {
    Settle(c.screen);
    // Set only after the settling frame, which has to run with normal drawing, and cleared before
    // the next case settles.
    nodrawers = c.nodraw;
    noblit = c.noblit;
    D_DrawFrame();
    nodrawers = noblit = false;
    EXPECT_EQ(Calls(), c.calls) << c.nodraw << c.noblit << int(c.screen);
  }
}

// In the OpenGL build -nodraw drops the 2D drawing only: the level's view is
// rendered and every frame presented.
TEST_F(Frame, NoDrawInABuildThatKeepsTheViewRendersAndPresents) {
  // The table is kept by reference: the copy outlives the test.
  const TDBuild& previous = D_Build();
  static TDBuild build = previous;
  build.nodrawkeepsview = true;
  D_InstallBuild(build);
  const struct {
    gamescreen_t screen;
    const char* calls;
  } cases[] = {{GS_LEVEL, "sample, view 0, gamehud, present"}, {GS_TITLEPAGE, "sample, present"}};
  for (const auto& c : cases) {
    Settle(c.screen);
    // A level draws its view only once gametic is past 0.
    gametic = 5;
    nodrawers = true;
    D_DrawFrame();
    nodrawers = false;
    EXPECT_EQ(Calls(), c.calls) << int(c.screen);
  }
  D_InstallBuild(previous);
}

TEST_F(Frame, AutoScreenShotsAreNamedByTheTic) {
  Settle(GS_EXITSCREEN);
  // The settling fade has already used up some time, so the advance is the distance to tic 35 and
  // not 35 itself. The shot's name is that tic padded to eight digits.
  AdvanceTics(35 - I_GetTics());
  ASSERT_EQ(I_GetTics(), 35);
  autoscreenshot = true;
  D_DrawFrame();
  EXPECT_EQ(Calls(), "endscreen, present, shot 00000035");
}

TEST_F(Frame, PauseTextIsCentredOnTheWorkScreen) {
  Settle(GS_TITLEPAGE);
  uint8_t work[VIRTUALWIDTH * VIRTUALHEIGHT + 1];
  // Filling with 7 makes both results visible: the cleared picture turns to 0, and the one extra
  // byte at the end must keep its 7.
  std::memset(work, 7, sizeof work);
  uint8_t* saved = ScreenBuffers[4];
  ScreenBuffers[4] = work;
  paused = true;
  D_DrawFrame();
  // Put back before the checks, because the buffer lives on the stack and a failed ASSERT in the
  // loop returns at once.
  ScreenBuffers[4] = saved;
  EXPECT_EQ(Calls(),
            "sample, titlepage, text 80 GAME PAUSED 4, text 88 PRESS PAUSE AGAIN TO CONTINUE 4, copypause, "
            "overlay, menus, console, net, present");
  for (int32_t i = 0; i < VIRTUALWIDTH * VIRTUALHEIGHT; i++) ASSERT_EQ(work[i], 0) << i;
  EXPECT_EQ(work[VIRTUALWIDTH * VIRTUALHEIGHT], 7);  // 64,000 bytes exactly
}

TEST_F(Frame, TheDiskIconHoldsFourTics) {
  Settle(GS_LEVEL);
  gametic = 1;
  diskbusy = true;
  std::string seen;
  for (int32_t frame = 0; frame < 6; frame++) {
    D_DrawFrame();
    const std::string made = Calls();
    // One letter for each frame, with the icon taking precedence over the border. One busy mark
    // gives the icon in frames 0 to 3, a border drawn in frame 4 and nothing in frame 5, hence
    // "DDDDB.".
    seen += made.find("disk") != std::string::npos ? "D" : made.find("border") != std::string::npos ? "B" : ".";
    AdvanceTics(1);
  }
  EXPECT_EQ(seen, "DDDDB.");
  EXPECT_FALSE(diskbusy);
  // -1 means that no icon is being held.
  EXPECT_EQ(diskiconhold, -1);
}

TEST_F(Frame, AViewSizeChangeRedrawsTheBorderThreeTimes) {
  ScreenWidth = 640;
  // The view is narrower than the 640 pixel screen, so there is a border to draw.
  viewwidth = 320;
  viewheight = 100;
  gametic = 1;
  // Uses up the border drawing that a newly shown screen brings with it, as the next frame's
  // record without a border confirms.
  for (int32_t frame = 0; frame < 4; frame++) Settle(GS_LEVEL);
  D_DrawFrame();
  EXPECT_EQ(Calls().find("border"), std::string::npos);
  viewsizepending = true;
  std::string seen;
  for (int32_t frame = 0; frame < 5; frame++) {
    D_DrawFrame();
    const std::string made = Calls();
    if (frame == 0) {
      EXPECT_NE(made.find("viewsize"), std::string::npos);
      EXPECT_NE(made.find("buildborder"), std::string::npos);  // the last frame's screen was forgotten
    }
    // The leading comma keeps "buildborder" from counting as "border".
    seen += made.find(", border, gamehud") != std::string::npos ? "B" : ".";
  }
  EXPECT_EQ(seen, "BBB..");
  // An open menu keeps it drawn.
  menuactive = true;
  D_DrawFrame();
  EXPECT_NE(Calls().find(", border, gamehud"), std::string::npos);
  menuactive = false;
}

TEST_F(Frame, TheViewFillsWithTheTestColours) {
  // Without a player only the test fill is drawn; without a level the
  // renderer draws nothing over it.
  struct {
    // norender and blancbeforerender both fill with 63. homdetection changes its colour within the
    // second: 63 at 0.2 s, 234 at 0.7 s. With no switch set the 1 written before the call must
    // survive.
    bool norender, hom, blanc, player;
    int64_t nanoseconds;  // into the second
    int32_t colour;
  } cases[] = {
      {true, false, false, true, 0, 63},           {false, false, true, false, 0, 63},
      {false, true, false, false, 200'000'000, 63}, {false, true, false, false, 700'000'000, 234},
      {false, false, false, true, 0, 1},           {false, false, false, false, 0, 1},
  };
  uint8_t frame[64];
  uint8_t* saved = ScreenBuffers[0];
  const int32_t width = ScreenWidth, height = ScreenHeight;
  ScreenWidth = 8;
  ScreenHeight = 8;
  ScreenBuffers[0] = frame;
  for (const auto& c : cases) {
    std::memset(frame, 1, sizeof frame);
    I_ResetClock();
    I_SetFakeClockForTests(5'000'000'000);
    I_GetSeconds();
    // Two whole seconds are added to the case's fraction, so 700'000'000 lands at 0.7 of a second.
    I_AdvanceFakeClock(2'000'000'000 + c.nanoseconds);
    norender = c.norender;
    homdetection = c.hom;
    blancbeforerender = c.blanc;
    D_RenderView(c.player ? &players[0] : nullptr);
    EXPECT_EQ(frame[0], c.colour) << c.norender << c.hom << c.blanc << c.player << " " << c.nanoseconds;
    EXPECT_EQ(frame[63], c.colour);
  }
  ScreenBuffers[0] = saved;
  ScreenWidth = width;
  ScreenHeight = height;
}

TEST_F(Frame, TheTitleLoopStepsThroughPagesAndDemos) {
  std::string demos;
  // The demo player cannot capture, so it reaches the local string through this static pointer,
  // which is set again on each run.
  static std::string* played;
  played = &demos;
  D_TitleDemoPlayer = [](std::string_view name) {
    *played += std::string(name) + " ";
    return true;
  };
  // The loop has seven steps: pages at 0, 2 and 4, demos at 1, 3, 5 and 6. The first page stays
  // 170 tics, the others 200. The eighth entry is the wrap back to step 0.
  struct {
    gamescreen_t screen;
    int32_t pagetic;
  } steps[] = {{GS_TITLEPAGE, 170}, {GS_LEVEL, 0}, {GS_TITLEPAGE, 200}, {GS_LEVEL, 0},
               {GS_TITLEPAGE, 200}, {GS_LEVEL, 0}, {GS_LEVEL, 0},        {GS_TITLEPAGE, 170}};
  D_StartTitleLoop();
  // One before the first step, since each advance adds one before it acts.
  EXPECT_EQ(titlestep, -1);
  for (int32_t i = 0; i < 8; i++) {
    // All of this is set to the opposite of what an advance must leave behind. In demo steps the
    // screen stays GS_LEVEL because the replaced player starts nothing.
    gamescreen = GS_LEVEL;
    pagetic = 0;
    usergame = paused = true;
    gamerequest = ga_loadlevel;
    players[0].playerstate = PST_DEAD;
    D_DoDemoAdvance();
    EXPECT_EQ(titlestep, i % 7);
    EXPECT_EQ(gamescreen, steps[i].screen) << i;
    EXPECT_EQ(pagetic, steps[i].pagetic) << i;
    EXPECT_FALSE(usergame || paused || advancetitle);
    EXPECT_EQ(gamerequest, ga_nothing);
    EXPECT_EQ(players[0].playerstate, PST_LIVE);
  }
  EXPECT_EQ(demos, "1 2 3 4 ");
  EXPECT_EQ(pagename, "TITLEPIC");
  EXPECT_EQ(S_GetMusicName(S_CurrentMusic()), "intro");
  EXPECT_FALSE(S_CurrentMusicLooping());
}

TEST_F(Frame, TheFirstPageAdvancesOnItsHundredAndSeventyFirstTic) {
  D_StartTitleLoop();
  D_DoDemoAdvance();
  int32_t tics = 0;
  // The limit of 500 lets a broken page count fail the check below instead of looping for good.
  while (!advancetitle && tics < 500) {
    G_Ticker();
    tics++;
  }
  // The page starts with 170 tics, which run down to 0; the tic after that asks for the next step.
  EXPECT_EQ(tics, 171);
  gamescreen = GS_EXITSCREEN;
  advancetitle = false;
  D_RequestDemoAdvance();
  EXPECT_FALSE(advancetitle);  // not while the exit screen shows
}

TEST_F(Frame, AMissingDemoMovesOnATicLaterEvenFromADemosLevel) {
  TCapturePrint quiet;
  struct {
    int32_t step;
    gamescreen_t before;
  } cases[] = {{0, GS_TITLEPAGE}, {5, GS_LEVEL}};  // demo "1" after the page; demo "4" after demo "3"
  for (const auto& c : cases) {
    // The advance goes to the step after this one: 0 leads to demo 1, and 5 to demo 4.
    titlestep = c.step;
    gamescreen = c.before;
    D_DoDemoAdvance();
    // A demo that cannot be found leaves the title page showing, even when the step began in a
    // level. The request for the next step comes from the following tic and not from within the
    // advance.
    EXPECT_EQ(gamescreen, GS_TITLEPAGE);
    EXPECT_FALSE(advancetitle);
    G_Ticker();
    EXPECT_TRUE(advancetitle) << c.step;
  }
  EXPECT_NE(quiet.Text().find("G_DeferedPlayDemo(): Can not find demo demo4."), std::string::npos);
}

// PAGE_TITLE names the title page's picture from the loop's next page on.
TEST_F(Frame, APatchNamesTheTitlePage) {
  {
    TPatchTexts texts;
    texts.Patch("PAGE_TITLE = ModTitle\n");
    D_TitleDemoPlayer = [](std::string_view) { return true; };
    D_StartTitleLoop();
    D_DoDemoAdvance();
    EXPECT_EQ(pagename, "MODTITLE");
    Lumps({"TITLEPIC", "MODTITLE"});
    D_DrawTitlePage();
    EXPECT_EQ(Calls(), "page MODTITLE");
    // A reset takes the name from the texts in force, so the patched name holds until the patch
    // goes out of scope and the next reset finds TITLEPIC again.
    D_ResetTitleLoop();
    EXPECT_EQ(pagename, "MODTITLE");
  }
  D_ResetTitleLoop();
  EXPECT_EQ(pagename, "TITLEPIC");
  Lumps({});
}

TEST_F(Frame, TheFullHdLogoShowsOnlyOnTheFirstPageAtFullHd) {
  // The logo needs all of it: the setting, step 0, exactly 1920 by 1080, and the lump. A height of
  // 1200 is already enough to lose it. Its lump number 1 is the place of FULLHD in the list given.
  struct {
    bool setting;
    int32_t step, width, height;
    bool lump, logo;
  } cases[] = {
      {true, 0, 1920, 1080, true, true},   {false, 0, 1920, 1080, true, false},
      {true, 2, 1920, 1080, true, false},  {true, 0, 1920, 1200, true, false},
      {true, 0, 1920, 1080, false, false},
  };
  const int32_t width = ScreenWidth, height = ScreenHeight;
  for (const auto& c : cases) {
    D_ResetTitleLoop();
    Lumps(c.lump ? std::vector<std::string>{"TITLEPIC", "FULLHD"} : std::vector<std::string>{"TITLEPIC"});
    showfullhdlogo = c.setting;
    titlestep = c.step;
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    D_DrawTitlePage();
    EXPECT_EQ(Calls(), c.logo ? "page TITLEPIC, patch 120 1020 0 1" : "page TITLEPIC") << c.setting << c.step;
  }
  Lumps({});
  D_DrawTitlePage();
  EXPECT_EQ(Calls(), "");  // no data, no page
  ScreenWidth = width;
  ScreenHeight = height;
  showfullhdlogo = false;
}

}  // namespace
