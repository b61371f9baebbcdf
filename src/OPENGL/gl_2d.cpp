/*
 * Draws pictures, flats and outlines in window coordinates with immediate-mode OpenGL, and ends a
 * frame with the buffer swap. The drawing functions expect a projection with a top-left origin,
 * such as glx_Reset2D sets. Positions and texture ranges are worked out by functions that make no
 * OpenGL calls, and their results are then sent as triangle strips or lines. The palette flash is
 * not drawn here: glx_SetPaletteEffect only leaves its number and colour in two globals.
 */
#include "OPENGL/gl_2d.h"

#include <GL/gl.h>

#include <algorithm>

#include "Base/m_defaults.h"
#include "OPENGL/gl_errors.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/i_glwindow.h"
#include "render_soft/core/r_view.h"
#include "resources/w_wad.h"

std::array<float, 4> glx_PaletteEffectColor = {};
int32_t glx_PaletteEffectNumber = 0;

namespace {

constexpr int32_t STATUSBARROWS = 41;
constexpr int32_t DAMAGELAST = 8, PICKUPFIRST = 9, PICKUPLAST = 12, RADIATIONSUIT = 13;

}  // namespace

void glx_Enter2D() {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The size comes from the current viewport, not the window, so one unit stays one pixel when the
  // viewport covers only part of the window.
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
}

// glPopMatrix works on the stack of the current matrix mode, so the mode is set before each pop.
// Each call must pair with one glx_Enter2D, or the stacks underflow.
void glx_Leave2D() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
}

void glx_Reset2D() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are given in swapped order, which makes y grow downwards. The projection matrix
  // stays current afterwards.
  glOrtho(0, gl_screenwidth, gl_screenheight, 0, -1, 1);
  glDisable(GL_DEPTH_TEST);
}

void glx_Finish() {
  glx_Reset2D();
  if (!gl_no_glfinish_hack) glFinish();
  glFlush();
  // The frame is kept before the swap, since the back buffer's contents are undefined after it.
  GL_KeepShownFrame();
  glx_CheckErrors("the frame");
  GL_SwapWindow();
}

TGLFlatFill glx_FlatFillQuad(int32_t picwidth, int32_t picheight) {
  // Multiplying before dividing keeps the integer result exact to the pixel: a height of 600 gives
  // 600 - 123 = 477. A 64x64 flat then repeats 320 / 64 = 5 times across and 159 / 64, about 2.48
  // times, down.
  const int32_t height = gl_screenheight - gl_screenheight * STATUSBARROWS / 200;
  return {gl_screenwidth, height, 320.0f / float(picwidth), float(200 - STATUSBARROWS) / float(picheight)};
}

void glx_FillFlat(std::string_view name) {
  GLTexture* record = glx_RegisterFlat(W_GetNumForName(name), false);
  // The size test also keeps glx_FlatFillQuad from dividing by zero.
  if (!record || record->pic_width <= 0 || record->pic_height <= 0) return;
  glx_BindFlat(record, -1);
  const TGLFlatFill fill = glx_FlatFillQuad(record->pic_width, record->pic_height);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(0, fill.trepeat);
  glVertex2i(0, fill.height);
  glTexCoord2f(fill.srepeat, 0);
  glVertex2i(fill.width, 0);
  glTexCoord2f(fill.srepeat, fill.trepeat);
  glVertex2i(fill.width, fill.height);
  glEnd();
}

TGLPatchQuad glx_PatchQuad(const GLTexture& record, int32_t x, int32_t y, int32_t flags, float xscale,
                           float yscale) {
  const bool scaled = flags & GL2D_SCALED;
  auto sx = [&](int32_t v) { return scaled ? float(v) * float(gl_screenwidth) / 320.0f : float(v); };
  auto sy = [&](int32_t v) { return scaled ? float(v) * float(gl_screenheight) / 200.0f : float(v); };
  // The picture may fill only part of its texture, so the range ends where the picture does: a
  // width of 100 in a texture of 128 gives 0.78125.
  const float u = record.pot_width > 0 ? float(record.width) / float(record.pot_width) : 0.0f;
  TGLPatchQuad quad{};
  quad.vbottom = record.pot_height > 0 ? float(record.height) / float(record.pot_height) : 0.0f;
  // Mirroring swaps the texture's ends and leaves the rectangle where it is.
  quad.uleft = flags & GL2D_MIRRORED ? u : 0.0f;
  quad.uright = flags & GL2D_MIRRORED ? 0.0f : u;
  quad.left = sx(x - record.left_offset);
  quad.top = sy(y - record.top_offset);
  quad.width = sx(record.pic_width);
  quad.height = sy(record.pic_height);
  // The extra scale works about the quad's centre: a width of 100 at 1.5 gains 50, and the left
  // edge moves 25 to the left.
  if (xscale != 1.0f || yscale != 1.0f) {
    const float dw = quad.width * xscale - quad.width, dh = quad.height * yscale - quad.height;
    quad.left -= dw / 2;
    quad.top -= dh / 2;
    quad.width += dw;
    quad.height += dh;
  }
  return quad;
}

