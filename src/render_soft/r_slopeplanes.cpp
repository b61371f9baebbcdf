/*
 * Turns the visible subsectors' outlines into this frame's slope records. An outline is clipped to
 * the view quad, projected and scanned into the record of its sector and side, so several
 * subsectors of one sector widen the same record. The slot tables map a sector to a pool index and
 * outlive the frame; numrecords alone says which pool entries are in use. R_ClearSlopePlanes
 * therefore has to run before the first subsector of a frame.
 */
#include "render_soft/r_slopeplanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_clipper.h"
#include "render_soft/r_levelblockpool.h"
#include "render_soft/r_slopeoutline.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/r_matrix.h"

slopeplane_t* currentfloorslope = nullptr;
slopeplane_t* currentceilingslope = nullptr;

namespace {

int32_t numrecords = 0;
// By sector number: the pool index of the sector's floor and ceiling record.
std::vector<int32_t> floorslots, ceilingslots;

// The caller must have checked the sector's range. The table is reset to -1 only when the number
// of sectors changes, so stale indexes can remain and R_FindSlopePlane has to weed them out.
int32_t& SlotOf(int32_t sector, bool floor) {
  std::vector<int32_t>& slots = floor ? floorslots : ceilingslots;
  if (slots.size() != static_cast<size_t>(NumSectors)) slots.assign(static_cast<size_t>(NumSectors), -1);
  return slots[static_cast<size_t>(sector)];
}

// A record's four row arrays, in one block for `rows` screen rows.
struct TRowBlock {
  static void Make(slopeplane_t& r, int32_t rows) {
    // Twelve bytes a row. With 200 rows the block has 2400 bytes: leftdepth at 0, rightdepth at
    // 800, leftcolumn at 1600, rightcolumn at 2000. The 32-bit arrays come first so that they stay
    // aligned for an odd number of rows.
    const int32_t bytes = rows * static_cast<int32_t>(2 * sizeof(int16_t) + 2 * sizeof(int32_t));
    auto* block = static_cast<uint8_t*>(Z_Malloc(bytes, ZONE_LEVEL, nullptr));
    r.leftdepth = reinterpret_cast<int32_t*>(block);
    r.rightdepth = r.leftdepth + rows;
    r.leftcolumn = reinterpret_cast<int16_t*>(r.rightdepth + rows);
    r.rightcolumn = r.leftcolumn + rows;
    r.rows = rows;
  }
  static int32_t Extent(const slopeplane_t& r) { return r.rows; }
  // leftdepth is the start of the block, so this frees all four arrays.
  static void Release(slopeplane_t& r) { Z_Free(r.leftdepth); }
};

TLevelBlockPool<slopeplane_t, TRowBlock> records(SlopePlaneHighWater);

slopeplane_t* NewRecord(int32_t sector, bool floor) {
  if (numrecords >= MAXSLOPEPLANES) return nullptr;
  slopeplane_t& r = records.Take(numrecords, ScreenHeight);
  // Rows and columns start as inverted ranges, which the first edge scanned replaces. R_DrawSlope
  // takes toprow > bottomrow as an empty record and draws the plane flat.
  r.toprow = ScreenHeight;
  r.bottomrow = -1;
  std::fill_n(r.leftcolumn, r.rows, int16_t{32767});
  std::fill_n(r.rightcolumn, r.rows, int16_t{-32768});
  std::fill_n(r.leftdepth, r.rows, 0);
  std::fill_n(r.rightdepth, r.rows, 0);
  r.sector = sector;
  r.floor = floor ? 1 : 0;
  return &r;
}

// The largest absolute vertex coordinate is under 4097 units.
bool Subdivided() {
  const int64_t largest = std::max({std::llabs(MatrixOriginX), std::llabs(MatrixEndX), std::llabs(MatrixOriginY),
                                    std::llabs(MatrixEndY)});
  return largest < int64_t{4097} << 16;
}

}  // namespace

