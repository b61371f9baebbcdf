/*
 * Builds a sloped plane from three points by a cross product. P_PlaneFromHeightNodes moves a
 * sector's three nodes to map coordinates, pairs them with floor or ceiling heights and passes
 * them to P_PlaneThroughPoints.
 */
#include "world/p_heightnodes.h"

#include "world/p_rmap.h"

bool P_PlaneThroughPoints(secplane_t& out, const planepoint_t& p1, const planepoint_t& p2, const planepoint_t& p3) {
  // Every product and sum is rounded to single precision, in this order.
  const float x21 = p2.x - p1.x, y21 = p2.y - p1.y, z21 = p2.z - p1.z;
  const float x31 = p3.x - p1.x, y31 = p3.y - p1.y, z31 = p3.z - p1.z;
  // The points (0,0,0), (64,0,0) and (0,64,32) give a = 0, b = -2048 and c = 4096, so the height
  // at y = 64 is 2048 * 64 / 4096 = 32.
  const float a = y21 * z31 - y31 * z21;
  const float b = z21 * x31 - z31 * x21;
  const float c = y31 * x21 - y21 * x31;
  if (c == 0.0f) return false;
  const float ax = a * p1.x;
  const float by = b * p1.y;
  const float cz = c * p1.z;
  const float sum = ax + by + cz;
  out.a = a;
  out.b = b;
  // Chosen so that a*x + b*y + c*z + d is 0 at p1, and so at all three points.
  out.d = -sum;
  out.ic = 1.0f / c;
  return true;
}

bool P_PlaneFromHeightNodes(sector_t* sector, uint32_t plane) {
  const int32_t* v = sector->rmapvalues;
  // Any value other than SECF_SLOPEDFLOOR selects the ceiling.
  const int32_t heights = plane == SECF_SLOPEDFLOOR ? RMAP_FLOORHEIGHTS : RMAP_CEILINGHEIGHTS;
  planepoint_t p[3];
  for (int32_t i = 0; i < 3; i++) {
    // The transform wraps in 32 bits as the map's own numbers do.
    const auto x = static_cast<int32_t>(static_cast<uint32_t>(v[RMAP_NODESX + i]) * static_cast<uint32_t>(sector->xmul) +
                                        static_cast<uint32_t>(sector->xadd));
    const auto y = static_cast<int32_t>(static_cast<uint32_t>(v[RMAP_NODESY + i]) * static_cast<uint32_t>(sector->ymul) +
                                        static_cast<uint32_t>(sector->yadd));
    p[i] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(v[heights + i])};
  }
  return P_PlaneThroughPoints(plane == SECF_SLOPEDFLOOR ? sector->floorplane : sector->ceilingplane, p[0], p[1], p[2]);
}
