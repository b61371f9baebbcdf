// The video output: presents the frame (8-bit through the palette, or 32-bit)
// in one of three window modes, switchable at run time, and hands out a
// 32-bit copy of the frame. The presentation itself is a platform body
// (platform/i_videoout.h).
#pragma once

#include <cstdint>
#include <string>

#include "Base/m_defaults.h"

// The frame size in pixels: the settings soft_screenwidth and
// soft_screenheight under their frame names.
inline int32_t& ScreenWidth = soft_screenwidth;
inline int32_t& ScreenHeight = soft_screenheight;

// The frame size stays inside what every drawer relies on.
constexpr int32_t MINSCREENWIDTH = 320;
constexpr int32_t MAXSCREENWIDTH = 4096;
constexpr int32_t MINSCREENHEIGHT = 200;
constexpr int32_t MAXSCREENHEIGHT = 3072;

// Brings a frame size inside the limits: both even, the width 320..4096, the
// height 200..3072 and at most the width.
void I_LimitFrameSize(int32_t& width, int32_t& height);

// The size of the output: the full-screen display mode or the window's client
// area.
extern int32_t DisplayWidth;
extern int32_t DisplayHeight;

// 0 while the renderer draws 8-bit frames into screen 0 of the 2D layer, 1
// while it draws 32-bit frames into ScreenBuffer32 (written by the renderer).
extern uint8_t VideoMode;

// The 32-bit screen, ScreenWidth x ScreenHeight pixels 0x00RRGGBB with rows
// ScreenWidth x 4 bytes apart, shared with the 2D layer. The block behind it
// holds spare rows below the frame for the drawers' over-reads (see
// I_Screen32BlockSize). Null while the video output is closed.
extern uint32_t* ScreenBuffer32;

// The block's size: ScreenWidth x (ScreenHeight + 20) x 4 bytes rounded down
// to a multiple of 4096 (allocated aligned to 65536 bytes).
int64_t I_Screen32BlockSize(int32_t width, int32_t height);

// What the video output needs of the 2D layer, registered by the 2D layer's
// V_Init: its 8-bit screen 0, its re-initialisation after a change of frame
// size, and its 32-bit palettes' update after a palette change.
struct TVideoScreenLinks {
  const uint8_t* screen8 = nullptr;
  void (*reinit)() = nullptr;
  void (*setpalette32)(const uint8_t* palette) = nullptr;
};
extern TVideoScreenLinks I_VideoScreenLinks;

// The software build's body (i_softvideo.cpp, a library of its own) from here
// to I_ResetVideoState; the OpenGL build has its own I_ReadScreen32 and
// I_ShutDownGraphics, and a program linking both fails at the link.

// Start-up (does nothing while open) and shut-down; a change of frame size
// shuts down and starts again.
void I_InitGraphics();
void I_ShutDownGraphics();
bool I_GraphicsOpen();

// Converts the frame and puts it on screen.
void I_PresentScreen();
// Brings ScreenBuffer32 up to date with the frame (8-bit frames through the
// pixel-pair table).
void I_ConvertScreen();

// Palette of 768 bytes through the gamma row of usegamma into
// ScreenPalette32 (and the pixel-pair table in 8-bit mode).
void I_SetScreenPaletteOnly(const uint8_t* palette);
// The same, then the 2D layer's 32-bit palettes follow.
void I_SetScreenPalette(const uint8_t* palette);

// The frame as ScreenWidth x ScreenHeight 0x00RRGGBB pixels.
void I_ReadScreen32(uint32_t* buffer);

// The web-page opener of this output: leaves an exclusive full screen first.
bool I_OpenWebPageWindowed(const std::string& address);

// Switches the window mode (0 borderless at desktop size, 1 exclusive full
// screen, 2 framed window) while open.
void I_ChangeFullScreen(int32_t mode);

// The window mode in use (the setting soft_fullscreen).
int32_t I_WindowMode();

// The steps of start-up and mode switches.
void I_SetWindowMode(int32_t mode);
bool I_ClipToDesktop();
bool I_AdjustOddScreenWidth();
void I_BlockTaskSwitch();
void I_UnblockTaskSwitch();
void I_BuildPixelPairTable();

// The pixel-pair table: entry (second x 256 + first) holds the two converted
// pixels {ScreenPalette32[first], ScreenPalette32[second]}.
const uint64_t* I_PixelPairTable();

// Converts `count` 8-bit pixels (a multiple of 2) through the pixel-pair table.
void I_ConvertPixelsPaired(const uint8_t* source, uint32_t* dest, int64_t count);
// One 0x00RRGGBB colour as a 16-bit 5-6-5 pixel whose green low bit stays 0
// (the 16-bit desktop's form; Linux desktops are never asked for it).
uint16_t I_Convert32To16(uint32_t colour);

// Tests only: closes and forgets every state of the video output.
void I_ResetVideoState();
