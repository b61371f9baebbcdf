#include "render_soft/r_voxelformats.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/sc_engine.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int64_t kPaletteBytes = 768;
constexpr int64_t kKVXHeader = 28;
constexpr int64_t kVOXHeader = 12;
constexpr int64_t kQZMESHHeader = 16;
constexpr int64_t kQZMESHQuad = 52;
constexpr int64_t kQZMESHVoxel = 7;

std::unique_ptr<TVoxelGrid> Damaged(const char* loader, const std::string& name) {
  I_Warning("%s(): File %s is damaged\r\n", loader, name);
  return nullptr;
}

// Low byte red, next green, next blue.
uint32_t RedFirstColor(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

int32_t At32(std::span<const uint8_t> data, int64_t offset) { return GetLE32(data.data() + offset); }

bool InSizeRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

std::array<uint32_t, 256> TrailingPalette(std::span<const uint8_t> data) {
  return VX_FilePalette(data.last<768>());
}

// The slabs of KVX column (x, y) inside [first, last) of the data.
void ReadKVXSlabs(std::span<const uint8_t> data, int64_t first, int64_t last, int32_t zsiz,
                  const std::array<uint32_t, 256>& palette, TVoxelGrid& grid, int32_t gx, int32_t gz,
                  int32_t c) {
  int64_t p = first;
  while (p + 3 <= last) {
    const int32_t ztop = data[static_cast<size_t>(p)];
    const int32_t zleng = data[static_cast<size_t>(p + 1)];
    p += 3;
    if (p + zleng > last) return;
    for (int32_t i = 0; i < zleng; i++) {
      const int32_t z = ztop + i;
      if (z < zsiz) grid.At(gx, z + c, gz) = palette[data[static_cast<size_t>(p + i)]];
    }
    p += zleng;
  }
}

// A placement offset raised to 0, then lowered until offset + size < n.
int32_t Placement(int64_t value, int32_t size, int32_t n) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, 0), n - 1 - size));
}

}  // namespace

std::array<uint32_t, 256> VX_FilePalette(std::span<const uint8_t, 768> triples) {
  std::array<int32_t, 768> c;
  for (size_t i = 0; i < 768; i += 3) {
    const bool zero = triples[i] == 0 && triples[i + 1] == 0 && triples[i + 2] == 0;
    c[i] = triples[i];
    c[i + 1] = triples[i + 1];
    c[i + 2] = zero ? 1 : triples[i + 2];
  }
  const int32_t largest = *std::max_element(c.begin(), c.end());
  if (largest > 0 && largest < 255) {
    const double factor = std::min(255.0 / largest, 4.0);
    for (int32_t& v : c) v = static_cast<int32_t>(std::clamp<int64_t>(M_RoundExtended(v * factor), 0, 255));
  }
  std::array<uint32_t, 256> out;
  for (size_t i = 0; i < 256; i++)
    out[i] = static_cast<uint32_t>(c[3 * i]) << 16 | static_cast<uint32_t>(c[3 * i + 1]) << 8 |
             static_cast<uint32_t>(c[3 * i + 2]);
  return out;
}

std::unique_ptr<TVoxelGrid> VX_ReadQZMESH(std::span<const uint8_t> data, const std::string& name) {
  const auto size = static_cast<int64_t>(data.size());
  if (size < 4) return Damaged("R_LoadQZMESH", name);
  if (!std::equal(data.begin(), data.begin() + 4, "QZMS")) {
    I_Warning("R_LoadQZMESH(): File %s does not have QZMESH magic header!\r\n", name);
    return nullptr;
  }
  if (size < kQZMESHHeader) return Damaged("R_LoadQZMESH", name);
  if (const int32_t version = At32(data, 4); version != 1) {
    I_Warning("R_LoadQZMESH(): File %s is from unsupported version = %d!\r\n", name, version);
    return nullptr;
  }
  const int32_t n = At32(data, 8);
  const int64_t quads = At32(data, 12);
  if (!InSizeRange(n, 1, VOXEL_GRIDMAX) || quads < 0) return Damaged("R_LoadQZMESH", name);
  const int64_t countat = kQZMESHHeader + kQZMESHQuad * quads;
  if (countat + 4 > size) return Damaged("R_LoadQZMESH", name);
  const int64_t voxels = At32(data, countat);
  if (voxels < 0 || countat + 4 + kQZMESHVoxel * voxels > size) return Damaged("R_LoadQZMESH", name);
  auto grid = std::make_unique<TVoxelGrid>(n);
  for (int64_t i = 0; i < voxels; i++) {
    const int64_t at = countat + 4 + kQZMESHVoxel * i;
    const int32_t x = data[static_cast<size_t>(at)], h = data[static_cast<size_t>(at + 1)],
                  z = data[static_cast<size_t>(at + 2)];
    if (x >= n || h >= n || z >= n) return Damaged("R_LoadQZMESH", name);
    grid->At(x, h, z) = RedFirstColor(static_cast<uint32_t>(At32(data, at + 3)));
  }
  return grid;
}

