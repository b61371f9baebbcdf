// Voxel models of the software renderer: one per voxel definition, loaded
// from a QZMESH, QZVOX, KVX or VOX file into its drawing form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render_soft/core/r_voxelfiles.h"
#include "render_soft/r_voxelframe.h"

struct TVoxelGrid;

class TVoxelModel {
 public:
  // Loads the file the name gives, by its extension; an unknown one is fatal.
  // A file that cannot be used leaves the model without frames.
  TVoxelModel(const std::string& name, fixed_t offset, fixed_t scale, int32_t flags);

  bool loaded = false;  // a known format was chosen
  std::vector<std::unique_ptr<voxelframe_t>> frames;
  fixed_t offset;
  fixed_t scale;
  int32_t flags;
  fixed_t radius = 0;  // the largest frame radius
};

// The loaders: a built frame, or nil when the file is missing or unusable.
std::unique_ptr<voxelframe_t> R_LoadQZMESH(const std::string& name, fixed_t scale);
std::unique_ptr<voxelframe_t> VX_LoadQZVOX(const std::string& name, fixed_t scale);
// The name, the name + ".KVX" when it has no '.', then the VX_START lump of
// its base name.
std::unique_ptr<voxelframe_t> VX_LoadKVX(const std::string& name, fixed_t scale);
std::unique_ptr<voxelframe_t> VX_LoadVOX(const std::string& name, fixed_t scale);

// Interior removal (when asked), empty columns, then the frame.
std::unique_ptr<voxelframe_t> VX_BuildLoadedFrame(TVoxelGrid& grid, bool removeinterior, fixed_t scale);

// The game palette as 0x00RRGGBB, read from PALETTE on first use and kept.
const uint32_t* VX_PaletteCache();
// Tests only: the next use reads PALETTE again.
void VX_ResetPaletteCache();

// Makes these models the voxel definitions' models.
void VX_InstallModelLoader();
