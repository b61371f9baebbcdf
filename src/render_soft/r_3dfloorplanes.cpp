/*
 * Turns the slab of each subsector added into a pooled record, then draws the faces of those
 * records. A frame starts with R_Clear3DFloorPlanes, which only resets the count.
 * R_Add3DFloorPlane clips the subsector outline to the view, projects it at both slab heights,
 * scans the edges into rows and fits the face to floorclip and ceilingclip, narrowing them in
 * turn. Subsectors must therefore come nearest first, and the draw pass walks the records
 * backwards.
 */
#include "render_soft/r_3dfloorplanes.h"

#include <algorithm>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_clipper.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_levelblockpool.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_screenpoint.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_state.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"

slabclip_t* CurrentSlabClip = nullptr;

namespace {

// The near points of the faces' quad lie a degree outside the field of view.
constexpr angle_t NEARWIDENING = 0xB60B60;
constexpr int32_t MAXFACEPOINTS = 16383;
// Rows far off the screen still fit the silhouettes' 16-bit entries.
constexpr int32_t ROWREACH = 32000;
constexpr uint32_t RIPPLEFLOOR = 0x01, RIPPLECEILING = 0x02;

// A pool position: its record, plane and one level zone block with the
// plane's two row arrays and the two silhouette arrays.
struct TFaceRecord {
  slabclip_t clip{};
  visplane_t plane{};
  int32_t width = 0;  // the columns the block was made for
};

struct TColumnBlock {
  static void Make(TFaceRecord& r, int32_t width) {
    // Plane rows are stored at column + 1, which leaves a spare entry at each end, hence width +
    // 2; the silhouettes need just width. A width of 320 takes 2 x 322 + 2 x 320 = 1284 entries.
    const int32_t bytes = (2 * (width + 2) + 2 * width) * static_cast<int32_t>(sizeof(int16_t));
    auto* block = static_cast<uint16_t*>(Z_Malloc(bytes, ZONE_LEVEL, nullptr));
    r.plane.top = block;
    r.plane.bottom = block + width + 2;
    r.clip.toprow = reinterpret_cast<int16_t*>(r.plane.bottom + width + 2);
    r.clip.bottomrow = r.clip.toprow + width;
    r.clip.plane = &r.plane;
    r.width = width;
  }
  static int32_t Extent(const TFaceRecord& r) { return r.width; }
  // The plane's top array is the start of the block, so this one call releases all four arrays.
  static void Release(TFaceRecord& r) { Z_Free(r.plane.top); }
};

TLevelBlockPool<TFaceRecord, TColumnBlock> records(FloorPlane3DHighWater);
int32_t numrecords = 0;
slabclip_t* testwindow = nullptr;

// Every array starts at the extreme that any scanned row replaces, and minx above maxx means no
// columns, so loops over an untouched plane do not run.
void Reset(TFaceRecord& r) {
  std::fill_n(r.plane.top, r.width + 2, PLANEUNUSED);
  std::fill_n(r.plane.bottom, r.width + 2, uint16_t{0});
  std::fill_n(r.clip.toprow, r.width, int16_t{32767});
  std::fill_n(r.clip.bottomrow, r.width, int16_t{-32768});
  r.plane.minx = viewwidth;
  r.plane.maxx = -1;
}

// The face the view sees of a slab: its height, flat and whether it is
// drawn; the control sector's ceiling (the top face) unless the view is
// below the slab.
struct TFace {
  bool top, drawn;
  fixed_t height;
  int32_t picnum;
};

// A view exactly at either height counts as inside the slab and gets the hidden face.
TFace FaceOf(const sector_t& c) {
  if (viewz < c.FloorHeight) return {false, true, c.FloorHeight, c.FloorPicture};
  if (viewz > c.CeilingHeight) return {true, true, c.CeilingHeight, c.CeilingPicture};
  return {true, false, c.CeilingHeight, 0};
}

void SetPlane(visplane_t& pl, const TFace& face, const sector_t& s, const sector_t& c) {
  pl.height = face.height;
  pl.picnum = face.picnum;
  // The top face takes the light of the sector around the slab, the underside that of the control
  // sector.
  pl.lightlevel = face.top ? s.LightLevel : c.LightLevel;
  pl.xoffs = face.top ? c.CeilingXOffset : c.FloorXOffset;
  pl.yoffs = face.top ? c.CeilingYOffset : c.FloorYOffset;
  pl.angle = face.top ? c.CeilingAngle : c.FloorAngle;
  pl.anglex = face.top ? c.CeilingAngleX : c.FloorAngleX;
  pl.angley = face.top ? c.CeilingAngleY : c.FloorAngleY;
  // Drops the ripple flag of the opposite surface, so only the flag for the face shown survives.
  pl.renderflags = c.flags & ~(face.top ? RIPPLEFLOOR : RIPPLECEILING);
  if (!face.drawn) pl.renderflags |= PLANE_HIDDENFACE;
  pl.slopesector = -1;
  pl.slope = nullptr;
}

// Reused from subsector to subsector: the walk adds faces on one thread.
std::vector<clipperpoint_t> outline, polygon;
std::vector<screenpoint_t> points;

// The result is a shared buffer that the next call overwrites, so it must be scanned before
// projecting another height.
const std::vector<screenpoint_t>& Project(fixed_t height) {
  points.clear();
  for (const clipperpoint_t& p : polygon) {
    // The polygon holds offsets from the view in eighths of a map unit, and 8192 is an eighth in
    // 16.16: an offset of 80 is 10 units.
    const double x = static_cast<double>(viewx) + static_cast<double>(p.x) * 8192.0;
    const double y = static_cast<double>(viewy) + static_cast<double>(p.y) * 8192.0;
    screenpoint_t s{};
    R_PointToScreenFloat(x, y, height, s.column, s.row);
    points.push_back(s);
  }
  // Repeats the first point because the scan joins only consecutive points.
  if (!points.empty()) points.push_back(points.front());
  return points;
}

// Rows per column in 16.16, divided as FixedDiv does but kept in 64 bits:
// projected rows span up to 2 x 65536, more than a 16.16 step can hold.
int64_t EdgeStep(screenpoint_t a, screenpoint_t b) {
  // A vertical edge contributes only the row of a; the next edge of the closed outline brings in
  // the row of b.
  if (b.column == a.column) return 0;
  const auto q = static_cast<double>(static_cast<long double>(b.row - a.row) / (b.column - a.column) * 65536.0L);
  return M_RoundExtended(q);
}

void ScanEdge(screenpoint_t a, screenpoint_t b, slabclip_t& r, bool plane) {
  if (b.column < a.column) std::swap(a, b);
  const int32_t first = std::max(a.column, 0), last = std::min(b.column, viewwidth - 1);
  if (first > last) return;
  const int64_t step = EdgeStep(a, b);
  visplane_t& pl = *r.plane;
  for (int32_t x = first; x <= last; x++) {
    // Computed from the edge's start, so an edge that begins off screen enters at the right row:
    // from column -10, row 0 to column 10, row 40 the step is 2 rows, which gives row 20 at column
    // 0.
    const int64_t fraction = int64_t{a.row} * FRACUNIT + (x - a.column) * step;
    const auto row = static_cast<int32_t>(std::clamp<int64_t>(fraction / FRACUNIT, -ROWREACH, ROWREACH));
    int16_t& top = r.toprow[x];
    int16_t& bottom = r.bottomrow[x];
    top = static_cast<int16_t>(std::min<int32_t>(top, row));
    bottom = static_cast<int16_t>(std::max<int32_t>(bottom, row));
    if (!plane) continue;
    // The face's rows are held to the screen, while the silhouettes keep rows beyond it.
    const auto clamped = static_cast<uint16_t>(std::clamp(row, 0, viewheight - 1));
    pl.top[x + 1] = std::min(pl.top[x + 1], clamped);
    pl.bottom[x + 1] = std::max(pl.bottom[x + 1], clamped);
  }
  if (!plane) return;
  pl.minx = std::min(pl.minx, first);
  pl.maxx = std::max(pl.maxx, last);
}

template <bool THREADED>
void DrawFaces() {
  if (numrecords == 0) return;
  spanstate.span_depthtest = true;
  R_StartDepthBuffer();
  // Records are made nearest first.
  for (int32_t i = numrecords - 1; i >= 0; i--) {
    visplane_t* pl = &records[i].plane;
    if (!(pl->renderflags & PLANE_HIDDENFACE)) R_DrawPlane(pl);
  }
  if constexpr (THREADED) R_DepthBufferFlushSpans();
  spanstate.span_depthtest = false;
}

}  // namespace

