// The four voxel file readers of the OpenGL build. Each mesh builder gives
// the optimised quads of a file's bytes without touching OpenGL (nil after
// a warning when the file is damaged, or when there is no scratch grid);
// each loader finds the file, builds it and records it into a display list,
// giving -1 when the file can not be used.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "OPENGL/gl_voxelmesh.h"

std::unique_ptr<TVoxelMeshOptimizer> glx_BuildQZVOXMesh(std::string_view text, const std::string& name, float offset,
                                                        float scale);
std::unique_ptr<TVoxelMeshOptimizer> glx_BuildVOXMesh(std::span<const uint8_t> data, const std::string& name,
                                                      float offset, float scale);
// KVX models sit on their pivots; the offset is not theirs.
std::unique_ptr<TVoxelMeshOptimizer> glx_BuildKVXMesh(std::span<const uint8_t> data, const std::string& name,
                                                      float scale);

// A stored mesh: "QZMS", version 1, the source volume's edge, the quads
// (colour with red in the low byte, four corners of integers).
struct qzmeshquad_t {
  uint32_t color;
  float corners[4][3];
};
struct qzmesh_t {
  int32_t n = 0;
  std::vector<qzmeshquad_t> quads;
};
// False after the warning for a wrong magic, another version or a damaged file.
bool glx_ReadQZMESH(std::span<const uint8_t> data, const std::string& name, qzmesh_t& out);

int32_t glx_LoadQZVOX(const std::string& name, float offset, float scale);
int32_t glx_LoadKVX(const std::string& name, float scale);
int32_t glx_LoadVOX(const std::string& name, float offset, float scale);
int32_t glx_LoadQZMESH(const std::string& name, float offset, float scale);

// The warning for a file whose data can not be used.
void glx_WarnDamagedVoxel(const std::string& name);
