// The front-to-back BSP walk of a frame, the solid column ranges it keeps of
// the columns closed from top to bottom, and the line state it hands to the
// wall ranges.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/i_video.h"

struct sector_t;
struct seg_t;
struct subsector_t;

struct cliprange_t {
  int32_t first;
  int32_t last;
};

// Sorted, apart, ended by sentinels; room for alternating open and closed
// columns of the widest frame.
constexpr int32_t MAXSOLIDRANGES = MAXSCREENWIDTH / 2 + 2 > 2049 ? MAXSCREENWIDTH / 2 + 2 : 2049;
extern cliprange_t solidranges[MAXSOLIDRANGES];
extern int32_t solidrangecount;
// 1: the column is closed (the wall ranges set it).
extern uint8_t solidcolumns[MAXSCREENWIDTH];

// The line being drawn: its seg, the sectors as drawn (copies of sectors with
// a height-transfer sector), the view angle of its first vertex, and whether
// its back sector is a closed door.
extern seg_t* curline;
extern sector_t* frontsector;
extern sector_t* backsector;
extern angle_t firstvertexangle;
extern bool doorclosed;
extern subsector_t* currentsubsector;
// The planes of the subsector being drawn (none: not marked) and its lights.
struct visplane_t;
extern visplane_t* floorplane;
extern visplane_t* ceilingplane;
extern int16_t floorlightlevel;
extern int16_t ceilinglightlevel;
// Where the clippers send the visible pieces: R_ClipAndRenderWallRange.
extern void (*wallrangerenderer)(int32_t start, int32_t stop);

// Frame start: the two sentinels, no column closed.
void R_ClearSolidColumnRanges();
// Walks from the node; the frame starts at the root (node count - 1). A
// descent deeper than the node count (a cycle in the tree) is fatal.
void R_WalkBSPNode(int32_t node);
// The box (top, bottom, left, right) may show a column not yet closed.
bool R_CheckBBox(const fixed_t* box);
void R_Subsector(int32_t number);
void R_AddLine(seg_t* seg);
// The pieces of first..last not yet closed go to the wall range; the solid
// form also closes the range.
void R_ClipSolidWallSegment(int32_t first, int32_t last);
void R_ClipPassWallSegment(int32_t first, int32_t last);
// The back sector (as drawn) closes the view like a door.
bool R_DoorClosed();
// The picture, or the sky override of a sky flat.
int32_t R_FloorPicture(const sector_t* sector);
int32_t R_CeilingPicture(const sector_t* sector);
