/*
 * Collects coloured quads, merges neighbours of one colour and plane into larger rectangles, and
 * records the result into a display list. Quads are added first, then optimised, then drawn
 * through a virtual vertex hook that lets each mesh kind place its corners. Merging stretches one
 * quad and only flags the other invalid; compacting at the end of a pass removes the flagged ones
 * and restores the corner order. Colours become coordinates in one texture, so no texture change
 * is needed between quads.
 */
#include "OPENGL/gl_voxelmesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "Base/c_print.h"
#include "Base/m_defaults.h"

namespace {

constexpr int32_t kGrowth = 256;
constexpr int32_t kFastReach = 128;

// The two in-plane coordinates of a quad's axis.
std::array<int, 2> PlaneCoordinates(char axis) {
  if (axis == 'x') return {1, 2};
  if (axis == 'y') return {0, 2};
  return {0, 1};
}

int AxisCoordinate(char axis) { return axis == 'x' ? 0 : axis == 'y' ? 1 : 2; }

char Classify(const VoxelQuad& q) {
  for (int c = 0; c < 3; c++)
    if (q.corners[0][c] == q.corners[1][c] && q.corners[0][c] == q.corners[2][c] && q.corners[0][c] == q.corners[3][c])
      return static_cast<char>('x' + c);
  return ' ';
}

bool Mergeable(const VoxelQuad& a, const VoxelQuad& b) {
  return b.valid && b.axis == a.axis && b.color == a.color;
}

}  // namespace

// Red is the fastest index, then green, then blue. 0xFF8040 gives 63 + 32 * 64 + 16 * 4096 =
// 67647, which is column 63 of row 132.
int32_t glx_VoxelColorTexel(uint32_t color) {
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  return static_cast<int32_t>(r / 4 + (g / 4) * 64 + (b / 4) * 4096);
}

void glx_VoxelColorTexCoord(uint32_t color, float& s, float& t) {
  const int32_t n = glx_VoxelColorTexel(color);
  // The half texel of 1/1024 hits the texel's centre, so linear filtering mixes in no neighbouring
  // colour.
  s = static_cast<float>(n % 512) / 512.0f + 1.0f / 1024.0f;
  t = static_cast<float>(n / 512) / 512.0f + 1.0f / 1024.0f;
}

uint32_t VX_SwapRedBlue(uint32_t color) {
  return (color & 0xFF00FF00u) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}

// The step s is negative. With n = 64, scale 1 and offset 0, s is -1/128 and cy is -0.5: a second
// coordinate of 0 lands at height 0.5 and one of 64 at height 0, so the cube stands on the origin
// and is centred sideways.
TQZVOXPlacement TQZVOXPlacement::ForVolume(int32_t n, float offset, float scale) {
  const float s = scale * (-1.0f / 128.0f);
  const float half = static_cast<float>(n) * s / 2.0f;
  return {half, static_cast<float>(n) * s + offset / 128.0f, half, s};
}

void TVoxelMeshOptimizer::AddQuad(uint32_t color, float x1, float y1, float z1, float x2, float y2, float z2,
                                  float x3, float y3, float z3, float x4, float y4, float z4) {
  if (count_ + 1 > Capacity()) quads_.resize(quads_.size() + kGrowth);
  VoxelQuad& q = quads_[static_cast<size_t>(count_++)];
  q = {color, {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}, {x4, y4, z4}}, 1, ' '};
  q.axis = Classify(q);
  // A quad without a shared coordinate has no plane to merge in; it is not drawn, and Compact
  // drops it.
  if (q.axis == ' ') q.valid = 0;
}

void TVoxelMeshOptimizer::NormalizeQuad(VoxelQuad& quad) {
  const auto [u, v] = PlaneCoordinates(quad.axis);
  const float cu = (quad.corners[0][u] + quad.corners[1][u] + quad.corners[2][u] + quad.corners[3][u]) / 4.0f;
  const float cv = (quad.corners[0][v] + quad.corners[1][v] + quad.corners[2][v] + quad.corners[3][v]) / 4.0f;
  float sorted[4][3];
  bool taken[4] = {false, false, false, false};
  for (const auto& corner : quad.corners) {
    const bool lowu = corner[u] < cu, lowv = corner[v] < cv;
    // Classes are numbered round the rectangle, so the sorted corners form a proper outline for
    // GL_QUADS.
    const int c = lowu ? (lowv ? 0 : 1) : (lowv ? 3 : 2);
    // A degenerate quad has two corners of one class: it keeps its order.
    if (taken[c]) return;
    taken[c] = true;
    std::copy(corner, corner + 3, sorted[c]);
  }
  std::copy(&sorted[0][0], &sorted[0][0] + 12, &quad.corners[0][0]);
}

