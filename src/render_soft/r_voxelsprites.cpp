#include "render_soft/r_voxelsprites.h"

#include <algorithm>
#include <array>

#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "resources/tz_patchwriter.h"
#include "resources/v_nearestcolor.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"

namespace {

constexpr std::array<std::string_view, 4> VOXELEXTENSIONS = {".QZVOX", ".QZMESH", ".KVX", ".VOX"};

bool IsSpriteStart(const std::string& name) { return name == "S_START" || name == "SS_START"; }
bool IsSpriteEnd(const std::string& name) { return name == "S_END" || name == "SS_END"; }

std::string CutAtDot(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

}  // namespace

std::string VX_VoxelSpriteLumpName(std::string_view entry) {
  std::string name = CutAtDot(entry);
  if (name.size() == 5) name += '0';
  return name;
}

bool VX_SpriteLumpExists(std::string_view name) {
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
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  if (extension.empty() ? upper.find("VOXELS\\") == std::string::npos
                        : std::find(VOXELEXTENSIONS.begin(), VOXELEXTENSIONS.end(), extension) ==
                              VOXELEXTENSIONS.end())
    return false;
  const std::string name = CutAtDot(file);
  if (name.size() != 5 && !(name.size() == 6 && name[5] == '0')) return false;
  const std::string lump = VX_VoxelSpriteLumpName(name);
  for (const std::string& entry : candidates)
    if (VX_VoxelSpriteLumpName(entry) == lump) return false;
  if (VX_SpriteLumpExists(name)) return false;
  candidates.push_back(name + extension);
  return true;
}

std::vector<uint8_t> TVoxelImageLoader::MakeSprite(const uint32_t* palette) const {
  const int32_t n = grid.n;
  const int32_t size = n + (n & 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size), drawn(pixels.size());
  for (int32_t x = 0; x < n; x++)
    for (int32_t h = 0; h < n; h++)
      for (int32_t z = 0; z < n; z++) {
        const uint32_t colour = grid.At(x, h, z);
        if (colour == 0) continue;
        const size_t i = static_cast<size_t>(x) * size + static_cast<size_t>(h);
        pixels[i] = static_cast<uint8_t>(V_NearestColorIndex(palette, colour, 0, 255));
        drawn[i] = 1;
        break;
      }
  return TZ_WriteMaskedPatch(pixels.data(), drawn.data(), size, size, size, size / 2);
}
