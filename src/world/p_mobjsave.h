// The savegame form of a map object (412 bytes) and of one custom-parameter
// node (76 bytes), written and read field by field in little-endian order.
// References become keys and numbers; padding is written as zero so that the
// same world always saves the same bytes.
#pragma once

#include <cstdint>
#include <string>

struct mobj_t;
struct mobjcustomparam_t;

constexpr int32_t MOBJ_RECORD_SIZE = 412;
constexpr int32_t MOBJ_PARAM_NODE_SIZE = 76;

// Byte offsets of the record's fields.
enum mobjrecordoffset_t : int32_t {
  MRO_PREV = 0,
  MRO_NEXT = 4,
  MRO_FUNCTION = 8,
  MRO_X = 12,
  MRO_Y = 16,
  MRO_Z = 20,
  MRO_SECTORNEXT = 24,
  MRO_SECTORPREV = 28,
  MRO_ANGLE = 32,
  MRO_ROLL = 36,
  MRO_SPRITE = 40,
  MRO_FRAME = 44,
  MRO_BLOCKCELL = 48,
  MRO_BLOCKSLOT = 52,
  MRO_SUBSECTOR = 56,
  MRO_FLOORZ = 60,
  MRO_CEILINGZ = 64,
  MRO_RADIUS = 68,
  MRO_HEIGHT = 72,
  MRO_MOMX = 76,
  MRO_MOMY = 80,
  MRO_MOMZ = 84,
  MRO_OLDX = 88,
  MRO_OLDY = 92,
  MRO_OLDZ = 96,
  MRO_DELTAX = 100,
  MRO_DELTAY = 104,
  MRO_DELTAZ = 108,
  MRO_MOVEDXY = 112,
  MRO_MOVED = 116,
  MRO_IDLEDISTANCE = 120,
  MRO_STATESTAMP = 124,
  MRO_REFITSTAMP = 128,
  MRO_TYPE = 132,
  MRO_INFO = 136,
  MRO_TICS = 140,
  MRO_STATE = 144,
  MRO_PREVSTATE = 148,
  MRO_FLAGS = 152,
  MRO_FLAGS_EX = 156,
  MRO_FLAGS2_EX = 160,
  MRO_RENDERSTYLE = 164,  // one byte, then 3 of padding
  MRO_ALPHA = 168,
  MRO_BOBPHASE = 172,
  MRO_HEALTH = 176,
  MRO_MOVEDIR = 180,
  MRO_MOVECOUNT = 184,
  MRO_TARGET = 188,
  MRO_REACTIONTIME = 192,
  MRO_THRESHOLD = 196,
  MRO_PLAYER = 200,
  MRO_LASTLOOK = 204,
  MRO_SPAWNPOINT = 208,  // nine int16, then 2 bytes of padding
  MRO_PATROLRANGE = 228,
  MRO_TRACER = 232,
  MRO_FASTCHASETICS = 236,
  MRO_FRICTION = 240,
  MRO_MOVEFACTOR = 244,
  MRO_TOUCHINGSECTORS = 248,
  MRO_CUSTOMPARAMS = 252,
  MRO_KEY = 256,
  MRO_FLOORCLIP = 260,
  MRO_INTERPOLATIONPREV = 264,  // x, y, z, angle
  MRO_INTERPOLATIONTHIS = 280,
  MRO_INTERPOLATIONRESET = 296,
  MRO_CUSTOMDROPITEM = 300,
  MRO_ARMORINC = 304,
  MRO_ENERGYINC = 308,
  MRO_SHIELDINC = 312,
  MRO_ARMORSET = 316,
  MRO_ENERGYSET = 320,
  MRO_SHIELDSET = 324,
  MRO_AMMOADD = 328,    // 4 int32
  MRO_WEAPONADD = 344,  // 9 bytes, then 3 of padding
  MRO_BOUNCECOUNT = 356,
  MRO_WALLBOUNCEFACTOR = 360,
  MRO_MASTER = 364,
  MRO_TRAILSEARCHTIME = 368,
  MRO_TRAILFOLLOWTIME = 372,
  MRO_TRAILLASTTIME = 376,
  MRO_RANDOMVALUE = 380,
  MRO_LIGHTFRAME = 384,
  MRO_SCALE = 388,
  MRO_PUSHFACTOR = 392,
  MRO_GRAVITY = 396,
  MRO_FLAGS3_EX = 400,
  MRO_FLAGS4_EX = 404,
  MRO_SPRITEFRAME = 408,
};

// What a read record refers to, for the caller to resolve once every record
// of the block exists.
struct mobjrecordrefs_t {
  uint32_t target = 0;  // keys, 0 for none
  uint32_t tracer = 0;
  uint32_t master = 0;
  int32_t player = -1;      // player number, -1 for none
  bool hasfunction = false;  // the saved function slot was set
  bool hasparams = false;    // custom-parameter nodes follow the record
};

// Writes MOBJ_RECORD_SIZE bytes. Links, sector links, subsector, type record
// and touching list are 0; the function slot is 1 when set, the parameter slot
// 1 when the object has parameters.
void P_WriteMobjRecord(const mobj_t& mo, uint8_t* out);
// Reads MOBJ_RECORD_SIZE bytes into mo: every field but the links, the
// references (handed back in refs, left nil), the state and refit stamps and
// the touching list (cleared), and the parameters (nil). False, with mo
// untouched, for a state, previous state or type outside the given counts or a
// player number outside 0 to 3.
bool P_ReadMobjRecord(const uint8_t* in, int32_t numstates, int32_t numtypes, mobj_t& mo, mobjrecordrefs_t& refs);

// One node as read.
struct mobjparamnode_t {
  std::string name;
  int32_t value = 0;
  bool more = false;  // another node follows
};

// Writes MOBJ_PARAM_NODE_SIZE bytes: length, name, zeros up to 68, value, and
// at 72 a non-zero word exactly when another node follows.
void P_WriteMobjParamNode(const mobjcustomparam_t& node, uint8_t* out);
// False for a name length above 64.
bool P_ReadMobjParamNode(const uint8_t* in, mobjparamnode_t& node);
