// A sloped plane's clipped outline projected to the screen and scanned into
// the plane's record: per row the extreme columns and their depths.
#pragma once

#include <vector>

#include "render_soft/r_clipper.h"
#include "render_soft/r_slopeplanes.h"

struct sector_t;

// One projected point of the outline.
struct slopepoint_t {
  float column, row;
  float scale;  // projection / depth: steps linearly along screen edges
  float depth;  // 16.16, its sign as the projection gives it
};

// The screen position of map point (x, y, z), 16.16 (x and y in double).
slopepoint_t R_ProjectSlopePoint(double x, double y, double z);
// The clipped polygon's points on the sector's floor or ceiling, closed by
// its first point again.
std::vector<slopepoint_t> R_ProjectSlopeOutline(const std::vector<clipperpoint_t>& polygon, const sector_t& sector,
                                                bool floor);
// Widens the record by every edge of the closed outline, then patches the
// first and last view rows from their neighbours.
void R_ScanSlopeOutline(const std::vector<slopepoint_t>& points, slopeplane_t& record);
