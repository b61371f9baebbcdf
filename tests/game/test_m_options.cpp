// The options pages: the values each page writes, what each item routine
// changes, the forced aspect ratio, the video-mode page over the display
// modes, and on/off items the console refuses.
#include <gtest/gtest.h>

#include "Base/i_displaymodes.h"
#include "Base/m_keypresets.h"
#include "Base/platform/i_videoout.h"
#include "game/mn_text.h"
#include "options_fixture.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;
using MenuOptions = TOptionsTest;

// In the expected strings the bar parts a row's caption from its value. The pages' own values put
// it after the colon, while the on/off item of the last case has it before the colon.
TEST_F(MenuOptions, PagesWriteTheirValuesAtTheDefaults) {
  const struct {
    menupageid_t page;
    int32_t item;
    const char* text;
  } cases[] = {
      {MP_DETAIL, 1, "DETAIL LEVEL: |NORMAL 640X400X32BIT"},
      {MP_APPEARANCE, 1, "MENU BACKGROUND: |NONE"},
      {MP_RATIO, 2, "FORCE ASPECT RATIO: |AUTO"},
      {MP_CAMERA, 2, "CHASE CAMERA XY POSITION: |64"},
      {MP_CAMERA, 5, "CHASE CAMERA Z POSITION: |16"},
      {MP_LIGHTMAP, 1, "FADEOUT FUNCTION: |LINEAR"},
      {MP_LIGHTMAP, 2, "COLOR INTENSITY: |100%"},
      {MP_LIGHTMAP, 5, "DISTANCE FROM SOURCE: |100%"},
      {MP_GAMEPLAY, 0, "PLAYER WEAPON DAMAGE: |CHALLENGING"},
      {MP_GAMEPLAY, 4, "BARREL DEATH EXPLOSION: |SMALL"},
      {MP_GAMEPLAY, 5, "DRONE DEATH EXPLOSION: |SMALL"},
      {MP_COMPATIBILITY, 7, "HELPER DRONES: |0"},
      {MP_CONTROLS, 5, "ALWAYS RUN: |USE CAPS LOCK"},
      {MP_CONTROLS, 6, "KEYBOARD PRESET: |CUSTOM"},
      {MP_SYSTEM, 4, "SCREENSHOT FORMAT: |PNG"},
      // An on/off item as the item list writes it.
      {MP_APPEARANCE, 0, "DISPLAY FPS|: NO"},
  };
  for (const auto& c : cases) {
    Draw(c.page);
    EXPECT_EQ(RowText(c.item), c.text) << c.page << " " << c.item;
  }
  // 200 is above the top of 128. Drawing the page brings the setting itself back to 128, so a draw
  // can change a variable and not just the screen.
  chasecamera_viewxy = 200;
  Draw(MP_CAMERA);
  EXPECT_EQ(RowText(2), "CHASE CAMERA XY POSITION: |128");
  EXPECT_EQ(chasecamera_viewxy, 128);
  // The item routine wraps from 2 to 0, so 4 lies past the last background value, and the page
  // must still find a name for it.
  shademenubackground = 4;
  Draw(MP_APPEARANCE);
  EXPECT_EQ(RowText(1), "MENU BACKGROUND: |SHADOW");
  // A format name the page does not know is shown as PNG.
  screenshotformat = "bmp";
  Draw(MP_SYSTEM);
  EXPECT_EQ(RowText(4), "SCREENSHOT FORMAT: |PNG");
  // Without a configuration file the loader chose W A S D.
  M_SetKeyboardMode(1);
  Draw(MP_CONTROLS);
  EXPECT_EQ(RowText(6), "KEYBOARD PRESET: |WASD");
  // Both variables are lowered together: the defaults gave NORMAL and 32BIT above, and the same
  // row must now read MEDIUM and 8BIT.
  detaillevel = 0;
  VideoMode = 0;
  Draw(MP_DETAIL);
  EXPECT_EQ(RowText(1), "DETAIL LEVEL: |MEDIUM 640X400X8BIT");
}

