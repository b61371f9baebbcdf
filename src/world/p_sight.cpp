/*
 * Decides whether a straight trace from an eye to a map object is free. The cheap tests on the
 * reject table and slabs run first, and then TraceSight fills the shared Sight record and walks
 * the BSP tree from the root. The walk visits the eye's side of each partition first and hands the
 * segs of every subsector it reaches to Blocks, which either stops the trace or narrows the window
 * of slopes held in Sight. The first blocking line ends the walk, and reaching the end with the
 * window still open means the target is seen.
 */
#include "world/p_sight.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

namespace {

// One check's trace: the vertical window narrows as it passes openings.
struct sighttrace_t {
  fixed_t eyez;
  // Both slopes are heights relative to the eye, measured at the far end of the trace, so the
  // whole trace counts as length 1.
  fixed_t topslope;
  fixed_t bottomslope;
  dirline_t trace;
  fixed_t endx;
  fixed_t endy;
  fixed_t box[4];
};

// Shared by the functions below and overwritten by each TraceSight, so one check must end before
// another starts.
sighttrace_t Sight;

// A BSP end on the partition counts as front.
int32_t NodeSide(fixed_t x, fixed_t y, const dirline_t& partition) {
  const int32_t side = P_DirLineSideOrOn(x, y, partition);
  return side == 2 ? 0 : side;
}

// Subtracts in 64 bits and keeps the low 32, so that a difference out of range wraps instead of
// overflowing a signed type.
fixed_t Difference(fixed_t a, fixed_t b) { return M_Low32(int64_t{a} - b); }

bool Blocks(const seg_t& seg) {
  line_t* line = seg.linedef;
  // Several segs can belong to one line; the stamp makes each line count once per check.
  if (line->validcount == checkstamp) return false;
  line->validcount = checkstamp;
  if (line->bbox[BOXLEFT] > Sight.box[BOXRIGHT] || line->bbox[BOXRIGHT] < Sight.box[BOXLEFT] ||
      line->bbox[BOXBOTTOM] > Sight.box[BOXTOP] || line->bbox[BOXTOP] < Sight.box[BOXBOTTOM])
    return false;
  const vertex_t* v1 = line->Vertex1;
  const vertex_t* v2 = line->Vertex2;
  // Both ends on one side of the trace means no crossing. An end exactly on the trace gives 2,
  // which differs from 0 and 1, so a line touched at its end still goes on to the next test.
  if (P_DirLineSideOrOn(v1->x, v1->y, Sight.trace) == P_DirLineSideOrOn(v2->x, v2->y, Sight.trace)) return false;
  const dirline_t wall = P_MakeDirLine(*line);
  if (P_DirLineSideOrOn(Sight.trace.x, Sight.trace.y, wall) == P_DirLineSideOrOn(Sight.endx, Sight.endy, wall))
    return false;

  // Reached only for lines the trace crosses: without a sector on both sides there is no opening
  // to look through.
  if (!(line->flags & ML_TWOSIDED) || !line->BackSector || !seg.BackSector) return true;
  const sector_t* front = seg.FrontSector;
  const sector_t* back = seg.BackSector;
  if (const sector_t* slab = P_3dFloorControl(back);
      slab && slab->FloorHeight <= Sight.eyez && Sight.eyez <= slab->CeilingHeight)
    return true;

  // Sloped planes are sampled at the middle of the line, not where the trace crosses it. The sum
  // is taken in 64 bits because two large coordinates would overflow 32.
  const auto mx = static_cast<fixed_t>((int64_t{v1->x} + v2->x) / 2);
  const auto my = static_cast<fixed_t>((int64_t{v1->y} + v2->y) / 2);
  const fixed_t frontfloor = P_FloorHeight(front, mx, my);
  const fixed_t backfloor = P_FloorHeight(back, mx, my);
  const fixed_t frontceiling = P_CeilingHeight(front, mx, my);
  const fixed_t backceiling = P_CeilingHeight(back, mx, my);
  // With equal floors and equal ceilings the line has no step that could narrow the window.
  if (frontfloor == backfloor && frontceiling == backceiling) return false;

  // No particular object looks: the allowances are those of none.
  const sector_t* lower = frontceiling < backceiling ? front : back;
  const sector_t* higher = frontfloor > backfloor ? front : back;
  const fixed_t gaptop = std::min(frontceiling, backceiling) + P_CeilingAllowance(*lower, nullptr);
  const fixed_t gapbottom = std::max(frontfloor, backfloor) - P_FloorAllowance(*higher, nullptr);
  if (gapbottom >= gaptop) return true;

  // Dividing by the crossing's fraction carries a height at the line to the end of the trace. A
  // gap bottom 16 units above the eye, crossed at one half, gives 32: the line of sight must
  // arrive at least 32 units above the eye.
  const fixed_t fraction = P_TraceCrossFraction(Sight.trace, wall);
  if (frontfloor != backfloor)
    Sight.bottomslope = std::max(Sight.bottomslope, FixedDiv(Difference(gapbottom, Sight.eyez), fraction));
  if (frontceiling != backceiling)
    Sight.topslope = std::min(Sight.topslope, FixedDiv(Difference(gaptop, Sight.eyez), fraction));
  // The window only ever shrinks, so once its top meets its bottom nothing further on can open it
  // again.
  return Sight.topslope <= Sight.bottomslope;
}

bool CrossSubsector(uint32_t number) {
  if (number >= static_cast<uint32_t>(NumSubsectors)) I_Error("P_CheckSight(): subsector %d out of range", static_cast<int32_t>(number));
  const subsector_t& sub = Subsectors[number];
  for (int32_t i = 0; i < sub.numlines; i++) {
    const seg_t& seg = Segs[sub.firstline + i];
    if (seg.miniseg || !seg.linedef) continue;
    if (Blocks(seg)) return false;
  }
  return true;
}

// depth guards against a tree that leads back into itself.
bool CrossBSPNode(uint32_t number, int32_t depth) {
  // TraceSight starts at NumNodes - 1, which is this value when the map has no nodes; subsector 0
  // is then the whole map. It has the subsector bit set too, so it must be tested first.
  if (number == 0xFFFFFFFFu) return CrossSubsector(0);
  if (number & NF_SUBSECTOR) return CrossSubsector(number & ~NF_SUBSECTOR);
  if (number >= static_cast<uint32_t>(NumNodes) || depth > NumNodes)
    I_Error("P_CheckSight(): node %d out of the tree", static_cast<int32_t>(number));
  const node_t& node = Nodes[number];
  const dirline_t partition = {node.x, node.y, node.dx, node.dy};
  const int32_t side = NodeSide(Sight.trace.x, Sight.trace.y, partition);
  if (!CrossBSPNode(node.children[side], depth + 1)) return false;
  // When the trace ends on the side it started from, it never enters the other child.
  if (side == NodeSide(Sight.endx, Sight.endy, partition)) return true;
  return CrossBSPNode(node.children[side ^ 1], depth + 1);
}

// Steps 6 and 7: the window from the eye to the target's bottom and top, and
// the walk from the root.
bool TraceSight(fixed_t x, fixed_t y, fixed_t eyez, const mobj_t* target) {
  // Without a new stamp, lines marked by an earlier check would be skipped as already tested.
  checkstamp++;
  Sight.eyez = eyez;
  Sight.topslope = Difference(target->z + target->height, eyez);
  Sight.bottomslope = Difference(target->z, eyez);
  Sight.trace = {x, y, Difference(target->x, x), Difference(target->y, y)};
  Sight.endx = target->x;
  Sight.endy = target->y;
  Sight.box[BOXLEFT] = std::min(x, target->x);
  Sight.box[BOXRIGHT] = std::max(x, target->x);
  Sight.box[BOXBOTTOM] = std::min(y, target->y);
  Sight.box[BOXTOP] = std::max(y, target->y);
  return CrossBSPNode(static_cast<uint32_t>(NumNodes - 1), 0);
}

const sector_t* SectorOf(const mobj_t* mo) { return mo->subsector->Sector; }

bool Rejected(const sector_t* from, const sector_t* to) {
  const int64_t n = NumSectors;
  if (n <= 1 || !RejectMatrix) return false;
  // The table holds one bit per pair, a row for each looker's sector. With 10 sectors, from 3 to 4
  // is bit 34, which is bit 2 of byte 4.
  const int64_t bit = (from - Sectors) * n + (to - Sectors);
  const int64_t byte = bit >> 3;
  // A short table (or none) answers nothing for the pairs it lacks.
  return byte < RejectMatrixSize && (RejectMatrix[byte] & (1 << (bit & 7))) != 0;
}

// Steps 2 to 4: an eye at z in the sector `from` with height h1 (the looker's,
// 0 for a point), the target at z2 with its height h2.
bool PassesPreChecks(const sector_t* from, fixed_t z1, fixed_t h1, const mobj_t* target) {
  const sector_t* to = SectorOf(target);
  if (Rejected(from, to)) return false;
  const fixed_t z2 = target->z;
  const fixed_t h2 = target->height;
  // One slab both in step 3 and as the target's mid sector: the 64-bit sums
  // keep heights near the limits from wrapping.
  if (const sector_t* slab = P_3dFloorControl(to)) {
    // The looker's top is at or under the slab and the target stands at or above its underside. A
    // looker at 0 with height 56 cannot see a target at 128 when the slab starts at 128.
    if (slab->FloorHeight >= int64_t{z1} + h1 && z2 >= slab->FloorHeight) return false;
    if (z1 >= slab->CeilingHeight && slab->CeilingHeight >= int64_t{z2} + h1) return false;
  }
  if (const sector_t* mid = P_3dFloorControl(from)) {
    if (mid->FloorHeight >= int64_t{z1} + h1 && z2 >= mid->FloorHeight) return false;
    if (z1 >= mid->CeilingHeight && mid->CeilingHeight >= int64_t{z2} + h1) return false;
  }
  if (const sector_t* mid = P_3dFloorControl(to)) {
    if (mid->FloorHeight >= int64_t{z2} + h2 && z1 >= mid->FloorHeight) return false;
    if (z2 >= mid->CeilingHeight && mid->CeilingHeight >= int64_t{z1} + h2) return false;
  }
  return true;
}

}  // namespace

