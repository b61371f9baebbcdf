/*
 * Finds the GL node lumps that belong to a map and tells which format they use. The search
 * computes the map's checksum, tries candidate markers by name, and accepts one only when the
 * checksum in its text agrees. Seg vertex numbers are translated with the format version and the
 * first GL vertex index, both kept in globals that must be set beforehand.
 */
#include "world/nd_glmarkers.h"

#include <array>
#include <cstring>
#include <string>

#include "Base/c_print.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "world/p_maplumps.h"

namespace {

std::string LumpName(int32_t lump) { return UpperCaseAscii(char8tostring(W_GetNameForNum(lump))); }

// The first four bytes of a lump, or zeros when it is shorter.
std::array<char, 4> Magic(int32_t lump) {
  std::array<char, 4> magic{};
  if (W_LumpLength(lump) < 4) return magic;
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  std::memcpy(magic.data(), data, magic.size());
  Z_ChangeTag(data, ZONE_CACHE);
  return magic;
}

bool IsMagic(const std::array<char, 4>& magic, const char* word) { return std::memcmp(magic.data(), word, 4) == 0; }

}  // namespace

int32_t glx_GetGLNodesVersion(int32_t marker) {
  if (marker < 0 || int64_t{marker} + 4 >= W_NumLumps()) return 0;
  static const char* const kNames[] = {"GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES"};
  for (int32_t i = 0; i < 4; i++)
    if (LumpName(marker + 1 + i) != kNames[i]) return 0;
  const std::array<char, 4> vert = Magic(marker + 1);
  int32_t version = 0;
  // Versions 2 and 3 share gNd2 in GL_VERT; only gNd3 in GL_SEGS tells them apart.
  if (IsMagic(vert, "gNd2")) version = IsMagic(Magic(marker + 2), "gNd3") ? 3 : 2;
  else if (IsMagic(vert, "gNd4")) version = 4;
  else if (IsMagic(vert, "gNd5")) version = 5;
  if (version > 0) ConsolePrintf("glx_GetGLNodesVersion(): GL v%d nodes found.\r\n", version);
  return version;
}

int32_t ND_CheckGLLevelMarker(int32_t lump, std::string_view glname) {
  TDStringList lines;
  lines.SetTextStr(W_TextLumpNum(lump));
  const std::string wanted = UpperCaseAscii(glname);
  // A lump named after the map matches at once, and its MAPNAME line is then ignored. A GL_LEVEL
  // lump matches only through MAPNAME, where E1M1 satisfies the wanted GL_E1M1. CHECKSUM may come
  // before MAPNAME, since the value is held back until the end.
  bool matched = wanted == LumpName(lump);
  int32_t checksum = 0;
  for (int32_t i = 0; i < lines.GetCount(); i++) {
    const std::string line = lines.Get(i);
    const size_t eq = line.find('=');
    const std::string key = TrimText(std::string_view(line).substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : TrimText(std::string_view(line).substr(eq + 1));
    if (key == "CHECKSUM") {
      // The builder's '#' form is hexadecimal too.
      checksum = TextToIntBits(value.starts_with('#') ? "$" + value.substr(1) : value);
    } else if (!matched && key == "MAPNAME") {
      const std::string name = UpperCaseAscii(value);
      matched = wanted == name || wanted == "GL_" + name;
      // A marker of another map: what follows is not this map's.
      if (!matched) break;
    }
  }
  return matched ? checksum : 0;
}

int32_t ND_FindGLLevelMarker(int32_t maplump) {
  const uint32_t checksum = ND_MapChecksum(maplump);
  // Zero is also what ND_CheckGLLevelMarker returns for a lump that is no marker of this map, so
  // searching with it would accept unrelated lumps.
  if (checksum == 0) return -1;
  const std::string glname = "GL_" + LumpName(maplump);
  auto matches = [&](int32_t lump) {
    return static_cast<uint32_t>(ND_CheckGLLevelMarker(lump, glname)) == checksum;
  };
  const int32_t numlumps = W_NumLumps();
  // Lump names hold 8 characters: GL_MAP01 just fits, while a map name of six or more characters
  // can only be found through GL_LEVEL.
  if (glname.size() <= 8) {
    const int32_t found = W_CheckNumForName(glname);
    if (found >= 0 && matches(found)) return found;
    // Past the map's own ten lumps.
    for (int32_t lump = maplump + ML_BLOCKMAP + 1; lump < numlumps; lump++)
      if (lump != found && LumpName(lump) == glname && matches(lump)) return lump;
  }
  for (int32_t lump = 0; lump < numlumps; lump++)
    if (LumpName(lump) == "GL_LEVEL" && matches(lump)) return lump;
  return -1;
}

int32_t ND_GLSegVertex(int32_t number) {
  const uint32_t n = static_cast<uint32_t>(number);
  // These defaults serve versions 0 and 2: bit 15 marks a GL vertex, so with 400 map vertices
  // 0x8003 becomes 403. Version 4 tests bit 30 but clears bits 30 and 31. The result is not
  // checked for range here.
  uint32_t mark = 0x8000u, clear = 0x8000u;
  switch (glx_GLNodesVersion) {
    // Version 3's numbers are 32 bits wide, marked as version 4's.
    case 3: mark = clear = 0x40000000u; break;
    case 4: mark = 0x40000000u, clear = 0xC0000000u; break;
    case 5: mark = clear = 0x80000000u; break;
    default: break;
  }
  if (n & mark) return static_cast<int32_t>(int64_t{ND_FirstGLVertex} + (n & ~clear));
  return number;
}