slabclip_t* R_New3DFloorPlane() {
  // A full pool returns null, and the subsector then goes without a face or window.
  if (numrecords >= MAX3DFLOORPLANES) return nullptr;
  TFaceRecord& r = records.Take(numrecords, ScreenWidth);
  Reset(r);
  numrecords++;
  return &r.clip;
}

void R_Clear3DFloorPlanes() {
  numrecords = 0;
  CurrentSlabClip = testwindow;
}

void R_Set3DFloorWindowForTests(slabclip_t* window) { CurrentSlabClip = testwindow = window; }

int32_t R_3DFloorPlaneCount() { return numrecords; }

slabclip_t* R_3DFloorPlane(int32_t index) {
  return index >= 0 && index < numrecords ? &records[index].clip : nullptr;
}

void R_Free3DFloorData() {
  records.Free();
  numrecords = 0;
  // The current window may belong to a record just freed, so it must not outlive the pool.
  CurrentSlabClip = nullptr;
}

void R_Scan3DFloorOutline(const std::vector<screenpoint_t>& points, slabclip_t& record, bool plane) {
  for (size_t i = 0; i + 1 < points.size(); i++) ScanEdge(points[i], points[i + 1], record, plane);
}

void R_Fit3DFloorPlaneToClips(slabclip_t& record) {
  visplane_t& pl = *record.plane;
  for (int32_t x = pl.minx; x <= pl.maxx; x++) {
    int32_t top = pl.top[x + 1], bottom = pl.bottom[x + 1];
    // A face of at least two rows grows by one row at each end, within the screen.
    if (top < bottom) {
      if (top > 0) top--;
      if (bottom < viewheight - 1) bottom++;
    }
    const int32_t floor = floorclip[x], ceiling = ceilingclip[x];
    // Only rows strictly between the clips are open. With ceiling 20, floor 100 and a face widened
    // to 49..121, the face is cut to 49..99; it reaches the floor clip, so floorclip becomes 49
    // and ceilingclip stays.
    if (top < floor - 1 && ceiling + 1 < bottom) {
      bottom = std::min(bottom, floor - 1);
      top = std::max(top, ceiling + 1);
    } else {
      // An inverted pair marks the column as empty. It also fails both tests below whatever the
      // clips hold, so they stay as they were.
      top = 1;
      bottom = 0;
    }
    if (ceiling + 1 >= top && ceiling < bottom) ceilingclip[x] = static_cast<int16_t>(bottom);
    if (bottom >= floor - 1 && top < floor) floorclip[x] = static_cast<int16_t>(top);
    pl.top[x + 1] = static_cast<uint16_t>(top);
    pl.bottom[x + 1] = static_cast<uint16_t>(bottom);
  }
}

