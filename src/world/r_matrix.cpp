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

}  // namespace

void R_PrecalcPointInSubSector() {
  ConsolePrintf("R_PrecalcPointInSubSector: Generating matrix.\r\n");
  if (PointInSubsectorMatrix) Z_Free(PointInSubsectorMatrix);
  PointInSubsectorMatrix = nullptr;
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
  // Valid from here on: a fatal error in the descent leaves empty cells.
  std::fill(matrix, matrix + cells, -1);
  MatrixOriginX = minx;
  MatrixOriginY = miny;
  MatrixEndX = maxx;
  MatrixEndY = maxy;
  MatrixWidth = width;
  MatrixHeight = height;

  int32_t hits = 0;
  for (int32_t row = 0; row < height; row++)
    for (int32_t column = 0; column < width; column++) {
      const int32_t sub = CellSubsector(minx + column * kCell, miny + row * kCell);
      matrix[row * width + column] = sub;
      if (sub >= 0) hits++;
    }
  ConsolePrintf("  Hit rate is %2.2f%s (%d/%d)\r\n", hits * 100.0 / cells, "%", hits, cells);
}

int32_t R_MatrixSubsector(fixed_t x, fixed_t y) {
  if (!PointInSubsectorMatrix) return -1;
  // Each axis on its own: a point beside the grid must not wrap into a row.
  const int64_t dx = int64_t{x} - MatrixOriginX;
  const int64_t dy = int64_t{y} - MatrixOriginY;
  if (dx < 0 || dy < 0 || dx >= MatrixWidth * kCell || dy >= MatrixHeight * kCell) return -1;
  return PointInSubsectorMatrix[(dy >> MATRIXCELLSHIFT) * MatrixWidth + (dx >> MATRIXCELLSHIFT)];
}
