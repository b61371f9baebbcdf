// Traces that stop at solid walls and objects that rebound off walls.
#include <algorithm>
#include <cstdint>

#include "Base/m_fixed.h"
#include "Base/m_smallmath.h"
#include "Base/r_angles.h"
#include "world/p_3dfloors.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_maputl.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/tz_walls.h"

namespace {

// Widens just the choice of blockmap cells; MeetSolidLine still rejects lines against the tight
// box.
constexpr int64_t TRACE_MARGIN = int64_t{64} * FRACUNIT;
// The crossing's place along the trace, 32 fraction bits.
constexpr int64_t TRACE_WHOLE = int64_t{1} << 32;

using wide_t = __int128;

struct trace_t {
  fixed_t x, y, dx, dy;
  fixed_t box[4];
  int64_t nearest;  // TRACE_WHOLE past the end: nothing met yet
  line_t* hit;
};
// Shared because the block iterator's callback takes nothing but the line. TZ_TraceToSolidWall
// resets it at the start, so two traces cannot overlap.
trace_t trace;

fixed_t Saturate(int64_t v) { return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Twice the signed area of the trace's direction and the point: its side.
wide_t Cross(fixed_t x, fixed_t y) {
  // Positive to the left of the trace. A product of a 32-bit and a 33-bit difference can fill 64
  // bits, so the subtraction needs the wider type.
  return wide_t{trace.dx} * (int64_t{y} - trace.y) - wide_t{trace.dy} * (int64_t{x} - trace.x);
}

bool MeetSolidLine(line_t* line) {
  // Every path returns true to keep the walk going: cells are not visited in order of distance, so
  // the first wall met need not be the nearest.
  if (line->BackSector) return true;
  if (line->bbox[BOXRIGHT] < trace.box[BOXLEFT] || line->bbox[BOXLEFT] > trace.box[BOXRIGHT] ||
      line->bbox[BOXTOP] < trace.box[BOXBOTTOM] || line->bbox[BOXBOTTOM] > trace.box[BOXTOP])
    return true;
  const vertex_t& a = *line->Vertex1;
  const vertex_t& b = *line->Vertex2;
  const wide_t sa = Cross(a.x, a.y), sb = Cross(b.x, b.y);
  // The wall's ends must lie strictly on opposite sides. A wall that merely touches the trace with
  // an end, or runs along it, does not stop it, and a trace of no length meets nothing.
  if ((sa < 0) == (sb < 0) || sa == 0 || sb == 0) return true;
  // The trace's point at the parameter t where it meets the wall's line.
  const int64_t ex = int64_t{b.x} - a.x, ey = int64_t{b.y} - a.y;
  // For a trace from (0, 0) to (100, 0) and a wall from (40, -10) to (40, 10), num is 40 x 20 =
  // 800 and den 100 x 20 = 2000, so t is 0.4 of the trace.
  const wide_t num = wide_t{int64_t{a.x} - trace.x} * ey - wide_t{int64_t{a.y} - trace.y} * ex;
  const wide_t den = wide_t{trace.dx} * ey - wide_t{trace.dy} * ex;
  if (den == 0) return true;
  const wide_t t = num * TRACE_WHOLE / den;
  if (t < 0 || t > TRACE_WHOLE) return true;
  if (t < trace.nearest) {
    trace.nearest = static_cast<int64_t>(t);
    trace.hit = line;
  }
  return true;
}

}  // namespace

void TZ_TraceToSolidWall(fixed_t x, fixed_t y, fixed_t, fixed_t& tox, fixed_t& toy, fixed_t& toz) {
  trace = {};
  trace.x = x;
  trace.y = y;
  // One past the end, so that a wall met exactly at the end still counts as nearer.
  trace.nearest = TRACE_WHOLE + 1;
  trace.dx = Saturate(int64_t{tox} - x);
  trace.dy = Saturate(int64_t{toy} - y);
  trace.box[BOXTOP] = std::max(y, toy);
  trace.box[BOXBOTTOM] = std::min(y, toy);
  trace.box[BOXLEFT] = std::min(x, tox);
  trace.box[BOXRIGHT] = std::max(x, tox);
  const fixed_t wide[4] = {Saturate(trace.box[BOXTOP] + TRACE_MARGIN), Saturate(trace.box[BOXBOTTOM] - TRACE_MARGIN),
                           Saturate(trace.box[BOXLEFT] - TRACE_MARGIN), Saturate(trace.box[BOXRIGHT] + TRACE_MARGIN)};
  blockrange_t cells = P_BlockRangeOfBox(wide);
  // Cells off the blockmap hold nothing.
  cells.left = std::max(cells.left, 0);
  cells.bottom = std::max(cells.bottom, 0);
  cells.right = std::min(cells.right, BlockMapWidth - 1);
  cells.top = std::min(cells.top, BlockMapHeight - 1);
  ++checkstamp;
  for (int32_t bx = cells.left; bx <= cells.right; ++bx)
    for (int32_t by = cells.bottom; by <= cells.top; ++by) P_IterateBlockLines(bx, by, MeetSolidLine);
  if (trace.hit) {
    tox = static_cast<fixed_t>(x + wide_t{trace.dx} * trace.nearest / TRACE_WHOLE);
    toy = static_cast<fixed_t>(y + wide_t{trace.dy} * trace.nearest / TRACE_WHOLE);
  }
  // A hit point lies right on the wall, where a lookup by position could pick a sector on the
  // wrong side, so the front sector is used directly.
  const sector_t* sector = trace.hit ? trace.hit->FrontSector : nullptr;
  const fixed_t floor = sector ? P_3dFloorHeightInSector(sector, tox, toy, toz) : P_3dFloorHeightAt(tox, toy, toz);
  const fixed_t ceiling = sector ? P_3dCeilingHeightInSector(sector, tox, toy, toz) : P_3dCeilingHeightAt(tox, toy, toz);
  if (toz < floor) toz = floor;
  // Tested last, so the ceiling wins where the floor is above it.
  if (toz > ceiling) toz = ceiling;
}

bool TZ_BounceOffWall(mobj_t* mo, line_t* line) {
  const fixed_t nx = Saturate(int64_t{mo->x} + mo->momx), ny = Saturate(int64_t{mo->y} + mo->momy);
  // The side test takes the line as endless, so passing beyond its ends counts as crossing too.
  const bool crosses = P_PointOnLineSide(mo->x, mo->y, *line) != P_PointOnLineSide(nx, ny, *line);
  const bool closer = TZ_PointSegmentDistance(nx, ny, *line) < TZ_PointSegmentDistance(mo->x, mo->y, *line);
  // Whole units: a line shorter than one unit in both directions has length2 of 0 and causes no
  // rebound, just the move.
  const int64_t dx = (line->Vertex2->x - int64_t{line->Vertex1->x}) / FRACUNIT;
  const int64_t dy = (line->Vertex2->y - int64_t{line->Vertex1->y}) / FRACUNIT;
  const int64_t length2 = dx * dx + dy * dy;
  if ((crosses || closer) && length2 != 0) {
    const wide_t k = wide_t{mo->momx} * dx + wide_t{mo->momy} * dy;
    // Twice the part along the wall less the momentum keeps that part and turns the other round.
    // With a wall of (64, 0) and momentum (3, -5), k is 192 and the result (3, 5).
    mo->momx = Saturate(static_cast<int64_t>(2 * k * dx / length2 - mo->momx));
    mo->momy = Saturate(static_cast<int64_t>(2 * k * dy / length2 - mo->momy));
    mo->angle = R_PointToAngle2(0, 0, mo->momx, mo->momy);
  }
  // The goal is worked out again because the momentum may have changed since nx and ny.
  return P_TryMoveMobj(mo, Saturate(int64_t{mo->x} + mo->momx), Saturate(int64_t{mo->y} + mo->momy));
}
