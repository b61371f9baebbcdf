/*
 * Reads four voxel file formats into display lists. QZVOX and VOX decode to a cube that goes
 * through the scratch colour grid, while KVX decodes into the same memory as palette indices; all
 * three are optimised before recording. QZMESH already holds quads, so it needs neither grid nor
 * optimiser and is drawn as stored. A missing grid or unusable volume data travels up as a null
 * mesh and becomes list -1.
 */
#include "OPENGL/gl_voxelreaders.h"

#include <GL/gl.h>

#include <algorithm>

#include "Base/i_error.h"
#include "OPENGL/gl_voxelgrid.h"
#include "render_soft/core/r_voxeldecode.h"
#include "render_soft/core/r_voxelfiles.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int64_t kQZMESHHeader = 16;
// 4 bytes of colour and 4 corners of 3 four-byte integers: 4 + 48 = 52.
constexpr int64_t kQZMESHQuad = 52;

std::unique_ptr<TVoxelMeshOptimizer> Damaged(const std::string& name) {
  glx_WarnDamagedVoxel(name);
  return nullptr;
}

std::unique_ptr<TVoxelMeshOptimizer> Optimized(std::unique_ptr<TVoxelMeshOptimizer> mesh) {
  mesh->Optimize();
  return mesh;
}

// The six neighbour states of a KVX cell; outside the volume is empty.
uint8_t KVXNeighbours(const kvxvolume_t& v, int32_t x, int32_t y, int32_t z) {
  // The range test must come first: cells outside the volume were not emptied for this model and
  // may lie outside the buffer.
  const auto solid = [&](int32_t i, int32_t j, int32_t k) {
    return i >= 0 && i < v.xsiz && j >= 0 && j < v.ysiz && k >= 0 && k < v.zsiz && VX_IndexCell(i, j, k) >= 0;
  };
  return VX_NeighbourBits(solid, x, y, z);
}

// Runs of equal cells along z become one box each.
void AddKVXColumns(TVoxelMeshOptimizer& mesh, const kvxvolume_t& v, float scale) {
  const float s = scale * (-1.0f / 128.0f);
  // Pivots are in 1/256 of a cell. With scale 1 an xpivot of 2560 gives px = -10/128, and the low
  // corner of cell 10, at px + 10/128, lands on 0.
  const float px = static_cast<float>(v.xpivot) * s / 256.0f;
  const float py = static_cast<float>(v.ypivot) * s / 256.0f;
  const float pz = static_cast<float>(v.zpivot) * s / 256.0f;
  for (int32_t x = 0; x < v.xsiz; x++)
    for (int32_t y = 0; y < v.ysiz; y++)
      for (int32_t k = 0; k < v.zsiz;) {
        const int16_t index = VX_IndexCell(x, y, k);
        if (index < 0) {
          k++;
          continue;
        }
        const uint8_t bits = KVXNeighbours(v, x, y, k);
        // Cells join only with the same palette index and the same bits. Two joined cells cover
        // each other along z, so equal bits mean solid cells beyond both ends of the run, and a
        // box longer than one cell gets no z faces. The exposed end cell of a column is thus a box
        // of its own.
        int32_t n = 1;
        while (k + n < v.zsiz && VX_IndexCell(x, y, k + n) == index && KVXNeighbours(v, x, y, k + n) == bits) n++;
        const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Neighbouring boxes compute a shared corner from the same cell number by the same
        // formula, so the exact comparison in MergeQuads can find it.
        VX_AddBoxFaces(mesh, v.palette[static_cast<size_t>(index)], bits, px - fx * s, fy * s - py,
                       static_cast<float>(k) * s - pz, px - (fx + 1) * s, (fy + 1) * s - py,
                       static_cast<float>(k + n) * s - pz);
        k += n;
      }
}

float CornerValue(std::span<const uint8_t> data, int64_t at) {
  // The cast through int32_t keeps the sign of negative corners.
  return static_cast<float>(static_cast<int32_t>(GetLE32(data.data() + at)));
}

int32_t CompileMesh(std::unique_ptr<TVoxelMeshOptimizer> mesh) { return mesh ? glx_CompileVoxelMesh(*mesh) : -1; }

}  // namespace

void glx_WarnDamagedVoxel(const std::string& name) {
  I_Warning("TVoxelModel.Create(): Damaged voxel file %s\r\n", name);
}

std::unique_ptr<TVoxelMeshOptimizer> glx_BuildQZVOXMesh(std::string_view text, const std::string& name, float offset,
                                                        float scale) {
  if (!vx_grid) return nullptr;
  const std::unique_ptr<TVoxelGrid> grid = VX_DecodeQZVOX(text, true);
  return grid ? Optimized(VX_BuildGridMesh(*grid, offset, scale)) : Damaged(name);
}

std::unique_ptr<TVoxelMeshOptimizer> glx_BuildVOXMesh(std::span<const uint8_t> data, const std::string& name,
                                                      float offset, float scale) {
  if (!vx_grid) return nullptr;
  const std::unique_ptr<TVoxelGrid> grid = VX_DecodeVOX(data);
  return grid ? Optimized(VX_BuildGridMesh(*grid, offset, scale)) : Damaged(name);
}

