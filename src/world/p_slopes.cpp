/*
 * Gives sectors sloped floors and ceilings and keeps walls and objects in step with them. At level
 * set-up, planes come first from height nodes and then from slope lines, whose special names the
 * side and the planes to align. Aligning compares the stored heights of the sector and a reference
 * sector, computes a plane through both, and refreshes the heights and ratios kept in segs and
 * lines. The sloped flags in the sector decide whether a height query evaluates the plane or
 * returns the stored height. The links set while aligning let a later height change find the plane
 * to recompute and the objects to refit.
 */
#include "world/p_slopes.h"

#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/m_smallmath.h"
#include "world/p_heightnodes.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjvalues.h"
#include "world/r_geometry.h"

namespace {

// The six values must stay contiguous and in this order: P_IsSlopeSpecial tests them as a range,
// and P_SetupSlopes takes everything below SPECIAL_BACKFLOOR as the front side.
constexpr int32_t SPECIAL_FRONTFLOOR = 386;
constexpr int32_t SPECIAL_FRONTCEILING = 387;
constexpr int32_t SPECIAL_FRONTBOTH = 388;
constexpr int32_t SPECIAL_BACKFLOOR = 389;
constexpr int32_t SPECIAL_BACKCEILING = 390;
constexpr int32_t SPECIAL_BACKBOTH = 391;

bool AlignsFloor(int32_t special) {
  return special == SPECIAL_FRONTFLOOR || special == SPECIAL_FRONTBOTH || special == SPECIAL_BACKFLOOR ||
         special == SPECIAL_BACKBOTH;
}
bool AlignsCeiling(int32_t special) {
  return special == SPECIAL_FRONTCEILING || special == SPECIAL_FRONTBOTH || special == SPECIAL_BACKCEILING ||
         special == SPECIAL_BACKBOTH;
}

// Each step is its own statement so that nothing is fused or kept wider than
// the extended type; the plane's floats are promoted exactly.
fixed_t PlaneHeight(const secplane_t& plane, fixed_t x, fixed_t y) {
  const long double X = FixedToExtended(x);
  const long double Y = FixedToExtended(y);
  // Solves ax + by + cz + d = 0 for z, with ic holding 1/c so that no division is needed here.
  // With a = -0.6, b = 0, c = 0.8 (ic = 1.25) and d = 0, x = 64 gives 38.4 * 1.25 = 48 units,
  // which the last factor turns back into fixed point.
  long double t = -static_cast<long double>(plane.a) * X;
  t -= static_cast<long double>(plane.b) * Y;
  t -= static_cast<long double>(plane.d);
  t *= static_cast<long double>(plane.ic);
  t *= 65536.0L;
  // A vertical plane (1/c infinite) lands here as inf or NaN: Round gives 0.
  return M_Low32(M_RoundExtended(t));
}

// Takes a 64-bit difference because two coordinates can lie further apart than a fixed_t can hold.
float UnitsOf(int64_t difference) { return static_cast<float>(static_cast<long double>(difference) / 65536.0L); }

bool IsFloor(uint32_t plane) { return plane == SECF_SLOPEDFLOOR; }

fixed_t& PlaneStoredHeight(sector_t* sector, uint32_t plane) {
  return IsFloor(plane) ? sector->FloorHeight : sector->CeilingHeight;
}

fixed_t PlaneHeightOf(const sector_t* sector, uint32_t plane, fixed_t x, fixed_t y) {
  return IsFloor(plane) ? P_FloorHeight(sector, x, y) : P_CeilingHeight(sector, x, y);
}

// The slope line's own first vertex unless another vertex of the sector's
// lines lies farther from it (whole units; the first largest wins).
const vertex_t* FarthestVertex(const sector_t* sector, const line_t* line) {
  const int64_t lx = line->Vertex1->x >> 16, ly = line->Vertex1->y >> 16;
  const int64_t dx = line->dx >> 16, dy = line->dy >> 16;
  const vertex_t* best = line->Vertex1;
  int64_t bestdistance = 0;
  for (int32_t i = 0; i < sector->linecount; i++)
    for (const vertex_t* v : {sector->lines[i]->Vertex1, sector->lines[i]->Vertex2}) {
      // The cross product is the distance from the slope line times the line's length. The length
      // is the same for every vertex, so the products can be compared without a square root. For a
      // line along (64, 0), a vertex 128 units off it gives 8192.
      const int64_t distance = std::llabs(((v->y >> 16) - ly) * dx - ((v->x >> 16) - lx) * dy);
      if (distance > bestdistance) {
        bestdistance = distance;
        best = v;
      }
    }
  return best;
}

sector_t* ReferenceSector(const sector_t* sector, const line_t* line) {
  // A tag picks the first sector in the table that carries it, which may be the sector itself; its
  // heights are then equal and no slope results. Without a tag the reference is the sector across
  // the line, and a one-sided line has none.
  if (line->Tag != 0) {
    for (int32_t i = 0; i < NumSectors; i++)
      if (Sectors[i].Tag == line->Tag) return &Sectors[i];
    return nullptr;
  }
  if (!line->BackSector || !line->FrontSector) return nullptr;
  return line->FrontSector == sector ? line->BackSector : line->FrontSector;
}

bool IsSloped(const sector_t* sector) {
  return sector && (sector->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)) != 0;
}

