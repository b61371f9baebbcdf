// The video output over the headless body, with a stand-in for the 2D
// layer's screen 0 and its re-initialisation.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Base/i_displaymodes.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"
#include "Base/v_palettes.h"
#include "support/test_support.h"

// Tests set the video globals freely: SetUp copies them into saved before changing them, and
// TearDown writes them back after the resets.
class TVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values must follow the member order of saved, as they are matched by position.
    saved = {ScreenWidth, ScreenHeight, soft_fullscreen, soft_windowxpos, soft_windowypos,
             fixstallhack, usemultithread, r_bltasync, usegamma};
    I_ResetWindowLayer();
    I_ResetVideoState();
    I_ResetDummyVideo();
    I_CreateMainWindow("test", true, false, 0, 0);
    reinits = 0;
    screen8.clear();
    // The hook is a plain function, so ReInit and the data it touches are static. They outlive a
    // test, which is why SetUp clears them.
    I_VideoScreenLinks.reinit = ReInit;
    fixstallhack = false;
    usemultithread = false;
    usegamma = 0;
    soft_fullscreen = 0;
  }
  void TearDown() override {
    I_ResetVideoState();
    I_ResetDummyVideo();
    I_ResetWindowLayer();
    ScreenWidth = saved.width;
    ScreenHeight = saved.height;
    soft_fullscreen = saved.fullscreen;
    soft_windowxpos = saved.x;
    soft_windowypos = saved.y;
    fixstallhack = saved.fixstallhack;
    usemultithread = saved.multithread;
    r_bltasync = saved.bltasync;
    usegamma = saved.gamma;
  }

  // The 2D layer's part: screen 0 follows the frame size.
  static void ReInit() {
    reinits++;
    MakeScreen8();
  }
  static void MakeScreen8() {
    // Resizing can move the buffer, so the link is set again after it. A 320 x 200 frame takes
    // 64000 bytes.
    screen8.assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    I_VideoScreenLinks.screen8 = screen8.data();
  }

  void Open(int32_t width, int32_t height, int32_t mode = 0) {
    ScreenWidth = width;
    ScreenHeight = height;
    soft_fullscreen = mode;
    // Screen 0 must have the new size before graphics start. Calling this directly leaves reinits
    // alone, so it counts only calls through the hook.
    MakeScreen8();
    TCapturePrint quiet;
    I_InitGraphics();
  }

  // Entry i is (i, 2i, 255 - i).
  static std::vector<uint8_t> RampPalette(int32_t shift = 0) {
    // The result has 768 bytes. Values wrap at 256: green for entry 200 is 400 - 256 = 144, and a
    // shift of 1 turns red for entry 255 into 0.
    std::vector<uint8_t> palette;
    for (int32_t i = 0; i < 256; i++) {
      palette.push_back(static_cast<uint8_t>(i + shift));
      palette.push_back(static_cast<uint8_t>(2 * i));
      palette.push_back(static_cast<uint8_t>(255 - i));
    }
    return palette;
  }

  static inline int32_t reinits = 0;
  static inline std::vector<uint8_t> screen8;
  struct {
    int32_t width, height, fullscreen, x, y;
    bool fixstallhack, multithread, bltasync;
    int32_t gamma;
  } saved{};
};
