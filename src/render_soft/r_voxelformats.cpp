/*
 * Reads four voxel file formats into a square working grid of 0x00RRGGBB cells. The mesh format is
 * parsed here with its sizes checked before use, while the others go through shared decoders. For
 * KVX, two callbacks create the grid and place each cell by the file's pivots. A null result means
 * failure, and the warning names the file.
 */
#include "render_soft/r_voxelformats.h"

#include <algorithm>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int64_t kQZMESHHeader = 16;
constexpr int64_t kQZMESHQuad = 52;
constexpr int64_t kQZMESHVoxel = 7;

std::unique_ptr<TVoxelGrid> Damaged(const char* loader, const std::string& name) {
  I_Warning("%s(): File %s is damaged\r\n", loader, name);
  return nullptr;
}

std::unique_ptr<TVoxelGrid> OrDamaged(std::unique_ptr<TVoxelGrid> grid, const char* loader, const std::string& name) {
  return grid ? std::move(grid) : Damaged(loader, name);
}

// Low byte red, next green, next blue.
uint32_t RedFirstColor(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Does no bounds check, so the caller must have made sure that four bytes exist at the offset.
int32_t At32(std::span<const uint8_t> data, int64_t offset) { return GetLE32(data.data() + offset); }

bool InSizeRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A placement offset raised to 0, then lowered until offset + size < n.
int32_t Placement(int64_t value, int32_t size, int32_t n) {
  // With n = 12 and size 5, a value of 10 is lowered to 6. The size must be below n, or the result
  // turns negative.
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, 0), n - 1 - size));
}

}  // namespace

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
  // The sums are done in 64 bits, so large counts cannot wrap past the size checks. The quads are
  // stepped over unread.
  const int64_t countat = kQZMESHHeader + kQZMESHQuad * quads;
  if (countat + 4 > size) return Damaged("R_LoadQZMESH", name);
  const int64_t voxels = At32(data, countat);
  // With no quads the voxel count sits at offset 16, so a file with one voxel needs 16 + 4 + 7 =
  // 27 bytes.
  if (voxels < 0 || countat + 4 + kQZMESHVoxel * voxels > size) return Damaged("R_LoadQZMESH", name);
  auto grid = std::make_unique<TVoxelGrid>(n);
  for (int64_t i = 0; i < voxels; i++) {
    const int64_t at = countat + 4 + kQZMESHVoxel * i;
    const int32_t x = data[static_cast<size_t>(at)], h = data[static_cast<size_t>(at + 1)],
                  z = data[static_cast<size_t>(at + 2)];
    if (x >= n || h >= n || z >= n) return Damaged("R_LoadQZMESH", name);
    // Each record is three coordinate bytes and a four-byte colour, whose top byte is dropped.
    grid->At(x, h, z) = RedFirstColor(static_cast<uint32_t>(At32(data, at + 3)));
  }
  return grid;
}

std::unique_ptr<TVoxelGrid> VX_ReadQZVOX(std::string_view text, const std::string& name) {
  return OrDamaged(VX_DecodeQZVOX(text, false), "VX_LoadQZVOX", name);
}

int32_t VX_KVXModelGridSize(int32_t largest) { return largest + 1; }

std::unique_ptr<TVoxelGrid> VX_ReadKVX(std::span<const uint8_t> data, const std::string& name, TKVXGridSize gridsize) {
  std::unique_ptr<TVoxelGrid> grid;
  int32_t n = 0, a = 0, b = 0, c = 0;
  const kvxvolume_t* volume = nullptr;
  const auto begin = [&](const kvxvolume_t& v) {
    volume = &v;
    n = gridsize(std::max({v.xsiz, v.ysiz, v.zsiz}));
    // Pivots are in 1/256 cells. The x and y pivots go to the middle of the grid and the z pivot
    // to its bottom, as far as Placement allows.
    a = Placement(n / 2 - int64_t{v.xpivot} / 256, v.xsiz, n);
    b = Placement(n / 2 - int64_t{v.ypivot} / 256, v.ysiz, n);
    c = Placement(n - int64_t{v.zpivot} / 256, v.zsiz, n);
    grid = std::make_unique<TVoxelGrid>(n);
    return true;
  };
  const auto cell = [&](int32_t x, int32_t y, int32_t z, uint8_t index) {
    // begin must have run first, since it sets the grid, the volume and the offsets. File z
    // becomes the height, and file y is mirrored into grid z.
    grid->At(x + a, z + c, n - 1 - (y + b)) = volume->palette[index];
  };
  // One below the grid maximum, because the default grid size is the largest dimension plus 1.
  const TKVXLimits limits{VOXEL_GRIDMAX - 1, VOXEL_GRIDMAX - 1, VOXEL_GRIDMAX - 1, false};
  if (!VX_DecodeKVX(data, limits, begin, cell)) return Damaged("VX_LoadKVX", name);
  return grid;
}

std::unique_ptr<TVoxelGrid> VX_ReadVOX(std::span<const uint8_t> data, const std::string& name) {
  return OrDamaged(VX_DecodeVOX(data), "VX_LoadVOX", name);
}