void ComputePlane(sector_t* sector, const line_t* line, uint32_t plane, fixed_t reference, fixed_t own) {
  const vertex_t* start = line->Vertex1;
  const vertex_t* farthest = FarthestVertex(sector, line);
  // One vector runs level along the slope line, the other from its start to the farthest vertex,
  // rising by own minus reference. The plane therefore has the reference height at the line and
  // the sector's own height at that vertex. For a line along x, a farthest vertex 128 units off in
  // y, reference 0 and own 64, the height halfway across is 32.
  const vec3_t along = {UnitsOf(int64_t{line->Vertex2->x} - start->x), UnitsOf(int64_t{line->Vertex2->y} - start->y),
                        0.0f};
  const vec3_t across = {UnitsOf(int64_t{farthest->x} - start->x), UnitsOf(int64_t{farthest->y} - start->y),
                         UnitsOf(int64_t{own} - reference)};
  vec3_t normal;
  Vec3CrossProduct(along, across, normal);
  Vec3Normalize(normal);
  // A floor's normal points up, a ceiling's down.
  if (IsFloor(plane) ? !(normal.z > 0) : !(normal.z < 0)) {
    normal.x = -normal.x;
    normal.y = -normal.y;
    normal.z = -normal.z;
  }
  secplane_t& out = IsFloor(plane) ? sector->floorplane : sector->ceilingplane;
  out.a = normal.x;
  out.b = normal.y;
  out.ic = 1.0f / normal.z;  // c = 0 (every vertex on the slope line) gives an infinity, never a trap
  // Chooses d so that the start of the slope line lies on the plane at the reference height.
  const long double X = FixedToExtended(start->x);
  const long double Y = FixedToExtended(start->y);
  const long double H = FixedToExtended(reference);
  long double sum = static_cast<long double>(normal.x) * X;
  sum += static_cast<long double>(normal.y) * Y;
  sum += static_cast<long double>(normal.z) * H;
  out.d = static_cast<float>(-sum);
}

// The planes the slope line's special names; a plane aligned here no longer
// comes from the height nodes.
void AlignNamedPlanes(sector_t* sector, line_t* line) {
  if (AlignsFloor(line->Special)) {
    P_AlignSectorPlane(sector, line, SECF_SLOPEDFLOOR, true);
    // P_SetupSlopes tests this flag to build planes from nodes, so clearing it marks the slope
    // line as the plane's source.
    sector->flags &= ~SECF_FLOORNODES;
  }
  if (AlignsCeiling(line->Special)) {
    P_AlignSectorPlane(sector, line, SECF_SLOPEDCEILING, true);
    sector->flags &= ~SECF_CEILINGNODES;
  }
}

}  // namespace

