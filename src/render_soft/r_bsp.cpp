/*
 * Finds what the view can see, nearest first, and passes it on as planes, things and wall column
 * ranges. R_WalkBSPNode descends to the subsectors, R_Subsector sets up the front sector and its
 * planes, and R_AddLine turns each seg into columns and sends them to the solid or the pass
 * clipper. Both clippers read solidranges, while only the solid one adds to it, which lets
 * R_CheckBBox drop whole branches behind closed columns. R_ClearSolidColumnRanges must run before
 * each walk.
 */
#include "render_soft/r_bsp.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_fakeflat.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_sectorlook.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_things.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

cliprange_t solidranges[MAXSOLIDRANGES];
int32_t solidrangecount = 0;
uint8_t solidcolumns[MAXSCREENWIDTH];

seg_t* curline = nullptr;
sector_t* frontsector = nullptr;
sector_t* backsector = nullptr;
angle_t firstvertexangle = 0;
bool doorclosed = false;
subsector_t* currentsubsector = nullptr;
visplane_t* floorplane = nullptr;
visplane_t* ceilingplane = nullptr;
int16_t floorlightlevel = 0;
int16_t ceilinglightlevel = 0;
void (*wallrangerenderer)(int32_t start, int32_t stop) = R_ClipAndRenderWallRange;

namespace {

// Separate storage for the front and back sector, as both are in use while a line is drawn.
// frontsector may point here until the next subsector, backsector until the next line.
sector_t frontcopy;
sector_t backcopy;

constexpr uint32_t SECF_SLOPED = SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING;
constexpr uint32_t RENDERFLAGS_FLOOR = 0x01 | SECF_SLOPEDFLOOR;
constexpr uint32_t RENDERFLAGS_CEILING = 0x02 | SECF_SLOPEDCEILING;

// Clips the view angles of a span's two ends to the view; false when it lies
// outside.
bool ClipToView(angle_t& a1, angle_t& a2, angle_t span) {
  angle_t t = a1 + edgeangle;
  if (t > 2 * edgeangle) {
    t -= 2 * edgeangle;
    if (t >= span) return false;
    a1 = edgeangle;
  }
  t = edgeangle - a2;
  if (t > 2 * edgeangle) {
    t -= 2 * edgeangle;
    if (t >= span) return false;
    a2 = -edgeangle;
  }
  return true;
}

// Larger angles lie further left and give smaller columns. The angle must already be clipped to
// the view.
int32_t ColumnOf(angle_t a) { return angletocolumn[(a + ANG90) >> ANGLETOFINESHIFT]; }

// The first range that reaches column x.
cliprange_t* RangeReaching(int32_t x) {
  cliprange_t* r = solidranges;
  while (r->last < x) r++;
  return r;
}

// Removes the ranges after start up to and including next.
void Crunch(cliprange_t* start, cliprange_t* next) {
  if (next == start) return;
  cliprange_t* end = solidranges + solidrangecount;
  std::copy(next + 1, end, start + 1);
  solidrangecount -= static_cast<int32_t>(next - start);
}

bool SkyFlat(int32_t picture) { return picture == skyflatnum; }

int32_t SlopeSectorOf(const sector_t& sector) { return sector.slopesec ? sector.slopesec->index : -1; }


void WalkNode(int32_t node, int32_t depth) {
  while (!(static_cast<uint32_t>(node) & NF_SUBSECTOR)) {
    // depth counts the nodes on the path from the root, which in a proper tree cannot exceed the
    // node count.
    if (depth++ > NumNodes) I_Error("R_WalkBSPNode(): The nodes form a cycle at node %d", node);
    const node_t& n = Nodes[node];
    const int32_t side = R_PointOnNodeSide(viewx, viewy, n);
    // The near side is finished first, so the box test below already knows the columns it closed.
    // The far side continues in this loop instead of recursing.
    WalkNode(static_cast<int32_t>(n.children[side]), depth);
    if (!R_CheckBBox(n.bbox[side ^ 1])) return;
    node = static_cast<int32_t>(n.children[side ^ 1]);
  }
  // -1 has every bit set, so it ends the loop at once and stands for subsector 0, the case of a
  // level without nodes.
  R_Subsector(node == -1 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(node) & ~NF_SUBSECTOR));
}

}  // namespace

void R_ClearSolidColumnRanges() {
  // The left sentinel ends at -1 so that a wall starting at column 0 touches it and merges with
  // it.
  solidranges[0] = {-0x7FFFFFFF, -1};
  solidranges[1] = {viewwidth, 0x7FFFFFFF};
  solidrangecount = 2;
  std::memset(solidcolumns, 0, sizeof(solidcolumns));
}