TEST_F(MenuOptions, ItemsOpenTheirPages) {
  const struct {
    menupageid_t page;
    int32_t shortcut;
    menupageid_t opens;
  } cases[] = {
      {MP_OPTIONS, 'g', MP_GAMEPLAY},       {MP_OPTIONS, 'd', MP_DISPLAY},
      {MP_OPTIONS, 's', MP_SOUND},          {MP_OPTIONS, 'c', MP_COMPATIBILITY},
      {MP_OPTIONS, 'r', MP_CONTROLS},       {MP_OPTIONS, 'y', MP_SYSTEM},
      {MP_DISPLAY, 'd', MP_DETAIL},         {MP_DISPLAY, 'a', MP_AUTOMAP},
      {MP_DISPLAY, 'v', MP_ADVANCED},       {MP_DISPLAY, '3', MP_TRUECOLOUR},
      {MP_ADVANCED, 'c', MP_CAMERA},        {MP_ADVANCED, 'l', MP_LIGHTMAP},
      {MP_SOUND, 'v', MP_VOLUME},           {MP_CONTROLS, 's', MP_MOUSESENSITIVITY},
      {MP_CONTROLS, 'b', MP_KEYBINDINGS1},
  };
  // The shortcut key moves to an item and 13 then opens it. Reopening at item 0 for every case
  // matters, because the search for a shortcut depends on the item it starts from.
  for (const auto& c : cases) {
    Open(c.page, 0);
    EXPECT_TRUE(Keys({c.shortcut, 13})) << c.page << " " << static_cast<char>(c.shortcut);
    EXPECT_EQ(currentMenu, M_Page(c.opens)) << c.page << " " << static_cast<char>(c.shortcut);
  }
  // From item 0 a shortcut finds the next item first: "g" twice is General,
  // "a" twice Appearance.
  for (const auto& [page, opens] : {std::pair{MP_OPTIONS, MP_GENERAL}, std::pair{MP_DISPLAY, MP_APPEARANCE}}) {
    Open(page, 0);
    // Both presses must be the same letter. One press stops at Gameplay or Automap, as the table
    // above shows, and the second goes on to the other item with that letter.
    Keys({page == MP_OPTIONS ? 'g' : 'a', page == MP_OPTIONS ? 'g' : 'a', 13});
    EXPECT_EQ(currentMenu, M_Page(opens)) << page;
  }
  Open(MP_ADVANCED, 0);
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_RATIO));
}

TEST_F(MenuOptions, GeneralSaysMessagesOnOnlyForOne) {
  // Draws the page with the given value and returns one pixel row through the message caption, so
  // captions are compared by their pixels. The text starts at 65 + 14 and the row read lies 6
  // below that.
  const auto messagesrow = [](int32_t value) {
    show_messages = value;
    Draw(MP_GENERAL);
    return Row(MENUSCREEN, 65 + 14 + 6);
  };
  const std::string on = messagesrow(1);
  EXPECT_NE(on, messagesrow(0));
  // 2 must look like 0: the caption tests for exactly 1, not for any value other than zero.
  EXPECT_EQ(messagesrow(0), messagesrow(2));
  // The page is wiped first, so the row compared next holds nothing but the reference caption.
  std::fill_n(ScreenBuffers[MENUSCREEN], 320 * 200, 0);
  MN_DrawItemBigText(65 + 14, "Messages: ON", MENUSCREEN);
  EXPECT_EQ(Row(MENUSCREEN, 65 + 14 + 6), on);
}

