// Turns a loaded voxel grid into its drawing form.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "render_soft/r_voxelframe.h"
#include "render_soft/r_voxelgrid.h"

// The three levels of the grid's columns at this scale, colours matched
// against palette entries 1..255 of the 256-colour palette (0x00RRGGBB).
// The grid's empty-column flags must be set.
std::unique_ptr<voxelframe_t> VX_BuildVoxelFrame(const TVoxelGrid& grid, fixed_t scale, const uint32_t* palette);

// Nearest entries 1..255 of a palette, remembered for the colours met most
// recently: a model repeats few colours.
class TVoxelColorMatcher {
 public:
  explicit TVoxelColorMatcher(const uint32_t* palette);
  int32_t Index(uint32_t color);

 private:
  static constexpr size_t kSlots = 4096;
  const uint32_t* palette_;
  std::array<uint32_t, kSlots> colors_{};  // 0: the slot is unused
  std::array<uint8_t, kSlots> indexes_{};
};

// The runs of one column of n entries at detail step `step`, appended to the
// level's storage; the head, or nil when every entry is empty.
voxelrun_t* VX_BuildColumnRuns(voxellevel_t& level, std::span<const uint32_t> entries, int32_t step,
                               int32_t gridsize, TVoxelColorMatcher& colors);

// Orders 0..7: the columns by rising squared distance of their grid column
// from the order's reference point, equal distances by column index.
void VX_BuildColumnOrders(voxellevel_t& level);
