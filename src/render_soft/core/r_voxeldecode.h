// The voxel file decoders both renderers share. They check every field
// against the data's length and their limits before using it, say nothing,
// and give nil or false for a file they can not use: each renderer words its
// own warning.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "render_soft/core/r_voxelcells.h"

// A file palette of 256 r, g, b triples as 0x00RRGGBB: all-zero triples read
// (0, 0, 1), and a palette whose largest component M is below 255 is scaled
// by 255 / M, at most 4.
std::array<uint32_t, 256> VX_FilePalette(std::span<const uint8_t, 768> triples);

// A text: the grid size (1..256), then colours (low byte red) and "skip n"
// for x, h, z (z fastest); an early end leaves the other cells empty. A skip
// past its row ends the row, unless refuseoverrun makes it a fault.
std::unique_ptr<TVoxelGrid> VX_DecodeQZVOX(std::string_view text, bool refuseoverrun);

// Three sizes (1..256), the palette indexes (z fastest, 255 empty) and the
// closing palette, centred in a cube of the largest size: voxel (x, y, z)
// lies at [x + dx][z + dz][n - 1 - (y + dy)].
std::unique_ptr<TVoxelGrid> VX_DecodeVOX(std::span<const uint8_t> data);

// The header of a KVX file's first detail level and its closing palette.
struct kvxvolume_t {
  int32_t xsiz, ysiz, zsiz;
  int32_t xpivot, ypivot, zpivot;  // 24.8
  std::array<uint32_t, 256> palette;
};

struct TKVXLimits {
  int32_t maxx, maxy, maxz;  // the largest sizes taken (sizes may be 0)
  // A column's offsets outside the slab data, or a slab past its column's
  // end, damage the file; otherwise the rest of that column is dropped.
  bool strict;
};

// Reads the header, hands it to begin (false: the caller refuses it, and
// the file counts as damaged), then every solid cell to cell in column order
// (x, then y, slabs in file order); cells at z >= zsiz are dropped. False
// when the file is damaged.
bool VX_DecodeKVX(std::span<const uint8_t> data, const TKVXLimits& limits,
                  const std::function<bool(const kvxvolume_t&)>& begin,
                  const std::function<void(int32_t x, int32_t y, int32_t z, uint8_t index)>& cell);