// Marks gives the slider's position and its full length in pixels. The position is the setting's
// share of its range, rounded down: a camera distance of 64 in 8 to 128 gives 56 * 84 / 120 = 39,
// and a height of 16 in -8 to 64 gives 24 * 84 / 72 = 28.
TEST_F(MenuOptions, SlidersShowTheirValues) {
  const struct {
    menupageid_t page;
    int32_t y;
    std::pair<int32_t, int32_t> marks;
  } cases[] = {
      {MP_GENERAL, 109, {56, 80}}, {MP_GENERAL, 137, {21, 80}}, {MP_CAMERA, 89, {39, 84}},
      {MP_CAMERA, 113, {28, 84}},  {MP_LIGHTMAP, 89, {36, 84}}, {MP_LIGHTMAP, 113, {42, 84}},
      {MP_VOLUME, 73, {59, 64}},   {MP_VOLUME, 97, {34, 64}},   {MP_MOUSESENSITIVITY, 73, {21, 80}},
      {MP_MOUSESENSITIVITY, 97, {22, 44}}, {MP_MOUSESENSITIVITY, 121, {22, 44}},
  };
  // Set by hand so that the first slider has a known place: 7 tenths of 80 is 56.
  screenSize = 7;
  for (const auto& c : cases) {
    Draw(c.page);
    EXPECT_EQ(Marks(c.y), c.marks) << c.page << " " << c.y;
  }
}

// Key 172 steps down and 174 up, while 13 steps up as well. Sliders stop at their ends, so 13
// leaves a camera height of 64 alone, but cycling items wrap, as helperdrones does from 3 to 0.
// Stray values are pulled in too: 200 stepped down gives 128, an intensity of 131 drops to 120, a
// multiple of 8, and an autorunmode of -4 counts as 0 and steps to 1.
TEST_F(MenuOptions, ItemRoutinesStepTheirSettingsWithinTheirRanges) {
  const struct {
    menupageid_t page;
    int16_t item;
    int32_t key;
    // Points at the global the item changes, so the loop can store the start value and read the
    // result through it.
    int32_t* setting;
    int32_t start, result;
  } cases[] = {
      {MP_CAMERA, 2, 174, &chasecamera_viewxy, 64, 72},
      {MP_CAMERA, 2, 174, &chasecamera_viewxy, 128, 128},
      {MP_CAMERA, 2, 172, &chasecamera_viewxy, 8, 8},
      {MP_CAMERA, 2, 172, &chasecamera_viewxy, 200, 128},
      {MP_CAMERA, 5, 172, &chasecamera_viewz, 16, 12},
      {MP_CAMERA, 5, 13, &chasecamera_viewz, 64, 64},
      {MP_CAMERA, 5, 172, &chasecamera_viewz, -8, -8},
      {MP_LIGHTMAP, 1, 13, &r_lightmapfadeoutfunc, 4, 0},
      {MP_LIGHTMAP, 2, 174, &lightmapcolorintensity, 128, 136},
      {MP_LIGHTMAP, 2, 174, &lightmapcolorintensity, 256, 256},
      {MP_LIGHTMAP, 2, 172, &lightmapcolorintensity, 32, 32},
      {MP_LIGHTMAP, 2, 172, &lightmapcolorintensity, 131, 120},
      {MP_LIGHTMAP, 5, 174, &lightwidthfactor, 10, 10},
      {MP_LIGHTMAP, 5, 172, &lightwidthfactor, 0, 0},
      {MP_LIGHTMAP, 5, 172, &lightwidthfactor, 5, 4},
      {MP_VOLUME, 0, 174, &sfx_volume, 15, 15},
      {MP_VOLUME, 3, 172, &music_volume, 0, 0},
      {MP_VOLUME, 3, 13, &music_volume, 8, 9},
      {MP_MOUSESENSITIVITY, 0, 174, &mouse_sensitivity, 19, 19},
      {MP_MOUSESENSITIVITY, 0, 172, &mouse_sensitivity, 0, 0},
      {MP_MOUSESENSITIVITY, 3, 174, &mouse_sensitivityx, 10, 10},
      {MP_MOUSESENSITIVITY, 6, 174, &mouse_sensitivityy, 9, 10},
      {MP_GENERAL, 4, 174, &mouse_sensitivity, 18, 19},
      {MP_COMPATIBILITY, 7, 13, &helperdrones, 3, 0},
      {MP_COMPATIBILITY, 7, 13, &helperdrones, 1, 2},
      {MP_COMPATIBILITY, 7, 13, &helperdrones, 9, 0},
      {MP_CONTROLS, 5, 13, &autorunmode, 2, 0},
      {MP_CONTROLS, 5, 13, &autorunmode, -4, 1},
      {MP_APPEARANCE, 1, 13, &shademenubackground, 2, 0},
  };
  for (const auto& c : cases) {
    *c.setting = c.start;
    Open(c.page, c.item);
    // The key must count as handled even where the setting is at its end and does not move.
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(*c.setting, c.result) << c.page << " " << c.item << " from " << c.start;
  }
}

