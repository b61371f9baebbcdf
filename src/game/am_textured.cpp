/*
 * Fills the automap's floors by turning each shown subsector into a fan of triangles and drawing
 * these column by column, looking up a flat pixel for each screen pixel. The calling thread first
 * gathers the frame's settings and the floors by sector in one shared record, then hands column
 * ranges to the workers and fills the last range itself. Each slice walks all subsectors but
 * writes only its own columns, so the slices need no locks. The shared record must stay unchanged
 * until the workers have been waited for.
 */
#include "game/am_textured.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/mt_threads.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/am_mapstate.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "world/p_level.h"

namespace {

constexpr int32_t NUMWORKERS = 13;
// One more than the workers, because the calling thread fills a slice too.
constexpr int32_t MAXSLICES = NUMWORKERS + 1;

// What a pixel needs to know of its sector's floor. A null flat still lets the subsector stamp its
// vertices, but nothing is drawn for it.
struct TFloor {
  const uint8_t* flat = nullptr;  // null: not drawable
  int32_t size = 64;
  int32_t lightrow = 0;
};

// What every slice reads, set by the calling thread before any starts.
struct TFrame {
  bool bits32 = false;
  bool rotating = false;
  angle_t rotation = 0;  // the lines' turn; the pixels turn back by its negation
  fixed_t cx = 0, cy = 0;
  int32_t bottom = 0;
  int32_t stamp = 0;
  std::vector<TFloor> floors;  // by sector
};

// The stamps belong to one slice and outlive the frame. A new frame stamp makes the old marks
// stale without clearing the array.
struct TSliceJob {
  amslice_t range{};
  std::vector<int32_t> stamps;  // by vertex: the frame stamp of its last fill
};

struct TPoint {
  int32_t x, y;
};

TFrame frame;
bool writer32 = false;
// Raised before use, so the first frame's stamp is 1 and differs from the 0 that fresh stamp
// arrays hold.
int32_t framestamp = 0;
std::unique_ptr<TDThread> workers[NUMWORKERS];
TSliceJob jobs[MAXSLICES];

// Gives -1 for a vertex outside the level's array. Such a vertex can not be stamped, and callers
// must test the result before indexing with it.
int32_t VertexIndex(const vertex_t* v) {
  const ptrdiff_t i = v - Vertexes;
  return i >= 0 && i < NumVertexes ? static_cast<int32_t>(i) : -1;
}

class TSliceFill {
 public:
  explicit TSliceFill(TSliceJob& job) : job_(job) {}

  void Run() {
    // A different vertex count means the array no longer fits the level, so it is rebuilt with
    // zeros, which match no frame's stamp.
    if (static_cast<int32_t>(job_.stamps.size()) != NumVertexes) job_.stamps.assign(static_cast<size_t>(NumVertexes), 0);
    std::vector<uint8_t> filled(static_cast<size_t>(NumSubsectors), 0);
    for (int32_t i = 0; i < NumSubsectors; i++)
      if (Segments(Subsectors[i]) && FirstPass(Subsectors[i])) {
        filled[i] = 1;
        Fill(Subsectors[i]);
      }
    if (automapcheatlevel != 0) return;
    // Picks up subsectors the first pass left out, by way of their neighbours. It goes through
    // them once in index order, so a fill here can let a later subsector pass, but an earlier one
    // is not looked at again.
    for (int32_t i = 0; i < NumSubsectors; i++)
      if (!filled[i] && Segments(Subsectors[i]) && SecondPass(Subsectors[i])) Fill(Subsectors[i]);
  }

 private:
  // The subsector's segs, or null when it has fewer than 3 or they lie
  // outside the seg array.
  static const seg_t* Segments(const subsector_t& ss) {
    // The bound is written as a subtraction because firstline + numlines could overflow on bad
    // level data.
    if (ss.numlines <= 2 || !ss.Sector || ss.firstline < 0 || ss.firstline > NumSegs - ss.numlines) return nullptr;
    return Segs + ss.firstline;
  }

  static bool FirstPass(const subsector_t& ss) { return AM_SubsectorShown(Segments(ss), ss.numlines); }

