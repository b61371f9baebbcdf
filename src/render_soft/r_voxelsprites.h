// Sprite pictures drawn from voxel files: a mod's voxel file for a sprite
// frame without a picture is seen from the front and written as a
// column-post picture, so that the frame has a sprite where voxels are not
// drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <memory>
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

class TVoxelImageLoader;
// The picture of a candidate's file, read from the archives through the
// loader; empty when it can not be read.
std::vector<uint8_t> VX_RenderVoxelSprite(TVoxelImageLoader& loader, const std::string& entry, const uint32_t* palette);
// The stand-in picture of a candidate that can not be rendered: a 128 x 128
// PNG of an outlined square.
const std::vector<uint8_t>& VX_PlaceholderSprite();
// The WAD of the candidates' pictures between "SS_START" and "SS_END", in
// list order; render gives a picture (empty: the placeholder takes its place).
using TVoxelSpriteRenderer = std::function<std::vector<uint8_t>(const std::string& entry)>;
std::vector<uint8_t> VX_BuildVoxelSpriteWad(const std::vector<std::string>& candidates, TVoxelSpriteRenderer render);
// The sprite step of start-up: the archives' candidates rendered (unless
// r_generatespritesfromvoxels is off) into a temporary WAD named by its
// digest, loaded into the lump directory. No candidate: no WAD.
void VX_GenerateVoxelSpritesNow();
// Makes VX_GenerateVoxelSpritesNow the sprite step's generator.
void VX_InstallVoxelSpriteGenerator();

// A voxel file's grid ([x][h][z], h from the top, 0 empty) and the picture
// it gives seen along z. Each loader empties the grid before filling it; a
// file that can not be read leaves it empty (size 0) and gives false.
class TVoxelImageLoader {
 public:
  TVoxelImageLoader() : grid(0) {}
  explicit TVoxelImageLoader(int32_t n) : grid(n) {}

  // The grid size is the file's, the cells as the file gives them.
  bool LoadQZVOX(std::string_view text, const std::string& name);
  bool LoadQZMESH(std::span<const uint8_t> data, const std::string& name);
  // n is the largest dimension + 2 rounded down to even (at most 256): room
  // for the model placed by its pivots.
  bool LoadKVX(std::span<const uint8_t> data, const std::string& name);
  // n is the largest dimension; the model is centred in the other two.
  bool LoadVOX(std::span<const uint8_t> data, const std::string& name);
  // The archive file, by its extension (KVX for any other).
  bool Load(const std::string& entry);

  // Each pixel (x, h) is the first filled cell along z, mapped to the nearest
  // of the palette's 256 entries. An odd n is raised by one; the picture is
  // n x n with left offset n div 2 and top offset n.
  std::vector<uint8_t> MakeSprite(const uint32_t* palette) const;

  TVoxelGrid grid;

 private:
  bool Take(std::unique_ptr<TVoxelGrid> loaded);
};