TEST_F(MenuOptions, VolumeSlidersTellTheSoundEvenAtTheirEnds) {
  sfx_volume = 15;
  music_volume = 0;
  Open(MP_VOLUME, 0);
  // Empties the call log, so that the list below starts with the first key press.
  Calls();
  // At 15 the step up changes nothing, yet the volume is sent again as "sfx 15"; the step down
  // then sends 14. The music slider does the same at 0. The click comes before each volume call,
  // and its sound number is looked up just once.
  Keys({174, 172});
  Open(MP_VOLUME, 3);
  Keys({172, 174});
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click", "sfx 15", "click", "sfx 14", "click", "music 0", "click", "music 1"}));
}

TEST_F(MenuOptions, DirectItemsFlipOrCycleTheirSettings) {
  Open(MP_GAMEPLAY, 0);
  Key(13);
  EXPECT_TRUE(g_vanillaplayerweapondamage);
  Open(MP_GAMEPLAY, 4);
  Key(13);
  Open(MP_GAMEPLAY, 5);
  Key(13);
  EXPECT_TRUE(g_bigbarrelexplosion && g_bigdroneexplosion);
  Draw(MP_GAMEPLAY);
  EXPECT_EQ(RowText(0), "PLAYER WEAPON DAMAGE: |VANILLA");
  EXPECT_EQ(RowText(5), "DRONE DEATH EXPLOSION: |BIG");

  // All three start away from their defaults, so the reset item has to write every one of them to
  // pass.
  lightmapcolorintensity = 40;
  lightwidthfactor = 1;
  r_lightmapfadeoutfunc = 3;
  Open(MP_LIGHTMAP, 8);
  Key(13);
  EXPECT_EQ(lightmapcolorintensity, 128);
  EXPECT_EQ(lightwidthfactor, 5);
  EXPECT_EQ(r_lightmapfadeoutfunc, 0);

  const struct {
    const char* start;
    const char* result;
  } formats[] = {{"PNG", "JPG"}, {"JPG", "TGA"}, {"TGA", "PNG"}, {"bmp", "JPG"}, {" .jpg", "TGA"}};
  // An unknown name such as "bmp" steps like PNG, to JPG. Case, a leading space and a dot do not
  // matter: " .jpg" is taken as JPG and steps to TGA.
  for (const auto& f : formats) {
    screenshotformat = f.start;
    Open(MP_SYSTEM, 4);
    Key(13);
    EXPECT_EQ(screenshotformat, f.result) << f.start;
  }
}

TEST_F(MenuOptions, OnOffItemsRunTheirCommandsUnlessTheConsoleRefuses) {
  // Declared before the first key press, so the refusals printed by the console land in its text.
  TCapturePrint print;
  Open(MP_APPEARANCE, 0);
  Key(13);
  EXPECT_TRUE(drawfps);
  Key(13);
  EXPECT_FALSE(drawfps);
  // A read-only key without a command of its own keeps its value.
  Open(MP_ADVANCED, 6);
  Key(13);
  EXPECT_TRUE(interpolate);
  EXPECT_NE(print.Text().find("Can not set readonly variable: interpolate\r\n"), std::string::npos);
  // Keys changeable only outside a network game.
  config_netgame = true;
  Open(MP_COMPATIBILITY, 0);
  Key(13);
  EXPECT_TRUE(allowplayerjumps);
  EXPECT_NE(print.Text().find("Can not set variable: allowplayerjumps during network game\r\n"), std::string::npos);
  Open(MP_COMPATIBILITY, 1);
  Key(13);
  EXPECT_TRUE(allowplayerbreath);
}