  bool Stamped(const vertex_t* v) const {
    const int32_t i = VertexIndex(v);
    return i >= 0 && job_.stamps[i] == frame.stamp;
  }

  // A miniseg borders another part of the same area, so one with both ends stamped this frame
  // suggests that the floor beyond it is already filled.
  bool SecondPass(const subsector_t& ss) const {
    const seg_t* segs = Segments(ss);
    for (int32_t k = 0; k < ss.numlines; k++)
      if (!segs[k].linedef && Stamped(segs[k].Vertex1) && Stamped(segs[k].Vertex2)) return true;
    return false;
  }

  void Fill(const subsector_t& ss) {
    const seg_t* segs = Segments(ss);
    // Stamping comes before the flat test and before any clipping to columns. All slices therefore
    // mark the same vertices and reach the same answer in their second pass.
    for (int32_t k = 0; k < ss.numlines; k++)
      for (const vertex_t* v : {segs[k].Vertex1, segs[k].Vertex2})
        if (const int32_t i = VertexIndex(v); i >= 0) job_.stamps[i] = frame.stamp;
    sector_ = ss.Sector;
    floor_ = &frame.floors[static_cast<size_t>(ss.Sector - Sectors)];
    if (!floor_->flat) return;
    const TPoint first = ToFrame(*segs[0].Vertex1);
    // A fan around the first vertex: 5 segs give the triangles (0,1,2), (0,2,3) and (0,3,4). This
    // covers the subsector because its outline is convex.
    for (int32_t k = 1; k + 1 < ss.numlines; k++) Triangle(first, ToFrame(*segs[k].Vertex1), ToFrame(*segs[k + 1].Vertex1));
  }

  static TPoint ToFrame(const vertex_t& v) {
    fixed_t x = AM_MapUnits(v.x), y = AM_MapUnits(v.y);
    if (frame.rotating) AM_RotatePoint(x, y, frame.cx, frame.cy, frame.rotation);
    return {AM_MapToScreenX(x), AM_MapToScreenY(y)};
  }

