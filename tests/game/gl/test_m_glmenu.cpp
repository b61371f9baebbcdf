// The OpenGL build's display pages: the ring and links, the items of the
// OpenGL and Advanced pages, the filter and voxel cycles, the video mode
// page, F11, and the menu background's shade in two halves.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "Base/i_displaymodes.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_videoout.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/r_glcmds.h"
#include "OPENGL/v_canvas.h"
#include "game/m_draw.h"
#include "game/m_glmenu.h"
#include "game/m_menukeys.h"
#include "world/p_player.h"
#include "game/options_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Lives outside the fixture because the lambda that counts captures nothing; SetUp sets it back to
// 0 for each test.
int32_t cacheclears = 0;

class GLMenu : public TOptionsTest {
 protected:
  void SetUp() override {
    TOptionsTest::SetUp();
    cacheclears = 0;
    R_GLDisplaySettingCalls.ClearTextureCache = [] { cacheclears++; };
  }
  void TearDown() override {
    R_ResetGLDisplaySettingCalls();
    TOptionsTest::TearDown();
  }
  // Gives the names as stored, with their leading "!". RowText gives what was drawn instead:
  // "!Draw shadows" appears there as "DRAW SHADOWS|: YES".
  static Strings Names(menupageid_t page) {
    Strings names;
    for (const menuitem_t& item : M_Page(page)->items) names.push_back(item.name);
    return names;
  }
  // A member is initialised when the fixture is constructed, before SetUp runs, so it takes the
  // settings as they were before the test touched them.
  TKeep<std::string, int32_t, int32_t, bool> keepgl_{gl_tex_filter, gl_screenwidth, gl_screenheight, gl_fullscreen};
};

TEST_F(GLMenu, DisplayOpensTheOpenGLPageInTheRingOfTheDisplayPages) {
  EXPECT_EQ(Names(MP_DISPLAY), (Strings{"OpenGL", "Automap", "Appearence", "Advanced", "True Color Options"}));
  Open(MP_DISPLAY, 0);
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_OPENGL));
  // Going right, the five display pages form a closed ring: OpenGL, Automap, Appearance, Advanced,
  // True Color and back to OpenGL; the left links run the other way. The four pages opened from
  // the OpenGL page stand outside it: left and previous both lead back to OpenGL, and right leads
  // nowhere.
  const struct {
    menupageid_t page, prev;
    int32_t left, right;  // -1: none
  } links[] = {
      {MP_OPENGL, MP_DISPLAY, MP_TRUECOLOUR, MP_AUTOMAP},    {MP_AUTOMAP, MP_DISPLAY, MP_OPENGL, MP_APPEARANCE},
      {MP_APPEARANCE, MP_DISPLAY, MP_AUTOMAP, MP_ADVANCED},  {MP_ADVANCED, MP_DISPLAY, MP_APPEARANCE, MP_TRUECOLOUR},
      {MP_TRUECOLOUR, MP_DISPLAY, MP_ADVANCED, MP_OPENGL},   {MP_MODELS, MP_OPENGL, MP_OPENGL, -1},
      {MP_VOXELS, MP_OPENGL, MP_OPENGL, -1},                 {MP_TEXTUREFILTER, MP_OPENGL, MP_OPENGL, -1},
      {MP_VIDEOMODE, MP_OPENGL, MP_OPENGL, -1},
  };
  const auto page = [](int32_t id) { return id < 0 ? nullptr : M_Page(menupageid_t(id)); };
  for (const auto& l : links) {
    const menupage_t& p = *M_Page(l.page);
    EXPECT_EQ(p.prevmenu, M_Page(l.prev)) << l.page;
    EXPECT_EQ(p.leftmenu, page(l.left)) << l.page;
    EXPECT_EQ(p.rightmenu, page(l.right)) << l.page;
    EXPECT_EQ(p.lineheight, 8) << l.page;
    EXPECT_EQ(p.flags, 3u) << l.page;
  }
  // The OpenGL page's first four items open their pages.
  const menupageid_t opened[] = {MP_VIDEOMODE, MP_MODELS, MP_VOXELS, MP_TEXTUREFILTER};
  // Key(13) leaves the menu on the page it opened, so each round has to open the OpenGL page
  // again.
  for (int16_t item = 0; item < 4; item++) {
    Open(MP_OPENGL, item);
    Key(13);
    EXPECT_EQ(currentMenu, M_Page(opened[item])) << item;
  }
}

