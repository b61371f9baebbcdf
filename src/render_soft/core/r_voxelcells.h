// The cell grid a voxel file is decoded into, shared by both renderers:
// n x n x n cells indexed [x][h][z], h the vertical index from the top, each
// 0x00RRGGBB (0 empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t VOXEL_GRIDMAX = 256;  // the largest n

struct TVoxelGrid {
  explicit TVoxelGrid(int32_t size);

  size_t Index(int32_t x, int32_t h, int32_t z) const {
    return (static_cast<size_t>(x) * static_cast<size_t>(n) + static_cast<size_t>(h)) * static_cast<size_t>(n) +
           static_cast<size_t>(z);
  }
  uint32_t& At(int32_t x, int32_t h, int32_t z) { return cells[Index(x, h, z)]; }
  uint32_t At(int32_t x, int32_t h, int32_t z) const { return cells[Index(x, h, z)]; }
  bool ColumnEmpty(int32_t x, int32_t z) const {
    return emptycolumns[static_cast<size_t>(x) * static_cast<size_t>(n) + static_cast<size_t>(z)] != 0;
  }

  int32_t n;
  std::vector<uint32_t> cells;
  std::vector<uint8_t> emptycolumns;  // [x][z], set by the software renderer's VX_MarkEmptyColumns
};
