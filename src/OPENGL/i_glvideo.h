// The OpenGL build's video layer: window and context, fullscreen and window
// placement, screen-size changes applied between frames, the palette, reading
// the frame back and the ordered release.
#pragma once

#include <cstdint>
#include <string>

#include "Base/i_video.h"

// The window's title, set before the start-up.
extern std::string gl_windowtitle;
// Set once SDL's video and the GL libraries are up.
extern bool gl_started;
// The value of gl_linear_hud last applied to the canvas texture.
extern bool gl_hudfilter;
// The canvas block (4096 x 3072 + 163840 bytes, 65536-aligned) and its start.
extern uint8_t* gl_canvas;

// Video start-up: window, context, state, canvas. Fatal when no window or
// context can be had; a refused fullscreen mode goes on windowed.
void GL_InitGraphics();
// Releases the context and leaves fullscreen; each failure warns.
void glKillWnd();

void GL_ChangeFullScreen(bool fullscreen);
// Clamps (even, 320..4096 x 200..3072, height at most the width) and applies;
// false when the size stays as it is, unless forced.
bool GL_ChangeScreenSize(int32_t width, int32_t height, bool force);
// The fullscreen setting, projection, default state and viewport again.
void GL_ResetDisplay();
// The same with the window mode given.
void GL_ApplyFullScreen(bool fullscreen);
void GL_SetWindowStyle(bool fullscreen);
void GL_SetProjection();
void GL_SetDefaultState();

// What a size change closes before and reopens after, set by the game.
struct TGLScreenUsers {
  void (*close)() = nullptr;
  void (*rebuild)() = nullptr;
  void (*reopen)() = nullptr;
};
extern TGLScreenUsers GL_ScreenUsers;

// Requests from any point of a frame; V_ApplyPendingDisplayMode applies them
// once per main-loop pass, the size first.
void V_RequestScreenSize(int32_t width, int32_t height);
void V_RequestFullScreenToggle();
// The menus' switch and Alt+Enter: the other window mode, once more each call.
void V_RequestFullScreenSwitch();
void V_ApplyPendingDisplayMode();
// The present step: a change of gl_fullscreen since the last frame (and the
// first frame) requests a toggle.
void GL_CheckFullScreenSetting();

// 768 bytes of R, G, B through row usegamma of GammaTable into ScreenPalette32.
void I_SetPalette(const uint8_t* palette);
// Turns a gl_screenwidth x gl_screenheight image upside down in place.
void I_FlipScreen32(uint32_t* buffer);
// The back buffer as I_ReadScreen32 reads it, turned top row first.
void I_ReadScreen32TopDown(uint32_t* buffer);
// The frame last shown, copied before its swap (after the swap the back
// buffer holds nothing defined), turned top row first: what a screenshot
// taken between frames or after the present shows.
void I_ReadShownScreen32TopDown(uint32_t* buffer);

// This build's bodies of I_ReadScreen32 (the back buffer as 0x00RRGGBB
// pixels, bottom row first) and I_ShutDownGraphics, declared with the
// software build's in Base/i_video.h: a program links one of the two.

// Tests only: every state of the layer as before start-up, the window closed
// (the program leaves it to the process end).
void GL_ResetVideoState();
