#include "world/r_matrix.h"

#include <algorithm>
#include <limits>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "world/p_level.h"
#include "world/r_geometry.h"

int32_t* PointInSubsectorMatrix;
fixed_t MatrixOriginX;
fixed_t MatrixOriginY;
fixed_t MatrixEndX;
fixed_t MatrixEndY;
int32_t MatrixWidth;
int32_t MatrixHeight;
uint32_t* PointInSubsectorStart;

namespace {

constexpr int64_t kCell = int64_t{1} << MATRIXCELLSHIFT;
constexpr int64_t kCellLast = kCell - 1;

bool Fits32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The descent's subsector when the point lies in front of (or on) every one
// of its segs, else -1. Corners past the 32-bit range hold no subsector.
int32_t VerifiedSubsector(int64_t x, int64_t y) {
  if (!Fits32(x) || !Fits32(y)) return -1;
  const auto px = static_cast<fixed_t>(x);
  const auto py = static_cast<fixed_t>(y);
  const int32_t num = R_DescendToSubsector(px, py);
  const subsector_t& ss = Subsectors[num];
  for (int32_t i = 0; i < ss.numlines; i++)
    if (R_PointOnSegSide(px, py, Segs[ss.firstline + i]) == 1) return -1;
  return num;
}

// The subsector the whole cell with corner (x0, y0) lies in, or -1.
int32_t CellSubsector(int64_t x0, int64_t y0) {
  const int32_t first = VerifiedSubsector(x0, y0);
  if (first < 0) return -1;
  const int64_t corners[3][2] = {{x0 + kCellLast, y0}, {x0 + kCellLast, y0 + kCellLast}, {x0, y0 + kCellLast}};
  for (const auto& c : corners)
    if (VerifiedSubsector(c[0], c[1]) != first) return -1;
  return first;
}

uint32_t RootCode() { return NumNodes > 0 && Nodes ? static_cast<uint32_t>(NumNodes - 1) : NF_SUBSECTOR; }

// Whether the node's side test, seen over the box, is decided by its corners:
// exact tests and axis-parallel ones are monotone along each axis; the
// 32-bit test is too where the offsets from the node keep their signs (its
// sign shortcut then stays on or off) and fit 32 bits (nothing wraps).
bool CornersDecide(const node_t& node, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (LargeCoordinates || node.dx == 0 || node.dy == 0) return true;
  const int64_t ex0 = x0 - node.x, ex1 = x1 - node.x, ey0 = y0 - node.y, ey1 = y1 - node.y;
  return Fits32(ex0) && Fits32(ex1) && Fits32(ey0) && Fits32(ey1) && (ex0 < 0) == (ex1 < 0) &&
         (ey0 < 0) == (ey1 < 0);
}

// The child code the descent of every point of the cell with corner (x0, y0)
// reaches: down from the root while the four corners take one side.
uint32_t CellStart(int64_t x0, int64_t y0) {
  uint32_t child = RootCode();
  const int64_t x1 = x0 + kCellLast, y1 = y0 + kCellLast;
  if (!Fits32(x0) || !Fits32(y0) || !Fits32(x1) || !Fits32(y1)) return child;
  const auto ax = static_cast<fixed_t>(x0), ay = static_cast<fixed_t>(y0);
  const auto bx = static_cast<fixed_t>(x1), by = static_cast<fixed_t>(y1);
  for (int32_t steps = 0; steps < NumNodes && !(child & NF_SUBSECTOR); steps++) {
    const node_t& node = Nodes[child];
    if (!CornersDecide(node, x0, y0, x1, y1)) break;
    const int32_t side = R_PointOnNodeSide(ax, ay, node);
    if (R_PointOnNodeSide(bx, ay, node) != side || R_PointOnNodeSide(bx, by, node) != side ||
        R_PointOnNodeSide(ax, by, node) != side)
      break;
    child = node.children[side];
  }
  return child;
}

}  // namespace

