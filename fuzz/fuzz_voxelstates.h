// The state table both voxel fuzz targets parse definitions against: six
// states of the sprites SHIP and TNT1, frames 0 to 2, installed for the
// object's life; after it, the mappings are checked against it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "render_soft/core/r_voxeldefs.h"
#include "world/info.h"

class TFuzzVoxelStates {
 public:
  TFuzzVoxelStates() {
    const int32_t sprites[6] = {0, 1, 1, 0, 1, 1};
    for (size_t i = 0; i < table_.size(); i++) {
      table_[i].sprite = sprites[i];
      table_[i].frame = static_cast<int32_t>(i % 3);
    }
    names_[0] = Info_PackSpriteName("SHIP");
    names_[1] = Info_PackSpriteName("TNT1");
    states = table_.data();
    numstates = static_cast<int32_t>(table_.size());
    sprnames = names_;
    numsprites = 2;
  }
  ~TFuzzVoxelStates() {
    VX_ShutDownVoxelDefinitions();
    states = nullptr;
    numstates = 0;
    sprnames = nullptr;
    numsprites = 0;
  }
  TFuzzVoxelStates(const TFuzzVoxelStates&) = delete;
  TFuzzVoxelStates& operator=(const TFuzzVoxelStates&) = delete;

  // Every mapping names a definition and a state of the table.
  static void CheckMappings() {
    for (const voxelmapping_t& m : voxelmappings)
      if (m.voxel < 0 || static_cast<size_t>(m.voxel) >= voxeldefs.size() || m.state >= numstates) __builtin_trap();
  }

 private:
  std::array<state_t, 6> table_{};
  uint32_t names_[3] = {};
};
