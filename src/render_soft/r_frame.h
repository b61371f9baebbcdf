// What the frame routine asks of the renderer: the view window, its size
// changes, the border round it, the player view and the disk icon.
#pragma once

#include <cstdint>

#include "render_soft/core/r_view.h"
#include "render_soft/r_viewsize.h"

struct player_t;

// The border background must be rebuilt (the palette changed, say).
extern bool borderneedsrebuild;

// Refills the drawer slots; nothing until they exist.
void R_SetRenderingFunctions();
// Fills the view window of the screen with one palette colour (its 32-bit
// value on screen 0 in 32-bit mode).
void R_FillViewWindow(int32_t screen, int32_t colour);
// Draws the player's view; until the renderer exists the view window is
// filled with colour 63, as -norender does.
void R_RenderPlayerFrame(player_t* player);
// The border round a smaller view: rebuilt on screen 1, copied onto the
// frame. Nothing until view sizes exist.
void R_BuildViewBorder();
void R_DrawViewBorderIfSmaller();
// Draws the disk-busy icon; nothing until its picture is drawn.
void R_DrawDiskBusyIcon();