  // Rows per column in 16.16. From (10,5) to (14,7) it is 2 / 4 x 65536 = 32768. A vertical edge
  // has no slope, and 0 avoids the division.
  static int64_t Slope(const TPoint& from, const TPoint& to) {
    if (to.x == from.x) return 0;
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(to.y - from.y) / (to.x - from.x) * 65536.0));
  }

  void Triangle(TPoint a, TPoint b, TPoint c) {
    // Three swaps sort the corners by column, which the range test and both parts below rely on.
    if (a.x > b.x) std::swap(a, b);
    if (b.x > c.x) std::swap(b, c);
    if (a.x > b.x) std::swap(a, b);
    if (c.x < job_.range.first || a.x >= job_.range.end) return;
    if (a.y < 0 && b.y < 0 && c.y < 0) return;
    if (a.y >= frame.bottom && b.y >= frame.bottom && c.y >= frame.bottom) return;
    if (b.x == c.x) {
      LeftPart(a, b, c);
      return;
    }
    if (a.x != b.x) {
      // Splits the triangle at the middle corner's column. For (0,0), (4,8) and (10,5), t is 0.4
      // and the cut lies at (4,2), on the long edge.
      const double t = static_cast<double>(b.x - a.x) / (c.x - a.x);
      const TPoint cut{b.x, static_cast<int32_t>(std::nearbyint(a.y + (c.y - a.y) * t))};
      LeftPart(a, b, cut);
      RightPart(b, cut, c);
    } else {
      RightPart(a, b, c);
    }
  }

  // From the left vertex to the shared column of the other two, inclusive.
  void LeftPart(const TPoint& left, const TPoint& p, const TPoint& q) {
    Columns(left.x, p.x, 1, int64_t{left.y} << 16, int64_t{left.y} << 16, Slope(left, p), Slope(left, q));
  }

  // From the right vertex back to the shared column of the other two, which
  // the left part (or nothing) filled.
  void RightPart(const TPoint& p, const TPoint& q, const TPoint& right) {
    if (right.x == p.x) return;
    // The walk starts at the right corner and goes left, so the slopes, which are per column to
    // the right, change sign. It stops at p.x + 1 so that the shared column is not drawn twice.
    Columns(right.x, p.x + 1, -1, int64_t{right.y} << 16, int64_t{right.y} << 16, -Slope(p, right),
            -Slope(q, right));
  }

  // Columns from x0 to x1 (inclusive) in direction dir; the edges start at
  // e1, e2 and step by d1, d2 per column.
  void Columns(int32_t x0, int32_t x1, int32_t dir, int64_t e1, int64_t e2, int64_t d1, int64_t d2) {
    const int32_t lo = std::max(std::min(x0, x1), job_.range.first);
    const int32_t hi = std::min(std::max(x0, x1), job_.range.end - 1);
    if (lo > hi) return;
    const int32_t from = dir > 0 ? lo : hi, to = dir > 0 ? hi : lo;
    // Columns clipped off before the first one drawn. The edges jump ahead by that many steps, so
    // a slice sees the same edge values as an undivided fill. Going left from 200 with the slice
    // ending at column 149, it is (149 - 200) x -1 = 51.
    const int64_t skip = (from - x0) * dir;
    e1 += skip * d1;
    e2 += skip * d2;
    for (int32_t x = from;; x += dir) {
      Column(x, std::min(e1, e2) >> 16, std::max(e1, e2) >> 16);
      if (x == to) return;
      e1 += d1;
      e2 += d2;
    }
  }

  // Draws down to the row after the lower edge, within the frame area. That is why a lower edge of
  // -1 is still let through: it reaches row 0.
  void Column(int32_t x, int64_t upper, int64_t lower) {
    if (lower < -1) return;
    const auto from = static_cast<int32_t>(std::max<int64_t>(upper, 0));
    const auto to = static_cast<int32_t>(std::min<int64_t>(lower + 1, frame.bottom - 1));
    const int64_t mapx = amstate.window.x + int64_t{x - amstate.frameleft} * amstate.inverse;
    for (int32_t row = from; row <= to; row++) {
      fixed_t px = static_cast<fixed_t>(mapx);
      // Rows count downwards and map coordinates upwards, so the distance is taken from the
      // frame's bottom. The 64-bit product is added before narrowing to fixed_t.
      fixed_t py = static_cast<fixed_t>(amstate.window.y +
                                        int64_t{amstate.frametop + frame.bottom - row} * amstate.inverse);
      if (frame.rotating) AM_RotatePoint(px, py, frame.cx, frame.cy, 0 - frame.rotation);
      if (sector_->FloorAngle)
        AM_RotatePoint(px, py, AM_MapUnits(sector_->FloorAngleX), AM_MapUnits(sector_->FloorAngleY),
                       ~sector_->FloorAngle);
      // Works as a wrap only while the size is a power of two.
      const int32_t mask = floor_->size - 1;
      // A map unit is 65536 / 16 = 4096 automap units, hence the shift by 12. In a flat of 64, map
      // column 65 becomes 65 & 63 = 1. The row is flipped, so map row 0 reads flat row 63.
      const int32_t u = (px >> 12) & mask;
      const int32_t v = mask - ((py >> 12) & mask);
      const uint8_t index = floor_->flat[v * floor_->size + u];
      const size_t at = static_cast<size_t>(row) * ScreenWidth + x;
      if (frame.bits32)
        ScreenBuffer32[at] = Colormaps32[floor_->lightrow * 256 + index];
      else
        ScreenBuffers[0][at] = ActiveColormaps[floor_->lightrow * 256 + index];
    }
  }

  TSliceJob& job_;
  const sector_t* sector_ = nullptr;
  const TFloor* floor_ = nullptr;
};

int FillJob(void* parameter) {
  TSliceFill(*static_cast<TSliceJob*>(parameter)).Run();
  return 0;
}

