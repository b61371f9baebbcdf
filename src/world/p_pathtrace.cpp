/*
 * Collects what a path crosses and hands it to a callback, nearest first. P_TracePath sets Trace,
 * walks the blockmap cells and passes the two Add functions to the block iterators; these test
 * against Trace and append to the shared hit array, which P_VisitTraceHits then reads. Trace, the
 * hits and the early-out flag are single globals, so a callback that starts another trace replaces
 * the ones being visited.
 */
#include "world/p_pathtrace.h"

#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

dirline_t Trace = {};

namespace {

constexpr int32_t FIRST_HITS = 128;
constexpr int32_t MORE_HITS = 64;
constexpr int32_t MAX_CELLS = 64;
constexpr fixed_t NEAR_TRACE = 16 * FRACUNIT;
// The bits of a map offset that lie below one whole cell; the mask holds only while MAPBLOCKUNITS
// is a power of two.
constexpr int64_t CELL_FRACTION_MASK = int64_t{MAPBLOCKUNITS} * FRACUNIT - 1;

tracehit_t* hits = nullptr;  // owned by the zone: nil once the level is freed
int32_t capacity = 0;
int32_t used = 0;
bool earlyout = false;

void Append(fixed_t fraction, bool isline, void* what) {
  // Once the zone has cleared the pointer, capacity still holds the old level's size; making a new
  // array resets both.
  if (!hits) P_InitTraceHits();
  // A full array grows by a fixed amount: 128 entries become 192, then 256.
  if (used == capacity) {
    const int32_t more = capacity + MORE_HITS;
    hits = static_cast<tracehit_t*>(
        Z_Realloc(hits, more * static_cast<int32_t>(sizeof(tracehit_t)), ZONE_LEVEL, &hits));
    capacity = more;
  }
  tracehit_t& hit = hits[used++];
  hit.fraction = fraction;
  hit.isline = isline ? 1 : 0;
  if (isline) hit.line = static_cast<line_t*>(what);
  else hit.mobj = static_cast<mobj_t*>(what);
}

// True lets the block iterator go on, whether or not the line was crossed. Both ends on one side
// mean no crossing, and a negative fraction is a crossing behind the start.
bool AddLineTraceHit(line_t* line) {
  int32_t s1, s2;
  // Short traces test their end points against the line: the line's
  // vertices against so short a direction would lose their precision.
  if (Trace.dx > NEAR_TRACE || Trace.dy > NEAR_TRACE || Trace.dx < -NEAR_TRACE || Trace.dy < -NEAR_TRACE) {
    s1 = P_PointOnDirLineSide(line->Vertex1->x, line->Vertex1->y, Trace);
    s2 = P_PointOnDirLineSide(line->Vertex2->x, line->Vertex2->y, Trace);
  } else {
    s1 = P_PointOnLineSide(Trace.x, Trace.y, *line);
    s2 = P_PointOnLineSide(M_Low32(int64_t{Trace.x} + Trace.dx), M_Low32(int64_t{Trace.y} + Trace.dy), *line);
  }
  if (s1 == s2) return true;
  const fixed_t fraction = P_TraceCrossFraction(Trace, P_MakeDirLine(*line));
  if (fraction < 0) return true;
  // The blocking line is not stored, and the false result makes P_TracePath return before func
  // sees a single hit.
  if (earlyout && fraction < FRACUNIT && !line->BackSector) return false;
  Append(fraction, true, line);
  return true;
}

bool AddThingTraceHit(mobj_t* mo) {
  // The diagonal of the box that faces the trace; a zero component counts as positive.
  const bool samesign = (Trace.dx >= 0) == (Trace.dy >= 0);
  const fixed_t left = M_Low32(int64_t{mo->x} - mo->radius);
  const fixed_t right = M_Low32(int64_t{mo->x} + mo->radius);
  const fixed_t bottom = M_Low32(int64_t{mo->y} - mo->radius);
  const fixed_t top = M_Low32(int64_t{mo->y} + mo->radius);
  const fixed_t y1 = samesign ? top : bottom;
  const fixed_t y2 = samesign ? bottom : top;
  if (P_PointOnDirLineSide(left, y1, Trace) == P_PointOnDirLineSide(right, y2, Trace)) return true;
  const dirline_t diagonal{left, y1, M_Low32(int64_t{right} - left), M_Low32(int64_t{y2} - y1)};
  const fixed_t fraction = P_TraceCrossFraction(Trace, diagonal);
  if (fraction < 0) return true;
  Append(fraction, false, mo);
  return true;
}

// Step direction, partial cell and the other axis' step for one axis.
struct axis_t {
  int32_t step;
  fixed_t partial;
  fixed_t otherstep;
};

// Works in cells as fixed point. Starting a quarter into a cell, the next border is 0.75 away
// going up and 0.25 going down; otherstep is the other axis' change per cell, 0.5 for a delta of 2
// against 1. When the axis never leaves its cell, the step of 256 throws the intercept further off
// than the walk's 64 cells can reach, so that axis is not stepped.
axis_t Axis(int64_t start, int32_t startcell, int32_t endcell, fixed_t delta, fixed_t otherdelta) {
  const fixed_t within = static_cast<fixed_t>((start >> MAPBLOCKSHIFT) & (FRACUNIT - 1));
  const fixed_t length = delta < 0 ? M_Low32(-int64_t{delta}) : delta;
  if (endcell > startcell) return {1, FRACUNIT - within, FixedDiv(otherdelta, length)};
  if (endcell < startcell) return {-1, within, FixedDiv(otherdelta, length)};
  return {0, FRACUNIT, 256 * FRACUNIT};
}

int32_t Cell(int64_t offset) { return M_Low32(offset >> (MAPBLOCKSHIFT + FRACBITS)); }

}  // namespace

