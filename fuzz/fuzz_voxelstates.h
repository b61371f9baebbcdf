// The sprite states of the definition fuzz targets with the voxel tables
// emptied after them; the mappings are checked against the table.
#pragma once

#include <cstddef>

#include "render_soft/core/r_voxeldefs.h"
#include "fuzz_spritestates.h"

class TFuzzVoxelStates : public TFuzzSpriteStates {
 public:
  ~TFuzzVoxelStates() { VX_ShutDownVoxelDefinitions(); }

  // Every mapping names a definition and a state of the table.
  static void CheckMappings() {
    for (const voxelmapping_t& m : voxelmappings)
      if (m.voxel < 0 || static_cast<size_t>(m.voxel) >= voxeldefs.size() || m.state >= numstates) __builtin_trap();
  }
};
