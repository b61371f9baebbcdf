// Where both renderers find the bytes of a voxel file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a voxel file under VOXELS of the archives, ranked by the game
// directories; false when it is missing or reads short.
bool VX_ReadVoxelFileBytes(const std::string& name, std::vector<uint8_t>& out);
// A KVX file's bytes: the name, the name + ".KVX" when it has no '.' (each
// ranked, then in any VOXELS folder), then the voxel lump of its base name.
bool VX_ReadKVXFileBytes(const std::string& name, std::vector<uint8_t>& out);