fixed_t P_FloorHeight(const sector_t* sector, fixed_t x, fixed_t y) {
  if (sector->flags & SECF_SLOPEDFLOOR) return PlaneHeight(sector->floorplane, x, y);
  return sector->FloorHeight;
}

fixed_t P_CeilingHeight(const sector_t* sector, fixed_t x, fixed_t y) {
  if (sector->flags & SECF_SLOPEDCEILING) return PlaneHeight(sector->ceilingplane, x, y);
  return sector->CeilingHeight;
}

fixed_t P_FloorHeightAt(fixed_t x, fixed_t y) { return P_FloorHeight(R_PointInSubSector(x, y)->Sector, x, y); }

fixed_t P_CeilingHeightAt(fixed_t x, fixed_t y) { return P_CeilingHeight(R_PointInSubSector(x, y)->Sector, x, y); }

void P_AlignSectorPlane(sector_t* sector, line_t* line, uint32_t plane, bool compute) {
  if (compute) {
    sector_t* reference = ReferenceSector(sector, line);
    if (!reference) return;
    // The links are set before the heights are compared, so a plane that is flat now can still
    // become sloped when the reference moves. A sector holds a single slopesec, so a later
    // follower replaces an earlier one.
    sector->slopeline = line;
    reference->slopesec = sector;
    const fixed_t referenceheight = PlaneStoredHeight(reference, plane);
    const fixed_t ownheight = PlaneStoredHeight(sector, plane);
    if (referenceheight == ownheight) {
      sector->flags &= ~(SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING);
      if (sector->linecount > 0) {
        line_t* first = sector->lines[0];
        if (!IsSloped(first->FrontSector) && !IsSloped(first->BackSector)) first->renderflags &= ~LRF_SLOPED;
      }
      return;
    }
    // The flag must be set before the wall refresh below, since P_FloorHeight and P_CeilingHeight
    // return the stored height without it.
    sector->flags |= plane;
    ComputePlane(sector, line, plane, referenceheight, ownheight);
  }
  P_RefreshWallSlopes(sector, plane);
}

void P_RefreshWallSlopes(sector_t* sector, uint32_t plane) {
  // The subsectors of a sector are found by scanning the whole table, so the cost of each call
  // grows with the map.
  for (int32_t s = 0; s < NumSubsectors; s++) {
    if (Subsectors[s].Sector != sector) continue;
    for (int32_t i = 0; i < Subsectors[s].numlines; i++) {
      seg_t& seg = Segs[Subsectors[s].firstline + i];
      fixed_t* heights = IsFloor(plane) ? seg.floorz : seg.ceilingz;
      heights[0] = PlaneHeightOf(sector, plane, seg.Vertex1->x, seg.Vertex1->y);
      heights[1] = PlaneHeightOf(sector, plane, seg.Vertex2->x, seg.Vertex2->y);
    }
  }
  for (int32_t i = 0; i < sector->linecount; i++) {
    line_t* line = sector->lines[i];
    line->renderflags |= LRF_SLOPED;
    // Index 0 is the front side and 1 the back; a line with this sector on both sides fills only
    // the front entry.
    const int32_t side = line->FrontSector == sector ? 0 : 1;
    // The ratio is positive when the plane falls from Vertex1 to Vertex2: from 64 down to 0 over
    // 128 units gives 0.5.
    const long double h1 = FixedToExtended(PlaneHeightOf(sector, plane, line->Vertex1->x, line->Vertex1->y));
    const long double h2 = FixedToExtended(PlaneHeightOf(sector, plane, line->Vertex2->x, line->Vertex2->y));
    const vec2_t extent = {UnitsOf(int64_t{line->Vertex2->x} - line->Vertex1->x),
                           UnitsOf(int64_t{line->Vertex2->y} - line->Vertex1->y)};
    const long double length = Vec2Length(extent);
    // A line of no length has no slope along it.
    const float ratio = length > 0 ? static_cast<float>((h1 - h2) / length) : 0.0f;
    (IsFloor(plane) ? line->floorzslope : line->ceilingzslope)[side] = ratio;
  }
}