// The two shared corners of a move to b's two others: squares 0..1 and 1..2 along u become one of
// 0..2. Corners are paired by index, which can leave a's outline crossed when the two were wound
// differently; NormalizeQuad puts that right in Compact.
void TVoxelMeshOptimizer::MergeQuads(VoxelQuad& a, VoxelQuad& b) {
  const int axis = AxisCoordinate(a.axis);
  if (a.corners[0][axis] != b.corners[0][axis]) return;
  const auto [u, v] = PlaneCoordinates(a.axis);
  bool amatched[4] = {}, bmatched[4] = {};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (a.corners[i][u] == b.corners[j][u] && a.corners[i][v] == b.corners[j][v]) amatched[i] = bmatched[j] = true;
  int afirst = -1, alast = -1, matches = 0;
  for (int i = 0; i < 4; i++)
    if (amatched[i]) {
      matches++;
      if (afirst < 0) afirst = i;
      alast = i;
    }
  // Identical quads match in four corners and quads touching at a point in one; neither pair has a
  // single common edge to remove.
  if (matches != 2) return;
  int f = -1, l = -1;
  for (int j = 0; j < 4; j++)
    if (!bmatched[j]) {
      if (f < 0) f = j;
      l = j;
    }
  if (f < 0 || f == l) return;
  a.corners[afirst][u] = b.corners[f][u];
  a.corners[afirst][v] = b.corners[f][v];
  a.corners[alast][u] = b.corners[l][u];
  a.corners[alast][v] = b.corners[l][v];
  b.valid = 0;
}

void TVoxelMeshOptimizer::Compact() {
  int32_t n = 0;
  for (int32_t i = 0; i < count_; i++) {
    if (!quads_[static_cast<size_t>(i)].valid) continue;
    // n never passes i, so copying down in place overwrites no quad still to be read.
    VoxelQuad& kept = quads_[static_cast<size_t>(n++)];
    kept = quads_[static_cast<size_t>(i)];
    NormalizeQuad(kept);
  }
  count_ = n;
  // Rounds to the next multiple of 256 above n: 255 quads keep 256 places, 256 get 512.
  const int32_t capacity = (n + kGrowth) / kGrowth * kGrowth;
  if (capacity != Capacity()) {
    quads_.resize(static_cast<size_t>(capacity));
    quads_.shrink_to_fit();
  }
}

// A quad keeps growing while j runs on, but candidates already passed are not tried again; what
// fits only after the growth waits for another pass.
void TVoxelMeshOptimizer::OptimizePass() {
  for (int32_t i = 0; i < count_; i++) {
    VoxelQuad& a = quads_[static_cast<size_t>(i)];
    if (!a.valid) continue;
    for (int32_t j = i + 1; j < count_; j++)
      if (Mergeable(a, quads_[static_cast<size_t>(j)])) MergeQuads(a, quads_[static_cast<size_t>(j)]);
  }
  Compact();
}

void TVoxelMeshOptimizer::FastOptimize() {
  const int32_t before = count_;
  // Stopping 128 short of the end keeps i + 128 inside the array; a mesh of 128 quads or fewer is
  // merely compacted.
  for (int32_t i = 0; i < count_ - kFastReach; i++) {
    VoxelQuad& a = quads_[static_cast<size_t>(i)];
    if (!a.valid) continue;
    for (int32_t j = i + 1; j <= i + kFastReach; j++)
      if (Mergeable(a, quads_[static_cast<size_t>(j)])) MergeQuads(a, quads_[static_cast<size_t>(j)]);
  }
  Compact();
  if (count_ < before)
    ConsolePrintf("    TVoxelMeshOptimizer.FastOptimize(): Mesh reduced from %d to %d quads.\r\n", before, count_);
  else
    ConsolePrintf("    TVoxelMeshOptimizer.FastOptimize(): Can not reduce mesh complexity, size is %d quads.\r\n",
                  count_);
}

void TVoxelMeshOptimizer::Optimize() {
  vx_maxoptimizerpasscount = std::clamp(vx_maxoptimizerpasscount, 0, 3);
  if (vx_maxoptimizerpasscount == 0) {
    FastOptimize();
    return;
  }
  const int32_t before = count_;
  int32_t passes = 0;
  int32_t last;
  do {
    last = count_;
    OptimizePass();
    passes++;
  } while (passes < vx_maxoptimizerpasscount && count_ != last);
  if (count_ < before)
    ConsolePrintf("    TVoxelMeshOptimizer.Optimize(): Mesh reduced from %d to %d quads, pass count = %d.\r\n", before,
                  count_, passes);
  else
    ConsolePrintf("    TVoxelMeshOptimizer.Optimize(): Can not reduce mesh complexity, size is %d quads.\r\n",
                  count_);
}

void TVoxelMeshOptimizer::DrawQuads() {
  glBegin(GL_QUADS);
  for (int32_t i = 0; i < count_; i++) {
    const VoxelQuad& q = quads_[static_cast<size_t>(i)];
    if (!q.valid) continue;
    float s, t;
    glx_VoxelColorTexCoord(q.color, s, t);
    glTexCoord2f(s, t);
    for (const auto& corner : q.corners) EmitVertex(corner);
  }
  glEnd();
}

void TVoxelMeshOptimizer::EmitVertex(const float* corner) { glVertex3fv(corner); }

void TVoxelMeshOptimizerKVX::EmitVertex(const float* corner) { glVertex3f(corner[0], corner[2], -corner[1]); }

void TVoxelMeshOptimizerQZVOX::EmitVertex(const float* corner) {
  float placed[3];
  placement.Place(corner, placed);
  glVertex3fv(placed);
}

// The list keeps its own copy of the vertices, so the mesh may be freed afterwards.
int32_t glx_CompileVoxelMesh(TVoxelMeshOptimizer& mesh) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  mesh.DrawQuads();
  glEndList();
  return static_cast<int32_t>(list);
}
