// Sprite pictures drawn from voxel files: a mod's voxel file for a sprite
// frame without a picture is seen from the front and written as a
// column-post picture, so that the frame has a sprite where voxels are not
// drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render_soft/r_voxelgrid.h"

// Adds the archive file to the candidates when it is a voxel file named like
// a sprite frame (five characters, or six with '0' last) whose frame has no
// sprite lump and no candidate yet; true when added.
bool VX_CollectVoxelSpriteFile(std::string_view path, std::vector<std::string>& candidates);
// Whether a lump between the sprite markers begins with the name's first
// five characters.
bool VX_SpriteLumpExists(std::string_view name);
// The candidate's lump name: cut at its first '.', "0" added to five
// characters.
std::string VX_VoxelSpriteLumpName(std::string_view entry);

// A voxel model's grid ([x][h][z], h from the top, 0 empty) and the picture
// it gives seen along z.
class TVoxelImageLoader {
 public:
  explicit TVoxelImageLoader(int32_t n) : grid(n) {}

  // Each pixel (x, h) is the first filled cell along z, mapped to the nearest
  // of the palette's 256 entries. An odd n is raised by one; the picture is
  // n x n with left offset n div 2 and top offset n.
  std::vector<uint8_t> MakeSprite(const uint32_t* palette) const;

  TVoxelGrid grid;
};