void P_RealignSectorSlopes(sector_t* sector) {
  // If another sector slopes against this one, its plane depends on the height that just changed,
  // so that sector is realigned and not this one.
  sector_t* target = sector->slopesec ? sector->slopesec : sector;
  line_t* line = target->slopeline;
  // Without a slope line nothing is realigned and no object is refitted.
  if (!line) return;
  AlignNamedPlanes(target, line);
  P_RefitSectorThings(target);
}

namespace {
// Separate from the line stamp: a refit may run inside a scan that uses it.
int32_t RefitStamp = 0;
}  // namespace

void P_RefitSectorThings(sector_t* sector) {
  ++RefitStamp;
  // The stamp also ends the loop if the list leads back to an object already handled.
  for (auto* mo = static_cast<mobj_t*>(sector->thinglist); mo && mo->refitstamp != RefitStamp; mo = mo->sectornext) {
    mo->refitstamp = RefitStamp;
    const fixed_t fall = (mo->flags & MF_NOGRAVITY) ? 0 : MObj_GetGravity(mo);
    mo->floorz = P_FloorHeight(sector, mo->x, mo->y);
    mo->ceilingz = P_CeilingHeight(sector, mo->x, mo->y);
    // An object that one step of gravity would take below the floor is set on it, so objects
    // follow a floor that sinks slowly. With the floor at 32, gravity 1 and z at 32.5, 31.5 is
    // below 32 and z becomes 32.
    if (mo->z - fall < mo->floorz) mo->z = mo->floorz;
    else if (fall == 0 || mo->ceilingz < mo->z) mo->z = mo->ceilingz;
  }
}

bool P_IsSlopeSpecial(int32_t special) { return special >= SPECIAL_FRONTFLOOR && special <= SPECIAL_BACKBOTH; }

void P_SetupSlopes() {
  for (int32_t i = 0; i < NumSectors; i++) {
    sector_t* sector = &Sectors[i];
    // Nodes that make no plane leave that plane flat.
    if (sector->flags & SECF_FLOORNODES) {
      if (P_PlaneFromHeightNodes(sector, SECF_SLOPEDFLOOR)) P_RefreshWallSlopes(sector, SECF_SLOPEDFLOOR);
      else sector->flags &= ~(SECF_SLOPEDFLOOR | SECF_FLOORNODES);
    }
    if (sector->flags & SECF_CEILINGNODES) {
      if (P_PlaneFromHeightNodes(sector, SECF_SLOPEDCEILING)) P_RefreshWallSlopes(sector, SECF_SLOPEDCEILING);
      else sector->flags &= ~(SECF_SLOPEDCEILING | SECF_CEILINGNODES);
    }
    // Tested after the failed planes have lost their flags, so only sectors with a plane made from
    // nodes mark their two-sided lines.
    if (sector->flags & (SECF_FLOORNODES | SECF_CEILINGNODES))
      for (int32_t j = 0; j < sector->linecount; j++)
        if (sector->lines[j]->BackSector) sector->lines[j]->flags |= ML_NODESLOPED;
  }
  // Runs after the node pass so that a slope line overrides a plane made from height nodes.
  for (int32_t i = 0; i < NumLines; i++) {
    line_t* line = &Lines[i];
    if (!P_IsSlopeSpecial(line->Special)) continue;
    sector_t* sector = line->Special < SPECIAL_BACKFLOOR ? line->FrontSector : line->BackSector;
    // A back-side special on a one-sided line has no sector to align.
    if (!sector) continue;
    AlignNamedPlanes(sector, line);
  }
}