int32_t P_DirLineSideOrOn(fixed_t x, fixed_t y, const dirline_t& line) {
  if (line.dx == 0) {
    if (x == line.x) return 2;
    return x <= line.x ? line.dy > 0 : line.dy < 0;
  }
  if (line.dy == 0) {
    if (y == line.y) return 2;
    return y <= line.y ? line.dx < 0 : line.dx > 0;
  }
  // Works in whole units, so a point less than a unit away can count as on the line. For a line
  // from (0, 0) along (10, 10), the point (5, 4) gives 40 < 50, the front, while (5, 5.5) gives 50
  // on both sides and returns 2.
  const int64_t first = ((int64_t{y} - line.y) >> 16) * (line.dx >> 16);
  const int64_t second = int64_t{line.dy >> 16} * ((int64_t{x} - line.x) >> 16);
  if (first < second) return 0;
  return first == second ? 2 : 1;
}

bool P_CheckSight(const mobj_t* looker, const mobj_t* target) {
  if (!looker || !target) return false;
  if (!PassesPreChecks(SectorOf(looker), looker->z, looker->height, target)) return false;
  // In one sector with a slab, the slab stands between unless both are on
  // the same level.
  if (P_3dFloorControl(SectorOf(target)) && SectorOf(looker) == SectorOf(target))
    return looker->floorz == target->floorz;
  // The eye sits at three quarters of the height: 42 units up for a looker 56 tall.
  const fixed_t eyez = looker->z + looker->height - looker->height / 4;
  return TraceSight(looker->x, looker->y, eyez, target);
}

bool P_CheckSightFromPoint(fixed_t x, fixed_t y, fixed_t z, const mobj_t* target) {
  if (!target) return false;
  if (!PassesPreChecks(R_PointInSubSector(x, y)->Sector, z, 0, target)) return false;
  return TraceSight(x, y, z, target);
}

// Skips the reject table and the slab tests of PassesPreChecks, though Blocks still tests the
// slabs behind the lines crossed.
bool P_CheckSightFromPointNoReject(fixed_t x, fixed_t y, fixed_t z, const mobj_t* target) {
  if (!target) return false;
  return TraceSight(x, y, z + target->height - target->height / 4, target);
}
