// Points the level's arrays at records a test keeps in vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "world/p_level.h"

inline void InstallLevelArrays(std::vector<vertex_t>& vertices, std::vector<sector_t>& sectors,
                               std::vector<line_t>& lines) {
  Vertexes = vertices.data();
  NumVertexes = static_cast<int32_t>(vertices.size());
  Sectors = sectors.data();
  NumSectors = static_cast<int32_t>(sectors.size());
  Lines = lines.data();
  NumLines = static_cast<int32_t>(lines.size());
}