std::unique_ptr<TVoxelMeshOptimizer> glx_BuildKVXMesh(std::span<const uint8_t> data, const std::string& name,
                                                      float scale) {
  if (!vx_grid) return nullptr;
  kvxvolume_t volume{};
  // Has to run before any cell is stored, as it empties the cells the volume uses. It also keeps
  // the sizes, pivots and palette for building the mesh. Empty is -1 because a cell's byte can be
  // anything from 0 to 255.
  const auto begin = [&](const kvxvolume_t& v) {
    volume = v;
    for (int32_t x = 0; x < v.xsiz; x++)
      for (int32_t y = 0; y < v.ysiz; y++) std::fill_n(&VX_IndexCell(x, y, 0), v.zsiz, int16_t{-1});
    return true;
  };
  const auto cell = [](int32_t x, int32_t y, int32_t z, uint8_t index) { VX_IndexCell(x, y, z) = index; };
  // 1024 x 256 x 256 cells of 2 bytes fill the scratch buffer exactly, so a larger volume has no
  // room.
  const TKVXLimits limits{VX_KVXMAXX, VX_GRIDROW, VX_GRIDROW, true};
  if (!VX_DecodeKVX(data, limits, begin, cell)) return Damaged(name);
  auto mesh = std::make_unique<TVoxelMeshOptimizerKVX>();
  AddKVXColumns(*mesh, volume, scale);
  mesh->Optimize();
  return mesh;
}

bool glx_ReadQZMESH(std::span<const uint8_t> data, const std::string& name, qzmesh_t& out) {
  const auto size = static_cast<int64_t>(data.size());
  // The length is tested first so that the comparison reads nothing past the end of a very short
  // file.
  if (size < 4 || !std::equal(data.begin(), data.begin() + 4, "QZMS")) {
    I_Warning("glx_LoadQZMESH(): File %s does not have QZMESH magic header!\r\n", name);
    return false;
  }
  if (size < kQZMESHHeader) {
    glx_WarnDamagedVoxel(name);
    return false;
  }
  if (const auto version = static_cast<int32_t>(GetLE32(data.data() + 4)); version != 1) {
    I_Warning("glx_LoadQZMESH(): File %s is from unsupported version = %d!\r\n", name, version);
    return false;
  }
  const auto count = static_cast<int32_t>(GetLE32(data.data() + 12));
  // 64-bit arithmetic keeps a huge count from wrapping round. Two quads need 16 + 104 = 120 bytes;
  // a longer file is accepted.
  if (count < 0 || kQZMESHHeader + kQZMESHQuad * int64_t{count} > size) {
    glx_WarnDamagedVoxel(name);
    return false;
  }
  // out is written only after all the checks, so a failure leaves it as it was.
  out.n = static_cast<int32_t>(GetLE32(data.data() + 8));
  out.quads.resize(static_cast<size_t>(count));
  for (int32_t q = 0; q < count; q++) {
    const int64_t at = kQZMESHHeader + kQZMESHQuad * q;
    qzmeshquad_t& quad = out.quads[static_cast<size_t>(q)];
    quad.color = GetLE32(data.data() + at);
    for (int corner = 0; corner < 4; corner++)
      for (int c = 0; c < 3; c++) quad.corners[corner][c] = CornerValue(data, at + 4 + 12 * corner + 4 * c);
  }
  return true;
}

int32_t glx_LoadQZVOX(const std::string& name, float offset, float scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadVoxelFileBytes(name, data)) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  return CompileMesh(glx_BuildQZVOXMesh(text, name, offset, scale));
}

int32_t glx_LoadKVX(const std::string& name, float scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadKVXFileBytes(name, data)) return -1;
  return CompileMesh(glx_BuildKVXMesh(data, name, scale));
}

int32_t glx_LoadVOX(const std::string& name, float offset, float scale) {
  std::vector<uint8_t> data;
  if (!VX_ReadVoxelFileBytes(name, data)) return -1;
  return CompileMesh(glx_BuildVOXMesh(data, name, offset, scale));
}

int32_t glx_LoadQZMESH(const std::string& name, float offset, float scale) {
  std::vector<uint8_t> data;
  qzmesh_t mesh;
  if (!VX_ReadVoxelFileBytes(name, data) || !glx_ReadQZMESH(data, name, mesh)) return -1;
  const TQZVOXPlacement placement = TQZVOXPlacement::ForVolume(mesh.n, offset, scale);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  for (const qzmeshquad_t& quad : mesh.quads) {
    float s, t;
    // The texture lookup wants red in bits 16 to 23, so the stored colour is swapped first.
    glx_VoxelColorTexCoord(VX_SwapRedBlue(quad.color), s, t);
    glTexCoord2f(s, t);
    for (const auto& corner : quad.corners) {
      float placed[3];
      placement.Place(corner, placed);
      glVertex3fv(placed);
    }
  }
  glEnd();
  glEndList();
  return static_cast<int32_t>(list);
}
