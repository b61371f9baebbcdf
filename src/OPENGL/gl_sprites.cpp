/*
 * Turns projected things into sprite records and later draws them. glx_AddSprite fills a record
 * with light, style, corners and texture coordinates, registers its index as a draw item and adds
 * nearby lights or a shadow. glx_DrawSprite takes such an index and draws the models, the voxels
 * or a quad, between glx_BeginSpriteDraw and glx_EndSpriteDraw. The drawing relies on a resting
 * state of normal alpha blending and an alpha test at 0.5, which the halo and the closing step put
 * back.
 */
#include "OPENGL/gl_sprites.h"

#include <GL/gl.h>

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_halo.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_slopeheights.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_thingprojection.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_view.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_level.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

std::vector<GLSprite> glx_Sprites;

namespace {

// 65536 fixed-point steps per map unit times 128 map units per OpenGL unit.
constexpr float FIXEDTOGL = 8388608.0f;
constexpr int32_t LISTGROWTH = 128;
constexpr fixed_t LIGHTDISTANCE = 0x8000000;  // 2048 map units
constexpr uint32_t NOLIFTMASK = 0x14300;  // MF_SPAWNCEILING, MF_NOGRAVITY, MF_FLOAT, MF_MISSILE
constexpr int32_t INVERSECOLORMAP = 32;

float ToGL(fixed_t v) { return static_cast<float>(v) / FIXEDTOGL; }


// Collects the style bits and sets alpha. The bits add up: a thing with MF_EX_TRANSPARENT and an
// additive render style carries both, its alpha comes from the render style, and
// glx_SetSpriteStyle then takes the translucent branch because it tests that first.
int32_t StyleFlags(const mobj_t& thing, float& alpha) {
  int32_t flags = 0;
  alpha = 0;
  if (thing.flags & MF_SHADOW) flags |= GLSF_FUZZ;
  if (thing.flags_ex & MF_EX_TRANSPARENT) {
    flags |= GLSF_TRANSLUCENT;
    alpha = static_cast<float>(default_transparent_filter_percent) / 100.0f;
  }
  const int32_t style[4] = {0, GLSF_TRANSLUCENT, GLSF_ADD, GLSF_SUBTRACT};
  if (thing.renderstyle >= mrs_translucent && thing.renderstyle <= mrs_subtract) {
    flags |= style[thing.renderstyle];
    // The thing's alpha is 16.16, so 0x8000 becomes 0.5.
    alpha = static_cast<float>(thing.alpha) / 65536.0f;
  }
  const uint32_t lights[5] = {MF_EX_WHITELIGHT, MF_EX_REDLIGHT, MF_EX_GREENLIGHT, MF_EX_BLUELIGHT, MF_EX_YELLOWLIGHT};
  // The shift ties this table to the enum: the order here must match the order of the GLSF light
  // bits.
  for (int32_t i = 0; i < 5; i++)
    if (thing.flags_ex & lights[i]) flags |= GLSF_WHITELIGHT << i;
  return flags;
}

void SetCorners(GLSprite& r, const GLTexture& t, const GLVisSprite& p) {
  // OpenGL x runs against map x, so x2 is the picture's left edge and x1 its right. A picture 40
  // wide with left offset 20 spans -20/128 to 20/128.
  r.x1 = static_cast<float>(t.left_offset - t.pic_width) / 128.0f;
  r.x2 = static_cast<float>(t.left_offset) / 128.0f;
  r.y1 = static_cast<float>(t.top_offset) / 128.0f;
  r.y2 = static_cast<float>(t.top_offset - t.pic_height) / 128.0f;
  if (p.thingscale != FRACUNIT) {
    const float s = static_cast<float>(p.thingscale) / 65536.0f;
    r.x1 *= s;
    r.x2 *= s;
    r.y1 *= s;
    r.y2 *= s;
  }
  // A picture reaching below the thing's position is raised to stand on it: top offset 50 and
  // height 56 give y2 = -6/128, so y1 grows to 56/128 and y2 becomes 0. Things with a bit of
  // NOLIFTMASK keep their offset.
  if (r.y2 < 0 && !(p.flags & NOLIFTMASK)) {
    r.y1 -= r.y2;
    r.y2 = 0;
    r.flags |= GLSF_LIFTED;
  }
}

GLSprite& Append() {
  // Growing may move the records, so a reference from an earlier call does not outlive this one.
  // The slot is returned uncounted; the caller raises glx_SpriteCount.
  if (static_cast<size_t>(glx_SpriteCount) >= glx_Sprites.size()) glx_Sprites.resize(glx_Sprites.size() + LISTGROWTH);
  return glx_Sprites[static_cast<size_t>(glx_SpriteCount)];
}

bool HalosApply() {
  // Halos give way to light definitions as soon as one is loaded, and are left out under the
  // inverse colour map.
  return uselightboost && lightdefs.empty() &&
         players[std::clamp(displayplayer, 0, MAXPLAYERS - 1)].fixedcolormap != INVERSECOLORMAP;
}

void SetLit(const GLSprite& r) {
  glx_SetLightColorAlpha(r.light, r.alpha);
  // The low threshold lets faint pixels through that the usual 0.5 would reject.
  glAlphaFunc(GL_GEQUAL, 0.01f);
}

void BlendEquation(GLenum mode) {
  // Without the entry point the equation stays at addition, so a subtractive sprite is drawn
  // additively.
  if (GLProcs.glBlendEquation) GLProcs.glBlendEquation(mode);
}

}  // namespace

