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
  projection = projectiony = 0;
  viewplayer = nullptr;
  R_ResetViewAngleTables();
  C_ResetCmds();
}

class TViewStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedwidth = ScreenWidth;
    savedheight = ScreenHeight;
    savedblocks = screenblocks;
    saveddetail = detaillevel;
    savedwide = widescreensupport;
    savedexclude = excludewidescreenplayersprites;
    savedaspect = forcedaspect;
    ResetView();
  }
  void TearDown() override {
    ResetView();
    ScreenWidth = savedwidth;
    ScreenHeight = savedheight;
    V_InitScaleTables();
    screenblocks = savedblocks;
    detaillevel = saveddetail;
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

  int32_t savedwidth = 0, savedheight = 0, savedblocks = 0, saveddetail = 0;
  bool savedwide = false, savedexclude = false;
  std::string savedaspect;
};
