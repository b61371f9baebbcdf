// Screens of a chosen frame size with a 32-bit screen beside them, and the
// video mode, settings and renderer links put back after every test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "picture_fixtures.h"
#include "resources/v_surface.h"
#include "v_screens_fixture.h"

// A variable given back its value when the holder goes.
template <class T>
class TKeptValue {
 public:
  explicit TKeptValue(T& variable) : variable_(variable), value_(variable) {}
  ~TKeptValue() { variable_ = value_; }
  TKeptValue(const TKeptValue&) = delete;
  TKeptValue& operator=(const TKeptValue&) = delete;

 private:
  T& variable_;
  T value_;
};

class TDrawTest : public TScreensTest {
 protected:
  void SetUp() override {
    TScreensTest::SetUp();
    usemultithread = false;
  }
  void TearDown() override {
    V_RendererColourLinks = {};
    TScreensTest::TearDown();
  }

  // Screens for a width x height frame; with `mode32` screen 0 is the
  // 32-bit screen. Every screen starts filled with `fill`.
  // `lumps` join the palette in the directory.
  using TLumps = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
  void Frame(int32_t width, int32_t height, bool mode32 = false, uint8_t fill = 0, const TLumps& lumps = {}) {
    if (ScreenBuffers[0]) V_ShutDown();
    TLumps all = {{"PALETTE", TestPalettes(1)}};
    all.insert(all.end(), lumps.begin(), lumps.end());
    LoadWads({all});
    ScreenWidth = width;
    ScreenHeight = height;
    V_Init();
    frame32.assign(static_cast<size_t>(width) * height, 0xDEADBEEFu);
    ScreenBuffer32 = frame32.data();
    VideoMode = mode32 ? 1 : 0;
    for (int32_t i = 0; i < NUMSCREENS; i++) std::fill_n(ScreenBuffers[i], V_ScreensByteSize(i), fill);
  }

 public:
  static uint8_t& At(int32_t screen, int32_t x, int32_t y) {
    return ScreenBuffers[screen][static_cast<size_t>(y) * V_GetScreenWidth(screen) + x];
  }
  uint32_t& At32(int32_t x, int32_t y) { return frame32[static_cast<size_t>(y) * ScreenWidth + x]; }

 protected:

  // A picture whose every column is one post from row 0 of `height` pixels;
  // pixel (c, r) is colour(c, r).
  template <class F>
  static std::string SolidPicture(int16_t width, int16_t height, F colour, int16_t left = 0, int16_t top = 0) {
    std::vector<std::vector<picfix::TPost>> columns(static_cast<size_t>(width));
    for (int16_t c = 0; c < width; c++) {
      // Posts are at most 255 pixels; taller columns continue relatively.
      for (int32_t r = 0; r < height; r += 200) {
        picfix::TPost post{static_cast<uint8_t>(r == 0 ? 0 : 200), {}};
        for (int32_t i = r; i < std::min<int32_t>(height, r + 200); i++)
          post.pixels.push_back(static_cast<uint8_t>(colour(c, i)));
        columns[static_cast<size_t>(c)].push_back(post);
      }
    }
    return picfix::PatchBytes(width, height, left, top, columns);
  }

  std::vector<uint32_t> frame32;
  TKeptValue<uint8_t> keptmode{VideoMode};
  TKeptValue<uint32_t*> kept32{ScreenBuffer32};
  TKeptValue<bool> keptthreads{usemultithread}, keptstretch{intermissionstretch}, keptexternal{useexternaltextures};
};
