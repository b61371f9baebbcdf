// Feeds random bytes to the voxel readers and the run builder (the first
// byte chooses KVX, VOX, QZMESH or QZVOX), or as a VOXELDEF text to the
// definition parser against a small state table. Warnings only. The sprite
// picture loaders read the same bytes; their front view must pass the
// column-post check.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelformats.h"
#include "render_soft/r_voxelsprites.h"
#include "resources/t_patch.h"
#include "world/info.h"
#include "fuzz_voxelstates.h"

namespace {

void Discard(const std::string&) {}

// Large grids take long to build and find nothing new.
constexpr int32_t kLargestBuiltGrid = 64;

std::array<uint32_t, 256> Palette() {
  std::array<uint32_t, 256> p;
  for (uint32_t i = 0; i < 256; i++) p[i] = (i * 37 % 256) << 16 | (i * 91 % 256) << 8 | i;
  return p;
}

// The sprite picture loader's view of the same bytes must be a picture the
// post reader accepts.
void CheckSprite(uint8_t format, std::span<const uint8_t> bytes, const uint32_t* palette) {
  TVoxelImageLoader loader;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool loaded = false;
  switch (format % 4) {
    case 0: loaded = loader.LoadKVX(bytes, "f.kvx"); break;
    case 1: loaded = loader.LoadVOX(bytes, "f.vox"); break;
    case 2: loaded = loader.LoadQZMESH(bytes, "f.qzmesh"); break;
    default: loaded = loader.LoadQZVOX(text, "f.qzvox"); break;
  }
  if (!loaded) {
    if (loader.grid.n != 0) __builtin_trap();
    return;
  }
  const std::vector<uint8_t> picture = loader.MakeSprite(palette);
  TDMemoryStream stream;
  stream.Write(picture.data(), static_cast<int32_t>(picture.size()));
  if (!T_IsPatchInFile(stream, 0, static_cast<int32_t>(picture.size()))) __builtin_trap();
}

void BuildFile(uint8_t format, std::span<const uint8_t> bytes) {
  std::unique_ptr<TVoxelGrid> grid;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  switch (format % 4) {
    case 0: grid = VX_ReadKVX(bytes, "f.kvx"); break;
    case 1: grid = VX_ReadVOX(bytes, "f.vox"); break;
    case 2: grid = VX_ReadQZMESH(bytes, "f.qzmesh"); break;
    default: grid = VX_ReadQZVOX(text, "f.qzvox"); break;
  }
  static const std::array<uint32_t, 256> palette = Palette();
  CheckSprite(format, bytes, palette.data());
  if (!grid) return;
  if (grid->n > kLargestBuiltGrid) return;
  if (format % 4 != 2) VX_RemoveInteriorVoxels(*grid);
  VX_MarkEmptyColumns(*grid);
  const auto frame = VX_BuildVoxelFrame(*grid, FRACUNIT, palette.data());
  for (const voxellevel_t& level : frame->levels)
    for (const voxelrun_t* head : level.columns)
      for (const voxelrun_t* r = head; r; r = r->next)
        if (r->colorindex == 0 || r->start + r->length > grid->n) __builtin_trap();
}

void ParseDefinitions(std::string_view text) {
  TFuzzVoxelStates table;
  SC_DoParseVoxelDefinition(text);
  VX_ComputeVoxelExtents();
  TFuzzVoxelStates::CheckMappings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  PrintHook = Discard;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] >= 0x80) ParseDefinitions(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  else BuildFile(data[0], rest);
  return 0;
}