void R_Add3DFloorPlane(subsector_t* sub, int16_t* floorlight) {
  // Set before any early return, so a subsector without a usable slab does not inherit the
  // previous window.
  CurrentSlabClip = testwindow;
  const sector_t* s = sub->Sector;
  const sector_t* c = P_3dFloorControl(s);
  if (!c) return;
  // The light changes even when the face turns out to be outside the view.
  if (floorlight) *floorlight = c->LightLevel;
  if (testwindow) return;
  const TFace face = FaceOf(*c);
  R_SubsectorOutline(*sub, false, outline);
  if (!R_ClipOutline(outline, R_ViewQuad(NEARWIDENING), polygon, false)) return;
  slabclip_t* record = R_New3DFloorPlane();
  if (!record) return;
  if (polygon.size() > static_cast<size_t>(MAXFACEPOINTS)) polygon.resize(MAXFACEPOINTS);
  SetPlane(*record->plane, face, *s, *c);
  R_Scan3DFloorOutline(Project(face.height), *record, true);
  // The other height widens only the silhouette, which then spans the whole slab while the plane
  // keeps the rows of its visible face.
  R_Scan3DFloorOutline(Project(face.top ? c->FloorHeight : c->CeilingHeight), *record, false);
  R_Fit3DFloorPlaneToClips(*record);
  // Made current only once the scan and fit are complete.
  CurrentSlabClip = record;
}

void R_Draw3DFloorPlanes() { DrawFaces<false>(); }
void R_Draw3DFloorPlanesThreaded() { DrawFaces<true>(); }
