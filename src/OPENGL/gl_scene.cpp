/*
 * Draws a 3D frame from lists that the caller fills between glx_StartDrawScene and glx_DrawScene.
 * The start call places the camera and empties the lists, the draw call goes through the draw
 * items from last to first for each kind of surface, and glx_EndDrawScene returns to window
 * coordinates and blends full-window effects over the result. The three share the camera angles,
 * the scissor flag and the sky flag through globals, and much of the GL state one step sets is
 * relied on by the next, so their order matters.
 */
#include "OPENGL/gl_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_lightmap.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_sky.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

float glx_CameraRecord[6] = {};
float glx_ViewPitch = 0;
float glx_ViewYaw = 0;
float glx_ViewYawRight = 0;
float glx_ViewRoll = 0;
uint8_t glx_FrameNumber = 0;
uint8_t glx_ScissorOn = 0;
uint8_t glx_SkyVisible = 0;

namespace {

// 65536 for the 16.16 fraction times 128 map units per GL unit: a coordinate of 256 map units is
// 16777216 and becomes 2.0.
constexpr double FIXEDTOGL = 8388608.0;
constexpr int32_t MAXSORTEDSPRITES = 1000;
constexpr int32_t INVULNERABILITYMAP = 32;

// The index is clamped, so a display player outside the table still yields a valid entry.
const player_t& DisplayPlayer() { return players[std::clamp(displayplayer, 0, MAXPLAYERS - 1)]; }

void ApplySwapControl() {
  // Skipped only while the setting is unchanged and the last request succeeded; a failed request
  // is tried again at the next scene start.
  if (gl_screensync == glx_LastScreenSync && glx_VSyncApplied) return;
  const int32_t first = gl_screensync ? 0 : 1;
  const bool applied = glx_VSync(first);
  // glx_VSyncApplied still holds the earlier result here. Until a request has succeeded, the
  // opposite value is set in between, so that the wanted one arrives as a real change.
  if (!glx_VSyncApplied) {
    glx_VSync(1 - first);
    glx_VSync(first);
  }
  glx_LastScreenSync = gl_screensync;
  glx_VSyncApplied = applied;
}

// The corners zigzag, as a strip needs to cover the window with two triangles. They are in window
// pixels, so glx_Reset2D must have run.
void WindowStrip() {
  const auto w = static_cast<float>(gl_screenwidth), h = static_cast<float>(gl_screenheight);
  glBegin(GL_TRIANGLE_STRIP);
  glVertex2f(0, 0);
  glVertex2f(0, h);
  glVertex2f(w, 0);
  glVertex2f(w, h);
  glEnd();
}

void Unbind() {
  glx_ForgetBoundTexture();
  GLProcs.glBindTexture(GL_TEXTURE_2D, 0);
}

void DrawDome() {
  bool upper = false, lower = false;
  glx_DomeHalves(glx_ViewPitch, upper, lower);
  glx_DrawSkyDome(upper, lower);
}

void DrawFlats() {
  for (int32_t i = glx_DrawItemCount - 1; i >= 0; i--) {
    const GLDrawItem& item = glx_DrawItems[i];
    if (item.type != GLDI_FLATS) continue;
    for (int32_t j = item.count - 1; j >= 0; j--) glx_DrawFlat(item.first + j);
  }
}

void DrawSprites() {
  // Above the limit the sprites are drawn in the order they were recorded, without any depth sort.
  if (glx_SpriteCount > MAXSORTEDSPRITES) {
    for (int32_t i = 0; i < glx_SpriteCount; i++) glx_DrawSprite(i);
    return;
  }
  static std::vector<int32_t> keys;  // kept: a frame allocates nothing
  for (int32_t i = glx_DrawItemCount - 1; i >= 0; i--) {
    const GLDrawItem& item = glx_DrawItems[i];
    if (item.type != GLDI_SPRITES) continue;
    // Keys are numbered from the start of the item, so sorting happens within one draw item and
    // item.first turns a key's index back into a sprite's.
    keys.resize(static_cast<size_t>(item.count));
    for (int32_t j = 0; j < item.count; j++) keys[j] = glx_SpriteDepthKey(item.first + j);
    for (int32_t j : glx_SpriteDrawOrder(keys)) glx_DrawSprite(item.first + j);
  }
}

void SetSkyWallState(bool on) {
  if (on) {
    if (GLProcs.glActiveTextureARB) glx_SuspendLightmap();
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_Q);
    glDisable(GL_FOG);
    glColor4f(1, 1, 1, 1);
  } else {
    // The lightmap unit comes back only if the frame uses lightmaps, although it was suspended
    // without asking that.
    if (GLProcs.glActiveTextureARB && glx_LightmapCapable && gl_uselightmaps) glx_ResumeLightmap();
    glx_SetFog();
    glDisable(GL_TEXTURE_GEN_Q);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_S);
  }
}

