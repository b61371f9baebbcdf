/*
 * Decodes map lump records from raw bytes into structs. Each reader takes its fields from fixed
 * offsets, so neither the host's byte order nor struct padding matters. The readers do no bounds
 * checks: the caller must pass a whole record.
 */
#include "world/p_maplumps.h"

#include <cstring>

#include "resources/m_lebytes.h"

namespace {

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

// Copies all eight bytes; a name of full length has no NUL behind it.
name8_t Name8(const uint8_t* p) {
  name8_t name;
  std::memcpy(name.c, p, 8);
  return name;
}

}  // namespace

mapvertex_t P_ReadMapVertex(const uint8_t* p) { return {S16(p), S16(p + 2)}; }

mapthingrecord_t P_ReadMapThing(const uint8_t* p) {
  return {S16(p), S16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8)};
}

maprthing_t P_ReadMapRThing(const uint8_t* p) {
  return {{S16(p), S16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8)}};
}

// Vertex and side numbers are read unsigned, so indexes above 32767 stay positive.
maplinedef_t P_ReadMapLineDef(const uint8_t* p) {
  return {GetLE16(p), GetLE16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8), {GetLE16(p + 10), GetLE16(p + 12)}};
}

mapsidedef_t P_ReadMapSideDef(const uint8_t* p) {
  return {S16(p), S16(p + 2), Name8(p + 4), Name8(p + 12), Name8(p + 20), GetLE16(p + 28)};
}

mapseg_t P_ReadMapSeg(const uint8_t* p) {
  return {GetLE16(p), GetLE16(p + 2), S16(p + 4), GetLE16(p + 6), GetLE16(p + 8), S16(p + 10)};
}

mapsubsector_t P_ReadMapSubsector(const uint8_t* p) { return {GetLE16(p), GetLE16(p + 2)}; }

mapnode_t P_ReadMapNode(const uint8_t* p) {
  mapnode_t node;
  node.x = S16(p);
  node.y = S16(p + 2);
  node.dx = S16(p + 4);
  node.dy = S16(p + 6);
  // Two boxes of four words follow the first 8 bytes: box 1 starts at byte 16 and its last word is
  // at 22, just before the children at 24.
  for (int box = 0; box < 2; box++)
    for (int i = 0; i < 4; i++) node.bbox[box][i] = S16(p + 8 + box * 8 + i * 2);
  node.children[0] = GetLE16(p + 24);
  node.children[1] = GetLE16(p + 26);
  return node;
}

mapsector_t P_ReadMapSector(const uint8_t* p) {
  return {S16(p), S16(p + 2), Name8(p + 4), Name8(p + 12), S16(p + 20), S16(p + 22), S16(p + 24)};
}

// Works on a copy, so the caller's record keeps its spelling.
std::string P_MapName8(const name8_t& name) {
  name8_t upper = name;
  UpperName8InPlace(upper);
  return char8tostring(upper);
}
