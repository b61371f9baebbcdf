/*
 * Gathers a frame's lights and thing shadows in one reusable array and can draw them as additive
 * glows. The order of calls is clear, add while sprites are collected, sort, then draw. Sorting
 * serves two ends: walking the array backwards gives farthest first, and repeated instances,
 * having equal distances, come together where a comparison with the previous one can find them.
 * The array and its count are global, and other readers must stop at the count.
 */
#include "OPENGL/gl_lightinstances.h"

#include <GL/gl.h>

#include <cstddef>
#include <utility>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_shadows.h"
#include "OPENGL/gl_sprites.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/p_mobjrecord.h"

// The vector's size is capacity, not content: entries from gl_lightinstancecount on are stale or
// blank.
std::vector<GLLightInstance> gl_lightinstances;
int32_t gl_lightinstancecount = 0;

namespace {

constexpr int32_t LISTGROWTH = 32;
// 65536 fixed-point steps times 128 map units to one OpenGL unit. A floor at 64 map units is
// stored as 4194304 and becomes 0.5.
constexpr float FIXEDTOGL = 8388608.0f;

// The glow's outline: 17 points at 22.5 degree steps, the last the first.
constexpr float DISCCOS[17] = {1.0f,        0.92387953f,  0.70710678f,  0.38268343f,  0.0f,        -0.38268343f,
                               -0.70710678f, -0.92387953f, -1.0f,        -0.92387953f, -0.70710678f, -0.38268343f,
                               0.0f,        0.38268343f,  0.70710678f,  0.92387953f,  1.0f};
constexpr float DISCSIN[17] = {0.0f,         0.38268343f,  0.70710678f,  0.92387953f,  1.0f,        0.92387953f,
                               0.70710678f,  0.38268343f,  0.0f,         -0.38268343f, -0.70710678f, -0.92387953f,
                               -1.0f,        -0.92387953f, -0.70710678f, -0.38268343f, 0.0f};

float SquaredDistance(float dx, float dy, float dz) { return dx * dx + dy * dy + dz * dz; }

// Quicksort in place: it recurses into the left part and loops on the right one. Instances at
// equal distance may change their order.
void Sort(int32_t low, int32_t high) {
  while (low < high) {
    int32_t i = low, j = high;
    // Copied by value, because the swaps below can move the middle element.
    const float pivot = gl_lightinstances[static_cast<size_t>((low + high) / 2)].sqrdist;
    while (i <= j) {
      while (gl_lightinstances[static_cast<size_t>(i)].sqrdist < pivot) i++;
      while (gl_lightinstances[static_cast<size_t>(j)].sqrdist > pivot) j--;
      // Equal elements are swapped too, so both indices move on and the loop ends. It also leaves
      // every element before i no greater than the pivot.
      if (i <= j) {
        std::swap(gl_lightinstances[static_cast<size_t>(i)], gl_lightinstances[static_cast<size_t>(j)]);
        i++;
        j--;
      }
    }
    if (low < j) Sort(low, j);
    low = i;
  }
}

// Light and shadow records differ in type, so their colour and size are first copied into common
// variables. With neither set the disc has radius 0 and adds nothing.
void DrawGlow(const GLLightInstance& l) {
  float red = 0, green = 0, blue = 0, radius = 0;
  if (l.light) {
    red = l.light->color[0];
    green = l.light->color[1];
    blue = l.light->color[2];
    radius = l.light->size;
  } else if (l.shadow) {
    red = l.shadow->red;
    green = l.shadow->green;
    blue = l.shadow->blue;
    radius = l.shadow->size;
  }
  glPushMatrix();
  glTranslatef(l.x, l.y, l.z);
  // Turns about the vertical axis alone, so the disc follows the viewer's yaw but not the pitch.
  glRotatef(glx_ViewYawRight, 0, 1, 0);
  glBegin(GL_TRIANGLE_FAN);
  // The caller blends one to one, so colour is added as given and alpha does not scale it: a red
  // of 1.0 adds 0.2 at the centre vertex.
  glColor4f(0.2f * red, 0.2f * green, 0.2f * blue, 0.1f);
  glVertex3f(0, 0, 0.05f);
  glColor4f(0, 0, 0, 0.1f);
  for (int32_t k = 0; k < 17; k++) glVertex3f(radius * DISCCOS[k], radius * DISCSIN[k], 0.05f);
  glEnd();
  glPopMatrix();
}

}  // namespace