float glx_ThingLight(const mobj_t& thing) {
  // A thing not linked into a sector counts as fully bright.
  if (!thing.subsector || !thing.subsector->Sector) return 1.0f;
  const sector_t& s = *thing.subsector->Sector;
  int32_t level = s.LightLevel;
  if (s.MidSector >= 0 && s.MidSector < NumSectors) {
    const sector_t& mid = Sectors[s.MidSector];
    // At or below the middle sector's floor the thing takes that sector's light. The height is
    // taken at the thing's own spot, as that floor may slope.
    if (glx_FloorHeightAt(mid, -ToGL(thing.x), ToGL(thing.y)) >= ToGL(thing.z)) level = mid.LightLevel;
  }
  return glx_LightBrightness(level + 32 * viewextralight);
}

void glx_AddSprite(const GLVisSprite& p) {
  mobj_t& thing = *p.thing;
  GLTexture* texture = glx_RegisterPatch(FirstSpriteLump + p.lump, true);
  if (!texture) return;
  GLSprite& r = Append();
  // Slots are reused, so values from an earlier use are cleared first.
  r = {};
  r.light = (thing.frame & FF_FULLBRIGHT) ? 1.0f : glx_ThingLight(thing);
  r.texture = texture;
  r.flags = StyleFlags(thing, r.alpha);
  const state_t* state = R_StateOf(thing.state);
  r.lights = state ? state->dlights : nullptr;
  r.models = state ? state->models : nullptr;
  r.voxels = state ? state->voxels : nullptr;
  r.thing = &thing;
  // The differences are formed in 64 bits because two far apart coordinates could overflow 32.
  r.distance = P_AproxDistance(M_Low32(int64_t{thing.x} - viewx), M_Low32(int64_t{thing.y} - viewy));
  r.translation = GL_NOTRANSLATION + static_cast<int32_t>((p.flags >> MF_TRANSLATION_BIT) & 3);
  r.x = -ToGL(thing.x);
  r.y = ToGL(M_Low32(int64_t{thing.z} - thing.floorclip));
  r.z = ToGL(thing.y);
  r.vt = 0;
  // The picture fills only part of its power-of-two texture: a height of 56 in 64 gives vb =
  // 0.875.
  r.vb = texture->pot_height ? static_cast<float>(texture->height) / static_cast<float>(texture->pot_height) : 0;
  const float s = texture->pot_width ? static_cast<float>(texture->width) / static_cast<float>(texture->pot_width) : 0;
  // x1 is the picture's right edge, so an unflipped sprite has its larger s there.
  r.ul = p.flip ? 0 : s;
  r.ur = p.flip ? s : 0;
  SetCorners(r, *texture, p);
  r.scale = p.scale;
  glx_AddDrawItem(GLDI_SPRITES, glx_SpriteCount++);
  // Things 2048 map units away or more are still drawn, but get no lights and no shadow.
  if (r.distance >= LIGHTDISTANCE) return;
  glx_AddThingLights(r);
  if (gl_drawshadows && !R_StateListUsed(r.lights) && !(thing.flags2_ex & MF2_EX_DONOTRENDERSHADOW))
    glx_AddThingShadow(r);
}

