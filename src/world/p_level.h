// The one set of level arrays the loaders fill: every part of the world, the
// renderers and the scripts read the loaded map through these. The arrays are
// level zone blocks owned by these variables, so freeing the level tags sets
// them to nil; the counts are set by the loader of each array.
#pragma once

#include <cstdint>

#include "world/p_maprecords.h"

extern vertex_t* Vertexes;
extern int32_t NumVertexes;
extern sector_t* Sectors;
extern int32_t NumSectors;
extern side_t* Sides;
extern int32_t NumSides;
extern line_t* Lines;
extern int32_t NumLines;
extern subsector_t* Subsectors;
extern int32_t NumSubsectors;
extern node_t* Nodes;
extern int32_t NumNodes;
extern seg_t* Segs;
extern int32_t NumSegs;

// The REJECT bit matrix and its byte length (0 for an empty lump).
extern uint8_t* RejectMatrix;
extern int32_t RejectMatrixSize;

// The vertices span more than 32767 units in x or y: 64-bit side tests.
extern bool LargeCoordinates;

// Allocates a cleared level block of count records owned by *owner; nil for
// count 0. Sizes beyond what a zone block holds are fatal.
void* P_AllocLevelArray(int32_t count, int32_t recordsize, void* owner, const char* what);

// Forgets every array and count (the blocks themselves belong to the zone).
void P_ClearLevelArrays();
