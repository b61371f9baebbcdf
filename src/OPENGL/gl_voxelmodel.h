// The OpenGL build's voxel model: one display list built from a voxel file
// at renderer start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct voxeldef_t;

class TVoxelModel {
 public:
  // Prints "  Found external voxel", then reads the file by its extension
  // (".QZMESH", ".QZVOX", ".VOX", ".KVX" or none); any other is fatal. The
  // offset is in map units, the scale a factor.
  TVoxelModel(const std::string& filename, float offset, float scale);
  ~TVoxelModel();
  TVoxelModel(const TVoxelModel&) = delete;
  TVoxelModel& operator=(const TVoxelModel&) = delete;

  // One entry; -1 when the file could not be used (the model draws nothing).
  std::vector<int32_t> lists;
};

// Makes these models the voxel definitions' models.
void glx_InstallVoxelModelLoader();
