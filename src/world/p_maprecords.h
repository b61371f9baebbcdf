// The in-memory records of a loaded map and the spawn record of a map thing.
// They live in level zone memory (tag 50) and are built field by field from
// the map lumps; nothing here is ever read or written as raw file bytes.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/m_smallmath.h"  // the bounding box indexes BOXTOP ... BOXRIGHT
#include "sound/s_origin.h"     // the point a sector's sounds come from

// Linedef flags read while loading.
constexpr int16_t ML_TWOSIDED = 0x0004;
constexpr int16_t ML_PASSUSE = 0x0200;        // a used special line lets the use go on
constexpr int16_t ML_SCRIPTTRIGGER = 0x0400;  // crossing, shooting or using it runs a script event
constexpr int16_t ML_GAMEWALL = 0x2000;  // copied to the game wall flags

// Game wall flags (line_t::wallflags).
constexpr uint32_t WF_GAMEWALL = 0x200;
constexpr uint32_t WF_DESTRUCTIBLE = 0x800;
constexpr uint32_t WF_NOBRIEFING = 0x4000000;

// Sector flags (sector_t::flags) of sloped planes.
constexpr uint32_t SECF_SLOPEDFLOOR = 0x20;
constexpr uint32_t SECF_SLOPEDCEILING = 0x40;
constexpr uint32_t SECF_FLOORNODES = 0x80;     // floor plane from the map's height nodes
constexpr uint32_t SECF_CEILINGNODES = 0x100;  // ceiling plane likewise

// Line flag of a two-sided line in a sector sloped by height nodes.
constexpr int16_t ML_NODESLOPED = 0x4000;

// Line render flags (line_t::renderflags).
constexpr uint32_t LRF_ISOLATED = 0x1;  // neither end meets another line of its sector
constexpr uint32_t LRF_TRANSPARENT = 0x2;
constexpr uint32_t LRF_SLOPED = 0x4;

// A node child with this bit names a subsector.
constexpr uint32_t NF_SUBSECTOR = 0x80000000u;

// Option bit of a thing that took its extension words from RTHINGS.
constexpr int16_t MTF_GAMETHING = 0x2000;

enum slopetype_t : uint8_t { ST_HORIZONTAL = 0, ST_VERTICAL = 1, ST_POSITIVE = 2, ST_NEGATIVE = 3 };

struct line_t;
struct sectornode_t;

struct vertex_t {
  fixed_t x;
  fixed_t y;
  int32_t reserved;  // zero at load
};

// A plane A·x + B·y + C·z + D = 0 in map units, kept as A, B, D and 1/C.
struct secplane_t {
  float a;
  float b;
  float d;
  float ic;
};

struct sector_t {
  fixed_t FloorHeight;
  fixed_t CeilingHeight;
  int16_t FloorPicture;
  int16_t CeilingPicture;
  int16_t LightLevel;
  int16_t Special;  // bit 0x0400: force-field sector
  int16_t reserved0;
  int16_t Tag;
  int32_t soundtraversed;
  int32_t soundtarget;
  int32_t blockbox[4];  // top row, bottom row, left column, right column
  soundorigin_t soundorg;
  int32_t validcount;
  void* thinglist;  // first map object in the sector
  void* floordata;
  void* ceilingdata;
  void* lightingdata;
  int32_t stairlock;
  int32_t prevsec;
  int32_t nextsec;
  int32_t linecount;
  line_t** lines;
  fixed_t FloorXOffset;
  fixed_t FloorYOffset;
  fixed_t CeilingXOffset;
  fixed_t CeilingYOffset;
  int32_t reserved1;
  int32_t heightsec;
  int32_t floorlightsec;
  int32_t ceilinglightsec;
  int32_t topmap;
  int32_t midmap;
  int32_t bottommap;
  uint32_t flags;
  uint32_t flags2;
  int32_t index;
  int32_t MidSector;  // 3D-floor control sector, -1 none
  int32_t MidLine;    // the line that made it the control sector, -1 none
  secplane_t floorplane;
  secplane_t ceilingplane;
  sector_t* slopesec;
  line_t* slopeline;
  int32_t numaffectees;
  int32_t* affectees;
  fixed_t Gravity;
  int32_t skyline;
  int32_t rmapvalues[24];
  int32_t xmul;
  int32_t xadd;
  int32_t ymul;
  int32_t yadd;
  angle_t FloorAngle;
  fixed_t FloorAngleX;
  fixed_t FloorAngleY;
  angle_t CeilingAngle;
  fixed_t CeilingAngleX;
  fixed_t CeilingAngleY;
  int32_t gamesectorflags;
  int32_t reserved3[2];
  int32_t reserved4[2];  // -1 each

  // In memory only: the touching-sector nodes of the objects in contact.
  sectornode_t* touchingnodes;
  // The OpenGL renderer's: the flats' light levels (the sector's at load),
  // and whether no line of the sector has a top or a bottom texture.
  int16_t FloorLightLevel;
  int16_t CeilingLightLevel;
  bool NoTopTextures;
  bool NoBottomTextures;
};

struct side_t {
  fixed_t TextureOffset;
  fixed_t RowOffset;
  // Texture number, 0 for none, or ~colormap number (negative) until grouping.
  int16_t TopTexture;
  int16_t BottomTexture;
  int16_t MiddleTexture;
  sector_t* Sector;
};

struct line_t {
  vertex_t* Vertex1;
  vertex_t* Vertex2;
  fixed_t dx;
  fixed_t dy;
  int16_t flags;
  int16_t Special;
  int16_t Tag;
  int32_t sidenum[2];  // -1: none
  fixed_t bbox[4];
  slopetype_t slopetype;
  sector_t* FrontSector;
  sector_t* BackSector;
  int32_t validcount;
  int32_t reserved;
  uint32_t renderflags;
  float floorzslope[2];
  float ceilingzslope[2];
  uint32_t wallflags;
  int32_t wallhitpoints;
  int32_t walltrigger;
};

struct subsector_t {
  sector_t* Sector;
  int32_t numlines;
  int32_t firstline;
  int32_t reserved[2];
  int32_t flags;  // 0x2: bridge
};

struct node_t {
  fixed_t x;
  fixed_t y;
  fixed_t dx;
  fixed_t dy;
  fixed_t bbox[2][4];   // right child's box first
  uint32_t children[2];  // NF_SUBSECTOR: a subsector number in the low bits
};

struct seg_t {
  vertex_t* Vertex1;
  vertex_t* Vertex2;
  fixed_t offset;
  angle_t angle;
  side_t* sidedef;
  line_t* linedef;
  sector_t* FrontSector;
  sector_t* BackSector;  // nil for one-sided
  int32_t length;        // render fields, zero until the renderer fills them
  double invlength;
  float gllength;  // map units, set at load for the OpenGL renderer
  uint8_t miniseg;  // 1 for GL minisegs
  // Sloped plane heights at Vertex1 and Vertex2, kept for the renderer.
  fixed_t floorz[2];
  fixed_t ceilingz[2];
};

// The spawn record copied into each map object (18 bytes in savegames).
struct mapthing_t {
  int16_t x;
  int16_t y;
  int16_t height;    // RTHINGS word 0, or -1
  int16_t word2;     // RTHINGS word 2, or 0
  int16_t minskill;  // RTHINGS word 3, or -1
  int16_t word4;     // RTHINGS word 4, or -1
  int16_t angle;
  int16_t type;
  int16_t options;
};
static_assert(sizeof(mapthing_t) == 18);
