/*
 * Draws front-view sprites from voxel files and adds them to the lump directory at start-up.
 * Archive entry names are filtered into a candidate list, each candidate is loaded into a grid and
 * flattened to a picture, and the pictures are packed into a WAD that is saved as a temporary file
 * and loaded. One loader serves the whole list, so each load replaces the previous grid. A failed
 * or disabled rendering is passed on as empty bytes, which the WAD builder replaces with the
 * placeholder, so each candidate still gets a lump.
 */
#include "render_soft/r_voxelsprites.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "Base/m_sha1.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_voxelsprites.h"
#include "render_soft/r_voxelformats.h"
#include "render_soft/r_voxelmodels.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_manager.h"
#include "resources/png_codec.h"
#include "resources/tz_patchwriter.h"
#include "resources/v_nearestcolor.h"
#include "resources/w_names.h"
#include "resources/v_palette.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

namespace {

constexpr std::array<std::string_view, 4> VOXELEXTENSIONS = {".QZVOX", ".QZMESH", ".KVX", ".VOX"};

bool IsSpriteStart(const std::string& name) { return name == "S_START" || name == "SS_START"; }
bool IsSpriteEnd(const std::string& name) { return name == "S_END" || name == "SS_END"; }

std::string CutAtDot(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

constexpr int32_t PLACEHOLDERSIZE = 128;

std::vector<uint8_t> EncodePlaceholder() {
  TPNGObject png;
  png.CreateImage(PNG_RGB, 8, PLACEHOLDERSIZE, PLACEHOLDERSIZE);
  for (int32_t y = 0; y < PLACEHOLDERSIZE; y++) {
    uint8_t* row = png.ScanLine(y);
    if (!row) return {};
    for (int32_t x = 0; x < PLACEHOLDERSIZE; x++) {
      const bool edge = x < 2 || y < 2 || x >= PLACEHOLDERSIZE - 2 || y >= PLACEHOLDERSIZE - 2;
      // Three bytes per pixel: a white border two pixels wide around black.
      std::fill_n(row + 3 * x, 3, static_cast<uint8_t>(edge ? 255 : 0));
    }
  }
  TDMemoryStream stream;
  png.SaveToStream(stream);
  if (png.HasError()) return {};
  return {stream.Data(), stream.Data() + stream.Size()};
}

// Two cells to spare, even, at most 256.
int32_t PictureGridSize(int32_t largest) { return largest < VOXEL_GRIDMAX ? (largest + 2) & ~1 : largest; }

// Written under a name of this engine's own, then renamed into place: two
// engines making the same file never write into one another's, and an
// engine that reads the name never sees half a file.
bool SaveInPlace(const std::vector<uint8_t>& wad, const std::string& path) {
  const std::string partial = path + "." + std::to_string(std::random_device{}()) + ".partial";
  bool written = false;
  {
    // The inner block destroys the file object before the rename, and a short write counts as a
    // failure.
    TFile file(partial, 0);
    const auto size = static_cast<int32_t>(wad.size());
    written = file.IOResult() == 0 && file.Write(wad.data(), size) == size;
  }
  std::error_code error;
  if (written) std::filesystem::rename(partial, path, error);
  if (written && !error) return true;
  // Reached after a failed write or rename; an error of the removal itself is ignored.
  std::filesystem::remove(partial, error);
  I_Warning("VX_GenerateVoxelSprites(): Can not write %s\r\n", path);
  return false;
}

}  // namespace

std::string VX_VoxelSpriteLumpName(std::string_view entry) {
  std::string name = CutAtDot(entry);
  // TROOA.KVX becomes TROOA0, while TROOA0.KVX is only cut.
  if (name.size() == 5) name += '0';
  return name;
}

bool VX_SpriteLumpExists(std::string_view name) {
  // The sixth character is left out, so a lump TROOA1 already counts as a picture for TROOA0.
  const std::string prefix = UpperCaseAscii(name.substr(0, 5));
  bool inside = false;
  for (int32_t lump = 0; lump < W_NumLumps(); lump++) {
    const std::string lumpname = char8tostring(W_GetNameForNum(lump));
    if (IsSpriteStart(lumpname)) inside = true;
    else if (IsSpriteEnd(lumpname)) inside = false;
    else if (inside && UpperCaseAscii(lumpname).starts_with(prefix)) return true;
  }
  return false;
}

bool VX_CollectVoxelSpriteFile(std::string_view path, std::vector<std::string>& candidates) {
  std::string upper = UpperCaseAscii(path);
  std::replace(upper.begin(), upper.end(), '/', '\\');
  const std::string file = ExtractName(upper);
  const std::string::size_type dot = file.find('.');
  // Taken from the first dot, so TROOA.OLD.KVX has the extension .OLD.KVX and is refused.
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  // A file without an extension counts only below a folder whose name ends in VOXELS.
  if (extension.empty() ? upper.find("VOXELS\\") == std::string::npos
                        : std::find(VOXELEXTENSIONS.begin(), VOXELEXTENSIONS.end(), extension) ==
                              VOXELEXTENSIONS.end())
    return false;
  const std::string name = CutAtDot(file);
  if (name.size() != 5 && !(name.size() == 6 && name[5] == '0')) return false;
  const std::string lump = VX_VoxelSpriteLumpName(name);
  // Lump names are compared, so TROOA.VOX and TROOA0.KVX clash and the one found first wins.
  for (const std::string& entry : candidates)
    if (VX_VoxelSpriteLumpName(entry) == lump) return false;
  if (VX_SpriteLumpExists(name)) return false;
  // The folder is dropped and the name stays in upper case; Load later looks the file up by this
  // short form.
  candidates.push_back(name + extension);
  return true;
}

std::vector<uint8_t> TVoxelImageLoader::MakeSprite(const uint32_t* palette) const {
  const int32_t n = grid.n;
  // n = 13 gives size 14; the added row and column keep their drawn marks at 0.
  const int32_t size = n + (n & 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size), drawn(pixels.size());
  for (int32_t x = 0; x < n; x++)
    for (int32_t h = 0; h < n; h++)
      for (int32_t z = 0; z < n; z++) {
        const uint32_t colour = grid.At(x, h, z);
        if (colour == 0) continue;
        // Pixels are stored column by column, so x picks the column and h the row in it.
        const size_t i = static_cast<size_t>(x) * size + static_cast<size_t>(h);
        pixels[i] = static_cast<uint8_t>(V_NearestColorIndex(palette, colour, 0, 255));
        // A separate mask is needed because every palette index, 0 included, can be a real colour.
        drawn[i] = 1;
        break;
      }
  return TZ_WriteMaskedPatch(pixels.data(), drawn.data(), size, size, size, size / 2);
}

bool TVoxelImageLoader::Take(std::unique_ptr<TVoxelGrid> loaded) {
  // A null result leaves a grid of size 0, so a failed load never shows the previous model.
  grid = loaded ? std::move(*loaded) : TVoxelGrid(0);
  return loaded != nullptr;
}

bool TVoxelImageLoader::LoadQZVOX(std::string_view text, const std::string& name) {
  // Emptied before the reader runs, so the old cells are not held while the new grid is built.
  grid = TVoxelGrid(0);
  return Take(VX_ReadQZVOX(text, name));
}

bool TVoxelImageLoader::LoadQZMESH(std::span<const uint8_t> data, const std::string& name) {
  grid = TVoxelGrid(0);
  return Take(VX_ReadQZMESH(data, name));
}

bool TVoxelImageLoader::LoadKVX(std::span<const uint8_t> data, const std::string& name) {
  grid = TVoxelGrid(0);
  return Take(VX_ReadKVX(data, name, PictureGridSize));
}

bool TVoxelImageLoader::LoadVOX(std::span<const uint8_t> data, const std::string& name) {
  grid = TVoxelGrid(0);
  return Take(VX_ReadVOX(data, name));
}

bool TVoxelImageLoader::Load(const std::string& entry) {
  // Needed here too, since a failed read returns before any of the loaders clears the grid.
  grid = TVoxelGrid(0);
  const std::string extension = UpperCaseAscii(ExtractExt(entry));
  const bool kvx = extension != ".QZVOX" && extension != ".QZMESH" && extension != ".VOX";
  std::vector<uint8_t> bytes;
  if (!(kvx ? VX_ReadKVXFileBytes(entry, bytes) : VX_ReadVoxelFileBytes(entry, bytes))) return false;
  if (kvx) return LoadKVX(bytes, entry);
  if (extension == ".QZVOX")
    return LoadQZVOX(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), entry);
  if (extension == ".QZMESH") return LoadQZMESH(bytes, entry);
  return LoadVOX(bytes, entry);
}

