#include "world/p_level.h"

#include <cstring>
#include <limits>

#include "Base/i_error.h"
#include "Base/z_zone.h"

// Zero until the first load; P_ClearLevelArrays returns them to that.
vertex_t* Vertexes;
int32_t NumVertexes;
sector_t* Sectors;
int32_t NumSectors;
side_t* Sides;
int32_t NumSides;
line_t* Lines;
int32_t NumLines;
subsector_t* Subsectors;
int32_t NumSubsectors;
node_t* Nodes;
int32_t NumNodes;
seg_t* Segs;
int32_t NumSegs;
uint8_t* RejectMatrix;
int32_t RejectMatrixSize;
bool LargeCoordinates;

void* P_AllocLevelArray(int32_t count, int32_t recordsize, void* owner, const char* what) {
  // A reload without a level set-up between must not leave the old block
  // owned by the same variable.
  void*& slot = *static_cast<void**>(owner);
  if (slot) Z_Free(slot);
  if (count <= 0) {
    slot = nullptr;
    return nullptr;
  }
  const int64_t bytes = int64_t{count} * recordsize;
  if (bytes > std::numeric_limits<int32_t>::max())
    I_Error("P_AllocLevelArray(): %d %s do not fit in memory", count, what);
  void* data = Z_Malloc(static_cast<int32_t>(bytes), ZONE_LEVEL, owner);
  std::memset(data, 0, static_cast<size_t>(bytes));
  return data;
}

void P_ClearLevelArrays() {
  Vertexes = nullptr; Sectors = nullptr; Sides = nullptr; Lines = nullptr;
  Subsectors = nullptr; Nodes = nullptr; Segs = nullptr; RejectMatrix = nullptr;
  NumVertexes = NumSectors = NumSides = NumLines = NumSubsectors = NumNodes = NumSegs = RejectMatrixSize = 0;
  LargeCoordinates = false;
}
