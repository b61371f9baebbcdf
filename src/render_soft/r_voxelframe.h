// The drawing form of a voxel model: vertical columns of equal-coloured
// runs at three detail levels, each with eight drawing orders.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "Base/d_types.h"

constexpr int32_t VOXEL_ORDERS = 8;
constexpr int32_t VOXEL_LEVELS = 3;

// One run of equal-coloured cells of a column, top to bottom. Position,
// grid column, scale and angle are set on the column's head only.
struct voxelrun_t {
  fixed_t x = 0, y = 0;  // gx x scale, gz x scale
  int32_t gx = 0, gz = 0;  // grid column minus n div 2
  fixed_t scale = 0;
  uint16_t start = 0;  // voxel units from the top of the grid
  fixed_t startfrac = 0;
  uint16_t length = 0;  // voxel units
  fixed_t lengthfrac = 0;
  fixed_t gridheight = 0;  // n << 16
  fixed_t top = 0;  // gridheight - startfrac
  angle_t angle = 0;  // of (x, y)
  uint8_t colorindex = 0;  // nearest palette entry, 1..255
  uint32_t color = 0;  // 0x00RRGGBB of the run's first cell
  bool gapabove = false;  // first run, or empty cells above
  bool gapbelow = false;  // last run, or empty cells below
  voxelrun_t* next = nullptr;
  int32_t longest = 0;  // longest run of the column, voxel units
};

struct voxellevel_t {
  int32_t count = 0;
  std::vector<voxelrun_t*> columns;  // heads
  std::array<std::vector<uint16_t>, VOXEL_ORDERS> orders;  // column indexes
  std::array<std::vector<voxelrun_t*>, VOXEL_ORDERS> ordered;  // heads in each order
  int32_t step = 1;
  std::deque<voxelrun_t> runs;  // storage; a deque keeps the links valid
};

struct voxelframe_t {
  std::array<voxellevel_t, VOXEL_LEVELS> levels;  // steps 1, 2, 3
  fixed_t radius = 0;
};
