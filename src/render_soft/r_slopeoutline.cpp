/*
 * Turns the outline of a sloped floor or ceiling into a span of columns for the screen rows it
 * covers, with a depth at both ends. R_ProjectSlopeOutline projects the polygon's corners and
 * closes the loop; R_ScanSlopeOutline then walks its edges and widens the record row by row. The
 * record must arrive reset, with left columns above and right columns below the clamped range and
 * toprow and bottomrow at opposite extremes, because scanning only ever widens it. Both steps need
 * the same view setup.
 */
#include "render_soft/r_slopeoutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Base/m_fixed.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "world/p_maprecords.h"
#include "world/p_slopes.h"

namespace {

constexpr fixed_t RAISE = 1024 << 16;

int64_t Round(double v) { return M_RoundExtended(v); }

// Columns far off the screen still fit the record's 16-bit entries.
int16_t Column(double column) { return static_cast<int16_t>(std::clamp<int64_t>(Round(column), -32000, 32000)); }

int32_t Depth(double depth) { return R_SlopeDepthMagnitude(Round(depth)); }

// The edge's depth at row y: the ends' own at their rows, between them the
// depths mixed by where the stepped scale's reciprocal lies.
double EdgeDepth(const slopepoint_t& q, const slopepoint_t& r, int32_t y, double scale) {
  if (y == Round(q.row)) return q.depth;
  // Equal scales would make the mix below divide zero by zero.
  if (y == Round(r.row) || q.depth == r.depth || q.scale == r.scale) return r.depth;
  // Depth is mixed by the reciprocal of scale, not by row: between scales 1 and 0.5 the middle row
  // has scale 0.75, so k is (1.333 - 1) / (2 - 1), a third of the way.
  const double k = (1.0 / scale - 1.0 / q.scale) / (1.0 / r.scale - 1.0 / q.scale);
  return q.depth * (1.0 - k) + r.depth * k;
}

void ScanEdge(const slopepoint_t& a, const slopepoint_t& b, slopeplane_t& record) {
  const slopepoint_t& q = a.row <= b.row ? a : b;
  const slopepoint_t& r = a.row <= b.row ? b : a;
  int64_t last = Round(r.row);
  // An edge wholly above the view leaves the record untouched.
  if (last < 0) return;
  int64_t bottom = last;
  // An edge running past the bottom is scanned to the last row but reports viewheight as its
  // bottom, which R_ScanSlopeOutline takes as the sign to rebuild that row.
  if (last >= viewheight) last = viewheight - 1, bottom = viewheight;
  const int64_t first = std::clamp<int64_t>(Round(q.row), 0, viewheight - 1);
  record.toprow = std::min(record.toprow, static_cast<int32_t>(first));
  record.bottomrow = std::max(record.bottomrow, static_cast<int32_t>(bottom));
  const double rows = static_cast<double>(r.row) - q.row;
  // A level edge has no step and enters its first point's column; the other end comes in with the
  // neighbouring edge.
  const double columnstep = rows != 0 ? (static_cast<double>(r.column) - q.column) / rows : 0;
  const double scalestep = rows != 0 ? (static_cast<double>(r.scale) - q.scale) / rows : 0;
  for (int64_t y = first; y <= last; y++) {
    // Measured from the unrounded, unclipped row, so an edge starting at row -10 in column 50 with
    // step 2 enters row 0 at column 70.
    const double along = static_cast<double>(y) - q.row;
    const int16_t c = Column(q.column + along * columnstep);
    const size_t row = static_cast<size_t>(y);
    // Two separate tests, as the first edge to reach a row sets both sides. On a tie the earlier
    // edge's depth stays.
    if (c < record.leftcolumn[row]) {
      record.leftcolumn[row] = c;
      record.leftdepth[row] = Depth(EdgeDepth(q, r, static_cast<int32_t>(y), q.scale + along * scalestep));
    }
    if (c > record.rightcolumn[row]) {
      record.rightcolumn[row] = c;
      record.rightdepth[row] = Depth(EdgeDepth(q, r, static_cast<int32_t>(y), q.scale + along * scalestep));
    }
  }
}

// Row `to` continued from rows `near` and `far` beyond it.
template <typename T>
void Extrapolate(T* entries, int32_t to, int32_t near, int32_t far) {
  // Continues the line through both rows: 90 then 100 gives 110. The sum is 64-bit and clamped, so
  // neither columns nor depths can wrap.
  const int64_t v = 2 * int64_t{entries[near]} - entries[far];
  entries[to] = static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

void ExtrapolateRow(slopeplane_t& r, int32_t to, int32_t near, int32_t far) {
  Extrapolate(r.leftcolumn, to, near, far);
  Extrapolate(r.rightcolumn, to, near, far);
  Extrapolate(r.leftdepth, to, near, far);
  Extrapolate(r.rightdepth, to, near, far);
}

}  // namespace

slopepoint_t R_ProjectSlopePoint(double x, double y, double z) {
  const double dx = (x - viewx) / 65536.0;
  const double dy = (y - viewy) / 65536.0;
  // The reciprocal of the distance along the view direction. The point must lie in front of the
  // viewer: distance 0 gives infinity, and a negative one flips the point through the centre.
  const double u = 1.0 / (dx * viewcosinef + dy * viewsinef);
  const double across = projection * u / 65536.0;
  slopepoint_t p{};
  p.scale = static_cast<float>(projection * u);
  p.column = static_cast<float>((dx * viewsinef - viewcosinef * dy) * across + centerx);
  p.row = static_cast<float>(centery - (z - viewz) / 65536.0 * (u * projectiony / 65536.0));
  return p;
}

std::vector<slopepoint_t> R_ProjectSlopeOutline(const std::vector<clipperpoint_t>& polygon, const sector_t& sector,
                                                bool floor) {
  std::vector<slopepoint_t> points;
  points.reserve(polygon.size() + 1);
  for (const clipperpoint_t& c : polygon) {
    // Clipper points are relative to the view in eighths of a map unit, 8192 being 1/8 in 16.16.
    // Doubles keep far corners exact for the projection; the height lookup gets the low 32 bits.
    const double x = static_cast<double>(viewx) + static_cast<double>(c.x) * 8192.0;
    const double y = static_cast<double>(viewy) + static_cast<double>(c.y) * 8192.0;
    const fixed_t fx = static_cast<fixed_t>(static_cast<int64_t>(x)), fy = static_cast<fixed_t>(static_cast<int64_t>(y));
    const fixed_t z = floor ? P_FloorHeight(&sector, fx, fy) : P_CeilingHeight(&sector, fx, fy);
    slopepoint_t p = R_ProjectSlopePoint(x, y, z);
    // The depth from whichever of the point and the point 1024 units above
    // lies farther from the centre row: the nearer one may sit on it.
    const slopepoint_t above = R_ProjectSlopePoint(x, y, static_cast<double>(z) + RAISE);
    const bool high = std::fabs(above.row - centery) > std::fabs(p.row - centery);
    const double height = static_cast<double>(z) + (high ? RAISE : 0) - viewz;
    const double row = high ? above.row : p.row;
    // The row formula solved for distance, with the row taken half a row higher.
    p.depth = static_cast<float>(height * projectiony / (row * 65536.0 - centeryfrac - 32768.0));
    points.push_back(p);
  }
  // Repeating the first point makes n corners give n edges.
  if (!points.empty()) points.push_back(points.front());
  return points;
}

void R_ScanSlopeOutline(const std::vector<slopepoint_t>& points, slopeplane_t& record) {
  for (size_t i = 0; i + 1 < points.size(); i++) ScanEdge(points[i], points[i + 1], record);
  const int32_t h = viewheight;
  // The limits on toprow and bottomrow ensure that the two rows continued from were themselves
  // reached by the outline.
  if (record.bottomrow == h && record.toprow < h - 2) ExtrapolateRow(record, h - 1, h - 2, h - 3);
  if (record.toprow == 0 && record.bottomrow > 1) ExtrapolateRow(record, 0, 1, 2);
}
