// The lumps of the renderer's data made from small data in a test or a
// benchmark: column-post patches, patch name lists, texture directories, a
// grey palette and shades.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../../world/map_builder.h"
#include "resources/w_wadwriter.h"

// One post: its top byte and its texels.
struct TTestPost {
  int32_t top;
  std::vector<uint8_t> texels;
};
using TTestColumn = std::vector<TTestPost>;

// A column of `length` texels from row `top`, texel i being first + i.
inline TTestPost PostOf(int32_t top, int32_t length, int32_t first) {
  TTestPost post{top, {}};
  for (int32_t i = 0; i < length; i++) post.texels.push_back(static_cast<uint8_t>(first + i));
  return post;
}

struct TTestPatchRef {
  int32_t x = 0, y = 0, index = 0;
};
struct TTestTexture {
  std::string name;
  int32_t width = 0, height = 0;
  std::vector<TTestPatchRef> patches;
};

inline void Put16(std::string& out, int32_t v) { TMapBuilder::Put16(out, {v}); }
inline void Put32(std::string& out, int32_t v) { TMapBuilder::Put32(out, {v}); }
// NUL-padded or cut to 8 bytes, as lump names stand in their tables.
inline void PutName(std::string& out, const std::string& name) {
  std::string field = name.substr(0, 8);
  field.resize(8, '\0');
  out += field;
}

// A column-post picture of the columns, `height` rows high.
inline std::string PatchBytes(int32_t height, const std::vector<TTestColumn>& columns, int32_t left = 0,
                              int32_t top = 0) {
  std::string head;
  Put16(head, static_cast<int32_t>(columns.size()));
  Put16(head, height);
  Put16(head, left);
  Put16(head, top);
  std::string body;
  const int32_t start = 8 + 4 * static_cast<int32_t>(columns.size());
  for (const TTestColumn& column : columns) {
    Put32(head, start + static_cast<int32_t>(body.size()));
    for (const TTestPost& post : column) {
      body.push_back(static_cast<char>(post.top));
      body.push_back(static_cast<char>(post.texels.size()));
      body.push_back('\0');
      body.append(post.texels.begin(), post.texels.end());
      body.push_back('\0');
    }
    body.push_back(static_cast<char>(255));
  }
  return head + body;
}

// `width` columns of one post each covering rows 0..height-1, texel = base + column.
inline std::string SolidPatch(int32_t width, int32_t height, int32_t base) {
  std::vector<TTestColumn> columns;
  for (int32_t x = 0; x < width; x++)
    columns.push_back(
        {TTestPost{0, std::vector<uint8_t>(static_cast<size_t>(height), static_cast<uint8_t>(base + x))}});
  return PatchBytes(height, columns);
}

// One column-post lump; `tag` is every texel, so a picture tells its lump.
inline std::string TaggedPatch(int32_t width, int32_t height, int32_t tag, int32_t left = 0, int32_t top = 0) {
  std::vector<TTestColumn> columns(static_cast<size_t>(width),
                                   TTestColumn{TTestPost{0, std::vector<uint8_t>(static_cast<size_t>(height),
                                                                                 static_cast<uint8_t>(tag))}});
  return PatchBytes(height, columns, left, top);
}

inline std::string PNamesBytes(const std::vector<std::string>& names) {
  std::string out;
  Put32(out, static_cast<int32_t>(names.size()));
  for (const std::string& name : names) PutName(out, name);
  return out;
}

inline std::string TextureEntryBytes(const TTestTexture& texture) {
  std::string out;
  PutName(out, texture.name);
  Put32(out, 0);
  Put16(out, texture.width);
  Put16(out, texture.height);
  Put32(out, 0);
  Put16(out, static_cast<int32_t>(texture.patches.size()));
  for (const TTestPatchRef& patch : texture.patches) {
    Put16(out, patch.x);
    Put16(out, patch.y);
    Put16(out, patch.index);
    Put32(out, 0);
  }
  return out;
}

inline std::string TextureDirectoryBytes(const std::vector<TTestTexture>& textures) {
  std::string out;
  Put32(out, static_cast<int32_t>(textures.size()));
  std::string entries;
  const int32_t start = 4 + 4 * static_cast<int32_t>(textures.size());
  for (const TTestTexture& texture : textures) {
    Put32(out, start + static_cast<int32_t>(entries.size()));
    entries += TextureEntryBytes(texture);
  }
  return out + entries;
}

// A palette of grey ramps except where a test sets entries, and 34 maps of
// SHADES with map m sending c to (c + m) & 255.
inline std::string GreyPalette() {
  std::string palette(768, '\0');
  for (int32_t i = 0; i < 768; i++) palette[i] = static_cast<char>(i / 3);
  return palette;
}
// 768 bytes of a linear congruential sequence: colours with no pattern.
inline std::string ScatteredPalette(uint32_t seed) {
  std::string palette;
  for (int32_t i = 0; i < 768; i++) {
    seed = seed * 1103515245u + 12345u;
    palette += static_cast<char>(seed >> 16);
  }
  return palette;
}
inline std::string TestShades(int32_t maps = 34) {
  std::string shades;
  for (int32_t m = 0; m < maps; m++)
    for (int32_t c = 0; c < 256; c++) shades.push_back(static_cast<char>((c + m) & 255));
  return shades;
}

inline void AddLump(TWadWriter& wad, const std::string& name, const std::string& bytes) {
  wad.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// One sprite between the sprite markers, then the lumps a test adds there.
// (An empty sprite range warns.)
inline void AddSpriteRange(TWadWriter& wad, const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  wad.AddSeparator("S_START");
  AddLump(wad, "SHIPA0", SolidPatch(2, 2, 1));
  for (const auto& [name, bytes] : extra) AddLump(wad, name, bytes);
  wad.AddSeparator("S_END");
}

// SHADES, the flats FLOOR, CEIL and F_SKY1 and one sprite.
inline void AddShadesFlatsAndSprite(TWadWriter& wad) {
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", std::string(4096, '\x01'));
  AddLump(wad, "CEIL", std::string(4096, '\x02'));
  AddLump(wad, "F_SKY1", std::string(4096, '\x03'));
  wad.AddSeparator("F_END");
  AddSpriteRange(wad);
}

// What R_InitData and a level of TMapBuilder need besides PALETTE: the
// above and the textures WALL and SKY1 of one patch.
inline void AddRenderDataLumps(TWadWriter& wad) {
  AddShadesFlatsAndSprite(wad);
  AddLump(wad, "P1", SolidPatch(4, 128, 10));
  AddLump(wad, "PNAMES", PNamesBytes({"P1"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"WALL", 4, 128, {{0, 0, 0}}}, {"SKY1", 4, 128, {{0, 0, 0}}}}));
}
