#include "world/r_geometry.h"

#include "Base/i_error.h"
#include "world/p_level.h"
#include "world/r_matrix.h"

namespace {

// Side of the partition through (ox, oy) along (dx, dy). Axis-parallel
// partitions are decided by comparison alone; the rest by the cross product,
// in 32-bit wrap with the sign shortcut (when asked for) or exact in 64 bits.
int32_t PartitionSide(fixed_t x, fixed_t y, fixed_t ox, fixed_t oy, int64_t dx, int64_t dy, bool shortcut) {
  if (dx == 0) return x <= ox ? dy > 0 : dy < 0;
  if (dy == 0) return y <= oy ? dx < 0 : dx > 0;
  if (LargeCoordinates) {
    const int64_t ex = int64_t{x} - ox;
    const int64_t ey = int64_t{y} - oy;
    const int64_t left = (ex / 256) * (dy / 256);
    const int64_t right = (ey / 256) * (dx / 256);
    return right >= left;
  }
  const fixed_t ex = M_Low32(int64_t{x} - ox);
  const fixed_t ey = M_Low32(int64_t{y} - oy);
  const fixed_t dx32 = M_Low32(dx);
  const fixed_t dy32 = M_Low32(dy);
  if (shortcut && (dy32 ^ dx32 ^ ex ^ ey) < 0) return (dy32 ^ ex) < 0;
  const fixed_t left = FixedMulIntA(dy32, ex);
  const fixed_t right = FixedMulIntB(ey, dx32);
  return left <= right;
}

// The direction from v1 to v2: exact with LargeCoordinates, else wrapped.
int64_t Delta(fixed_t from, fixed_t to) {
  const int64_t d = int64_t{to} - from;
  return LargeCoordinates ? d : M_Low32(d);
}

}  // namespace

int32_t R_PointOnNodeSide(fixed_t x, fixed_t y, const node_t& node) {
  return PartitionSide(x, y, node.x, node.y, node.dx, node.dy, true);
}

int32_t R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t& seg) {
  const vertex_t& v1 = *seg.Vertex1;
  const vertex_t& v2 = *seg.Vertex2;
  return PartitionSide(x, y, v1.x, v1.y, Delta(v1.x, v2.x), Delta(v1.y, v2.y), true);
}

int32_t R_PointOnLineSide(fixed_t x, fixed_t y, const line_t& line) {
  const vertex_t& v1 = *line.Vertex1;
  const vertex_t& v2 = *line.Vertex2;
  return PartitionSide(x, y, v1.x, v1.y, Delta(v1.x, v2.x), Delta(v1.y, v2.y), false);
}

namespace {

// The descent from a child code on: a subsector code is the answer.
int32_t DescendFrom(uint32_t child, fixed_t x, fixed_t y) {
  if (child & NF_SUBSECTOR) return static_cast<int32_t>(child & ~NF_SUBSECTOR);
  // A tree path visits each node once at most; the loader checks only ranges.
  for (int32_t steps = 0; steps < NumNodes; steps++) {
    const node_t& node = Nodes[child];
    child = node.children[R_PointOnNodeSide(x, y, node)];
    if (child & NF_SUBSECTOR) return static_cast<int32_t>(child & ~NF_SUBSECTOR);
  }
  I_Error("R_PointInSubSector(): The nodes form a cycle at (%d, %d)", x >> FRACBITS, y >> FRACBITS);
}

}  // namespace

int32_t R_DescendToSubsector(fixed_t x, fixed_t y) {
  if (NumNodes <= 0 || !Nodes) return 0;
  return DescendFrom(static_cast<uint32_t>(NumNodes - 1), x, y);
}

int32_t R_PointInSubSectorNum(fixed_t x, fixed_t y) {
  if (!Subsectors) return -1;
  // The cell's subsector, else the descent from the cell's node.
  return DescendFrom(R_MatrixStart(x, y), x, y);
}

subsector_t* R_PointInSubSector(fixed_t x, fixed_t y) {
  const int32_t num = R_PointInSubSectorNum(x, y);
  return num >= 0 ? &Subsectors[num] : nullptr;
}
