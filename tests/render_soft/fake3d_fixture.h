// Fake look set up for one view: the helpers started, both settings on, a
// player with a look, and a view window over row buffers of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_viewbuffer.h"
#include "world/p_player.h"

class TFake3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {usefake3d, zaxisshift, usemultithread, viewwidth, viewheight, viewwindowx, viewplayer, VideoMode};
    savedrows8 = viewrowstart8;
    savedrows32 = viewrowstart32;
    usefake3d = zaxisshift = true;
    usemultithread = false;
    R_InitFake3D();
    player = player_t{};
    viewplayer = &player;
    View(320, 200);
  }
  void TearDown() override {
    R_ShutDownFake3D();
    std::tie(usefake3d, zaxisshift, usemultithread, viewwidth, viewheight, viewwindowx, viewplayer, VideoMode) = saved;
    viewrowstart8 = savedrows8;
    viewrowstart32 = savedrows32;
  }

  // A width x height view over the fixture's pixels, filled with a pattern
  // that differs in every row and column.
  void View(int32_t width, int32_t height) {
    viewwidth = width;
    viewheight = height;
    viewwindowx = 0;
    pixels8.assign(static_cast<size_t>(width * height), 0);
    pixels32.assign(static_cast<size_t>(width * height), 0);
    viewrowstart8.assign(static_cast<size_t>(height), nullptr);
    viewrowstart32.assign(static_cast<size_t>(height), nullptr);
    for (int32_t y = 0; y < height; y++) {
      viewrowstart8[y] = &pixels8[static_cast<size_t>(y * width)];
      viewrowstart32[y] = &pixels32[static_cast<size_t>(y * width)];
      for (int32_t x = 0; x < width; x++) {
        viewrowstart8[y][x] = static_cast<uint8_t>(x * 7 + y * 13);
        viewrowstart32[y][x] = static_cast<uint32_t>(y << 16 | x);
      }
    }
  }

  // The frame's calls: the view set-up's request, the clip rows, the stretch.
  void Frame(int32_t look) {
    player.look = look;
    R_Fake3DRequestTable(&player);
    R_Fake3DWaitTable();
    R_Fake3DSetupClip();
    R_Fake3DStretchRows();
  }

  player_t player{};
  std::vector<uint8_t> pixels8;
  std::vector<uint32_t> pixels32;
  std::vector<uint8_t*> savedrows8;
  std::vector<uint32_t*> savedrows32;
  std::tuple<bool, bool, bool, int32_t, int32_t, int32_t, player_t*, uint8_t> saved;
};
