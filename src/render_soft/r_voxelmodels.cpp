/*
 * Turns a voxel file into a drawable frame and wraps it in a model. The constructor picks a loader
 * by extension; each loader reads the bytes, has them decoded into a grid and passes the grid
 * through Build to VX_BuildLoadedFrame, while a failed read or decode gives a null frame. Colours
 * come from one palette table shared by the builds and filled on first use. VX_InstallModelLoader
 * hands the create, destroy and radius functions to the voxel definitions.
 */
#include "render_soft/r_voxelmodels.h"

#include <algorithm>
#include <array>
#include <span>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/core/r_voxelfiles.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelformats.h"
#include "resources/v_palette.h"

namespace {

std::array<uint32_t, 256> palettecache;
bool palettecached = false;

std::unique_ptr<voxelframe_t> Build(std::unique_ptr<TVoxelGrid> grid, bool removeinterior, fixed_t scale) {
  return grid ? VX_BuildLoadedFrame(*grid, removeinterior, scale) : nullptr;
}

// The raw pointer carries ownership; DestroyModel is the matching delete.
TVoxelModel* CreateModel(const std::string& name, fixed_t offset, fixed_t scale, int32_t flags) {
  return new TVoxelModel(name, offset, scale, flags);
}

void DestroyModel(TVoxelModel* model) { delete model; }

fixed_t ModelRadius(const TVoxelModel* model) { return model->radius; }

}  // namespace

TVoxelModel::TVoxelModel(const std::string& name, fixed_t offset, fixed_t scale, int32_t flags)
    : offset(offset), scale(scale), flags(flags) {
  ConsolePrintf("  Found external voxel %s\r\n", name);
  const std::string extension = UpperCaseAscii(ExtractExt(name));
  std::unique_ptr<voxelframe_t> frame;
  // The extension is in upper case by now; a name without one is tried as KVX.
  if (extension == ".QZMESH") frame = R_LoadQZMESH(name, scale);
  else if (extension == ".QZVOX") frame = VX_LoadQZVOX(name, scale);
  else if (extension == ".KVX" || extension.empty()) frame = VX_LoadKVX(name, scale);
  else if (extension == ".VOX") frame = VX_LoadVOX(name, scale);
  else I_Error("TVoxelModel.Create(): Can not identify voxel type \"%s\"", name);
  // Set even when the loader returned null, so only frames tells whether there is something to
  // draw.
  loaded = true;
  if (frame) frames.push_back(std::move(frame));
  for (const auto& f : frames) radius = std::max(radius, f->radius);
}

std::unique_ptr<voxelframe_t> R_LoadQZMESH(const std::string& name, fixed_t scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadVoxelFileBytes(name, data)) return nullptr;
  // Unlike the other three formats, this one keeps its enclosed cells.
  return Build(VX_ReadQZMESH(data, name), false, scale);
}

std::unique_ptr<voxelframe_t> VX_LoadQZVOX(const std::string& name, fixed_t scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadVoxelFileBytes(name, data)) return nullptr;
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  return Build(VX_ReadQZVOX(text, name), true, scale);
}

std::unique_ptr<voxelframe_t> VX_LoadKVX(const std::string& name, fixed_t scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadKVXFileBytes(name, data)) return nullptr;
  return Build(VX_ReadKVX(data, name), true, scale);
}

std::unique_ptr<voxelframe_t> VX_LoadVOX(const std::string& name, fixed_t scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadVoxelFileBytes(name, data)) return nullptr;
  return Build(VX_ReadVOX(data, name), true, scale);
}

std::unique_ptr<voxelframe_t> VX_BuildLoadedFrame(TVoxelGrid& grid, bool removeinterior, fixed_t scale) {
  // Removal never empties a column: its topmost filled cell has no filled cell above it and so
  // stays.
  if (removeinterior) VX_RemoveInteriorVoxels(grid);
  VX_MarkEmptyColumns(grid);
  return VX_BuildVoxelFrame(grid, scale, VX_PaletteCache());
}

const uint32_t* VX_PaletteCache() {
  if (!palettecached) {
    const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
    for (int32_t i = 0; i < 256; i++) palettecache[static_cast<size_t>(i)] = V_PaletteColour(palette, i, nullptr);
    // The table holds converted colours, so the lump is not needed once the loop ends.
    Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
    palettecached = true;
  }
  return palettecache.data();
}

// Clears just the flag; pointers handed out earlier stay valid and see the new colours after the
// next fill.
void VX_ResetPaletteCache() { palettecached = false; }

void VX_InstallModelLoader() { VX_ModelLoader = {CreateModel, DestroyModel, ModelRadius}; }