// Storage is kept for the next frame; only the count goes back.
void glx_ClearLightInstances() { gl_lightinstancecount = 0; }

void glx_AddLightInstance(const GLLightInstance& instance) {
  // Growing may move the array. References into it do not survive this call, and the argument must
  // not be one of its own elements.
  if (static_cast<size_t>(gl_lightinstancecount) >= gl_lightinstances.size())
    gl_lightinstances.resize(static_cast<size_t>(gl_lightinstancecount + LISTGROWTH));
  gl_lightinstances[static_cast<size_t>(gl_lightinstancecount++)] = instance;
}

void glx_AddThingLights(const GLSprite& r) {
  if (!r.lights || !r.thing) return;
  // Camera minus thing; subtracting a light's offset as well gives camera minus light, so the
  // distance is to the light itself.
  const float dx = glx_CameraRecord[0] - r.x, dy = glx_CameraRecord[1] - r.y, dz = glx_CameraRecord[2] - r.z;
  for (int32_t i = 0; i < r.lights->Count(); i++) {
    const T2DNumberItem entry = r.lights->Get(i);
    // Object -1: a light written before any OBJECT line, any type's.
    if ((entry.x != r.thing->type && entry.x != -1) || entry.y < 0 || static_cast<size_t>(entry.y) >= lightdefs.size())
      continue;
    // The instance keeps this pointer, not a copy, so the values must stay in place until the
    // frame's lights have been used.
    const lightvalues_t* v = R_AnimateLightDefinition(entry.y);
    glx_AddLightInstance({v, nullptr, SquaredDistance(dx - v->offset[0], dy - v->offset[1], dz - v->offset[2]),
                          r.x + v->offset[0], r.y + v->offset[1], r.z + v->offset[2]});
  }
}

void glx_AddThingShadow(const GLSprite& r) {
  if (!r.thing) return;
  const float dx = glx_CameraRecord[0] - r.x, dy = glx_CameraRecord[1] - r.y, dz = glx_CameraRecord[2] - r.z;
  // The shift drops the fraction, so a radius of 20.5 map units looks up style 20. The distance is
  // taken to the thing, although the shadow lies at its floor.
  glx_AddLightInstance({nullptr, glx_ShadowForRadius(r.thing->radius >> 16), SquaredDistance(dx, dy, dz), r.x,
                        static_cast<float>(r.thing->floorz) / FIXEDTOGL, r.z});
}

void glx_SortLightInstances() {
  if (gl_lightinstancecount > 0) Sort(0, gl_lightinstancecount - 1);
}

void glx_DrawLightBoost() {
  if (!uselightboost || gl_lightinstancecount == 0) return;
  glMatrixMode(GL_MODELVIEW);
  // Glows must not write depth, or they would hide what is drawn behind them later. Depth testing
  // is left as it was.
  glDepthMask(GL_FALSE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glBlendFunc(GL_ONE, GL_ONE);
  // Both pointers start null, so the first real instance cannot match it and is drawn.
  GLLightInstance last{};
  for (int32_t i = gl_lightinstancecount - 1; i >= 0; i--) {
    const GLLightInstance& l = gl_lightinstances[static_cast<size_t>(i)];
    if (glx_SameLightInstance(l, last)) continue;
    DrawGlow(l);
    last = l;
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The glow leaves black as the current colour, which would darken the next textured drawing
  // under GL_MODULATE.
  glColor3f(1, 1, 1);
}
