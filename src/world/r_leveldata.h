// The renderer's tables that the play code reads or writes: texture and flat
// animations rewrite the translations, wall code reads the texture heights.
// The renderer (software or OpenGL) fills the record at start-up; the world
// never includes a renderer header. Empty until then.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "resources/w_names.h"

class TTexture;

// One flat (floor or ceiling picture).
struct flat_t {
  name8_t name;
  // Nil until the 32-bit flat cache looks for an external picture (owned),
  // and whether it found none.
  TTexture* hirestexture = nullptr;
  bool hiresabsent = false;
  uint8_t terraintype = 0;
  // The flat drawn in place of this one; its own number until an animation.
  int32_t translation = 0;
  int32_t lump = 0;
};

struct rendererleveldata_t {
  // TextureCount + 1 entries: the texture drawn in place of each.
  int32_t* TextureTranslation = nullptr;
  // Height x 65536 of each texture.
  const fixed_t* TextureHeightFixed = nullptr;
  int32_t TextureCount = 0;
  // FlatCount records by flat number. The table grows while maps name flats
  // outside the flat markers, so the pointer is read anew for each use.
  flat_t* const* FlatTable = nullptr;
  int32_t FlatCount = 0;
  // The view height of the frame being drawn, and the anchor the wall being
  // set up takes without game wall data; the game's wall anchors read both.
  fixed_t ViewZ = 0;
  fixed_t DefaultTextureMid = 0;
  // The row of the liquid-flat ripple table drawn this tic (level time
  // AND 31), set by the world's per-tic specials.
  int32_t RippleRow = 0;
};
extern rendererleveldata_t RendererLevelData;
