// The binary map lumps as files: record sizes, the lumps' offsets from the
// map marker, and records decoded field by field from little-endian bytes.
#pragma once

#include <cstdint>
#include <string>

#include "resources/w_names.h"

// Offsets from the map marker lump.
enum maplump_t : int32_t {
  ML_THINGS = 1,
  ML_LINEDEFS = 2,
  ML_SIDEDEFS = 3,
  ML_VERTEXES = 4,
  ML_SEGS = 5,
  ML_SSECTORS = 6,
  ML_NODES = 7,
  ML_SECTORS = 8,
  ML_REJECT = 9,
  ML_BLOCKMAP = 10,
  ML_RMAP = 11,
  ML_RTHINGS = 12,
  ML_RGRID = 13,
  ML_RMAPGRID = 14,
  ML_RACTION = 15,
  ML_RTRIGGER = 16,
};

constexpr int32_t MAPTHING_SIZE = 10;
constexpr int32_t MAPRTHING_SIZE = 10;
constexpr int32_t MAPLINEDEF_SIZE = 14;
constexpr int32_t MAPSIDEDEF_SIZE = 30;
constexpr int32_t MAPVERTEX_SIZE = 4;
constexpr int32_t MAPSEG_SIZE = 12;
constexpr int32_t MAPSUBSECTOR_SIZE = 4;
constexpr int32_t MAPNODE_SIZE = 28;
constexpr int32_t MAPSECTOR_SIZE = 26;

struct mapvertex_t {
  int16_t x, y;
};

struct mapthingrecord_t {
  int16_t x, y, angle, type, options;
};

// The game's extension of one thing: height, an unread word, word 2,
// minimum skill, word 4.
struct maprthing_t {
  int16_t words[5];
};

struct maplinedef_t {
  uint16_t v1, v2;
  int16_t flags, special, tag;
  uint16_t sidenum[2];
};

struct mapsidedef_t {
  int16_t textureoffset, rowoffset;
  name8_t toptexture, bottomtexture, midtexture;
  uint16_t sector;
};

struct mapseg_t {
  uint16_t v1, v2;
  int16_t angle;
  uint16_t linedef, side;
  int16_t offset;
};

struct mapsubsector_t {
  uint16_t numsegs, firstseg;
};

struct mapnode_t {
  int16_t x, y, dx, dy;
  int16_t bbox[2][4];
  uint16_t children[2];
};

struct mapsector_t {
  int16_t floorheight, ceilingheight;
  name8_t floorpic, ceilingpic;
  int16_t lightlevel, special, tag;
};

// Each reads one record at p, which holds at least the record's size.
mapvertex_t P_ReadMapVertex(const uint8_t* p);
mapthingrecord_t P_ReadMapThing(const uint8_t* p);
maprthing_t P_ReadMapRThing(const uint8_t* p);
maplinedef_t P_ReadMapLineDef(const uint8_t* p);
mapsidedef_t P_ReadMapSideDef(const uint8_t* p);
mapseg_t P_ReadMapSeg(const uint8_t* p);
mapsubsector_t P_ReadMapSubsector(const uint8_t* p);
mapnode_t P_ReadMapNode(const uint8_t* p);
mapsector_t P_ReadMapSector(const uint8_t* p);

// The upper-cased name up to the first NUL, as name lookups take it.
std::string P_MapName8(const name8_t& name);
