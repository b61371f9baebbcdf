// Around the 3D view: the border round a smaller window and one-colour fills
// of the window or of runs of pixels.
#pragma once

#include <cstdint>

// The border background must be rebuilt (the palette changed, say).
extern bool borderneedsrebuild;

// Fills the view window of the screen with one palette colour (its 32-bit
// value on screen 0 in 32-bit mode).
void R_FillViewWindow(int32_t screen, int32_t colour);
// The same on screen 0.
void R_RestoreBorderRows(int32_t colour);
// count pixels of the screen from offset.
void R_FillScreenRun(int32_t screen, int32_t offset, int32_t count, int32_t colour);
// count pixels of the border (screen 1) onto the frame from offset.
void R_CopyBackgroundRow(int32_t offset, int32_t count);
// Rebuilds the border on screen 1 (a full-width view has none); colour 0
// marks what the copy passes over.
void R_BuildViewBorder();
// Copies it onto the frame while the level is shown with a smaller window
// and the automap does not cover the screen.
void R_DrawViewBorderIfSmaller();
// Tests only: the pictures are looked up again.
void R_ResetBorderPictures();
