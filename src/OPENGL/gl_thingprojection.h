// The projection of things for the OpenGL renderer: a thing near enough to
// the view axis becomes a projected-thing record that the sprite records are
// made from. The sprite system's start-up and shut-down of the OpenGL build.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

struct GLVisSprite {
  fixed_t scale;     // projection y / depth: larger is nearer
  int32_t lump;      // relative to FirstSpriteLump
  uint32_t flags;    // the thing's MF_ word
  uint32_t flags_ex;  // the thing's extended word | (its state's & 0x3F)
  mobj_t* thing;
  uint8_t flip;      // 1: drawn mirrored
  fixed_t thingscale;
};

// Records handed out this view; the pool only grows.
extern int32_t GLVisSpriteCount;

// Sets P_Init's sprite-system step (R_InitSpriteSystem) on or off.
void R_InstallSpriteSystemGL(bool on);
// The pool and the two warning lists freed.
void R_ShutDownSpritesGL();
// Once per view.
void R_ClearVisSpritesGL();
// The next record of the pool, valid until the next call.
GLVisSprite* R_NewVisSpriteGL();
