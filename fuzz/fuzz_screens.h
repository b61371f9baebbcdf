// What the drawing fuzz targets share: 8-bit screens sized exactly for the
// frame (so any write past them is seen) and a one-pixel picture.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "resources/v_video.h"
#include "fuzz_quiet.h"

namespace fuzzscreens {

// Every screen at its size for a width x height frame; the buffers live as
// long as the returned storage.
inline std::vector<std::vector<uint8_t>> MakeScreens8(int32_t width, int32_t height) {
  ScreenWidth = width;
  ScreenHeight = height;
  V_InitScaleTables();
  std::vector<std::vector<uint8_t>> screens(NUMSCREENS);
  for (int32_t i = 0; i < NUMSCREENS; i++) {
    screens[i].resize(static_cast<size_t>(V_ScreensByteSize(i)));
    ScreenBuffers[i] = screens[i].data();
  }
  return screens;
}

// Opaque greys: entry i is 0xFFiiiiii.
inline void GreyPalette(uint32_t* palette) {
  for (int32_t i = 0; i < 256; i++) palette[i] = 0xFF000000u | static_cast<uint32_t>(i) * 0x010101u;
}

// The screens of a 640 x 400 frame, a 32-bit screen beside them and the grey
// palette, nothing printed.
struct TScreens640 {
  std::vector<std::vector<uint8_t>> screens8;
  std::vector<uint32_t> screen32;
  TScreens640() {
    PrintHook = fuzzquiet::Discard;
    screens8 = MakeScreens8(640, 400);
    screen32.resize(640 * 400);
    ScreenBuffer32 = screen32.data();
    GreyPalette(Palette32);
  }
};

// A little-endian 16-bit value of the input.
inline int16_t Int16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// A 1 x 1 column-post picture of one colour.
inline std::string Pixel(uint8_t colour) {
  return std::string("\x01\x00\x01\x00\x00\x00\x00\x00\x0c\x00\x00\x00\x00\x01", 14) + static_cast<char>(colour) +
         std::string("\x00\xff", 2);
}

}  // namespace fuzzscreens
