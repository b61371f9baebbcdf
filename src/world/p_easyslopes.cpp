// Sloped planes and flat rotations from marker things.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "world/p_heightnodes.h"
#include "world/p_level.h"
#include "world/p_mapfixups.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_slopes.h"
#include "world/p_thinker.h"

namespace {

struct easypoint_t {
  const vertex_t* vertex;
  float z;  // map units
};
using easypoints_t = std::vector<easypoint_t>;
constexpr size_t kPlanePoints = 3;

bool IsCeilingMarker(int16_t type) {
  return type == EASYSLOPE_CEILUP || type == EASYSLOPE_CEILDOWN || type == EASYSLOPE_VERTEXCEILUP ||
         type == EASYSLOPE_VERTEXCEILDOWN;
}

// Every live map object standing in a sector, in thinker order.
template <class F>
void ForEachPlacedMobj(F&& f) {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    mobj_t* mo = P_ThinkerMobj(t);
    if (mo->subsector && mo->subsector->Sector) f(mo, mo->subsector->Sector);
  }
}

// The marker's height over the sector's plane; the raising types are the even ones.
float MarkerHeight(const sector_t* sector, const mapthing_t& marker) {
  const fixed_t base = IsCeilingMarker(marker.type) ? sector->CeilingHeight : sector->FloorHeight;
  const float units = static_cast<float>(base) / static_cast<float>(FRACUNIT);
  const auto offset = static_cast<float>(marker.angle);
  return marker.type % 2 == 0 ? units + offset : units - offset;
}

// The vertex of the sector's lines nearest to the point, by squared distance
// in whole units; the first found wins a tie.
const vertex_t* NearestVertex(const sector_t* sector, fixed_t x, fixed_t y) {
  const vertex_t* best = nullptr;
  int64_t bestdistance = 0;
  for (int32_t i = 0; i < sector->linecount; i++) {
    for (const vertex_t* v : {sector->lines[i]->Vertex1, sector->lines[i]->Vertex2}) {
      const int64_t dx = int64_t{v->x >> FRACBITS} - (x >> FRACBITS);
      const int64_t dy = int64_t{v->y >> FRACBITS} - (y >> FRACBITS);
      const int64_t distance = dx * dx + dy * dy;
      if (!best || distance < bestdistance) {
        best = v;
        bestdistance = distance;
      }
    }
  }
  return best;
}

using vertexkey_t = std::pair<fixed_t, fixed_t>;
vertexkey_t KeyOf(const vertex_t* v) { return {v->x, v->y}; }

// Slopes the plane through the three points; a degenerate plane leaves the
// sector flat. False then.
bool SlopePlane(sector_t* sector, uint32_t plane, const easypoints_t& points) {
  planepoint_t p[kPlanePoints];
  for (size_t i = 0; i < kPlanePoints; i++) {
    const float unit = static_cast<float>(FRACUNIT);
    p[i] = {static_cast<float>(points[i].vertex->x) / unit, static_cast<float>(points[i].vertex->y) / unit,
            points[i].z};
  }
  secplane_t& out = plane == SECF_SLOPEDFLOOR ? sector->floorplane : sector->ceilingplane;
  if (!P_PlaneThroughPoints(out, p[0], p[1], p[2])) return false;
  sector->flags |= plane;
  line_t* first = sector->linecount > 0 ? sector->lines[0] : nullptr;
  P_AlignSectorPlane(sector, first, plane, false);
  if (first) {
    sector->slopeline = first;
    first->renderflags |= LRF_SLOPED;
  }
  return true;
}

// Markers 1250 to 1253: three of one sector give its plane.
void SlopeOwnSectors() {
  std::vector<std::array<easypoints_t, 2>> taken(static_cast<size_t>(NumSectors));
  ForEachPlacedMobj([&](mobj_t* mo, sector_t* sector) {
    const mapthing_t& marker = mo->spawnpoint;
    if (marker.type < EASYSLOPE_FLOORUP || marker.type > EASYSLOPE_CEILDOWN) return;
    easypoints_t& points = taken[static_cast<size_t>(sector - Sectors)][IsCeilingMarker(marker.type) ? 1 : 0];
    const vertex_t* v = NearestVertex(sector, mo->x, mo->y);
    if (v && points.size() < kPlanePoints) points.push_back({v, MarkerHeight(sector, marker)});
  });
  for (int32_t s = 0; s < NumSectors; s++) {
    const auto& planes = taken[static_cast<size_t>(s)];
    if (planes[0].size() == kPlanePoints) SlopePlane(&Sectors[s], SECF_SLOPEDFLOOR, planes[0]);
    if (planes[1].size() == kPlanePoints) SlopePlane(&Sectors[s], SECF_SLOPEDCEILING, planes[1]);
  }
}

