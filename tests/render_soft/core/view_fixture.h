// The view-size state of the renderer put back after every test, and a frame
// size set with the 2D layer's scale tables to match.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/c_cmds.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

// No request made, no window, no command registered.
inline void ResetViewState() {
  requestedblocks = requesteddepth = -1;
  viewsizepending = palettechanged = false;
  viewwidth = viewheight = viewwindowx = viewwindowy = 0;
  centerx = centery = centerxfrac = centeryfrac = 0;
  projection = projectiony = wallprojection = 0;
  viewplayer = nullptr;
  R_ResetViewAngleTables();
  C_ResetCmds();
}

// The frame size and view settings a test changes, given back afterwards.
struct TSavedViewFrame {
  int32_t width = ScreenWidth, height = ScreenHeight, blocks = screenblocks, detail = detaillevel;
  void Restore() const {
    ScreenWidth = width;
    ScreenHeight = height;
    V_InitScaleTables();
    screenblocks = blocks;
    detaillevel = detail;
  }
};

class TViewStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedframe = {};
    savedwide = widescreensupport;
    savedexclude = excludewidescreenplayersprites;
    savedaspect = forcedaspect;
    ResetView();
  }
  void TearDown() override {
    ResetView();
    savedframe.Restore();
    widescreensupport = savedwide;
    excludewidescreenplayersprites = savedexclude;
    forcedaspect = savedaspect;
  }

  static void ResetView() { ResetViewState(); }

  static void SetFrame(int32_t width, int32_t height) {
    ScreenWidth = width;
    ScreenHeight = height;
    V_InitScaleTables();
  }

  // A request for these settings, as the menus make it.
  static void Request(int32_t blocks, int32_t detail) {
    screenblocks = blocks;
    detaillevel = detail;
    R_SetViewSize();
  }

  TSavedViewFrame savedframe;
  bool savedwide = false, savedexclude = false;
  std::string savedaspect;
};