TEST_F(GLMenu, TheOpenGLAndAdvancedPagesHoldThisBuildsItems) {
  EXPECT_EQ(Names(MP_OPENGL),
            (Strings{"!Set video mode...", "!Models...", "!Voxels...", "!Texture filtering...", "!Use fog",
                     "!Use stencil buffer for sky", "!Render wireframe", "!Use lightmaps", "!Draw shadows",
                     "!Draw all linedefs", "!Use GL_NODES if available", "!Automatically load GWA files",
                     "!Limit framerate to screen sync"}));
  EXPECT_EQ(Names(MP_ADVANCED), (Strings{"!Aspect Ratio...", "!Camera...", "!Transparent sprites",
                                         "!Uncapped framerate", "!Interpolate on capped", "!Auto fix memory stall",
                                         "!Billboard sky drawing", "!Auto-adjust missing textures"}));
  // An on/off item runs its setting's command with the other value.
  gl_drawshadows = false;
  // Items count from 0, so 8 is "!Draw shadows" in the list above. An item added before it moves
  // this index and the row read below.
  Open(MP_OPENGL, 8);
  Key(13);
  EXPECT_TRUE(gl_drawshadows);
  Draw(MP_OPENGL);
  EXPECT_EQ(RowText(8), "DRAW SHADOWS|: YES");
}

TEST_F(GLMenu, TheFilterItemCyclesTheSixModesAndClearsTheCacheEachTime) {
  gl_tex_filter = "GL_LINEAR_MIPMAP_NEAREST";
  const int32_t start = glx_GetTextureFilterMode();
  std::vector<int32_t> modes;
  for (int press = 0; press < 6; press++) {
    Open(MP_TEXTUREFILTER, 0);
    Key(13);
    modes.push_back(glx_GetTextureFilterMode());
  }
  EXPECT_EQ(modes.back(), start);
  EXPECT_EQ(cacheclears, 6);
  // The start mode is read, not assumed, so the check holds wherever the named filter stands in
  // the cycle. From a start of 3, for example, the presses must give 4, 5, 0, 1, 2, 3.
  for (int i = 0; i < 6; i++) EXPECT_EQ(modes[i], (start + 1 + i) % 6);
  gl_tex_filter = "NONSENSE";
  M_CycleTextureFilter(0);
  EXPECT_EQ(glx_GetTextureFilterMode(), 2) << "an unknown filter counts as mode 1";
}

TEST_F(GLMenu, TheVoxelItemCyclesTheOptimisationLevelsClampedFirst) {
  vx_maxoptimizerpasscount = 0;
  Strings shown;
  // Each round draws before it presses, so the five texts are levels 0, 1, 2, 3 and, after the
  // wrap, 0 again.
  for (int press = 0; press < 5; press++) {
    Draw(MP_VOXELS);
    shown.push_back(RowText(1));
    Open(MP_VOXELS, 1);
    Key(13);
  }
  EXPECT_EQ(shown, (Strings{"VOXEL MESH OPTIMIZATION: |FAST", "VOXEL MESH OPTIMIZATION: |GOOD",
                            "VOXEL MESH OPTIMIZATION: |BETTER", "VOXEL MESH OPTIMIZATION: |BEST",
                            "VOXEL MESH OPTIMIZATION: |FAST"}));
  // 9 is first clamped to 3, the last level, and the step then wraps to 0. Stepping first and
  // clamping 10 afterwards would leave 3.
  vx_maxoptimizerpasscount = 9;
  M_CycleVoxelOptimization(0);
  EXPECT_EQ(vx_maxoptimizerpasscount, 0);
  vx_maxoptimizerpasscount = 9;
  Draw(MP_VOXELS);
  EXPECT_EQ(vx_maxoptimizerpasscount, 3) << "the drawer stores the clamped level";
}

