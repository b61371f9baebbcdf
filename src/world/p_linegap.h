// The vertical opening through a two-sided line, as the movement checks, the
// shots and the sight walk see it: its top and bottom (with the allowances
// of p_allowance.h), the lower of the two floors and the flat at the bottom.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct line_t;

// Results of the last gap computation.
extern fixed_t GapTop;
extern fixed_t GapBottom;
extern fixed_t GapRange;  // top - bottom; 0 for a one-sided line
extern fixed_t GapLowFloor;
extern int16_t GapFloorPicture;

// From the stored heights of the two sectors, allowances for no particular
// object. With with3dfloors the slabs of both sectors close the gap from
// above or below, as seen by the object of the current check (CheckMobj).
void P_LineGap(const line_t* line, bool with3dfloors);
// As P_LineGap from sloped heights: the sector on CheckMobj's side of the
// line at the object's position, the other at the check's destination, with
// CheckMobj's allowances.
void P_LineGapSloped(const line_t* line, bool with3dfloors);
