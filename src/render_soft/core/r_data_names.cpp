/*
 * Turns texture and custom colormap names into numbers and back. R_IndexTextureNames marks
 * repeated names once TextureTable is filled; FindTextureNumForName then trusts a shared hint only
 * after checking it, and otherwise searches the table in order. The two other texture lookups wrap
 * it and differ in how they treat a missing name: one stops with an error, the other falls back to
 * 0.
 */
#include "render_soft/core/r_data_names.h"

#include <map>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_smallmath.h"
#include "Base/m_strings.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_textures.h"

namespace {

// Per texture: 1 when an earlier texture has the same name. A hint naming
// such a texture is refused, so the first of a name always wins.
std::vector<uint8_t> namerepeats;

uint64_t NameKey(const name8_t& name) {
  uint64_t key = 0;
  // Starts at c[7], so c[0] ends up in the lowest byte.
  for (int i = 7; i >= 0; i--) key = key << 8 | name.c[i];
  return key;
}

}  // namespace

void R_IndexTextureNames() {
  namerepeats.assign(static_cast<size_t>(TextureCount), 0);
  std::map<uint64_t, int32_t> first;
  // emplace keeps the first number and reports false for a repeat: if textures 5 and 9 share a
  // name, only 9 is marked.
  for (int32_t t = 0; t < TextureCount; t++)
    if (!first.emplace(NameKey(TextureTable[t].name), t).second) namerepeats[t] = 1;
}

int32_t TRendererTextureNames::FindTextureNumForName(std::string_view name) {
  if (!name.data()) return -1;
  // Any name starting with '-' means no texture, not just "-" itself.
  if (!name.empty() && name[0] == '-') return 0;
  if (name.size() > 8) return -1;
  const name8_t key = UpperName8(name);
  const std::string upper = char8tostring(key);
  const int32_t hint = M_HashGetValue(upper);
  // The hint may be stale or out of range, so range, repeat mark and name are all tested before it
  // is used.
  if (hint >= 0 && hint < TextureCount && hint < static_cast<int32_t>(namerepeats.size()) && !namerepeats[hint] &&
      TextureTable[hint].name == key)
    return hint;
  for (int32_t t = 0; t < TextureCount; t++) {
    if (TextureTable[t].name == key) {
      M_HashSetValue(upper, t);
      return t;
    }
  }
  return -1;
}

int32_t TRendererTextureNames::TextureNumForName(std::string_view name) {
  const int32_t texture = FindTextureNumForName(name);
  if (texture < 0) I_Error("R_TextureNumForName(): %s not found!", name);
  return texture;
}

int32_t TRendererTextureNames::SafeTextureNumForName(std::string_view name) {
  if (!name.data()) {
    I_Warning("R_SafeTextureNumForName(): Texture name is null.\r\n");
    return 0;
  }
  const int32_t texture = FindTextureNumForName(name);
  if (texture >= 0) return texture;
  // A colormap name is legitimate here, so it gives 0 without a warning.
  if (CustomColormapNumForName(name) < 0) I_Warning("R_SafeTextureNumForName(): %s not found.\r\n", name);
  return 0;
}

std::string TRendererTextureNames::TextureNameForNum(int32_t num) {
  // 65535 becomes -1, which names CustomColormaps[0]; -2 names entry 1.
  const int32_t n = static_cast<int16_t>(num);
  if (n > 0 && n < TextureCount) return char8tostring(TextureTable[n].name);
  if (n < 0 && n >= -CustomColormapCount) return CustomColormaps[-n - 1].name;
  return "-";
}

int32_t TRendererTextureNames::CustomColormapNumForName(std::string_view name) {
  if (!name.data()) return -1;
  const std::string upper = UpperCaseAscii(name);
  for (int32_t i = 0; i < CustomColormapCount; i++)
    if (CustomColormaps[i].name == upper) return i;
  return -1;
}
