// The blockmap: 128-unit cells over the map, each listing the lines that
// touch it. Always built from the lines; a map's BLOCKMAP lump is never read.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// Map objects filed in one cell (kept by the map utilities).
struct blockthings_t {
  int32_t count;
  int32_t capacity;
  void** items;
};

constexpr int32_t MAPBLOCKSHIFT = 7;  // map units to cells
constexpr int32_t MAPBLOCKUNITS = 128;

// The whole array in level memory: origin x, origin y (map units), width and
// height, then one word offset per cell (counted from the array's start),
// then the cell lists: 0, the cell's lines in descending order, -1.
extern int32_t* BlockMapLump;
// The offset table (BlockMapLump + 4).
extern int32_t* BlockMap;
extern fixed_t BlockMapOrgX;
extern fixed_t BlockMapOrgY;
extern int32_t BlockMapWidth;
extern int32_t BlockMapHeight;
extern int32_t BlockMapCells;
// One record per cell, zeroed.
extern blockthings_t* BlockThings;
// Width (height) - 512 from 256 cells on, else -257.
extern int32_t BlockMapColumnLimit;
extern int32_t BlockMapRowLimit;

// Builds BlockMapLump from the level's vertices and lines and sets the limits.
void P_CreateBlockMapLines();
// Builds the blockmap and sets the globals from its header.
void P_LoadBlockMap();

// A 64-bit fixed-point offset from the origin as a column (row): the low 32
// bits of offset >> 23, cut to its low 9 bits when not above the limit.
int32_t P_BlockMapX64(int64_t offset);
int32_t P_BlockMapY64(int64_t offset);

constexpr int32_t P_MapToBlockUnits(int32_t v) { return v >> MAPBLOCKSHIFT; }
