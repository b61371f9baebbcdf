// The 2D layer: seven 8-bit screens, the 320 x 200 virtual coordinates laid
// over the frame, and the 32-bit screen it shares with the video output
// (ScreenBuffer32, Base/i_video.h). With VideoMode 1 whatever is addressed to
// screen 0 goes to the 32-bit screen; the other screens always stay 8-bit.
#pragma once

#include <cstdint>

#include "Base/i_video.h"

constexpr int32_t NUMSCREENS = 7;

// Virtual coordinates: pictures made for 320 x 200 land in the same place at
// any frame size.
constexpr int32_t VIRTUALWIDTH = 320;
constexpr int32_t VIRTUALHEIGHT = 200;

// Screen table: -1 stands for the frame width or height.
struct screendef_t {
  int32_t width;
  int32_t height;
  int32_t bytesperpixel;
};
// 0 the 8-bit frame; 1, 2 work screens of frame size; 3, 4 of 320 x 200 (full
// pages are composed on 4); 5 of 640 x 400; 6 a 320 x 32 strip.
extern const screendef_t ScreenDefs[NUMSCREENS];

// The seven 8-bit screens, carved in order from one block; null while the
// layer is down.
extern uint8_t* ScreenBuffers[NUMSCREENS];

// Bytes from one row of the 32-bit screen to the next (V_FrameWidth x 4), read
// by the renderer's 32-bit drawers.
extern int32_t Screen32Pitch;

// Scale tables: x x V_FrameWidth / 320 and y x V_FrameHeight / 200, truncated.
extern int32_t VirtualXTable[VIRTUALWIDTH];
extern int32_t VirtualYTable[VIRTUALHEIGHT];
// V_FrameWidth div 320 when it is a multiple of 320, else 0; likewise for 200.
extern int32_t VirtualScaleX;
extern int32_t VirtualScaleY;

// The OpenGL build lays screen 0 and the virtual coordinates over its 2D
// canvas (the 32-bit screen, VideoMode 1) in place of the frame: the hook
// gives the canvas size for the current window. Unset, screen 0 has the
// frame's size.
extern void (*V_CanvasSizeHook)(int32_t& width, int32_t& height);
// True while that canvas is screen 0: its pixels carry alpha (0 lets the
// scene through).
bool V_DrawsToCanvas();
// The size of screen 0: the canvas's, or the frame's.
int32_t V_FrameWidth();
int32_t V_FrameHeight();

// Window pixels to screen-0 pixels: onto the canvas rounded half to even
// (the row form also turns a linear window offset into the start of the
// matching canvas row), unchanged without a canvas.
int32_t V_WindowToCanvasX(int32_t x);
int32_t V_WindowToCanvasY(int32_t y);

// Start-up: the pitch, the palettes from the first palette of PALETTE, the
// seven screens (one block, not cleared) and the scale tables.
void V_Init();
void V_ShutDown();
// V_ShutDown then V_Init: after any change of the frame size.
void V_ReInit();

// width x height x bytes per pixel of screen n; n = -1: of all seven.
int32_t V_ScreensByteSize(int32_t n);
int32_t V_GetScreenWidth(int32_t n);
int32_t V_GetScreenHeight(int32_t n);

// The canvas size taken again from the hook, then the tables.
void V_InitScaleTables();

// Virtual to frame coordinates: 0 below 1, the frame size from 320 (200) on.
int32_t V_ScaleX(int32_t x);
int32_t V_ScaleY(int32_t y);
// Spans scale by their end points, so neighbouring spans tile exactly.
int32_t V_ScaleWidth(int32_t x, int32_t w);
int32_t V_ScaleHeight(int32_t y, int32_t h);

bool V_ScreensDiffer(int32_t a, int32_t b);
bool V_NeedsScale(int32_t a, int32_t b, bool scale);

// Replaces every 0 among `count` pixels of 8-bit screen `screen` from `start`
// (count -1: to the screen's end) by the index nearest to black among 1..255.
void V_ReplaceColorZero(int32_t screen, int32_t start, int32_t count);