// The indices stand for automatic, 4:3, 16:10, 16:9 and 1.85:1. The string may be a decimal or a
// ratio with a colon or slash: 1.5 lies 0.1 from 1.6 but 0.17 from 1.33, so it gives 2. Small
// numbers such as 0.8, and text that is no number, count as automatic.
TEST_F(MenuOptions, TheForcedRatioIndexIsTheNearestRatio) {
  const struct {
    const char* forced;
    int32_t index;
  } cases[] = {{"0", 0}, {"0.8", 0}, {"1.0", 1}, {"4:3", 1}, {"1.5", 2}, {"16/10", 2},
               {"1.7777778", 3}, {"1.85", 4}, {"2.4", 4}, {"junk", 0}};
  for (const auto& c : cases) {
    forcedaspect = c.forced;
    EXPECT_EQ(M_ForcedAspectIndex(), c.index) << c.forced;
  }
}

TEST_F(MenuOptions, ForcingTheRatioCyclesBackToAuto) {
  widescreensupport = false;
  const char* const stored[] = {"4:3", "16:10", "16:9", "1.85:1", "0"};
  const char* const shown[] = {"4:3", "16:10", "16:9", "1.85:1", "AUTO"};
  // The forced ratio is not reset between rounds, so each press goes on from the string the last
  // one stored. viewsizepending is cleared each time to show that every press asks for a new view
  // size.
  for (int32_t i = 0; i < 5; i++) {
    viewsizepending = false;
    Open(MP_RATIO, 2);
    Key(13);
    EXPECT_EQ(forcedaspect, stored[i]) << i;
    EXPECT_TRUE(widescreensupport) << i;
    EXPECT_TRUE(viewsizepending) << i;
    Draw(MP_RATIO);
    EXPECT_EQ(RowText(2), std::string("FORCE ASPECT RATIO: |") + shown[i]) << i;
  }
  viewsizepending = false;
  // The loop left wide screen support on, so one press of item 0 turns it off, and this too must
  // ask for a new view size.
  Open(MP_RATIO, 0);
  Key(13);
  EXPECT_FALSE(widescreensupport);
  EXPECT_TRUE(viewsizepending);
}

TEST_F(MenuOptions, ControlsPresetItemStepsThroughThePresets) {
  // The table's own defaults are no preset, so ARROWS follows.
  for (const int32_t mode : {0, 1, 2, 0}) {
    // The mode is not set between rounds: each press steps on from the keys the press before it
    // bound, and preset 2 wraps to 0.
    Open(MP_CONTROLS, 6);
    Key(13);
    EXPECT_EQ(M_GetKeyboardMode(), mode);
  }
  M_SetKeyboardMode(2);
  key_fire = 'x';
  Open(MP_CONTROLS, 6);
  Key(13);
  EXPECT_EQ(M_GetKeyboardMode(), 0);
}

// Runs the options fixture over the dummy video backend, so a test decides which display modes
// exist.
class MenuVideoMode : public TOptionsTest {
 protected:
  void SetUp() override {
    TOptionsTest::SetUp();
    I_SetVideoBackend(I_DummyVideoBackend());
  }
  void TearDown() override {
    // The mode list and the dummy's state are global and would reach the next test. They are
    // cleared while the dummy is still the backend, and the base fixture is taken down last.
    I_ClearDisplayModes();
    I_ResetDummyVideo();
    I_SetVideoBackend(nullptr);
    TOptionsTest::TearDown();
  }
  // Replaces the dummy's modes and enumerates them again; without the second step the page would
  // go on using the old list.
  static void Offer(std::vector<TDummyVideoState::mode_t> modes) {
    I_DummyVideo().modes = std::move(modes);
    I_EnumDisplayModes();
  }
};

