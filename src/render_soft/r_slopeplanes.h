// Sloped floors and ceilings: per frame, one record per sector and side that
// holds, for every screen row the plane covers, its leftmost and rightmost
// column and the plane's depth there, built from the visible subsectors'
// outlines cut to the view; the plane's spans interpolate the depth between
// the two ends of their row.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"
#include "render_soft/r_clipper.h"

struct subsector_t;
struct visplane_t;

struct slopeplane_t {
  int32_t toprow;     // smallest row written; starts at the screen height
  int32_t bottomrow;  // largest; starts at -1
  int16_t* leftcolumn;   // by row; 32767 where no edge crossed the row
  int16_t* rightcolumn;  // -32768 likewise
  int32_t* leftdepth;    // 16.16, never negative
  int32_t* rightdepth;
  int32_t sector;
  uint8_t floor;  // 1 the floor, 0 the ceiling
  int32_t rows;   // the arrays' length
};

constexpr int32_t MAXSLOPEPLANES = 65536;
// The points one clipped outline keeps.
constexpr int32_t MAXSLOPEPOINTS = 16383;

// The magnitude of a rounded depth, at most INT32_MAX; the rounding's
// indefinite value (NaN or out of range) counts as farthest.
constexpr int32_t R_SlopeDepthMagnitude(int64_t depth) {
  if (depth == INT64_MIN || depth > INT32_MAX || depth < -int64_t{INT32_MAX}) return INT32_MAX;
  return static_cast<int32_t>(depth < 0 ? -depth : depth);
}

// The records of the subsector being drawn, or none.
extern slopeplane_t* currentfloorslope;
extern slopeplane_t* currentceilingslope;

// The subsector's outline as clipper points into `outline`: each seg's
// first vertex and, with `midpoints`, the seg's middle after it.
void R_SubsectorOutline(const subsector_t& sub, bool midpoints, std::vector<clipperpoint_t>& outline);
// The outline of a sloped plane: with the segs' middles on maps within 4096
// units of the origin.
std::vector<clipperpoint_t> R_SlopeOutline(const subsector_t& sub);
// The current records of the subsector's sloped floor and ceiling.
void R_SetSubsectorSlopePlanes(subsector_t* sub);
// The sector's record of the side, widened by the subsector's outline; the
// existing one (or none) when nothing of the outline is in view.
slopeplane_t* R_SlopePlaneForSubsector(subsector_t* sub, bool floor);
// The record of this frame, or none.
slopeplane_t* R_FindSlopePlane(int32_t sector, bool floor);
// The same, made when missing; none when the frame has used up the pool.
slopeplane_t* R_FindOrNewSlopePlane(int32_t sector, bool floor);
// Frame start: no record is in use.
void R_ClearSlopePlanes();

// A visplane of a sloped side: through its record, else as a flat plane.
void R_DrawSlope(visplane_t* pl);
// Frees the records' arrays (the screen height changed).
void R_FreeSlopeData();
