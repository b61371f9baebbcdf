// The OpenGL build's 2D canvas: screen 0 of the 2D layer is a 32-bit picture
// of the software build's frame size (soft_screenwidth x soft_screenheight,
// stretched over the window as mox stretches its frame) that every 2D
// element is drawn into and that is drawn over the scene. Alpha 0 lets the
// scene through: palette entry 0 and everything through ScreenPalette32.
#pragma once

#include <cstdint>

#include "Base/i_video.h"
#include "Base/v_palettes.h"

// The canvas pixels, 0xAARRGGBB (bytes B, G, R, A), CanvasWidth apart; the
// video layer owns the block. Null until the video start-up.
inline uint32_t*& Canvas32 = ScreenBuffer32;
// 8-bit pictures reach the canvas through the 2D layer's palette: alpha 255,
// entry 0 alpha 0.
inline uint32_t (&CanvasPalette32)[256] = Palette32;

extern int32_t CanvasWidth;
extern int32_t CanvasHeight;
extern int32_t CanvasTextureWidth;
extern int32_t CanvasTextureHeight;

// The canvas size, and the texture's (powers of two holding it; only the
// canvas's own rows are uploaded); the 2D layer's size hook.
void V_ChooseCanvasSize(int32_t& width, int32_t& height);
// Makes the canvas screen 0 of the 2D layer (before V_Init).
void V_InstallCanvas();

// 768 bytes of R, G, B into CanvasPalette32 through the gamma row.
void V_SetPalette(const uint8_t* palette);

// Halves the colour bytes of count canvas pixels from start (-1: the whole
// canvas) and gives them alpha 128; clipped to the canvas.
void V_ShadeScreen(int32_t start, int32_t count);
// CanvasWidth x CanvasHeight.
int32_t V_CanvasArea();