void R_WalkBSPNode(int32_t node) {
  if (NumSubsectors <= 0) return;  // no level
  if (NumNodes <= 0) node = -1;
  WalkNode(node, 0);
}

bool R_CheckBBox(const fixed_t* box) {
  // Indices into the box (x, y of the left end, then of the right end) by where the view stands.
  // From above and to the left, entry 0, the outline runs from the right top corner to the left
  // bottom one. The zero rows belong to the inside, position 5, and to positions that cannot
  // arise.
  static constexpr int32_t checkcoord[12][4] = {{3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0},
                                                {2, 0, 2, 1}, {0, 0, 0, 0}, {3, 1, 3, 0}, {0, 0, 0, 0},
                                                {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}, {0, 0, 0, 0}};
  const int32_t boxx = viewx <= box[BOXLEFT] ? 0 : viewx < box[BOXRIGHT] ? 1 : 2;
  const int32_t boxy = viewy >= box[BOXTOP] ? 0 : viewy > box[BOXBOTTOM] ? 1 : 2;
  const int32_t position = boxy * 4 + boxx;
  if (position == 5) return true;
  const int32_t* c = checkcoord[position];
  angle_t a1 = R_ViewPointToAngleEx(box[c[0]], box[c[1]]) - viewangle;
  angle_t a2 = R_ViewPointToAngleEx(box[c[2]], box[c[3]]) - viewangle;
  const angle_t span = a1 - a2;
  // So wide a span cannot be clipped by ClipToView, so the box counts as visible.
  if (span >= ANG180) return true;
  if (!ClipToView(a1, a2, span)) return false;
  const int32_t sx1 = ColumnOf(a1);
  int32_t sx2 = ColumnOf(a2);
  if (sx1 == sx2) return false;
  sx2--;
  // One range is enough to test, because ranges that touch are always merged. With 10..50 closed,
  // a box over 20..40 is hidden and one over 5..40 is not.
  const cliprange_t* r = RangeReaching(sx2);
  return !(sx1 >= r->first && sx2 <= r->last);
}

int32_t R_FloorPicture(const sector_t* sector) {
  if (SkyFlat(sector->FloorPicture) && sector->skyline < 0) return sector->skyline;
  return sector->FloorPicture;
}

int32_t R_CeilingPicture(const sector_t* sector) {
  if (SkyFlat(sector->CeilingPicture) && sector->skyline < 0) return sector->skyline;
  return sector->CeilingPicture;
}

void R_Subsector(int32_t number) {
  subsector_t* sub = &Subsectors[number];
  currentsubsector = sub;
  // Both light levels are passed by address here and must be settled before the R_FindPlane calls
  // read them.
  frontsector = R_FakeFlat(sub->Sector, &frontcopy, &floorlightlevel, false, &ceilinglightlevel);
  R_Add3DFloorPlane(sub, &floorlightlevel);
  R_SetSubsectorSlopePlanes(sub);
  const sector_t& f = *frontsector;
  const sector_t* transfer = f.heightsec >= 0 ? &Sectors[f.heightsec] : nullptr;
  // Stays null when the eye is not above the floor, unless the transfer sector has a sky ceiling;
  // clearing it keeps the last subsector's plane from being used.
  floorplane = nullptr;
  if (P_FloorHeight(&f, viewx, viewy) < viewz || (transfer && SkyFlat(transfer->CeilingPicture))) {
    const bool sloped = f.flags & SECF_SLOPEDFLOOR;
    floorplane = R_FindPlane(f.FloorHeight, R_FloorPicture(&f), floorlightlevel, f.FloorXOffset, f.FloorYOffset,
                             f.flags & RENDERFLAGS_FLOOR, true, f.FloorAngle, f.FloorAngleX, f.FloorAngleY,
                             sloped ? currentfloorslope : nullptr, sloped ? SlopeSectorOf(f) : -1);
  }
  ceilingplane = nullptr;
  if (P_CeilingHeight(&f, viewx, viewy) > viewz || SkyFlat(f.CeilingPicture) ||
      (transfer && SkyFlat(transfer->FloorPicture))) {
    const bool sloped = f.flags & SECF_SLOPEDCEILING;
    ceilingplane =
        R_FindPlane(f.CeilingHeight, R_CeilingPicture(&f), ceilinglightlevel, f.CeilingXOffset, f.CeilingYOffset,
                    f.flags & RENDERFLAGS_CEILING, false, f.CeilingAngle, f.CeilingAngleX, f.CeilingAngleY,
                    sloped ? currentceilingslope : nullptr, sloped ? SlopeSectorOf(f) : -1);
  }
  // Takes the sector of the map, not the possibly altered frontsector.
  R_ProjectSectorThings(sub->Sector);
  for (int32_t i = 0; i < sub->numlines; i++) {
    seg_t* seg = &Segs[sub->firstline + i];
    if (!seg->miniseg) R_AddLine(seg);
  }
}

