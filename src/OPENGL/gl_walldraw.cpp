// Drawing one wall record: sky quads for the sky pass's generated
// coordinates, stencil-projected fills, sloped strips and plain strips split
// where a 3D floor's lower light takes over.
#include <GL/gl.h>

#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_slopeheights.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_view.h"
#include "world/p_maprecords.h"

namespace {

constexpr uint32_t SECF_SLOPED = SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING;

struct TStripPoint {
  float s, t, x, y, z;
};

void Strip(const TStripPoint* points, size_t count) {
  glBegin(GL_TRIANGLE_STRIP);
  for (size_t i = 0; i < count; i++) {
    glTexCoord2f(points[i].s, points[i].t);
    glVertex3f(points[i].x, points[i].y, points[i].z);
  }
  glEnd();
}

// Carries no texture coordinates, as it serves only the stencil and depth steps of Fill.
void Quad(const GLSeg& s, float top, float bottom) {
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(s.x1, top, s.z1);
  glVertex3f(s.x1, bottom, s.z1);
  glVertex3f(s.x2, bottom, s.z2);
  glVertex3f(s.x2, top, s.z2);
  glEnd();
}

// The wall's opening seen from the eye, projected onto the plane y = a,
// kept to the wall's visible pixels by the stencil. The stencil test is on
// for the fill alone: no other drawing reads it.
void Fill(const GLWall& w) {
  const GLSeg& s = *w.seg;
  glx_BindFlat(w.texture, -1);
  // First step: without touching colour, writes the wall's depth and raises the stencil from 0 to
  // 1 where the wall passes the depth test. It relies on the stencil being 0 beforehand.
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  Quad(s, w.ytop, w.ybottom);
  // Second step: the flat is drawn just where the stencil is 1. Depth writes are off, so the depth
  // kept is the wall's and not that of the flat's plane.
  glStencilFunc(GL_EQUAL, 1, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_TEXTURE_2D);
  glDepthMask(GL_FALSE);
  const float brightness =
      s.backsector ? glx_LightBrightness(s.backsector->LightLevel + 32 * viewextralight) : w.light;
  glx_SetLightColorAlpha(brightness, w.alpha);
  const bool upper = w.kind == GLWK_UPPERFILL;
  const float a = upper ? w.ybottom : w.ytop, b = upper ? w.ytop : w.ybottom;
  const float ex = glx_CameraRecord[0], ey = glx_CameraRecord[1], ez = glx_CameraRecord[2];
  // The sight line to edge b meets the plane y = a at the fraction t of its way. With the eye at
  // height 0, a = 0.5 and b = 1, t is 0.5, so the fill reaches from the wall halfway to the eye.
  const float t = (a - ey) / (b - ey);
  TStripPoint points[4];
  const float ends[2][2] = {{s.x1, s.z1}, {s.x2, s.z2}};
  for (int32_t i = 0; i < 2; i++) {
    const float x = ends[i][0], z = ends[i][1];
    const float px = ex + (x - ex) * t, pz = ez + (z - ez) * t;
    // Texture coordinates follow the world position, so the pattern does not slide as the eye
    // moves.
    points[2 * i] = {-2 * x, -2 * z, x, a, z};
    points[2 * i + 1] = {-2 * px, -2 * pz, px, a, pz};
  }
  Strip(points, 4);
  // Third step: the same quad lowers the marked pixels from 1 back to 0, ready for the next fill.
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  glDisable(GL_TEXTURE_2D);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  Quad(s, w.ytop, w.ybottom);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilFunc(GL_EQUAL, 0, ~0u);
  glEnable(GL_TEXTURE_2D);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

void SkyStrip(const GLWall& w) {
  const GLSeg& s = *w.seg;
  glBegin(GL_TRIANGLE_STRIP);
  glVertex3f(s.x1, w.ytop, s.z1);
  glVertex3f(s.x1, w.ybottom, s.z1);
  glVertex3f(s.x2, w.ytop, s.z2);
  glVertex3f(s.x2, w.ybottom, s.z2);
  glEnd();
}

void SkyQuad(const GLWall& w) {
  glx_BindTexture(w.texture);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  // One unit of the coordinate covers 128 texels, so a texture 256 wide gets 0.5; a negative
  // factor mirrors it. OpenGL applies the translation before the scaling, so sky_u and sky_v are
  // in unscaled units.
  const float sx = 128.0f / static_cast<float>(w.texture->buffer_width);
  glScalef(w.kind == GLWK_SKYFLIPPED ? -sx : sx, 1.25f, 1);
  glTranslatef(w.sky_u, w.sky_v, 0);
  SkyStrip(w);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// The texture row at height y, measured down from the wall's top, with 128 texels to one unit of
// height. A buffer 64 high spans 0.5, so a point 0.25 below the top gets vt + 0.5.
float RowAt(const GLWall& w, float y) { return (w.ytop - y) / (static_cast<float>(w.texture->buffer_height) / 128) + w.vt; }

// Top and bottom at each end, drawn in two parts at the split when it lies
// between them at both ends.
void SplitStrip(const GLWall& w, const TStripPoint* p) {
  const float y = w.split_height;
  // Points 0 and 1 are the top and bottom of one end, 2 and 3 those of the other. On a sloped
  // piece the split may lie inside at one end only; the strip is then drawn whole in the light
  // already set.
  const bool between = p[0].y >= y && y >= p[1].y && p[2].y >= y && y >= p[3].y;
  if (!w.has_split || !between) return Strip(p, 4);
  const float t = RowAt(w, y);
  const TStripPoint upper[4] = {p[0], {p[0].s, t, p[0].x, y, p[0].z}, p[2], {p[2].s, t, p[2].x, y, p[2].z}};
  Strip(upper, 4);
  // The lower light stays current afterwards, so each wall has to set its own light before
  // drawing.
  glx_SetLightColorAlpha(w.lower_light, w.alpha);
  const TStripPoint lower[4] = {{p[1].s, t, p[1].x, y, p[1].z}, p[1], {p[3].s, t, p[3].x, y, p[3].z}, p[3]};
  Strip(lower, 4);
}

// Pieces beside sloped planes follow the planes' heights at the ends.
void SlopedStrip(const GLWall& w) {
  const GLSeg& s = *w.seg;
  const float ends[2][3] = {{s.x1, s.z1, w.ul}, {s.x2, s.z2, w.ur}};
  TStripPoint points[4];  // two a side at most
  size_t count = 0;
  for (const auto& end : ends) {
    const float x = end[0], z = end[1], u = end[2];
    // The row comes from the actual height, so the texture stays level while the edge slopes.
    auto add = [&](float y) { points[count++] = {u, RowAt(w, y), x, y, z}; };
    const sector_t& front = *s.frontsector;
    if (w.kind == GLWK_UPPER) {
      add(glx_CeilingHeightAt(*s.backsector, x, z));
      add(glx_CeilingHeightAt(front, x, z));
    } else if (w.kind == GLWK_LOWER) {
      const float top = glx_FloorHeightAt(*s.backsector, x, z), bottom = glx_FloorHeightAt(front, x, z);
      if (top - bottom > 1e-6f) {
        add(top);
        add(bottom);
      }
    } else {
      const float top = glx_CeilingHeightAt(front, x, z), bottom = glx_FloorHeightAt(front, x, z);
      if (top - bottom > 1e-6f) {
        add(top);
        add(bottom);
      }
    }
  }
  // SplitStrip reads four points, so a shorter set must not reach it; upper pieces are not split
  // here.
  if (w.kind == GLWK_UPPER || count < 4) {
    if (count >= 3) Strip(points, count);
    return;
  }
  SplitStrip(w, points);
}

bool DrawsSloped(const GLWall& w) {
  const GLSeg& s = *w.seg;
  const bool front = s.frontsector && (s.frontsector->flags & SECF_SLOPED);
  const bool back = s.backsector && (s.backsector->flags & SECF_SLOPED);
  // A middle piece takes both heights from the front sector, so a slope behind it does not matter.
  if (w.kind == GLWK_MIDDLE) return front;
  if (w.kind == GLWK_UPPER || w.kind == GLWK_LOWER) return s.backsector && (front || back);
  return false;
}

void Textured(const GLWall& w, bool pass) {
  const GLSeg& s = *w.seg;
  glx_BindTexture(w.texture);
  glx_SetLightColorAlpha(w.light, w.alpha);
  // Blended walls leave the depth buffer alone, so they hide nothing drawn later; opaque ones go
  // without blending. The end of the function restores whichever state was changed.
  if (pass) glDepthMask(GL_FALSE);
  else glDisable(GL_BLEND);
  if (DrawsSloped(w)) {
    SlopedStrip(w);
  } else {
    const TStripPoint points[4] = {{w.ul, w.vt, s.x1, w.ytop, s.z1}, {w.ul, w.vb, s.x1, w.ybottom, s.z1},
                                   {w.ur, w.vt, s.x2, w.ytop, s.z2}, {w.ur, w.vb, s.x2, w.ybottom, s.z2}};
    if (w.has_split && w.ybottom <= w.split_height && w.split_height <= w.ytop) SplitStrip(w, points);
    else Strip(points, 4);
  }
  if (pass) glDepthMask(GL_TRUE);
  else glEnable(GL_BLEND);
}

}  // namespace

void glx_DrawSkyWallQuads() {
  // Relies on the sky kinds being the last values of kind.
  for (int32_t i = 0; i < glx_WallCount; i++)
    if (glx_Walls[static_cast<size_t>(i)].kind >= GLWK_SKY) SkyStrip(glx_Walls[static_cast<size_t>(i)]);
}

int32_t glx_WallKind(int32_t wall) { return glx_Walls[static_cast<size_t>(wall)].kind; }

void glx_DrawWall(int32_t index, bool pass) {
  const GLWall& w = glx_Walls[static_cast<size_t>(index)];
  // A wall is drawn only in the pass that fits its blended flag, so drawing both sorts takes a
  // call with each value of pass. Texture number 0 draws nothing.
  if ((!gl_drawsky && w.kind >= GLWK_SKY) || w.texture->number == 0 || (w.blended != 0) != pass) return;
  if (w.kind == GLWK_UPPERFILL || w.kind == GLWK_LOWERFILL) return Fill(w);
  if (w.kind >= GLWK_SKY) return SkyQuad(w);
  Textured(w, pass);
}
