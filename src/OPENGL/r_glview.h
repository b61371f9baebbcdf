// Where the OpenGL build's 3D view sits in the window and what the canvas
// holds around it: the border spans, the flat behind a reduced view, and the
// disk-busy icon.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t GL_MAXVIEWWIDTH = 4096;

// The window column of each view column: ViewColumnX[i] = viewwindowx + i for
// i below the view width.
extern std::array<int32_t, GL_MAXVIEWWIDTH> ViewColumnX;

// Virtual rows the disk icon covered in this frame; 0 when not drawn.
extern int32_t DiskIconHeight;

// The view window's corner and column table for a view of width x height
// window pixels: centred across, and centred over the rows above the status
// bar unless the view is as wide as the window.
void R_InitViewWindow(int32_t width, int32_t height);
// The menu background flat behind a view narrower than the window.
void R_FillBackScreen();
// count canvas pixels from offset take screen 1's colours.
void R_CopyBorderSpan(int32_t offset, int32_t count);
// count pixels of a screen from offset set to a palette colour; on the
// canvas through ScreenPalette32, so transparent.
void R_FillScreenSpan(int32_t screen, int32_t offset, int32_t count, int32_t colour);
// The view window's rows of a screen filled, the window's pixels mapped
// onto the canvas and kept inside it.
void GL_FillViewWindow(int32_t screen, int32_t colour);
void R_ClearViewWindow(int32_t colour);
// Screen 1 masked over the canvas while the view is narrower than the window.
void GL_DrawViewBorderIfSmaller();
// The icon after disk activity at the top right, when displaydiskbusyicon.
void GL_DrawDiskBusyIcon();

// Tests only: the icon's lump looked up again.
void R_ResetDiskIcon();
