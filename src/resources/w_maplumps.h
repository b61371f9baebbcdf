// The records of a binary map's lumps as a WAD holds them, and the bytes of
// each lump from its records: little-endian, field by field, names NUL-padded
// or cut to 8 bytes. The level converter, the tests' maps and the fuzz
// targets write their maps through these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct wadthing_t {
  int16_t x, y, angle, type, options;
};
// The game's extension of one thing, in THINGS order.
struct wadrthing_t {
  std::array<int16_t, 5> words;
};
struct wadlinedef_t {
  uint16_t v1, v2;
  int16_t flags, special, tag;
  uint16_t sidenum[2];  // 0xFFFF: none
};
struct wadsidedef_t {
  int16_t textureoffset, rowoffset;
  std::string upper, lower, middle;
  uint16_t sector;
};
struct wadvertex_t {
  int16_t x, y;
};
struct wadseg_t {
  uint16_t v1, v2;
  int16_t angle;
  uint16_t linedef, side;
  int16_t offset;
};
struct wadsubsector_t {
  uint16_t numsegs, firstseg;
};
struct wadnode_t {
  int16_t x, y, dx, dy;
  int16_t bbox[2][4];  // right child's box first
  uint16_t children[2];
};
struct wadsector_t {
  int16_t floorheight, ceilingheight;
  std::string floorflat, ceilingflat;
  int16_t light, special, tag;
};

// THINGS, RTHINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES and
// SECTORS, by the type of their records.
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadthing_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadrthing_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadlinedef_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadsidedef_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadvertex_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadseg_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadsubsector_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadnode_t>& records);
std::vector<uint8_t> W_MapLumpBytes(const std::vector<wadsector_t>& records);
