// The vissprites of a frame: screen-space records of the things in view, in a
// pointer array that the sort reorders and the masked pass draws from.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct spriteclip_t;

struct vissprite_t {
  int32_t x1, x2;        // screen columns
  fixed_t gx, gy;        // the thing's map position
  fixed_t gz, gzt;       // bottom and top of the picture
  fixed_t footclip;      // 0: none
  fixed_t startfrac;     // texture column at x1
  fixed_t scale;         // larger is nearer
  fixed_t xiscale;       // negative when mirrored
  fixed_t texturemid;
  fixed_t halotop;
  int32_t heightsec;     // -1: none
  int32_t vx1, vx2;      // what a voxel model of the thing may cover
  spriteclip_t* cliprecord;  // nil until prepared
  spriteclip_t* haloclip;
  int32_t patch;              // relative to FirstSpriteLump
  const uint8_t* colormap;    // nil: the shadow style
  int32_t flags;              // bit 0 see-through, bit 1 voxel model
  uint32_t mobjflags;         // the thing's MF_ word
  uint32_t renderflags;
  mobj_t* thing;
  fixed_t thingscale;
};

// Positions 0..VisSpriteCount-1 are this frame's vissprites; the array grows
// by 128 and never shrinks until shut-down.
extern vissprite_t** VisSprites;
extern int32_t VisSpriteCount;
extern int32_t VisSpriteCapacity;

void R_ClearVisSprites();
// The record at the current count (zeroed when new), count advanced. A
// record is a level block made the first time the count reaches its position.
vissprite_t* R_AllocVisSprite();
// Frees the pointer array (the records go with the level).
void R_FreeVisSprites();