// Frees an array still held, so a second call in one level does not leave the first behind.
void P_InitTraceHits() {
  if (hits) Z_Free(hits);
  hits = static_cast<tracehit_t*>(
      Z_Malloc(FIRST_HITS * static_cast<int32_t>(sizeof(tracehit_t)), ZONE_LEVEL, &hits));
  capacity = FIRST_HITS;
  used = 0;
}

bool P_TracePath(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int32_t flags, TTraceFunc func) {
  earlyout = (flags & PT_EARLYOUT) != 0;
  checkstamp++;
  used = 0;

  // A start on a cell boundary would meet the corner rules of both cells.
  if (((int64_t{x1} - BlockMapOrgX) & CELL_FRACTION_MASK) == 0) x1 = M_Low32(int64_t{x1} + FRACUNIT);
  if (((int64_t{y1} - BlockMapOrgY) & CELL_FRACTION_MASK) == 0) y1 = M_Low32(int64_t{y1} + FRACUNIT);
  // Built after the nudge, so the direction runs from the moved start and still ends at x2, y2.
  Trace = {x1, y1, M_Low32(int64_t{x2} - x1), M_Low32(int64_t{y2} - y1)};

  const int64_t ox1 = int64_t{x1} - BlockMapOrgX, oy1 = int64_t{y1} - BlockMapOrgY;
  const int64_t ox2 = int64_t{x2} - BlockMapOrgX, oy2 = int64_t{y2} - BlockMapOrgY;
  const int32_t xt1 = Cell(ox1), yt1 = Cell(oy1), xt2 = Cell(ox2), yt2 = Cell(oy2);
  const axis_t xaxis = Axis(ox1, xt1, xt2, Trace.dx, Trace.dy);
  const axis_t yaxis = Axis(oy1, yt1, yt2, Trace.dy, Trace.dx);
  // The row position where the path meets the next column border; xintercept is the column
  // position at the next row border.
  fixed_t yintercept = M_Low32(int64_t{M_Low32(oy1 >> MAPBLOCKSHIFT)} + FixedMul(xaxis.partial, xaxis.otherstep));
  fixed_t xintercept = M_Low32(int64_t{M_Low32(ox1 >> MAPBLOCKSHIFT)} + FixedMul(yaxis.partial, yaxis.otherstep));

  int32_t column = xt1, row = yt1;
  // The cap ends a walk that misses its end cell; the hits found so far are still visited.
  for (int32_t count = 0; count < MAX_CELLS; count++) {
    if ((flags & PT_ADDLINES) && !P_IterateBlockLines(column, row, AddLineTraceHit)) return false;
    if ((flags & PT_ADDTHINGS) && !P_IterateBlockThings(column, row, AddThingTraceHit)) return false;
    if (column == xt2 && row == yt2) break;
    // If the next column border is met within this row, the path leaves sideways, otherwise up or
    // down. From cell position (0.5, 0.5) to (2.5, 1.5) the intercepts start at 0.75 and 1.5, and
    // the cells are (0,0), (1,0), (1,1), (2,1).
    if ((yintercept >> FRACBITS) == row) {
      yintercept = M_Low32(int64_t{yintercept} + xaxis.otherstep);
      column += xaxis.step;
    } else if ((xintercept >> FRACBITS) == column) {
      xintercept = M_Low32(int64_t{xintercept} + yaxis.otherstep);
      row += yaxis.step;
    }
  }
  return P_VisitTraceHits(func, FRACUNIT);
}

bool P_VisitTraceHits(TTraceFunc func, fixed_t maxfraction) {
  for (int32_t pass = 0; pass < used; pass++) {
    tracehit_t* nearest = nullptr;
    fixed_t distance = INT32_MAX;
    for (int32_t i = 0; i < used; i++)
      if (hits[i].fraction < distance) {
        distance = hits[i].fraction;
        nearest = &hits[i];
      }
    if (!nearest || distance > maxfraction) return true;
    if (!func(nearest)) return false;
    // Marks the hit as visited. The stored fraction is lost, so a later visit of the same trace
    // meets only the hits not yet passed to func, or the one func refused.
    nearest->fraction = INT32_MAX;
  }
  return true;
}

// The count outlives the array when the level memory goes, hence the test of the pointer.
int32_t P_TraceHitCount() { return hits ? used : 0; }

const tracehit_t* P_TraceHits() { return hits; }