void R_AddLine(seg_t* seg) {
  curline = seg;
  angle_t a1 = R_ViewPointToAngleEx(seg->Vertex1->x, seg->Vertex1->y);
  angle_t a2 = R_ViewPointToAngleEx(seg->Vertex2->x, seg->Vertex2->y);
  const angle_t span = a1 - a2;
  // The seg faces away: ends at 30 and 60 degrees give a span of 330.
  if (span >= ANG180) return;
  // Kept before viewangle is subtracted, so it is a map angle and not one relative to the view.
  firstvertexangle = a1;
  a1 -= viewangle;
  a2 -= viewangle;
  if (!ClipToView(a1, a2, span)) return;
  const int32_t x1 = ColumnOf(a1);
  const int32_t x2 = ColumnOf(a2);
  // x2 is exclusive, so equal columns mean that the seg covers none.
  if (x1 >= x2) return;
  backsector = seg->BackSector;
  if (!backsector || R_LineSolidFromFront(seg->linedef)) {
    R_ClipSolidWallSegment(x1, x2 - 1);
    return;
  }
  backsector = R_FakeFlat(backsector, &backcopy, nullptr, true, nullptr);
  doorclosed = false;
  const sector_t& f = *frontsector;
  const sector_t& b = *backsector;
  // For a sloped sector one height does not tell whether the opening is shut, so such lines go to
  // the pass clipper.
  if (!((f.flags | b.flags) & SECF_SLOPED)) {
    // doorclosed is set only if the two height tests fail, and before the clipper calls the wall
    // renderer.
    if (b.CeilingHeight <= f.FloorHeight || b.FloorHeight >= f.CeilingHeight || (doorclosed = R_DoorClosed())) {
      R_ClipSolidWallSegment(x1, x2 - 1);
      return;
    }
    // Nothing about the opening would show, so no wall range is needed.
    if (R_SectorsLookAlike(f, b) && seg->sidedef->MiddleTexture == 0) return;
  }
  R_ClipPassWallSegment(x1, x2 - 1);
}

bool R_DoorClosed() {
  const sector_t& f = *frontsector;
  const sector_t& b = *backsector;
  const side_t& side = *curline->sidedef;
  // A step that would be visible needs a texture to count as shut. With the back sector at 0 to 0
  // and the front at 0 to 128, a top texture is required but no bottom one.
  return b.CeilingHeight <= b.FloorHeight && (b.CeilingHeight >= f.CeilingHeight || side.TopTexture) &&
         (b.FloorHeight <= f.FloorHeight || side.BottomTexture) &&
         !(SkyFlat(b.CeilingPicture) && SkyFlat(f.CeilingPicture));
}

void R_ClipSolidWallSegment(int32_t first, int32_t last) {
  // Searching from first - 1 also finds a range that ends right beside the wall: with 10..20
  // closed, 21..30 extends it to 10..30.
  cliprange_t* start = RangeReaching(first - 1);
  if (first < start->first) {
    // Touches no range, so it is drawn whole and inserted before start, the later ranges moving up
    // one place.
    if (last < start->first - 1) {
      wallrangerenderer(first, last);
      cliprange_t* end = solidranges + solidrangecount;
      std::copy_backward(start, end, end + 1);
      solidrangecount++;
      *start = {first, last};
      return;
    }
    wallrangerenderer(first, start->first - 1);
    start->first = first;
  }
  if (last <= start->last) return;
  cliprange_t* next = start;
  // Draws the gaps up to last. With 10..20 and 40..50 closed, 15..45 draws 21..39, and the two
  // ranges become 10..50.
  while (last >= (next + 1)->first - 1) {
    wallrangerenderer(next->last + 1, (next + 1)->first - 1);
    next++;
    if (last <= next->last) {
      start->last = next->last;
      Crunch(start, next);
      return;
    }
  }
  wallrangerenderer(next->last + 1, last);
  start->last = last;
  Crunch(start, next);
}

// Cuts the wall into the same pieces as the solid form but leaves solidranges alone, so that what
// lies behind can still be drawn.
void R_ClipPassWallSegment(int32_t first, int32_t last) {
  const cliprange_t* start = RangeReaching(first - 1);
  if (first < start->first) {
    if (last < start->first - 1) {
      wallrangerenderer(first, last);
      return;
    }
    wallrangerenderer(first, start->first - 1);
  }
  if (last <= start->last) return;
  while (last >= (start + 1)->first - 1) {
    wallrangerenderer(start->last + 1, (start + 1)->first - 1);
    start++;
    if (last <= start->last) return;
  }
  wallrangerenderer(start->last + 1, last);
}