int32_t glx_SpriteDepthKey(int32_t sprite) { return glx_Sprites[static_cast<size_t>(sprite)].scale; }

// Takes the first style that matches, in the order of the tests; a model state's transparency
// counts only when no style bit is set.
void glx_SetSpriteStyle(const GLSprite& r, float transparency) {
  if (r.flags & GLSF_FUZZ) {
    // Fuzz ignores the thing's light and alpha: its dark colour is multiplied with what lies
    // behind and darkens it.
    glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GEQUAL, 0.1f);
    glColor4f(0.2f, 0.2f, 0.2f, 0.33f);
  } else if (r.flags & GLSF_TRANSLUCENT) {
    // No blend function is set here, so this branch needs the normal one to be in force.
    SetLit(r);
  } else if (r.flags & GLSF_ADD) {
    SetLit(r);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else if (r.flags & GLSF_SUBTRACT) {
    SetLit(r);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The result is the background minus the sprite's colour times its alpha.
    BlendEquation(GL_FUNC_REVERSE_SUBTRACT);
  } else if (transparency < 0.9999f) {
    glx_SetLightColorAlpha(r.light, transparency);
    glAlphaFunc(GL_GEQUAL, 0.01f);
  } else {
    glx_SetLightColor(r.light);
  }
}

void glx_DrawSpriteHalo(const GLSprite& r) {
  // The test for a light bit also guarantees that the search below ends. With several bits the
  // lowest wins: 0x10 gives i = 1, red.
  if (!(r.flags & GLSF_LIGHTS) || !HalosApply()) return;
  static constexpr float colours[5][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  int32_t i = 0;
  while (!(r.flags & (GLSF_WHITELIGHT << i))) i++;
  glx_BeginLightHalo(colours[i][0], colours[i][1], colours[i][2]);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(0, 0);
  glVertex3f(2 * r.x1, 2 * r.y1, 0.01f);
  glTexCoord2f(1, 0);
  glVertex3f(2 * r.x2, 2 * r.y1, 0.01f);
  glTexCoord2f(0, 1);
  glVertex3f(2 * r.x1, 2 * r.y2, 0.01f);
  glTexCoord2f(1, 1);
  glVertex3f(2 * r.x2, 2 * r.y2, 0.01f);
  glEnd();
  // Back to the resting state, since the style set next may leave the blend function alone.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GEQUAL, 0.5f);
}

// The lightmap's eye planes already follow the sprite's model-view to its
// world position: moving unit 1's texture matrix as well would count the
// position twice.
void glx_BeginSpriteDraw(const GLSprite& r) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(r.x, r.y, r.z);
}

void glx_EndSpriteDraw(const GLSprite& r) {
  // Pops the matrix of glx_BeginSpriteDraw, so the calls must come in pairs and model-view must
  // still be the current matrix mode.
  glPopMatrix();
  if (r.flags & GLSF_BLENDED) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    if (r.flags & GLSF_SUBTRACT) BlendEquation(GL_FUNC_ADD);
  }
  glColor3f(1, 1, 1);
}

void glx_DrawSprite(int32_t sprite) {
  const GLSprite& r = glx_Sprites[static_cast<size_t>(sprite)];
  // Models go before voxels and voxels before the quad. Both of those paths open and close the
  // sprite draw themselves, hence the early returns.
  if (gl_drawmodels && R_StateListUsed(r.models)) {
    glx_DrawSpriteModels(r);
    return;
  }
  if (gl_drawvoxels && R_StateListUsed(r.voxels)) {
    glx_DrawSpriteVoxels(r);
    return;
  }
  glx_BeginSpriteDraw(r);
  // Turns the quad about the vertical axis only, so it follows the view's yaw but stays upright.
  glRotatef(glx_ViewYawRight, 0, 1, 0);
  glx_DrawSpriteHalo(r);
  glx_BindPatch(r.texture, r.translation);
  glx_SetSpriteStyle(r, 1.0f);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(r.ul, r.vt);
  glVertex3f(r.x1, r.y1, 0);
  glTexCoord2f(r.ur, r.vt);
  glVertex3f(r.x2, r.y1, 0);
  glTexCoord2f(r.ul, r.vb);
  glVertex3f(r.x1, r.y2, 0);
  glTexCoord2f(r.ur, r.vb);
  glVertex3f(r.x2, r.y2, 0);
  glEnd();
  glx_EndSpriteDraw(r);
}
