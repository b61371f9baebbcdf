// Planes through three points, and the planes the map extras give a sector
// through its three height nodes.
#pragma once

#include <cstdint>

#include "world/p_maprecords.h"

// A point of a plane in map units.
struct planepoint_t {
  float x;
  float y;
  float z;
};

// The plane through the three points in single precision, stored as A, B, D
// and 1/C. Three points in a vertical plane (C = 0) have no finite 1/C: false,
// and out is left as it was.
bool P_PlaneThroughPoints(secplane_t& out, const planepoint_t& p1, const planepoint_t& p2, const planepoint_t& p3);

// Sets the floor (SECF_SLOPEDFLOOR) or ceiling (SECF_SLOPEDCEILING) plane of
// the sector through its height nodes, transformed to map coordinates, at the
// floor or ceiling heights the map extras give. False (plane untouched) when
// the nodes make no plane with a finite 1/C. The sector's flags stay as they are.
bool P_PlaneFromHeightNodes(sector_t* sector, uint32_t plane);