std::unique_ptr<TVoxelGrid> VX_ReadQZVOX(std::string_view text, const std::string& name) {
  TScriptEngine sc(text);
  if (!sc.GetInteger() || !InSizeRange(sc.Number(), 1, VOXEL_GRIDMAX)) return Damaged("VX_LoadQZVOX", name);
  const int32_t n = sc.Number();
  auto grid = std::make_unique<TVoxelGrid>(n);
  for (int32_t x = 0; x < n; x++)
    for (int32_t h = 0; h < n; h++)
      for (int32_t z = 0; z < n;) {
        // An early end leaves the other cells empty.
        if (!sc.GetString()) return grid;
        if (sc.MatchString("skip")) {
          if (!sc.GetInteger()) return sc.AtEnd() ? std::move(grid) : Damaged("VX_LoadQZVOX", name);
          if (sc.Number() < 0) return Damaged("VX_LoadQZVOX", name);
          z = static_cast<int32_t>(std::min<int64_t>(int64_t{z} + sc.Number(), n));
          continue;
        }
        sc.UnGet();
        if (!sc.GetInteger()) return Damaged("VX_LoadQZVOX", name);
        grid->At(x, h, z++) = RedFirstColor(static_cast<uint32_t>(sc.Number()));
      }
  return grid;
}

int32_t VX_KVXModelGridSize(int32_t largest) { return largest + 1; }

std::unique_ptr<TVoxelGrid> VX_ReadKVX(std::span<const uint8_t> data, const std::string& name, TKVXGridSize gridsize) {
  const auto size = static_cast<int64_t>(data.size());
  if (size < kKVXHeader + kPaletteBytes) return Damaged("VX_LoadKVX", name);
  const int64_t numbytes = At32(data, 0);
  const int32_t xsiz = At32(data, 4), ysiz = At32(data, 8), zsiz = At32(data, 12);
  if (!InSizeRange(xsiz, 0, VOXEL_GRIDMAX - 1) || !InSizeRange(ysiz, 0, VOXEL_GRIDMAX - 1) ||
      !InSizeRange(zsiz, 0, VOXEL_GRIDMAX - 1))
    return Damaged("VX_LoadKVX", name);
  // The first level's tables and slabs, before the palette.
  const int64_t slabs = kKVXHeader + 4 * (int64_t{xsiz} + 1) + 2 * int64_t{xsiz} * (ysiz + 1);
  const int64_t end = 4 + numbytes;
  if (numbytes < 0 || end > size - kPaletteBytes || slabs > end) return Damaged("VX_LoadKVX", name);
  const int32_t n = gridsize(std::max({xsiz, ysiz, zsiz}));
  const int32_t a = Placement(n / 2 - int64_t{At32(data, 16)} / 256, xsiz, n);
  const int32_t b = Placement(n / 2 - int64_t{At32(data, 20)} / 256, ysiz, n);
  const int32_t c = Placement(n - int64_t{At32(data, 24)} / 256, zsiz, n);
  const std::array<uint32_t, 256> palette = TrailingPalette(data);
  auto grid = std::make_unique<TVoxelGrid>(n);
  const int64_t xyoffsets = kKVXHeader + 4 * (int64_t{xsiz} + 1);
  for (int32_t x = 0; x < xsiz; x++) {
    const int64_t column = kKVXHeader + int64_t{At32(data, kKVXHeader + 4 * int64_t{x})};
    for (int32_t y = 0; y < ysiz; y++) {
      const int64_t at = xyoffsets + 2 * (int64_t{x} * (ysiz + 1) + y);
      const int64_t first = column + GetLE16(data.data() + at);
      const int64_t last = column + GetLE16(data.data() + at + 2);
      // Offsets outside the slab data are ignored.
      if (first < slabs || last > end || first > last) continue;
      ReadKVXSlabs(data, first, last, zsiz, palette, *grid, x + a, n - 1 - (y + b), c);
    }
  }
  return grid;
}

std::unique_ptr<TVoxelGrid> VX_ReadVOX(std::span<const uint8_t> data, const std::string& name) {
  const auto size = static_cast<int64_t>(data.size());
  if (size < kVOXHeader + kPaletteBytes) return Damaged("VX_LoadVOX", name);
  const int32_t xs = At32(data, 0), ys = At32(data, 4), zs = At32(data, 8);
  if (!InSizeRange(xs, 1, VOXEL_GRIDMAX) || !InSizeRange(ys, 1, VOXEL_GRIDMAX) || !InSizeRange(zs, 1, VOXEL_GRIDMAX))
    return Damaged("VX_LoadVOX", name);
  if (kVOXHeader + int64_t{xs} * ys * zs > size - kPaletteBytes) return Damaged("VX_LoadVOX", name);
  const int32_t n = std::max({xs, ys, zs});
  const std::array<uint32_t, 256> palette = TrailingPalette(data);
  auto grid = std::make_unique<TVoxelGrid>(n);
  const int32_t dx = (n - xs) / 2, dy = (n - ys) / 2, dz = (n - zs) / 2;
  size_t at = kVOXHeader;
  for (int32_t x = 0; x < xs; x++)
    for (int32_t y = 0; y < ys; y++)
      for (int32_t z = 0; z < zs; z++) {
        const uint8_t index = data[at++];
        if (index != 255) grid->At(x + dx, z + dz, n - 1 - (y + dy)) = palette[index];
      }
  return grid;
}
