/*
 * Reads the patch name lists and texture directories into TextureTable, then derives the
 * per-texture tables from it. R_InitTextures gathers patch lumps first, because directory entries
 * refer to them by index, and FillTables sizes everything before R_GenerateLookup writes to it.
 * Publish passes raw pointers into these vectors to RendererLevelData, so it must run again after
 * any resize. A damaged directory is fatal.
 */
#include "render_soft/core/r_data_textures.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_tallcolumns.h"
#include "resources/m_lebytes.h"
#include "resources/w_wad.h"
#include "world/p_lumpbytes.h"
#include "world/r_leveldata.h"

int32_t TextureCount = 0;
std::vector<texture_t> TextureTable;
std::vector<int32_t> TextureWidth;
std::vector<fixed_t> TextureHeightFixed;
std::vector<int32_t> TextureColumnHeight;
std::vector<fixed_t> TextureColumnHeightFixed;
std::vector<std::vector<int32_t>> TextureColumnPatch;
std::vector<std::vector<int32_t>> TextureColumnOffset;
std::vector<uint8_t*> TextureComposite;
std::vector<int32_t> TextureCompositeSize;
std::vector<int32_t> TextureTranslation;

namespace {

// Bytes of an entry before its patch list: the name at 0, width at 12, height at 14 and patch
// count at 20.
constexpr int32_t kEntryHead = 22;
// Bytes per patch reference, of which the first six are read: x origin, y origin and patch index.
constexpr int32_t kEntryPatch = 10;

int32_t Get16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

[[noreturn]] void BadDirectory() { I_Error("R_InitTextures(): bad texture directory"); }

// A name field: up to its first NUL, at most 8 characters.
std::string NameField(const uint8_t* field) {
  const auto* text = reinterpret_cast<const char*>(field);
  // A full 8-character name has no NUL, so the length must be bounded.
  return std::string(text, strnlen(text, 8));
}

// The patch lump a PNAMES name stands for; -1 when neither it nor NULLA0 exists.
int32_t PatchLumpForName(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The cast makes characters from 128 up count as printable instead of negative.
  const auto printable = [](char c) { return static_cast<unsigned char>(c) >= 33; };
  name.erase(name.begin(), std::find_if(name.begin(), name.end(), printable));
  // base() turns the last printable character found from the back into the position after it, so "
  // WALL00 " becomes "WALL00".
  name.erase(std::find_if(name.rbegin(), name.rend(), printable).base(), name.end());
  // Lumps inside the patch or sprite markers come first, so an unrelated lump of the same name is
  // used only when these have none.
  int32_t lump = W_CheckNumForName(name, WNS_PATCHES | WNS_SPRITES);
  if (lump >= 0) return lump;
  I_DevParmWarning("R_InitTextures(): Can not find patch \"%s\" inside patch or sprite markers, retrying...\r\n",
                   name);
  lump = W_CheckNumForName(name);
  if (lump >= 0) return lump;
  I_Warning("R_InitTextures(): Can not find patch \"%s\"\r\n", name);
  return W_CheckNumForName("NULLA0");
}

// Appends the lumps of the names of one PNAMES lump; false when it is absent.
bool ReadPatchNames(std::string_view lumpname, std::vector<int32_t>& patches) {
  const int32_t lump = W_CheckNumForName(lumpname);
  if (lump < 0) return false;
  const std::vector<uint8_t> bytes = P_ReadLumpBytes(lump);
  const int64_t count = bytes.size() >= 4 ? GetLE32(bytes.data()) : -1;
  // The 64-bit sum cannot overflow for a huge count. 350 names need 4 + 2800 = 2804 bytes.
  if (count < 0 || 4 + 8 * count > static_cast<int64_t>(bytes.size())) BadDirectory();
  // A name that was not found still takes its place as -1; leaving it out would shift every later
  // patch index.
  for (int64_t k = 0; k < count; k++) patches.push_back(PatchLumpForName(NameField(&bytes[4 + 8 * k])));
  return true;
}

// The entries of one texture directory; patch index k names patches[base + k].
void ReadTextureDirectory(const std::vector<uint8_t>& bytes, const std::vector<int32_t>& patches, int32_t base) {
  const auto length = static_cast<int64_t>(bytes.size());
  const int64_t count = length >= 4 ? GetLE32(bytes.data()) : -1;
  if (count < 0 || 4 + 4 * count > length) BadDirectory();
  for (int64_t k = 0; k < count; k++) {
    const int64_t offset = GetLE32(&bytes[static_cast<size_t>(4 + 4 * k)]);
    // The whole fixed head must fit before the patch count is read from it.
    if (offset < 0 || offset + kEntryHead > length) BadDirectory();
    const uint8_t* entry = &bytes[static_cast<size_t>(offset)];
    const int32_t patchcount = Get16(entry + 20);
    // Checked before the entry is appended, so the patch loop below stays inside the directory.
    if (patchcount < 0 || offset + kEntryHead + int64_t{kEntryPatch} * patchcount > length) BadDirectory();
    texture_t& texture = TextureTable.emplace_back();
    texture.name = UpperName8(NameField(entry));
    texture.width = static_cast<int16_t>(Get16(entry + 12));
    texture.height = static_cast<int16_t>(Get16(entry + 14));
    texture.patchcount = static_cast<int16_t>(patchcount);
    for (int32_t p = 0; p < patchcount; p++) {
      const uint8_t* patch = entry + kEntryHead + kEntryPatch * p;
      // With base 400, patch index 3 means patches[403].
      const int64_t index = int64_t{base} + Get16(patch + 4);
      const int32_t lump = index >= 0 && index < static_cast<int64_t>(patches.size()) ? patches[index] : -1;
      // A missing patch is fatal only here, when a texture uses it; unused names in the list do no
      // harm.
      if (lump < 0) I_Error("R_InitTextures(): Missing patch in texture %s", char8tostring(texture.name));
      texture.patches.push_back({Get16(patch), Get16(patch + 2), lump});
    }
  }
}

void Publish() {
  // An empty vector's data() need not be null, so null is given explicitly.
  RendererLevelData.TextureTranslation = TextureTranslation.empty() ? nullptr : TextureTranslation.data();
  RendererLevelData.TextureHeightFixed = TextureHeightFixed.empty() ? nullptr : TextureHeightFixed.data();
  RendererLevelData.TextureCount = TextureCount;
}

void FillTables() {
  TextureCount = static_cast<int32_t>(TextureTable.size());
  const auto count = static_cast<size_t>(TextureCount);
  TextureWidth.resize(count);
  TextureHeightFixed.resize(count);
  TextureColumnHeight.resize(count);
  TextureColumnHeightFixed.resize(count);
  TextureColumnPatch.resize(count);
  TextureColumnOffset.resize(count);
  // Must be null before R_GenerateLookup runs, as that frees any composite it finds.
  TextureComposite.assign(count, nullptr);
  TextureCompositeSize.assign(count, 0);
  for (size_t t = 0; t < count; t++) {
    const texture_t& texture = TextureTable[t];
    // A negative width would turn into a huge size_t in the assigns below.
    const int32_t columns = std::max<int32_t>(texture.width, 0);
    TextureWidth[t] = texture.width;
    TextureHeightFixed[t] = texture.height * FRACUNIT;
    // Height 72 gives 128 here and 8388608 in fixed point; height 256 stays 256.
    TextureColumnHeight[t] = std::max<int32_t>(texture.height, 128);
    TextureColumnHeightFixed[t] = TextureColumnHeight[t] * FRACUNIT;
    TextureColumnPatch[t].assign(static_cast<size_t>(columns), TEXTURE_BLANKCOLUMN);
    TextureColumnOffset[t].assign(static_cast<size_t>(columns), 0);
  }
  for (int32_t t = 0; t < TextureCount; t++) R_GenerateLookup(t);
  TextureTranslation.resize(count + 1);
  // For 3 textures this writes 0, 1, 2, 3.
  for (size_t i = 0; i <= count; i++) TextureTranslation[i] = static_cast<int32_t>(i);
  // Needs the finished TextureTable and TextureCount.
  R_IndexTextureNames();
  Publish();
}

}  // namespace