std::vector<uint8_t> VX_RenderVoxelSprite(TVoxelImageLoader& loader, const std::string& entry, const uint32_t* palette) {
  if (!loader.Load(entry)) return {};
  return loader.MakeSprite(palette);
}

const std::vector<uint8_t>& VX_PlaceholderSprite() {
  // Encoded on the first call; the reference stays valid for later callers.
  static const std::vector<uint8_t> placeholder = EncodePlaceholder();
  return placeholder;
}

std::vector<uint8_t> VX_BuildVoxelSpriteWad(const std::vector<std::string>& candidates, TVoxelSpriteRenderer render) {
  if (candidates.empty()) return {};
  TWadWriter writer;
  // Once loaded, the markers make these lumps count in VX_SpriteLumpExists.
  writer.AddSeparator("SS_START");
  for (const std::string& entry : candidates) {
    std::vector<uint8_t> picture = render(entry);
    if (picture.empty()) picture = VX_PlaceholderSprite();
    writer.AddData(VX_VoxelSpriteLumpName(entry), picture.data(), static_cast<int32_t>(picture.size()));
  }
  writer.AddSeparator("SS_END");
  TDMemoryStream stream;
  writer.SaveToStream(stream);
  return {stream.Data(), stream.Data() + stream.Size()};
}

void VX_GenerateVoxelSpritesNow() {
  std::vector<std::string> candidates;
  PAK_ForEachEntryName([&candidates](const std::string& path) { VX_CollectVoxelSpriteFile(path, candidates); });
  if (candidates.empty()) return;
  // The grid lives only while the pictures are made.
  std::unique_ptr<TVoxelImageLoader> loader;
  if (r_generatespritesfromvoxels) {
    V_InitPalette32Plain();
    // Without a palette there is no loader, and each candidate gets the placeholder just as with
    // the setting off.
    if (PlainPalette32) loader = std::make_unique<TVoxelImageLoader>();
  }
  const std::vector<uint8_t> wad = VX_BuildVoxelSpriteWad(candidates, [&loader](const std::string& entry) {
    return loader ? VX_RenderVoxelSprite(*loader, entry, PlainPalette32) : std::vector<uint8_t>{};
  });
  loader.reset();
  const std::string name =
      "voxelsprite_" + MakeIdentifier(SHA1BufferText(wad.data(), static_cast<int64_t>(wad.size()))) + ".wad";
  const std::string path = I_NewTempFile(name);
  if (!SaveInPlace(wad, path)) return;
  W_RuntimeLoad(path, false);
}

void VX_InstallVoxelSpriteGenerator() { VX_VoxelSpriteGenerator = VX_GenerateVoxelSpritesNow; }