bool IsTaken(const easypoints_t& points, const vertex_t* v) {
  for (const easypoint_t& p : points)
    if (KeyOf(p.vertex) == KeyOf(v)) return true;
  return false;
}

// Markers 1254 to 1257: each slopes the triangular sectors at its vertex.
void SlopeTriangles() {
  // Triangular sectors by the vertices of their first three lines, lowest
  // number first, so that each marker finds its sectors without a search.
  std::map<vertexkey_t, std::vector<int32_t>> triangles;
  for (int32_t s = 0; s < NumSectors; s++) {
    if (Sectors[s].linecount != 3) continue;
    for (int32_t i = 0; i < 3; i++)
      for (const vertex_t* v : {Sectors[s].lines[i]->Vertex1, Sectors[s].lines[i]->Vertex2}) {
        std::vector<int32_t>& list = triangles[KeyOf(v)];
        if (list.empty() || list.back() != s) list.push_back(s);
      }
  }
  std::map<int32_t, std::array<easypoints_t, 2>> taken;
  ForEachPlacedMobj([&](mobj_t* mo, sector_t* own) {
    const mapthing_t& marker = mo->spawnpoint;
    if (marker.type < EASYSLOPE_VERTEXFLOORUP || marker.type > EASYSLOPE_VERTEXCEILDOWN) return;
    const vertex_t* v = NearestVertex(own, mo->x, mo->y);
    if (!v) return;
    auto it = triangles.find(KeyOf(v));
    if (it == triangles.end()) return;
    for (int32_t s : it->second) {
      easypoints_t& points = taken[s][IsCeilingMarker(marker.type) ? 1 : 0];
      if (points.size() < kPlanePoints) points.push_back({v, MarkerHeight(&Sectors[s], marker)});
    }
  });
  for (auto& [s, planes] : taken) {
    sector_t* sector = &Sectors[s];
    for (int32_t which = 0; which < 2; which++) {
      easypoints_t& points = planes[static_cast<size_t>(which)];
      if (points.empty()) continue;
      const uint32_t plane = which == 0 ? SECF_SLOPEDFLOOR : SECF_SLOPEDCEILING;
      const fixed_t height = which == 0 ? sector->FloorHeight : sector->CeilingHeight;
      for (int32_t i = 0; i < 3 && points.size() < kPlanePoints; i++)
        for (const vertex_t* v : {sector->lines[i]->Vertex1, sector->lines[i]->Vertex2})
          if (points.size() < kPlanePoints && !IsTaken(points, v))
            points.push_back({v, static_cast<float>(height) / static_cast<float>(FRACUNIT)});
      // A flat sector is no sloped one for the lines either.
      if (points.size() < kPlanePoints || !SlopePlane(sector, plane, points)) continue;
      for (int32_t i = 0; i < sector->linecount; i++)
        if (sector->lines[i]->BackSector) sector->lines[i]->flags |= ML_NODESLOPED;
    }
  }
}

}  // namespace

void P_SetupEasySlopes() {
  SlopeOwnSectors();
  SlopeTriangles();
}

void P_AdjustEasyAngle() {
  ForEachPlacedMobj([](mobj_t* mo, sector_t* sector) {
    if (mo->spawnpoint.type == EASYANGLE_FLOOR) {
      sector->FloorAngle = mo->angle;
      sector->FloorAngleX = mo->x;
      sector->FloorAngleY = mo->y;
    } else if (mo->spawnpoint.type == EASYANGLE_CEILING) {
      sector->CeilingAngle = mo->angle;
      sector->CeilingAngleX = mo->x;
      sector->CeilingAngleY = mo->y;
    }
  });
}