void R_InitTextures() {
  R_ClearTallColumnCache();
  R_FreeTextures();
  // R_GenerateLookup asks for these checks again, and verdicts kept from an earlier lump directory
  // could belong to other lumps.
  R_ForgetPatchChecks();
  std::vector<int32_t> patches;
  const bool pnames0 = ReadPatchNames("PNAMES0", patches);
  // Taken between the two reads: it is where the PNAMES part begins. Without PNAMES0 it is 0, and
  // TEXTURE0 then indexes the PNAMES names as well.
  const auto pnames0count = static_cast<int32_t>(patches.size());
  const bool pnames = ReadPatchNames("PNAMES", patches);
  if (!pnames0 && !pnames) I_Error("R_InitTextures(): No patches found");
  ReadTextureDirectory(P_ReadLumpBytes(W_GetNumForName("TEXTURE0")), patches, 0);
  for (const char* name : {"TEXTURE1", "TEXTURE2"}) {
    const int32_t lump = W_CheckNumForName(name);
    // TEXTURE1 and TEXTURE2 are optional and number their patches from the start of PNAMES, hence
    // the base.
    if (lump >= 0) ReadTextureDirectory(P_ReadLumpBytes(lump), patches, pnames0count);
  }
  FillTables();
}

void R_FreeTextures() {
  // After the zone's own shut-down the blocks are gone and the owners stale.
  if (Z_BlockCount() > 0)
    for (uint8_t* composite : TextureComposite)
      if (composite) Z_Free(composite);
  TextureCount = 0;
  TextureTable = {};
  TextureWidth = {};
  TextureHeightFixed = {};
  TextureColumnHeight = {};
  TextureColumnHeightFixed = {};
  TextureColumnPatch = {};
  TextureColumnOffset = {};
  TextureComposite = {};
  TextureCompositeSize = {};
  TextureTranslation = {};
  // With TextureCount at 0 this empties the repeat marks, and no name hint passes the range check
  // any more.
  R_IndexTextureNames();
  // Replaces the published pointers with null, so the world side keeps none into the emptied
  // tables.
  Publish();
}
