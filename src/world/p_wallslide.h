// A blocked player slides along the wall it ran into: the nearest blocking
// line along the momentum from the box's corners, a move up to it, and the
// rest of the momentum turned parallel to it.
#pragma once

#include "Base/d_types.h"

struct line_t;
struct mobj_t;
struct tracehit_t;

// The slide in progress.
extern mobj_t* SlideMobj;
extern fixed_t BestSlideFraction;  // 0x10001 until a blocking line is met
extern line_t* BestSlideLine;
extern fixed_t SlideMoveX;
extern fixed_t SlideMoveY;

// Below the hit fraction by this much the object stops short of the wall.
constexpr fixed_t SLIDE_FUDGE = 0x800;

// Slides the object along the wall in at most two rounds, then steps along
// one axis.
void P_SlideAlongWall(mobj_t* mo);
// Turns the slide move parallel to the line.
void P_TurnSlideAlongLine(const line_t* line);
// The path-trace visitor of the slide: keeps the nearest blocking line.
bool PTR_SlideTraverse(tracehit_t* hit);