TEST_F(GLMenu, TheVideoModePageOpensOnItemZeroAndComparesWithTheWindow) {
  // The dummy backend and its mode list must be in place before the modes are enumerated. The 800
  // x 600 window then matches entry 1, which is the videomodeindex expected below.
  I_SetVideoBackend(I_DummyVideoBackend());
  I_DummyVideo().modes = {{640, 480, 32}, {800, 600, 32}, {1024, 768, 32}};
  I_EnumDisplayModes();
  gl_screenwidth = 800;
  gl_screenheight = 600;
  gl_fullscreen = false;
  // A remembered item other than 0, so a page that opened on its last item would fail the itemOn
  // check.
  M_Page(MP_VIDEOMODE)->lastOn = 4;
  Open(MP_OPENGL, 0);
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_VIDEOMODE));
  EXPECT_EQ(itemOn, 0);
  EXPECT_EQ(videomodeindex, 1);
  Draw(MP_VIDEOMODE);
  EXPECT_EQ(RowText(0), "FULLSCREEN: |NO");
  EXPECT_EQ(RowText(1), "SCREEN SIZE: |800X600");
  EXPECT_EQ(RowText(4), "NO CHANGE");
  Open(MP_VIDEOMODE, 1);
  // One press moves from entry 1 to 1024x768, the last, and the other two must stay there. A list
  // that wrapped would go 2, 0, 1 and end on 800x600, with "NO CHANGE" in row 4.
  Keys({174, 174, 174});
  Draw(MP_VIDEOMODE, 1);
  EXPECT_EQ(RowText(4), "SET VIDEO MODE TO 1024X768...");
  Open(MP_VIDEOMODE, 4);
  // Reading the recorded calls also empties the list, so this drops what the earlier keys left and
  // the next check sees the new press alone.
  Calls();
  Key(13);
  EXPECT_EQ(Calls(), (Strings{"displaymode 1024x768", "click"}));
  Open(MP_VIDEOMODE, 0);
  Key(13);
  EXPECT_EQ(Calls(), (Strings{"fullscreen 1", "click"}));
  // A failed EXPECT does not end the test, so this clean-up is still reached; an ASSERT above it
  // could leave the dummy backend set for later tests.
  I_ClearDisplayModes();
  I_ResetDummyVideo();
  I_SetVideoBackend(nullptr);
}

TEST_F(GLMenu, F11FiveTimesComesBackToGammaOff) {
  usegamma = 0;
  menuactive = false;
  Calls();
  for (int press = 0; press < 5; press++) EXPECT_TRUE(Key(KEY_F11));
  EXPECT_EQ(usegamma, 0);
  EXPECT_STREQ(players[consoleplayer].message, "Gamma correction OFF");
  // Five copies of "palette": each press must renew the palette once, the one that returns to
  // gamma off included.
  EXPECT_EQ(Calls(), Strings(5, "palette"));
}

TEST_F(GLMenu, TheBackgroundShadeKeepsItsSettingInRangeAndSplitsTheCanvasInTwo) {
  // The worker and the caller each write their own slot: the first half
  // starts at 0.
  static std::array<std::pair<int32_t, int32_t>, 2> halves;
  // Atomic because the worker and the caller may both add to it at the same time.
  static std::atomic<int32_t> calls;
  const auto reset = [] {
    halves = {};
    calls = 0;
  };
  reset();
  TKeep<void (*)(int32_t, int32_t), bool, int32_t (*)(), int32_t, int32_t> keep(
      M_ShadeFramePixels, usemultithread, M_ShadeFrameArea, CanvasWidth, CanvasHeight);
  // The canvas of a 1920 x 1080 window, not the software screen's size.
  M_ShadeFrameArea = V_CanvasArea;
  CanvasWidth = 1024;
  CanvasHeight = 576;
  // Records the range instead of shading, so the canvas size can be set as plain numbers with no
  // pixels behind it. An undivided call also starts at 0 and lands in slot 0.
  M_ShadeFramePixels = [](int32_t start, int32_t count) {
    halves[start == 0 ? 0 : 1] = {start, count};
    calls++;
  };
  const int32_t n = 1024 * 576;
  // An out-of-range 4 must come back as 1. The 589824 pixels are then split into two ranges of
  // 294912, and both must be finished when the call returns, as the results are read straight
  // after it.
  shademenubackground = 4;
  usemultithread = true;
  M_ShadeMenuBackground();
  EXPECT_EQ(shademenubackground, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(halves[0], std::make_pair(0, n / 2));
  EXPECT_EQ(halves[1], std::make_pair(n / 2, n - n / 2));
  reset();
  usemultithread = false;
  M_ShadeMenuBackground();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(halves[0], std::make_pair(0, n));
  reset();
  // -1 is a valid setting that turns the shade off: it is kept as it is and no range is shaded.
  shademenubackground = -1;
  M_ShadeMenuBackground();
  EXPECT_EQ(shademenubackground, -1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
