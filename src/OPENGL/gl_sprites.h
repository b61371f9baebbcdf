// The sprite records of the OpenGL frame: one per visible thing, drawn as a
// camera-facing quad or as the models or voxels of its state.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct GLTexture;
struct GLVisSprite;
struct mobj_t;
struct voxeldef_t;
class TDNumberList;
class T2DNumberList;

// Style bits of GLSprite::flags.
enum : int32_t {
  GLSF_FUZZ = 1,
  GLSF_TRANSLUCENT = 2,
  GLSF_LIFTED = 4,
  GLSF_WHITELIGHT = 8,
  GLSF_REDLIGHT = 0x10,
  GLSF_GREENLIGHT = 0x20,
  GLSF_BLUELIGHT = 0x40,
  GLSF_YELLOWLIGHT = 0x80,
  GLSF_ADD = 0x100,
  GLSF_SUBTRACT = 0x200,
};
// The styles that change blending.
constexpr int32_t GLSF_BLENDED = GLSF_FUZZ | GLSF_TRANSLUCENT | GLSF_ADD | GLSF_SUBTRACT;
constexpr int32_t GLSF_LIGHTS = 0xF8;

struct GLSprite {
  int32_t translation;  // texture slot: 11 + the thing's translation bits
  float x, y, z;        // GL units
  float vt, vb;         // texture t at the top and bottom
  float ul, ur;         // texture s at the left and right edge
  float x1, y1, x2, y2;  // corners relative to the position (GL units)
  float light;          // 0..1
  fixed_t scale;        // the sort key: larger is nearer
  GLTexture* texture;
  int32_t flags;
  float alpha;  // 0 unless a translucent style applies
  const T2DNumberList* lights;
  const TDNumberList* models;
  const TDNumberList* voxels;
  mobj_t* thing;
  fixed_t distance;  // from the view point, map units 16.16
};

// glx_SpriteCount (gl_drawitems.h) of them are in use; the array only grows.
extern std::vector<GLSprite> glx_Sprites;

// The record of a projected thing appended and counted into the draw runs,
// with the thing's lights and shadow; nothing without a sprite picture.
void glx_AddSprite(const GLVisSprite& projected);
// The brightness of a thing that is not full bright: its sector's level, or
// the 3D floor's while the thing is below it.
float glx_ThingLight(const mobj_t& thing);

// The style's blend, alpha test and colour; transparency is a model state's
// (1 elsewhere).
void glx_SetSpriteStyle(const GLSprite& sprite, float transparency);
// The halo of a colour-light thing, when halos apply.
void glx_DrawSpriteHalo(const GLSprite& sprite);
// The model-view matrix pushed and placed at the sprite; glx_EndSpriteDraw
// pops it and undoes the style's blend state.
void glx_BeginSpriteDraw(const GLSprite& sprite);
void glx_EndSpriteDraw(const GLSprite& sprite);

// The model and voxel paths (gl_spritemodels.cpp).
void glx_DrawSpriteModels(const GLSprite& sprite);
void glx_DrawSpriteVoxels(const GLSprite& sprite);
void glx_DrawModel(const GLSprite& sprite, int32_t modelstate);
void glx_DrawVoxel(const GLSprite& sprite, int32_t mapping);
// The frame of model `model` in the thing's next state; -1 when none.
int32_t glx_FindNextModelFrame(const mobj_t& thing, int32_t model);
// How far the thing is through its state's tics, 0..1.
float glx_ModelFrameFactor(const mobj_t& thing);
// A voxel model's turn: its spin over level time less its angle offset.
uint32_t glx_VoxelModelAngle(const mobj_t& thing, const voxeldef_t& def);
