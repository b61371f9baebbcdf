// Drawing one flat record: the sector's polygon from its display list, the
// shared arrays or vertex by vertex, moved to the flat's height, its texture
// shifted, turned and rippled through the texture matrix.
#include <GL/gl.h>

#include <bit>

#include "Base/m_defaults.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_slopeheights.h"
#include "OPENGL/gl_textures.h"
#include "world/p_level.h"
#include "world/p_ticker.h"

namespace {

// The matrix of the last ripple phase drawn.
float ripplematrix[16];
int32_t ripplephase = -1;

// The list remembers the scale its texture coordinates were built with.
int32_t ScaleWord(float scale) { return std::bit_cast<int32_t>(scale); }

void Loops(const TGLSectorLoop& l, float scale) {
  for (int32_t i = 0; i < l.loopcount; i++) {
    const TGLFlatLoop& loop = l.loops[i];
    glBegin(static_cast<GLenum>(loop.mode));
    for (int32_t v = loop.firstvertex; v < loop.firstvertex + loop.vertexcount; v++) {
      glTexCoord2f(glx_FlatTexCoords[v].u * scale, glx_FlatTexCoords[v].v * scale);
      glVertex3fv(&glx_FlatVertexes[v].x);
    }
    glEnd();
  }
}

void BuildList(TGLSectorLoop& l, float scale) {
  l.displaylist = -1;
  if (l.loopcount == 0) return;
  const GLuint name = glGenLists(1);
  if (name == 0) return;
  l.displaylist = static_cast<int32_t>(name);
  glNewList(name, GL_COMPILE);
  Loops(l, scale);
  glEndList();
  l.flatword = ScaleWord(scale);
}

// A sloped plane vertex by vertex, relative to the flat's height.
void SlopedLoops(const TGLSectorLoop& l, const GLFlat& f, float scale) {
  const sector_t& sector = Sectors[f.sector];
  for (int32_t i = 0; i < l.loopcount; i++) {
    const TGLFlatLoop& loop = l.loops[i];
    glBegin(static_cast<GLenum>(loop.mode));
    for (int32_t v = loop.firstvertex; v < loop.firstvertex + loop.vertexcount; v++) {
      const TGLFlatVertex& p = glx_FlatVertexes[v];
      const float h = f.ceiling ? glx_CeilingHeightAt(sector, p.x, p.z) : glx_FloorHeightAt(sector, p.x, p.z);
      glTexCoord2f(glx_FlatTexCoords[v].u * scale, glx_FlatTexCoords[v].v * scale);
      glVertex3f(p.x, h - f.z, p.z);
    }
    glEnd();
  }
}

void PushTexture() {
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
}

void PopTexture(int32_t count) {
  glMatrixMode(GL_TEXTURE);
  for (int32_t i = 0; i < count; i++) glPopMatrix();
}

void Geometry(const GLFlat& f, TGLSectorLoop& l, float scale) {
  const uint32_t sloped = f.ceiling ? SECF_SLOPEDCEILING : SECF_SLOPEDFLOOR;
  if (Sectors[f.sector].flags & sloped) return SlopedLoops(l, f, scale);
  if (l.displaylist > 0 && l.flatword == ScaleWord(scale)) return glCallList(static_cast<GLuint>(l.displaylist));
  if (scale != 1.0f) return Loops(l, scale);
  for (int32_t i = 0; i < l.loopcount; i++)
    glDrawArrays(static_cast<GLenum>(l.loops[i].mode), l.loops[i].firstvertex, l.loops[i].vertexcount);
}

}  // namespace

void glx_DrawFlat(int32_t index) {
  const GLFlat& f = glx_Flats[static_cast<size_t>(index)];
  if (f.sector < 0 || f.sector >= NumSectors || !glx_SectorLoops) return;
  TGLSectorLoop& l = glx_SectorLoops[f.sector];
  const float s = f.texture->flat_scale;
  if (l.displaylist == 0) BuildList(l, s);
  // The lightmap's eye planes follow the raised model-view to the flat's
  // height: unit 1's texture matrix is left alone.
  const bool oldripple = f.ripple && gl_old_ripple_effect;
  glx_BindFlat(f.texture, f.ripple && !gl_old_ripple_effect ? leveltime % 32 : -1);
  glx_SetLightColor(f.light);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(0, f.z, 0);
  int32_t pushed = 0;
  if (f.has_offset) {
    PushTexture();
    pushed++;
    glTranslatef(f.x_offset * s, f.y_offset * s, 0);
  }
  if (f.has_rotation) {
    PushTexture();
    pushed++;
    glTranslatef(f.origin_x * s, -f.origin_y * s, 0);
    glRotatef(f.angle, 0, 0, 1);
    glTranslatef(-f.origin_x * s, f.origin_y * s, 0);
  }
  if (oldripple) {
    const int32_t phase = leveltime % 64;
    if (phase != ripplephase) {
      glx_RippleMatrix(phase, ripplematrix);
      ripplephase = phase;
    }
    PushTexture();
    pushed++;
    glMultMatrixf(ripplematrix);
  }
  glMatrixMode(GL_MODELVIEW);
  Geometry(f, l, s);
  PopTexture(pushed);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
