// Whole-area effects of the 2D layer: block stretches, masked whole-screen
// copies, darkening for menu backgrounds and the resizing of 8-bit blocks.
// Offsets and counts are in pixels and kept inside the screens.
#pragma once

#include <cstdint>

// Stretches a width x height 8-bit block over the whole screen by nearest
// sampling (16.16 steps); screen 0 with VideoMode 1 gets Palette32 colours in
// the 32-bit screen.
void V_StretchBlock(const uint8_t* block, int32_t width, int32_t height, int32_t screen);

// Copies count pixels (-1: the whole source screen) from srcoffset of an
// 8-bit screen to destoffset, passing over source pixels of value 0; into the
// 32-bit screen through Palette32 when destscreen is 0 and VideoMode is 1.
void V_CopyScreenMasked(int32_t srcscreen, int32_t destscreen, int32_t srcoffset, int32_t destoffset,
                        int32_t count);
void V_CopyScreenMasked8(int32_t srcscreen, int32_t destscreen, int32_t srcoffset, int32_t destoffset,
                         int32_t count);
void V_CopyScreenMasked32(int32_t srcscreen, int32_t srcoffset, int32_t destoffset, int32_t count);

// Darkens count pixels (-1: to the screen's end) from start: 8-bit pixels
// through light table 16 of the renderer's colormaps, the bytes of 32-bit
// pixels (screen 0 with VideoMode 1) halved rounding up.
void V_DarkenScreen(int32_t screen, int32_t start, int32_t count);

// Replaces a block made with MemAlloc by a newwidth x newheight nearest-
// sampled copy (also made with MemAlloc); nothing when the size is the same.
void V_ScaleBuffer8(uint8_t*& block, int32_t width, int32_t height, int32_t newheight, int32_t newwidth);
