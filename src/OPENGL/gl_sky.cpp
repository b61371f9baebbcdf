/*
 * Computes a half sphere of textured points, compiles it and its mirror image into two display
 * lists, and calls those lists at draw time. The lists hold no texture, so the sky may change
 * without a rebuild. glx_BuildSkyDome overwrites both list names, so glx_FreeSkyDome has to run
 * before a second build.
 */
#include "OPENGL/gl_sky.h"

#include <GL/gl.h>

#include <cmath>

#include "OPENGL/gl_textures.h"
#include "world/p_allowance.h"

namespace {

GLuint upperlist = 0;
GLuint lowerlist = 0;

constexpr double STEP = M_PI / 32;

// Points above `fade` (below it on the lower half) darken toward the pole.
void CompileHalf(GLuint list, const TGLDome& dome, double radius, bool upper) {
  glNewList(list, GL_COMPILE);
  glColor4f(1, 1, 1, 1);
  const double fade = radius / 1.8;
  for (int32_t k = 0; k + 1 < GL_DOMERINGS; k++) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int32_t j = 0; j < GL_DOMEPOINTS; j++)
      for (const TGLDomePoint& p : {dome[k + 1][j], dome[k][j]}) {
        const double y = p.y;
        if (upper && y > fade) {
          // Brightness is 1 up to y = 0.625 radius and reaches 0 near 0.79 radius; OpenGL clamps
          // the values outside 0..1, such as 1.6 at the fade line and -0.8 at the pole.
          const auto c = static_cast<float>(1 - 4.8 * (y - radius / 1.6) / y);
          glColor4f(c, c, c, 1);
        } else if (!upper && y < -fade) {
          const auto c = static_cast<float>(1 + 4.8 * (-y - radius / 1.6) / y);
          glColor4f(c, c, c, 1);
        }
        const GLfloat st[2] = {p.s, p.t};
        const GLfloat v[3] = {p.x, p.y, p.z};
        glTexCoord2fv(st);
        glVertex3fv(v);
      }
    glEnd();
  }
  glEndList();
}

}  // namespace

TGLDome glx_SkyDomeGeometry(double radius) {
  TGLDome dome{};
  double e = 0;
  for (int32_t k = 0; k < GL_DOMERINGS; k++, e += STEP) {
    const double x0 = radius * std::cos(e), y0 = radius * std::sin(e);
    double a = 0;
    for (int32_t j = 0; j < GL_DOMEPOINTS; j++, a += STEP) {
      TGLDomePoint& p = dome[k][j];
      p.x = static_cast<float>(x0 * std::cos(a));
      p.y = static_cast<float>(y0);
      p.z = static_cast<float>(x0 * std::sin(a));
      p.s = static_cast<float>(j / 64.0 - 0.25);
      double t = -(p.y / radius * 1.2 + 0.01) * 200 / 256 - 0.28;
      // At the horizon t is about -0.29; at the pole it would be -1.225 and folds back to -0.775.
      if (t < -1) t = -2 - t;  // the top mirrors the texture back
      p.t = static_cast<float>(t);
    }
  }
  return dome;
}

void glx_BuildSkyDome(float radius) {
  TGLDome dome = glx_SkyDomeGeometry(radius);
  upperlist = glGenLists(1);
  CompileHalf(upperlist, dome, radius, true);
  for (auto& ring : dome)
    for (TGLDomePoint& p : ring) p.y = 1 - p.y;
  lowerlist = glGenLists(1);
  CompileHalf(lowerlist, dome, radius, false);
}

void glx_DrawSkyDome(bool upper, bool lower) {
  // Forgetting first makes the bind below reach OpenGL even if the store believes the sky is
  // already bound.
  glx_ForgetBoundTexture();
  glx_BindTexture(glx_RegisterTexture(skytexture, false));
  if (upper && upperlist) glCallList(upperlist);
  if (lower && lowerlist) glCallList(lowerlist);
}

void glx_FreeSkyDome() {
  if (lowerlist) glDeleteLists(lowerlist, 1);
  if (upperlist) glDeleteLists(upperlist, 1);
  lowerlist = upperlist = 0;
}

uint32_t glx_SkyDomeList(bool upper) { return upper ? upperlist : lowerlist; }
