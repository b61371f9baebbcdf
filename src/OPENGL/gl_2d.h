// The OpenGL build's drawing outside the 3D scene: the pixel-exact 2D
// projections, the frame's end and swap, the flat behind a reduced view, a
// picture in 2D, the view window's outline, and the colour of the palette
// flashes that the scene's end blends over the view.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "OPENGL/gl_textures.h"

// Red, green, blue, alpha, each 0..1.
extern std::array<float, 4> glx_PaletteEffectColor;
// The palette number given last (0 at first).
extern int32_t glx_PaletteEffectNumber;

// Projection 0..viewport width x 0..viewport height, origin bottom left, with
// the projection, modelview and texture matrices pushed; the texture matrix
// stays current. glx_Leave2D pops the three.
void glx_Enter2D();
void glx_Leave2D();
// Top-left origin over the window, depth test off; nothing pushed.
void glx_Reset2D();
// Ends the frame: glFinish unless gl_no_glfinish_hack, glFlush, the swap.
void glx_Finish();

// The flat tiled over the window above a status bar scaled from 41 of 200
// rows; a missing name is fatal.
void glx_FillFlat(std::string_view name);
// The corners' extent and the texture repeats of that fill.
struct TGLFlatFill {
  int32_t width, height;
  float srepeat, trepeat;
};
TGLFlatFill glx_FlatFillQuad(int32_t picwidth, int32_t picheight);

// Flag bits of glx_DrawPatch2D.
constexpr int32_t GL2D_SCALED = 1, GL2D_MIRRORED = 2, GL2D_TRANSLATED = 4, GL2D_KEEPCACHED = 8;
void glx_DrawPatch2D(int32_t x, int32_t y, int32_t lump, int32_t translation, int32_t flags, float xscale,
                     float yscale);
// The window rectangle and texture range of a registered picture so drawn.
struct TGLPatchQuad {
  float left, top, width, height;
  float uleft, uright, vbottom;
};
TGLPatchQuad glx_PatchQuad(const GLTexture& record, int32_t x, int32_t y, int32_t flags, float xscale, float yscale);
// Draws that quad with the texture bound now.
void glx_DrawPatchQuad(const TGLPatchQuad& quad);

// A grey outline one pixel outside the view window, when it is smaller than
// the window.
void glx_DrawViewBorder();
// x0, y0, x1, y1 of that outline; none at a full-window view.
std::optional<std::array<int32_t, 4>> glx_ViewBorderCorners();

// The flash colour of a palette number; a negative one repeats the last.
void glx_SetPaletteEffect(int32_t palette);
