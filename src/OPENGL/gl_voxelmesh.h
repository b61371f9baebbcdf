// The quads of a voxel mesh and the optimiser that merges coplanar quads of
// one colour before the mesh is recorded into a display list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct VoxelQuad {
  uint32_t color;  // 0x00RRGGBB
  float corners[4][3];  // x, y, z in drawing order
  uint8_t valid;  // 0 once merged away
  char axis;  // 'x', 'y' or 'z': the coordinate all four corners share; ' ' none
};

// The colour texture's texel of a colour (6 bits a channel) and the texture
// coordinate of that texel's centre.
int32_t glx_VoxelColorTexel(uint32_t color);
void glx_VoxelColorTexCoord(uint32_t color, float& s, float& t);
// 0x00BBGGRR <-> 0x00RRGGBB.
uint32_t VX_SwapRedBlue(uint32_t color);

// Where a stored or built QZVOX-style mesh corner lands in model space.
struct TQZVOXPlacement {
  float cx, cy, cz, s;
  // s = scale * -1/128 and the centre of an n-cell cube, lowered by offset.
  static TQZVOXPlacement ForVolume(int32_t n, float offset, float scale);
  void Place(const float* corner, float out[3]) const {
    out[0] = cx - corner[0] * s;
    out[1] = corner[1] * s - cy;
    out[2] = corner[2] * s - cz;
  }
};

class TVoxelMeshOptimizer {
 public:
  virtual ~TVoxelMeshOptimizer() = default;

  void AddQuad(uint32_t color, float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
               float z3, float x4, float y4, float z4);
  // Full passes or the fast pass, by vx_maxoptimizerpasscount (kept in 0..3).
  void Optimize();
  // Merges each quad with every later one; then compacts the array.
  void OptimizePass();
  // Merges each quad with the 128 that follow it; then compacts.
  void FastOptimize();
  // glBegin (GL_QUADS), the valid quads with their colour texels, glEnd.
  void DrawQuads();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(quads_.size()); }
  const VoxelQuad& Quad(int32_t i) const { return quads_[static_cast<size_t>(i)]; }

  // Puts the corners in the order (low u, low v), (low u, high v), (high u,
  // high v), (high u, low v) of the plane's two coordinates.
  static void NormalizeQuad(VoxelQuad& quad);
  // Stretches a over b when they share exactly one edge in one plane; b then
  // goes invalid.
  static void MergeQuads(VoxelQuad& a, VoxelQuad& b);

 protected:
  virtual void EmitVertex(const float* corner);

 private:
  void Compact();

  std::vector<VoxelQuad> quads_;  // its size is the capacity
  int32_t count_ = 0;
};

// KVX meshes: corner (x, y, z) drawn at (x, z, -y).
class TVoxelMeshOptimizerKVX : public TVoxelMeshOptimizer {
 protected:
  void EmitVertex(const float* corner) override;
};

// Cell-corner meshes of QZVOX, VOX and QZMESH files, drawn through a placement.
class TVoxelMeshOptimizerQZVOX : public TVoxelMeshOptimizer {
 public:
  explicit TVoxelMeshOptimizerQZVOX(const TQZVOXPlacement& placement) : placement(placement) {}
  TQZVOXPlacement placement;

 protected:
  void EmitVertex(const float* corner) override;
};

// A new display list holding the optimiser's quads.
int32_t glx_CompileVoxelMesh(TVoxelMeshOptimizer& mesh);
