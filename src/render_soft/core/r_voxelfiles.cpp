/*
 * Fetches the raw bytes of a voxel file from the first source that has it. Both public functions
 * open a stream by name, and the KVX one goes on to a second stream and then to a voxel lump. Each
 * attempt writes to the same vector, so its contents mean something only after a true result.
 */
#include "render_soft/core/r_voxelfiles.h"

#include <string_view>

#include "Base/m_paths.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "resources/w_wad.h"

namespace {

// The whole stream; false when it did not open or read short.
bool ReadStream(TPakStream& stream, std::vector<uint8_t>& out) {
  if (!stream.IsOpen()) return false;
  const int32_t size = stream.Size();
  // Tested before the cast, which would turn a negative size into a huge one.
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  return stream.Read(out.data(), size) == size;
}

bool ReadKVXFile(const std::string& name, std::vector<uint8_t>& out) {
  if (VX_ReadVoxelFileBytes(name, out)) return true;
  TPakStream stream(name, "VOXELS", std::string_view(), 3);
  return ReadStream(stream, out);
}

// The voxel lump named like the file without folder and extension.
bool ReadKVXLump(const std::string& name, std::vector<uint8_t>& out) {
  const std::string file = ExtractName(name);
  const std::string base = file.substr(0, file.size() - ExtractExt(file).size());
  // The search is limited to the voxel namespace, so a lump of that name elsewhere is not taken.
  const int32_t lump = W_CheckNumForName(base, WNS_VOXELS);
  if (lump < 0) return false;
  out.resize(static_cast<size_t>(W_LumpLength(lump)));
  W_ReadLump(lump, out.data());
  return true;
}

}  // namespace

bool VX_ReadVoxelFileBytes(const std::string& name, std::vector<uint8_t>& out) {
  // The hook may be unset; the stream then gets no folder list.
  const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
  TPakStream stream(name, "VOXELS", folders, 2);
  return ReadStream(stream, out);
}

bool VX_ReadKVXFileBytes(const std::string& name, std::vector<uint8_t>& out) {
  // "barrel" is tried as written, then as "barrel.KVX", then as a lump. A dot anywhere in the
  // name, even in a folder, skips the second step.
  return ReadKVXFile(name, out) || (name.find('.') == std::string::npos && ReadKVXFile(name + ".KVX", out)) ||
         ReadKVXLump(name, out);
}