void StencilSky() {
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  // The sky walls write 1 only where they pass the depth test, so parts hidden behind the scene
  // stay 0. The dome is then drawn where the stencil's lowest bit is 1, and each drawn pixel is
  // raised to 2, whose lowest bit is 0, so overlapping dome polygons cannot draw it twice.
  glStencilFunc(GL_ALWAYS, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glx_DrawSkyWallQuads();
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glEnable(GL_TEXTURE_2D);
  // The dome must fill the marked pixels whatever depth the scene left there.
  glDisable(GL_DEPTH_TEST);
  DrawDome();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
}

}  // namespace

// Positive pitch looks down: a look of 320 gives -10, and -1600 gives 50, cut to 45. Looking up is
// not limited here.
float glx_PitchForLook(int32_t look) { return std::min(-static_cast<float>(look) / 32.0f, 45.0f); }

void glx_DomeHalves(float pitch, bool& upper, bool& lower) {
  upper = pitch < 35;
  lower = pitch > -35;
}

int32_t glx_SceneViewHeight(int32_t windowheight) {
  if (screenblocks >= 10) return windowheight;
  // The mask applies last: 9 blocks of 1080 rows give 972, rounded to 968.
  return screenblocks * windowheight / 10 & ~7;
}

std::vector<int32_t> glx_SpriteDrawOrder(const std::vector<int32_t>& keys) {
  std::vector<int32_t> order(keys.size());
  // Starting from the reversed order lets the stable sort keep later records first among equal
  // keys: keys 5, 3, 5 start as 2, 1, 0 and end as 1, 2, 0.
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int32_t>(order.size() - 1 - i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  return order;
}

void glx_InfinitePerspectiveMatrix(double znear, double aspect, double fovy, double m[16]) {
  // Half the vertical angle in radians, since fovy is the full angle in degrees.
  const double ymax = znear * std::tan(fovy * M_PI / 360), ymin = -ymax;
  const double xmin = ymin * aspect, xmax = ymax * aspect;
  std::fill(m, m + 16, 0.0);
  m[0] = 2 * znear / (xmax - xmin);
  m[5] = 2 * znear / (ymax - ymin);
  m[8] = (xmax + xmin) / (xmax - xmin);
  m[9] = (ymax + ymin) / (ymax - ymin);
  // These are the limits of the usual perspective terms as the far distance grows without bound,
  // so no geometry is cut off for being too distant.
  m[10] = -1;
  m[11] = -1;
  m[14] = -2 * znear;
}

void glx_InfinitePerspective(double znear, double aspect, double fovy) {
  double m[16];
  glx_InfinitePerspectiveMatrix(znear, aspect, fovy, m);
  glMultMatrixd(m);
}

void glx_SetFog() {
  if (!use_fog || DisplayPlayer().fixedcolormap != 0) {
    glDisable(GL_FOG);
    return;
  }
  const customcolormap_t* map = activecustomcolormap;
  const GLfloat colour[4] = {map ? map->TintRed : 0, map ? map->TintGreen : 0, map ? map->TintBlue : 0, 0};
  const float density = static_cast<float>(fog_density) * (map ? map->FogDensityFactor : 1.0f) / 1000.0f;
  glFogf(GL_FOG_DENSITY, density);
  glFogfv(GL_FOG_COLOR, colour);
  glEnable(GL_FOG);
}

void glx_StartDrawScene() {
  glx_SetPaletteEffect(-1);
  ApplySwapControl();
  const int32_t windowheight = gl_screenheight;
  const int32_t h = glx_SceneViewHeight(windowheight);
  // GL counts rows from the bottom, viewwindowy from the top. The viewport is taller than the view
  // window and centred on it: with h 968 and viewheight 760 it reaches 104 rows past both edges,
  // which the scissor cuts off.
  glViewport(viewwindowx, windowheight - (viewwindowy + h - (h - viewheight) / 2), viewwidth, h);
  if (screenblocks > 10) {
    glDisable(GL_SCISSOR_TEST);
    glx_ScissorOn = 0;
  } else {
    glScissor(viewwindowx, windowheight - (viewwindowy + viewheight), viewwidth, viewheight);
    glEnable(GL_SCISSOR_TEST);
    glx_ScissorOn = 1;
  }
  // The map's x is mirrored and its y becomes GL's z, matching the flat vertices, while height
  // becomes GL's y.
  const auto camx = static_cast<float>(-viewx / FIXEDTOGL);
  const auto camz = static_cast<float>(viewy / FIXEDTOGL);
  const auto camy = static_cast<float>(viewz / FIXEDTOGL);
  // The top 13 bits give 8192 steps to the circle: 0x40000000 becomes 2048, which is 90 degrees, a
  // yaw of 180 and a right yaw of 0.
  const float degrees = static_cast<float>(viewangle >> 19) * 360.0f / 8192.0f;
  glx_ViewYaw = 270.0f - degrees;
  glx_ViewYawRight = degrees - 90.0f;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glx_InfinitePerspective(gl_nearclip / 100.0, 1.6 * viewwidescreenfactor, 64.0);
  glx_ViewPitch = zaxisshift ? glx_PitchForLook(DisplayPlayer().look) : 0.0f;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // GL applies the last call first: the world is moved to the camera, then turned by yaw, pitch
  // and roll.
  glRotatef(glx_ViewRoll, 0, 0, 1);
  glRotatef(glx_ViewPitch, 1, 0, 0);
  glRotatef(glx_ViewYaw, 0, 1, 0);
  glTranslatef(-camx, -camy, -camz);
  const float record[6] = {camx, camy, camz, glx_ViewPitch, glx_ViewYaw, glx_ViewRoll};
  std::copy(record, record + 6, glx_CameraRecord);
  glx_FrameNumber++;
  glx_WallCount = glx_FlatCount = glx_SpriteCount = glx_DrawItemCount = 0;
  glx_SkyVisible = 0;
  glx_ClearLightInstances();
  if (gl_renderwireframe) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearDepth(1.0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
}

void glx_DrawWalls(int32_t kinds, bool pass) {
  for (int32_t i = glx_DrawItemCount - 1; i >= 0; i--) {
    const GLDrawItem& item = glx_DrawItems[i];
    if (item.type != GLDI_WALLS) continue;
    int32_t drawn = 0;
    // Goes through the kinds in ascending order and stops once all walls of the item are drawn, so
    // an item holding only low kinds is not searched for the rest.
    for (int32_t k = 1; k <= kinds && drawn < item.count; k++) {
      const bool sky = gl_drawsky && k >= 8;
      if (sky) SetSkyWallState(true);
      for (int32_t j = item.count - 1; j >= 0; j--)
        if (glx_WallKind(item.first + j) == k) {
          glx_DrawWall(item.first + j, pass);
          drawn++;
        }
      if (sky) SetSkyWallState(false);
    }
  }
}

void glx_DrawScene() {
  // With free look the sky is the dome, so kinds 8 and 9 are left out of the walls.
  const int32_t kinds = zaxisshift ? 7 : 9;
  if (zaxisshift && !gl_stencilsky && glx_SkyVisible) DrawDome();
  glx_SortLightInstances();
  // Written back to the setting itself, so the later tests in this frame agree on whether
  // lightmaps are in use.
  gl_uselightmaps = gl_uselightmaps && glx_LightmapCapable;
  if (gl_uselightmaps) glx_ActivateLightmap();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glx_SetFog();
  // Set anew each frame, because growing the flat arrays can move them.
  glTexCoordPointer(2, GL_FLOAT, 0, glx_FlatTexCoords);
  glVertexPointer(3, GL_FLOAT, 0, glx_FlatVertexes);
  glDisable(GL_BLEND);
  DrawFlats();
  glEnable(GL_BLEND);
  glx_DrawWalls(kinds, false);
  DrawSprites();
  glx_DrawWalls(7, true);
  if (gl_uselightmaps) glx_DeactivateLightmap();
  glDisable(GL_FOG);
  glx_DrawLightBoost();
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Comes last because the stencil marks need the depth of the finished scene.
  if (zaxisshift && gl_drawsky && glx_SkyVisible && gl_stencilsky) StencilSky();
}

void glx_EndDrawScene() {
  glDisable(GL_POLYGON_SMOOTH);
  glViewport(0, 0, gl_screenwidth, gl_screenheight);
  glx_Reset2D();
  // The border lies outside the view window, where the scissor would cut it away.
  if (glx_ScissorOn) glDisable(GL_SCISSOR_TEST);
  glx_DrawViewBorder();
  if (glx_ScissorOn) glEnable(GL_SCISSOR_TEST);
  if (DisplayPlayer().fixedcolormap == INVULNERABILITYMAP) {
    // White drawn with these factors leaves one minus the old colour; the second strip then mixes
    // in 30 percent of a dark grey. A channel at 0.25 becomes 0.75, then 0.75 x 0.7 + 0.3 x 0.3 =
    // 0.615.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    glColor4f(1, 1, 1, 1);
    Unbind();
    WindowStrip();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
    Unbind();
    WindowStrip();
    glEnable(GL_ALPHA_TEST);
  }
  if (gl_renderwireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // A reference, so the colormap's tint is added to the shared flash colour itself.
  std::array<float, 4>& flash = glx_PaletteEffectColor;
  if (const customcolormap_t* map = activecustomcolormap) {
    flash[0] = std::min(flash[0] + map->TintRed, 1.0f);
    flash[1] = std::min(flash[1] + map->TintGreen, 1.0f);
    flash[2] = std::min(flash[2] + map->TintBlue, 1.0f);
    flash[3] = std::min(flash[3] + 0.8f, 1.0f);
  }
  if (flash[3] > 0) {
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_ONE, GL_ONE);
    // The colour is added to the picture at a quarter of its strength: full red raises the red
    // channel by 0.25. The alpha decides whether the flash is drawn but does not scale it.
    glColor4f(flash[0] * 0.25f, flash[1] * 0.25f, flash[2] * 0.25f, flash[3]);
    Unbind();
    WindowStrip();
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColor3f(1, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glx_ScissorOn = 0;
}