void R_SubsectorOutline(const subsector_t& sub, bool midpoints, std::vector<clipperpoint_t>& outline) {
  outline.clear();
  for (int32_t i = 0; i < sub.numlines; i++) {
    const seg_t& seg = Segs[sub.firstline + i];
    outline.push_back(R_ClipperPoint(*seg.Vertex1));
    if (!midpoints) continue;
    // Summed in 64 bits: two coordinates of 20000 units add up to 2621440000 in 16.16, past
    // INT32_MAX, while their half fits again.
    const int64_t x = (int64_t{seg.Vertex1->x} + seg.Vertex2->x) / 2;
    const int64_t y = (int64_t{seg.Vertex1->y} + seg.Vertex2->y) / 2;
    outline.push_back(R_ClipperPointXY(static_cast<fixed_t>(x), static_cast<fixed_t>(y)));
  }
}

std::vector<clipperpoint_t> R_SlopeOutline(const subsector_t& sub) {
  std::vector<clipperpoint_t> outline;
  R_SubsectorOutline(sub, Subdivided(), outline);
  return outline;
}

void R_ClearSlopePlanes() {
  numrecords = 0;
  currentfloorslope = currentceilingslope = nullptr;
}

slopeplane_t* R_FindSlopePlane(int32_t sector, bool floor) {
  if (sector < 0 || sector >= NumSectors) return nullptr;
  const int32_t index = SlotOf(sector, floor);
  // A slot from an earlier frame may lie below the count again. If sector 7 still holds index 3
  // but entry 3 now belongs to sector 12, the comparison of sector and side rejects it.
  if (index < 0 || index >= numrecords) return nullptr;
  slopeplane_t* r = &records[index];
  return r->sector == sector && r->floor == (floor ? 1 : 0) ? r : nullptr;
}

slopeplane_t* R_FindOrNewSlopePlane(int32_t sector, bool floor) {
  if (slopeplane_t* r = R_FindSlopePlane(sector, floor)) return r;
  if (sector < 0 || sector >= NumSectors) return nullptr;
  slopeplane_t* r = NewRecord(sector, floor);
  // The count and the slot move only once a record was had, so a full pool leaves both unchanged.
  if (r) SlotOf(sector, floor) = numrecords++;
  return r;
}

slopeplane_t* R_SlopePlaneForSubsector(subsector_t* sub, bool floor) {
  const sector_t& sector = *sub->Sector;
  std::vector<clipperpoint_t> polygon;
  if (!R_ClipOutline(R_SlopeOutline(*sub), R_ViewQuad(), polygon)) return R_FindSlopePlane(sector.index, floor);
  // Cut before projecting, because R_ProjectSlopeOutline adds the closing point and the shortened
  // polygon is thus still closed.
  if (polygon.size() > static_cast<size_t>(MAXSLOPEPOINTS)) polygon.resize(MAXSLOPEPOINTS);
  const std::vector<slopepoint_t> points = R_ProjectSlopeOutline(polygon, sector, floor);
  slopeplane_t* r = R_FindOrNewSlopePlane(sector.index, floor);
  if (r) R_ScanSlopeOutline(points, *r);
  return r;
}

void R_SetSubsectorSlopePlanes(subsector_t* sub) {
  const uint32_t flags = sub->Sector->flags;
  // Both pointers are set for every subsector, so a side without a slope can't keep the previous
  // subsector's record.
  currentfloorslope = (flags & SECF_SLOPEDFLOOR) ? R_SlopePlaneForSubsector(sub, true) : nullptr;
  currentceilingslope = (flags & SECF_SLOPEDCEILING) ? R_SlopePlaneForSubsector(sub, false) : nullptr;
}

void R_FreeSlopeData() {
  records.Free();
  // The slots keep their indexes, but with a count of 0 every lookup fails until new records are
  // made.
  numrecords = 0;
}
