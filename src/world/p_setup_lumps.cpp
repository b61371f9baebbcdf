/*
 * Builds map names, checks that a lump carries an expected name, and copies lump bytes into a
 * vector or into level memory.
 */
#include <cstring>

#include "Base/m_format.h"
#include "resources/w_wad.h"
#include "world/p_lumpbytes.h"
#include "world/p_setup.h"

std::string P_GetMapName(int32_t episode, int32_t map) { return FormatText("E%dM%d", episode, map); }

// Both names are compared in upper case; -1 means out of range or a mismatch.
int32_t P_GetGameLump(int32_t lump, std::string_view name) {
  if (lump < 0 || lump >= W_NumLumps()) return -1;
  name8_t found = W_GetNameForNum(lump);
  UpperName8InPlace(found);
  return found == UpperName8(name) ? lump : -1;
}

int32_t P_KeepLump(int32_t lump, void* owner) {
  const std::vector<uint8_t> bytes = P_ReadLumpBytes(lump);
  const auto length = static_cast<int32_t>(bytes.size());
  void* kept = P_AllocLevelArray(length, 1, owner, "lump bytes");
  if (length > 0) std::memcpy(kept, bytes.data(), bytes.size());
  return length;
}

std::vector<uint8_t> P_ReadLumpBytes(int32_t lump) {
  std::vector<uint8_t> bytes;
  // A negative lump reads as empty, so P_KeepLump then returns length 0.
  if (lump < 0) return bytes;
  bytes.resize(static_cast<size_t>(W_LumpLength(lump)));
  if (!bytes.empty()) W_ReadLump(lump, bytes.data());
  return bytes;
}
