// The masked scene: sprites clipped against the drawsegs in front of them and
// drawn back to front, the masked wall ranges behind each sprite before it,
// then what is left of every masked wall range.
#pragma once

#include <cstdint>

struct drawseg_t;
struct vissprite_t;

// One clip action over columns x1..x2 of a drawseg (by number).
struct spriteclipaction_t {
  int32_t drawseg;
  int32_t x1;
  int32_t x2;
  int32_t kind;  // 1..6 as below
};
constexpr int32_t CLIP_SLABRANGE = 1;
constexpr int32_t CLIP_MASKEDRANGE = 2;
constexpr int32_t CLIP_BOTHRANGES = 3;
constexpr int32_t CLIP_BOTTOM = 4;
constexpr int32_t CLIP_TOP = 5;
constexpr int32_t CLIP_BOTH = 6;

// The clip work of one vissprite, prepared ahead of drawing.
struct spriteclip_t {
  int32_t first;  // into the action store
  int32_t count;
};

// The record area's size and where a preparation stops: a record takes
// 12 bytes plus 16 per action.
constexpr int32_t SPRITECLIPAREA = 8388608;
constexpr int32_t SPRITECLIPSTOP = 8126464;

// The sprite clip rows (-2: not clipped yet), one per view column.
constexpr int32_t SPRITECLIPCOLUMNS = 4096;
extern int16_t spriteclipbottom[SPRITECLIPCOLUMNS];
extern int16_t spritecliptop[SPRITECLIPCOLUMNS];
// Applied to every column no drawseg clipped; the frame's look sets them.
extern int32_t spriteclipmin;
extern int32_t spriteclipmax;
void R_SetSpriteClipLimits(int32_t top, int32_t bottom);

// The record area's fill in bytes.
extern int32_t spriteclipoffset;
// Prepares the records of the sorted vissprites until the area fills or the
// stop flag is seen.
void R_PrepareVisSpriteClips();
void R_StopThingsPreparation();
// Runs a record's actions over the sprite clip rows.
void R_ApplyVisSpriteClip(const spriteclip_t* record);
const spriteclipaction_t* R_SpriteClipActions(const spriteclip_t* record);

void R_ClipAndDrawVisSprite(vissprite_t* v);
// A voxel vissprite's clip rows over vx1..vx2, into mfloorclip and
// mceilingclip.
void R_ClipVoxelVisSprite(vissprite_t* v);
void R_ClipAndDrawHalo(vissprite_t* v);
// The masked middle texture of a drawseg between two columns, each column
// drawn once a frame.
void R_RenderMaskedSegRange(drawseg_t* ds, int32_t x1, int32_t x2);

// The calls of the masked scene, in one table so that tests can watch the
// order. Each entry starts as the function named beside it.
struct TMaskedSteps {
  void (*ClipAndDrawVisSprite)(vissprite_t* v);                     // R_ClipAndDrawVisSprite
  void (*ClipAndDrawHalo)(vissprite_t* v);                          // R_ClipAndDrawHalo
  void (*DrawVoxelVissprite)(vissprite_t* v);                       // R_DrawVoxelVissprite
  void (*RenderMaskedSegRange)(drawseg_t* ds, int32_t x1, int32_t x2);  // R_RenderMaskedSegRange
  void (*Render3DFloorMaskedRange)(drawseg_t* ds, int32_t x1, int32_t x2);  // R_Render3DFloorMaskedRange
};
extern TMaskedSteps R_MaskedSteps;
void R_ResetMaskedSteps();

// Sorts the vissprites, draws the soft lights, then the masked items.
void R_DrawMaskedScene();
// The same without the sort (the preparation task sorted), the lights on the
// span threads.
void R_DrawMaskedSceneThreaded();
