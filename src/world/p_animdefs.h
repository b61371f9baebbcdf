// Picture animations: ranges of consecutive pictures (the ANIMATED lump or the
// built-in list) and frame lists with their own durations (ANIMDEFS).
#pragma once

#include <cstdint>
#include <string_view>

// One range: pictures basepic .. basepic + numpics - 1 cycle every speed tics.
struct anim_t {
  bool istexture;
  int32_t picnum;  // the last picture
  int32_t basepic;
  int32_t numpics;
  int32_t speed;
};

// Start-up: the ranges of the ANIMATED lump, or of the built-in list.
void P_InitPicAnims();
int32_t P_NumPicAnims();
const anim_t& P_PicAnim(int32_t index);
// Shows each range's pictures as they stand at the level time.
void P_AnimatePicAnims(int32_t time);

constexpr int32_t MAXANIMDEFS = 128;
constexpr int32_t MAXFRAMEDEFS = 512;

// One ANIMDEFS frame: its picture and how long it shows, fixed or drawn
// anew between min and min + range - 1 each time it starts.
struct framedef_t {
  int32_t picture;
  int32_t tics;
  bool random;
  int32_t min;
  int32_t range;
};

// One ANIMDEFS animation over frames firstframe .. lastframe.
struct animdef_t {
  bool istexture;
  int32_t basepic;
  int32_t tics;  // left of the current frame
  int32_t currentframe;
  int32_t firstframe;
  int32_t lastframe;
};

// The two picture lists (flats and textures) of everything ANIMDEFS names;
// made before P_InitAnimDefs, freed at shut-down.
void P_CreateAnimDefLists();
void P_FreeAnimDefLists();
int32_t P_NumAnimDefFlats();
int32_t P_AnimDefFlat(int32_t index);
int32_t P_NumAnimDefTextures();
int32_t P_AnimDefTexture(int32_t index);

// Start-up: reads the ANIMDEFS lump.
void P_InitAnimDefs();
// Reads ANIMDEFS text (the lump's reader; tests and fuzzing call it).
void P_ParseAnimDefs(std::string_view text);
int32_t P_NumAnimDefs();
const animdef_t& P_AnimDef(int32_t index);
const framedef_t& P_FrameDef(int32_t index);

// Advances the ANIMDEFS animations, once per tic.
void P_UpdateAnimDefs();
