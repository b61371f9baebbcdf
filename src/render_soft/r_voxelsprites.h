// Sprite pictures drawn from voxel files: a mod's voxel file for a sprite
// frame without a picture is seen from the front and written as a
// column-post picture, so that the frame has a sprite where voxels are not
// drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// The picture of a candidate's file, read from the archives; empty when it
// can not be read.
std::vector<uint8_t> VX_RenderVoxelSprite(const std::string& entry, const uint32_t* palette);
// The stand-in picture of a candidate that can not be rendered: a 128 x 128
// PNG of an outlined square.
const std::vector<uint8_t>& VX_PlaceholderSprite();
// The WAD of the candidates' pictures between "SS_START" and "SS_END", in
// list order; render gives a picture (empty: the placeholder takes its place).
using TVoxelSpriteRenderer = std::vector<uint8_t> (*)(const std::string& entry);
std::vector<uint8_t> VX_BuildVoxelSpriteWad(const std::vector<std::string>& candidates, TVoxelSpriteRenderer render);
// The sprite step of start-up: the archives' candidates rendered (unless
// r_generatespritesfromvoxels is off) into a temporary WAD named by its
// digest, loaded into the lump directory. No candidate: no WAD.
void VX_GenerateVoxelSpritesNow();
// Makes VX_GenerateVoxelSpritesNow the sprite step's generator.
void VX_InstallVoxelSpriteGenerator();

// A voxel model's grid ([x][h][z], h from the top, 0 empty) and the picture
// it gives seen along z.
class TVoxelImageLoader {
 public:
  explicit TVoxelImageLoader(int32_t n) : grid(n) {}
  explicit TVoxelImageLoader(TVoxelGrid&& loaded) : grid(std::move(loaded)) {}

  // Each pixel (x, h) is the first filled cell along z, mapped to the nearest
  // of the palette's 256 entries. An odd n is raised by one; the picture is
  // n x n with left offset n div 2 and top offset n.
  std::vector<uint8_t> MakeSprite(const uint32_t* palette) const;

  TVoxelGrid grid;
};