// The flats and lights by sector, cached before any slice starts.
void PrepareFloors(int32_t tag) {
  // Starts from empty entries, so a sector whose flat is too short keeps a null pointer instead of
  // last frame's flat.
  frame.floors.assign(static_cast<size_t>(NumSectors), {});
  for (int32_t i = 0; i < NumSectors; i++) {
    TFloor& f = frame.floors[i];
    const int32_t lump = R_FlatLumpForNum(Sectors[i].FloorPicture);
    const int32_t length = W_LumpLength(lump);
    f.size = AM_FlatSize(length);
    // A flat too short for its rows is left black rather than read past.
    if (length >= f.size * f.size) f.flat = static_cast<const uint8_t*>(W_CacheLumpNum(lump, tag));
    f.lightrow = AM_FloorLightRow(Sectors[i].LightLevel);
  }
}

// The tables must hold 32 light rows of 256 colours, since AM_FloorLightRow can return 31 and the
// highest index read is 31 x 256 + 255 = 8191.
bool FrameReady() {
  if (frame.bits32) return ScreenBuffer32 && Colormaps32 && Colormaps32Size >= 32 * 256;
  return ScreenBuffers[0] && ActiveColormaps && ActiveColormapsSize >= 32 * 256;
}

// Runs on the calling thread before any worker is activated, because the slices read these fields
// without locking. Rotation is off when the player has no map object, as there is then no centre
// to turn about.
void StartFrame(int32_t tag) {
  frame.bits32 = writer32;
  frame.stamp = ++framestamp;
  frame.rotating = allowautomaprotate && AM_PlayerCentre(frame.cx, frame.cy);
  frame.rotation = AM_MapRotation();
  frame.bottom = amstate.frameheight;
  PrepareFloors(tag);
}

}  // namespace

void AM_InitTexturedMap() {
  for (auto& worker : workers)
    if (!worker) worker = std::make_unique<TDThread>(FillJob);
}

void AM_ShutDownTexturedMap() {
  // With the workers gone, AM_DrawTexturedSlices falls back to one slice on the calling thread.
  for (auto& worker : workers) worker.reset();
}

void AM_SelectTexturedWriter() { writer32 = VideoMode == 1; }

// Brighter light gives a lower row: 255 gives 0, 128 gives 15 and 0 gives 31. Levels outside the
// range are clamped to the end rows.
int32_t AM_FloorLightRow(int32_t light) { return 31 - std::clamp(light / 8, 0, 31); }

std::vector<amslice_t> AM_TexturedSlices(int32_t width, int32_t count) {
  if (count < 2) return {{1, width - 1}};
  std::vector<amslice_t> slices;
  int32_t first = 1;
  for (int32_t i = 0; i < count; i++) {
    // The last slice takes what the division leaves over. Width 320 in 4 slices gives 1-81,
    // 81-161, 161-241 and 241-319, each end being excluded.
    const int32_t end = i == count - 1 ? width - 1 : first + width / count;
    slices.push_back({first, end});
    first = end;
  }
  return slices;
}

void AM_DrawTexturedSlices(int32_t count) {
  count = std::clamp(count, 1, MAXSLICES);
  // The first worker stands for all of them, since they are created and freed together.
  const bool threaded = count > 1 && workers[0];
  StartFrame(threaded ? ZONE_LEVEL : ZONE_CACHE);
  // Below 3 columns nothing remains between the first and the last column, which the slices leave
  // out.
  if (!FrameReady() || amstate.framewidth < 3) return;
  const std::vector<amslice_t> slices = AM_TexturedSlices(amstate.framewidth, threaded ? count : 1);
  const auto last = static_cast<int32_t>(slices.size()) - 1;
  for (int32_t i = 0; i <= last; i++) jobs[i].range = slices[i];
  for (int32_t i = 0; i < last; i++) workers[i]->Activate(&jobs[i]);
  FillJob(&jobs[last]);
  // Nobody may return before the workers finish: they still read the shared frame record, which
  // the next call overwrites, and write to the screen.
  for (int32_t i = 0; i < last; i++) workers[i]->Wait();
}

void AM_DrawTexturedMap() { AM_DrawTexturedSlices(usemultithread ? std::clamp(I_GetNumCPUs(), 2, MAXSLICES) : 1); }