TEST_F(MenuVideoMode, StartsOnTheNearestModeAndAppliesTheChoice) {
  Offer({{640, 400, 32}, {800, 600, 32}, {1024, 768, 32}});
  // A remembered item 4 must not survive: entering through the detail page puts the cursor on item
  // 0 and picks the mode that matches the current 640x400.
  M_Page(MP_VIDEOMODE)->lastOn = 4;
  Open(MP_DETAIL, 0);
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_VIDEOMODE));
  EXPECT_EQ(itemOn, 0);
  EXPECT_EQ(videomodeindex, 0);
  Draw(MP_VIDEOMODE);
  EXPECT_EQ(RowText(0), "FULLSCREEN: |SHARED");
  EXPECT_EQ(RowText(1), "SCREEN SIZE: |640X400");
  EXPECT_EQ(RowText(4), "NO CHANGE");
  EXPECT_EQ(Marks(81), (std::pair<int32_t, int32_t>{0, 120}));
  Open(MP_VIDEOMODE, 1);
  // Three steps up from index 0 stop at 2, the last of three modes. The step down then gives index
  // 1, so the slider stands at 120 * 1 / 2 = 60.
  Keys({174, 174, 174});
  EXPECT_EQ(videomodeindex, 2);
  Keys({172});
  Draw(MP_VIDEOMODE, 1);
  EXPECT_EQ(RowText(1), "SCREEN SIZE: |800X600");
  EXPECT_EQ(RowText(4), "SET VIDEO MODE TO 800X600...");
  EXPECT_EQ(Marks(81), (std::pair<int32_t, int32_t>{60, 120}));
  Open(MP_VIDEOMODE, 4);
  // Drops the calls logged so far, leaving just those of the apply item. After applying, the
  // cursor goes back to item 0, both live and remembered.
  Calls();
  Key(13);
  EXPECT_EQ(Calls(), (Strings{"displaymode 800x600", "click"}));
  EXPECT_EQ(itemOn, 0);
  EXPECT_EQ(M_Page(MP_VIDEOMODE)->lastOn, 0);
}

TEST_F(MenuVideoMode, FullScreenCyclesAndShowsItsStoredModeModThree) {
  const char* const shown[] = {"SHARED", "EXCLUSIVE", "OFF"};
  // 5 mod 3 is 2, shown as OFF, and the draw stores the 2. The presses below therefore start from
  // 2 and reach 0, then 1.
  soft_fullscreen = 5;
  Draw(MP_VIDEOMODE);
  EXPECT_EQ(soft_fullscreen, 2);
  EXPECT_EQ(RowText(0), std::string("FULLSCREEN: |") + shown[2]);
  for (const int32_t mode : {0, 1}) {
    Open(MP_VIDEOMODE, 0);
    Key(13);
    Draw(MP_VIDEOMODE);
    EXPECT_EQ(RowText(0), std::string("FULLSCREEN: |") + shown[mode]);
  }
}

TEST_F(MenuVideoMode, AnEmptyModeListShowsTheCurrentSizeAndDoesNothing) {
  I_ClearDisplayModes();
  // A stale index with no mode behind it: the page has to fall back to the current size and not
  // look the index up in the empty list.
  videomodeindex = 3;
  Open(MP_DETAIL, 0);
  Key(13);
  Draw(MP_VIDEOMODE);
  EXPECT_EQ(RowText(1), "SCREEN SIZE: |640X400");
  EXPECT_EQ(RowText(4), "NO CHANGE");
  Open(MP_VIDEOMODE, 1);
  Keys({174, 172});
  Open(MP_VIDEOMODE, 4);
  Calls();
  Key(13);
  // The click alone is logged: with no modes, the apply item sends no displaymode command.
  EXPECT_EQ(Calls(), (Strings{"click"}));
}

}  // namespace
