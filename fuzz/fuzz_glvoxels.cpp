// The OpenGL build's voxel readers over random bytes (the first byte chooses
// KVX, VOX, QZMESH or QZVOX): each decoded file goes through the face builder
// and the optimiser inside the scratch grid, QZMESH bytes through the stored
// mesh reader; bytes of 0x80 and above read the rest as a VOXELDEF text
// through the OpenGL build's model hook. Warnings only, and an unknown file
// extension's fatal error. A program of its own: the software build's voxel
// model class must not share it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "OPENGL/gl_voxelgrid.h"
#include "OPENGL/gl_voxelmodel.h"
#include "OPENGL/gl_voxelreaders.h"
#include "render_soft/core/r_voxeldefs.h"
#include "world/info.h"
#include "fuzz_voxelstates.h"

namespace {

void Discard(const std::string&) {}

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

// Every kept quad lies in one plane, and its colour came from the file.
void CheckMesh(const TVoxelMeshOptimizer* mesh) {
  if (!mesh) return;
  for (int32_t i = 0; i < mesh->Count(); i++) {
    const VoxelQuad& q = mesh->Quad(i);
    if (!q.valid || q.axis == ' ' || q.color > 0xFFFFFF) __builtin_trap();
  }
}

void BuildFile(uint8_t format, std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The full passes are quadratic; the first byte's high bits pick them for
  // small inputs only.
  vx_maxoptimizerpasscount = bytes.size() < 4096 ? (format >> 2) % 4 : 0;
  switch (format % 4) {
    case 0: CheckMesh(glx_BuildKVXMesh(bytes, "f.kvx", 1).get()); break;
    case 1: CheckMesh(glx_BuildVOXMesh(bytes, "f.vox", 3, 2).get()); break;
    case 2: {
      qzmesh_t mesh;
      if (glx_ReadQZMESH(bytes, "f.qzmesh", mesh) && mesh.quads.size() * 52 + 16 > bytes.size()) __builtin_trap();
      break;
    }
    default: CheckMesh(glx_BuildQZVOXMesh(text, "f.qzvox", 0, 0.5f).get()); break;
  }
}

void ParseDefinitions(std::string_view text) {
  TFuzzVoxelStates table;
  glx_InstallVoxelModelLoader();
  try {
    SC_DoParseVoxelDefinition(text);
  } catch (const TFuzzFatal&) {
  }
  TFuzzVoxelStates::CheckMappings();
  for (const voxeldef_t& d : voxeldefs)
    if (d.floatscale < VOXELDEF_MINFLOATSCALE) __builtin_trap();
  VX_ShutDownVoxelDefinitions();
  VX_ModelLoader = {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  PrintHook = Discard;
  I_FatalHandler = ThrowFatal;
  VX_AllocateGrid();
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] >= 0x80) ParseDefinitions(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  else BuildFile(data[0], rest);
  return 0;
}
