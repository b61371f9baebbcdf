// The four voxel file formats read into a working grid. Every field is
// checked against the data's length and the grid size before it is used; a
// file that fails gives nil after a warning.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "render_soft/core/r_voxeldecode.h"
#include "render_soft/r_voxelgrid.h"

// "QZMS", version 1, grid size, skipped mesh quads, then coloured voxels.
std::unique_ptr<TVoxelGrid> VX_ReadQZMESH(std::span<const uint8_t> data, const std::string& name);
// A text: the grid size, then colours and "skip n" for x, h, z (z fastest).
std::unique_ptr<TVoxelGrid> VX_ReadQZVOX(std::string_view text, const std::string& name);
// The grid size a KVX file is read into, from its largest dimension.
using TKVXGridSize = int32_t (*)(int32_t largest);
// largest + 1: the grid of a voxel model.
int32_t VX_KVXModelGridSize(int32_t largest);
// The first detail level of a KVX file and its closing 768-byte palette,
// placed by its pivots and clamped into a grid of gridsize(largest dimension).
std::unique_ptr<TVoxelGrid> VX_ReadKVX(std::span<const uint8_t> data, const std::string& name,
                                       TKVXGridSize gridsize = VX_KVXModelGridSize);
// Three sizes, the palette indexes (255 empty) and the closing palette.
std::unique_ptr<TVoxelGrid> VX_ReadVOX(std::span<const uint8_t> data, const std::string& name);