void R_PrecalcPointInSubSector() {
  ConsolePrintf("R_PrecalcPointInSubSector: Generating matrix.\r\n");
  if (PointInSubsectorMatrix) Z_Free(PointInSubsectorMatrix);
  if (PointInSubsectorStart) Z_Free(PointInSubsectorStart);
  PointInSubsectorMatrix = nullptr;
  PointInSubsectorStart = nullptr;
  if (NumVertexes <= 0 || !Vertexes || NumSubsectors <= 0 || !Subsectors) return;

  fixed_t minx = Vertexes[0].x, maxx = minx, miny = Vertexes[0].y, maxy = miny;
  for (int32_t i = 1; i < NumVertexes; i++) {
    minx = std::min(minx, Vertexes[i].x);
    maxx = std::max(maxx, Vertexes[i].x);
    miny = std::min(miny, Vertexes[i].y);
    maxy = std::max(maxy, Vertexes[i].y);
  }
  // A 32-bit coordinate span gives at most 2049 cells a side.
  const auto width = static_cast<int32_t>((int64_t{maxx} - minx) / kCell + 1);
  const auto height = static_cast<int32_t>((int64_t{maxy} - miny) / kCell + 1);
  const int32_t cells = width * height;
  auto* matrix = static_cast<int32_t*>(
      Z_Malloc(cells * static_cast<int32_t>(sizeof(int32_t)), ZONE_LEVEL, &PointInSubsectorMatrix));
  auto* start = static_cast<uint32_t*>(
      Z_Malloc(cells * static_cast<int32_t>(sizeof(uint32_t)), ZONE_LEVEL, &PointInSubsectorStart));
  // Valid from here on: a fatal error in the descent leaves empty cells.
  std::fill(matrix, matrix + cells, -1);
  std::fill(start, start + cells, RootCode());
  MatrixOriginX = minx;
  MatrixOriginY = miny;
  MatrixEndX = maxx;
  MatrixEndY = maxy;
  MatrixWidth = width;
  MatrixHeight = height;

  int32_t hits = 0;
  for (int32_t row = 0; row < height; row++)
    for (int32_t column = 0; column < width; column++) {
      const int64_t x0 = minx + column * kCell, y0 = miny + row * kCell;
      const int32_t sub = CellSubsector(x0, y0);
      matrix[row * width + column] = sub;
      start[row * width + column] = sub >= 0 ? NF_SUBSECTOR | static_cast<uint32_t>(sub) : CellStart(x0, y0);
      if (sub >= 0) hits++;
    }
  ConsolePrintf("  Hit rate is %2.2f%s (%d/%d)\r\n", hits * 100.0 / cells, "%", hits, cells);
}

namespace {

// The cell index of a point, or -1 beside the grid. Each axis on its own: a
// point beside the grid must not wrap into a row.
int32_t CellIndex(fixed_t x, fixed_t y) {
  const int64_t dx = int64_t{x} - MatrixOriginX;
  const int64_t dy = int64_t{y} - MatrixOriginY;
  if (dx < 0 || dy < 0 || dx >= MatrixWidth * kCell || dy >= MatrixHeight * kCell) return -1;
  return static_cast<int32_t>((dy >> MATRIXCELLSHIFT) * MatrixWidth + (dx >> MATRIXCELLSHIFT));
}

}  // namespace

int32_t R_MatrixSubsector(fixed_t x, fixed_t y) {
  if (!PointInSubsectorMatrix) return -1;
  const int32_t cell = CellIndex(x, y);
  return cell < 0 ? -1 : PointInSubsectorMatrix[cell];
}

uint32_t R_MatrixStart(fixed_t x, fixed_t y) {
  const int32_t cell = PointInSubsectorStart ? CellIndex(x, y) : -1;
  return cell < 0 ? RootCode() : PointInSubsectorStart[cell];
}