void glx_DrawPatchQuad(const TGLPatchQuad& q) {
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(q.uleft, 0);
  glVertex2f(q.left, q.top);
  glTexCoord2f(q.uleft, q.vbottom);
  glVertex2f(q.left, q.top + q.height);
  glTexCoord2f(q.uright, 0);
  glVertex2f(q.left + q.width, q.top);
  glTexCoord2f(q.uright, q.vbottom);
  glVertex2f(q.left + q.width, q.top + q.height);
  glEnd();
}

void glx_DrawPatch2D(int32_t x, int32_t y, int32_t lump, int32_t translation, int32_t flags, float xscale,
                     float yscale) {
  GLTexture* record = glx_RegisterPatch(lump, !(flags & GL2D_KEEPCACHED));
  if (!record) return;
  glx_BindPatch(record, flags & GL2D_TRANSLATED ? translation : GL_NOTRANSLATION);
  glx_DrawPatchQuad(glx_PatchQuad(*record, x, y, flags, xscale, yscale));
}

std::optional<std::array<int32_t, 4>> glx_ViewBorderCorners() {
  // Either offset above 0 is enough for an outline, so a full-width view that starts lower down
  // still gets one.
  if (viewwindowx <= 0 && viewwindowy <= 0) return std::nullopt;
  // A 240x128 view at (40, 20) gives 39, 19, 281, 149.
  return std::array<int32_t, 4>{viewwindowx - 1, viewwindowy - 1, viewwindowx + viewwidth + 1,
                                viewwindowy + viewheight + 1};
}

void glx_DrawViewBorder() {
  const auto corners = glx_ViewBorderCorners();
  if (!corners) return;
  const auto [x0, y0, x1, y1] = *corners;
  // Texturing is off so that the lines take the plain grey, and is turned on again for the
  // textured drawing that follows. The current colour stays grey.
  glDisable(GL_TEXTURE_2D);
  glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
  glBegin(GL_LINE_STRIP);
  glVertex2i(x0, y0);
  glVertex2i(x1, y0);
  glVertex2i(x1, y1);
  glVertex2i(x0, y1);
  glVertex2i(x0, y0);
  glEnd();
  glEnable(GL_TEXTURE_2D);
}

void glx_SetPaletteEffect(int32_t palette) {
  // Cleared first, so palette 0 or a number outside the known ranges leaves no flash at all.
  glx_PaletteEffectColor = {};
  if (palette < 0) palette = glx_PaletteEffectNumber;
  glx_PaletteEffectNumber = palette;
  const float n = float(palette);
  if (palette >= 1 && palette <= DAMAGELAST) {
    // Red passes 1 from palette 3 on and is cut at the end, so from there only alpha makes the
    // flash stronger: palette 4 gives red 2, cut to 1, and alpha 0.4.
    glx_PaletteEffectColor = {n / 2.0f, 0.0f, 0.0f, n / 10.0f};
  } else if (palette >= PICKUPFIRST && palette <= PICKUPLAST) {
    const float m = float(palette - DAMAGELAST);
    // Counted from 1 within the range: palette 10 gives m = 2, so red 2 and green 1.6 are both cut
    // to 1, blue is 0.2 and alpha about 0.18.
    glx_PaletteEffectColor = {m * 1.0f, m * 0.8f, m * 0.1f, m / 11.0f};
  } else if (palette == RADIATIONSUIT) {
    glx_PaletteEffectColor = {0.4f, 1.0f, 0.0f, 0.2f};
  }
  for (float& c : glx_PaletteEffectColor) c = std::min(c, 1.0f);
}
