/*
 * Turns a level's subsectors into triangle fans for drawing its flats. glx_PreprocessSectors
 * allocates the per-level arrays and then takes one of two paths: with GL nodes the subsector's
 * segs already outline a polygon, otherwise the BSP walk carves one out of a huge square. Both
 * paths end in AddLoop, which appends the points to vertex arrays shared by all sectors and
 * records the range under its sector. The arrays live in level memory, so this must run again for
 * each level, once its sectors, segs and nodes are loaded.
 */
#include "OPENGL/gl_sectorloops.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"

TGLSectorLoop* glx_SectorLoops = nullptr;
TGLFlatVertex* glx_FlatVertexes = nullptr;
TGLFlatTexCoord* glx_FlatTexCoords = nullptr;
int32_t glx_FlatVertexCount = 0;
int32_t glx_FlatVertexCapacity = 0;
uint8_t* sectorrendered = nullptr;
uint8_t* csectorrenderedflatex = nullptr;
uint8_t* fsectorrenderedflatex = nullptr;
uint8_t* sectorrenderedflatex2 = nullptr;
uint8_t* segrendered = nullptr;

namespace {

// 128 map units to the GL unit, in 16.16.
constexpr float kGLUnit = 8388608.0f;

template <class T>
T* LevelArray(int32_t count, const char* name) {
  // An empty list still gets room for one element, so the result is a valid, zeroed pointer.
  const int32_t size = static_cast<int32_t>(sizeof(T)) * (count > 0 ? count : 1);
  void* data = Z_MallocAlias(size, ZONE_LEVEL, nullptr);
  if (!data) I_Error("glx_PreprocessSectors(): Not enough memory for array %s", name);
  std::memset(data, 0, static_cast<size_t>(size));
  return static_cast<T*>(data);
}

void AddLoop(int32_t sector, const std::vector<TGLCarvePoint>& points) {
  const int32_t k = static_cast<int32_t>(points.size());
  // Room is made before any vertex is written, since growing can move both arrays.
  glx_GrowFlatVertexArrays(k);
  if (!glx_FlatVertexes || !glx_FlatTexCoords) return;
  TGLSectorLoop& loop = glx_SectorLoops[sector];
  // The sector's list grows by one record at a time; it starts as the null pointer left by the
  // zeroed array.
  loop.loops = static_cast<TGLFlatLoop*>(
      Z_Realloc(loop.loops, static_cast<int32_t>(sizeof(TGLFlatLoop)) * (loop.loopcount + 1), ZONE_LEVEL, nullptr));
  // The record holds the index of the fan's first vertex, so it must be written before the count
  // advances.
  loop.loops[loop.loopcount++] = {GL_TRIANGLE_FAN, k, glx_FlatVertexCount};
  for (const TGLCarvePoint& p : points) {
    // The x is negated to match the mirrored x of the scene's camera, and the height stays 0. A
    // point at x = 128 map units lands at -1.0, and its texture coordinate is 2.0, as the flat
    // repeats every 64 units.
    glx_FlatVertexes[glx_FlatVertexCount] = {-static_cast<float>(p.x) / kGLUnit, 0.0f,
                                             static_cast<float>(p.y) / kGLUnit};
    glx_FlatTexCoords[glx_FlatVertexCount] = {static_cast<float>(p.x) / 65536.0f / 64.0f,
                                              -static_cast<float>(p.y) / 65536.0f / 64.0f};
    glx_FlatVertexCount++;
  }
}

int32_t SectorOf(const subsector_t& ss) { return ss.Sector ? static_cast<int32_t>(ss.Sector - Sectors) : -1; }

void GLSubsectorLoops(const uint8_t* sectorclosed) {
  std::vector<TGLCarvePoint> points;
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const subsector_t& ss = Subsectors[i];
    const int32_t sector = SectorOf(ss);
    // Fewer than three lines enclose no area.
    if (sector < 0 || sectorclosed[sector] || ss.numlines < 3) continue;
    points.clear();
    // Each seg adds only its start point, because the next seg of a GL subsector begins where it
    // ends.
    for (int32_t s = ss.firstline; s < ss.firstline + ss.numlines; s++)
      points.push_back({Segs[s].Vertex1->x, Segs[s].Vertex1->y});
    AddLoop(sector, points);
  }
}

// Ordinary subsectors may lack the edges that lie on partition lines, so the outline is recovered
// by cutting with every partition on the way down and then with the segs.
void CarveSubsector(int32_t subsector, const std::vector<TGLDivline>& partitions) {
  const subsector_t& ss = Subsectors[subsector];
  const int32_t sector = SectorOf(ss);
  if (sector < 0) return;
  // The deepest partition first, then the subsector's own segs.
  std::vector<TGLDivline> clippers(partitions.rbegin(), partitions.rend());
  for (int32_t s = ss.firstline; s < ss.firstline + ss.numlines; s++) {
    const seg_t& seg = Segs[s];
    clippers.push_back({seg.Vertex1->x, seg.Vertex1->y, static_cast<fixed_t>(seg.Vertex2->x - seg.Vertex1->x),
                        static_cast<fixed_t>(seg.Vertex2->y - seg.Vertex1->y)});
  }
  // Starts from a square over the whole fixed-point range, which the clippers cut down to the
  // subsector. Fewer than three remaining points mean no area, and nothing is added.
  std::vector<TGLCarvePoint> points = {
      {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MIN}};
  glx_FlatEdgeClipper(points, clippers.data(), static_cast<int32_t>(clippers.size()));
  if (points.size() >= 3) AddLoop(sector, points);
}

// Each node is met once on a walk of a tree; more steps than nodes means
// the children form a cycle.
void CarveNode(uint32_t number, std::vector<TGLDivline>& partitions, const uint8_t* sectorclosed, int32_t& budget) {
  if (number & NF_SUBSECTOR) {
    const uint32_t sub = number & ~NF_SUBSECTOR;
    if (sub >= static_cast<uint32_t>(NumSubsectors)) return;
    const int32_t sector = SectorOf(Subsectors[sub]);
    if (sector >= 0 && !sectorclosed[sector]) CarveSubsector(static_cast<int32_t>(sub), partitions);
    return;
  }
  if (number >= static_cast<uint32_t>(NumNodes) || --budget < 0)
    I_Error("glx_CarveNode(): Node %u is out of the BSP tree", number);
  const node_t& n = Nodes[number];
  partitions.push_back({n.x, n.y, n.dx, n.dy});
  // The clipper keeps the right side of a line, which is the side of child 0. For child 1 the
  // direction is reversed, so the same test keeps the other side.
  CarveNode(n.children[0], partitions, sectorclosed, budget);
  // Negated as unsigned, because the lowest int has no positive counterpart.
  partitions.back().dx = static_cast<fixed_t>(0u - static_cast<uint32_t>(partitions.back().dx));
  partitions.back().dy = static_cast<fixed_t>(0u - static_cast<uint32_t>(partitions.back().dy));
  CarveNode(n.children[1], partitions, sectorclosed, budget);
  // Each call removes its own partition, so the caller finds the list as it left it.
  partitions.pop_back();
}

}  // namespace

void glx_GrowFlatVertexArrays(int32_t n) {
  // The sum is taken in 64 bits so that it cannot overflow.
  if (glx_FlatVertexCount + int64_t{n} < glx_FlatVertexCapacity) return;
  // The extra 1024 saves growing for every small fan: from empty, a request for 200 gives 1224
  // places. Both arrays share this capacity, so one index serves both.
  glx_FlatVertexCapacity += n + 1024;
  glx_FlatVertexes = static_cast<TGLFlatVertex*>(Z_Realloc(
      glx_FlatVertexes, static_cast<int32_t>(sizeof(TGLFlatVertex)) * glx_FlatVertexCapacity, ZONE_LEVEL, nullptr));
  glx_FlatTexCoords = static_cast<TGLFlatTexCoord*>(Z_Realloc(
      glx_FlatTexCoords, static_cast<int32_t>(sizeof(TGLFlatTexCoord)) * glx_FlatVertexCapacity, ZONE_LEVEL, nullptr));
}

void glx_MarkSectorTextures(int32_t sector) {
  sector_t& sec = Sectors[sector];
  sec.NoTopTextures = sec.NoBottomTextures = true;
  for (int32_t i = 0; i < sec.linecount; i++) {
    const line_t& line = *sec.lines[i];
    // A one-sided line clears both flags at once. The test must come before the loop below, which
    // uses the side numbers as indexes. A sector without lines keeps both flags set.
    if (line.sidenum[0] == -1 || line.sidenum[1] == -1) {
      sec.NoTopTextures = sec.NoBottomTextures = false;
      return;
    }
    for (int32_t side : line.sidenum) {
      if (Sides[side].TopTexture != 0) sec.NoTopTextures = false;
      if (Sides[side].BottomTexture != 0) sec.NoBottomTextures = false;
    }
  }
}

// True for points on the line or to its right: for a line running east, a point below it passes.
// Doubles hold the products, which could overflow 64-bit integers.
bool glx_PointOnDivlineSide(const TGLCarvePoint& point, const TGLDivline& line) {
  const double dx = static_cast<double>(line.x) - point.x;
  const double dy = static_cast<double>(line.y) - point.y;
  return dy * line.dx - dx * line.dy >= 0;
}

TGLCarvePoint glx_DivlineIntersection(const TGLCarvePoint& s, const TGLCarvePoint& e, const TGLDivline& line) {
  const double lx = line.x, ly = line.y;
  const double c2x = lx + line.dx, c2y = ly + line.dy;
  // The fraction of the way from s to e at which the line is crossed. For s (-4, 0), e (4, 8) and
  // a vertical line through x = 0 it is 40 / 80 = 0.5, so the cut is (0, 4).
  const double r = ((s.y - ly) * (c2x - lx) - (s.x - lx) * (c2y - ly)) /
                   ((static_cast<double>(e.x) - s.x) * (c2y - ly) - (static_cast<double>(e.y) - s.y) * (c2x - lx));
  auto round = [](double v) {
    // Ties to even; clamped first, a far intersection stays a valid int.
    v = std::nearbyint(std::fmin(std::fmax(v, -2147483648.0), 2147483647.0));
    // A division of zero by zero gives NaN, which becomes 0 instead of an undefined conversion.
    return static_cast<fixed_t>(std::isnan(v) ? 0 : v);
  };
  return {round(s.x + r * (static_cast<double>(e.x) - s.x)), round(s.y + r * (static_cast<double>(e.y) - s.y))};
}

// Cuts the polygon by one line after another, each working on what the last one left, and stops
// early when no points remain.
void glx_FlatEdgeClipper(std::vector<TGLCarvePoint>& points, const TGLDivline* clippers, int32_t count) {
  // A convex carve gains at most two points per clipper.
  const size_t limit = 4 + 2 * static_cast<size_t>(count);
  std::vector<uint8_t> sides;
  std::vector<TGLCarvePoint> out;
  for (int32_t c = 0; c < count && !points.empty(); c++) {
    const TGLDivline& line = clippers[c];
    const size_t n = points.size();
    sides.resize(n);
    for (size_t i = 0; i < n; i++) sides[i] = glx_PointOnDivlineSide(points[i], line);
    // Each edge that changes sides gets its cut between its ends; the
    // closing edge's cut goes first. Only the kept side stays.
    out.clear();
    // Counts the old points plus the new cuts, before the dropped points are taken off.
    size_t total = n;
    bool closingcut = false;
    TGLCarvePoint first{};
    for (size_t i = 0; i < n; i++) {
      if (sides[i]) out.push_back(points[i]);
      const size_t next = i + 1 == n ? 0 : i + 1;
      if (sides[i] == sides[next]) continue;
      if (++total > limit) I_Error("glx_FlatEdgeClipper(): Too many points in carver");
      const TGLCarvePoint cut = glx_DivlineIntersection(points[i], points[next], line);
      if (next == 0) {
        closingcut = true;
        first = cut;
      } else {
        out.push_back(cut);
      }
    }
    // The points form a ring, so a cut between the last and first point may stand at the front
    // without changing the outline.
    if (closingcut) out.insert(out.begin(), first);
    points.swap(out);
  }
  out.clear();
  for (size_t i = 0; i < points.size(); i++) {
    // The first point is compared with the last, so a repeat across the closing edge goes too. If
    // several points all coincide, none remains.
    const TGLCarvePoint& before = points[(i + points.size() - 1) % points.size()];
    if (points.size() > 1 && points[i].x == before.x && points[i].y == before.y) continue;
    out.push_back(points[i]);
  }
  points.swap(out);
}

void glx_PreprocessSectors() {
  uint8_t* sectorclosed = LevelArray<uint8_t>(NumSectors, "sectorclosed");
  glx_SectorLoops = LevelArray<TGLSectorLoop>(NumSectors, "sectorloops");
  sectorrendered = LevelArray<uint8_t>(NumSectors, "sectorrendered");
  csectorrenderedflatex = LevelArray<uint8_t>(NumSectors, "csectorrenderedflatex");
  fsectorrenderedflatex = LevelArray<uint8_t>(NumSectors, "fsectorrenderedflatex");
  sectorrenderedflatex2 = LevelArray<uint8_t>(NumSectors, "sectorrenderedflatex2");
  segrendered = LevelArray<uint8_t>(NumSegs, "segrendered");

  // The old arrays went with the level memory.
  glx_FlatVertexes = nullptr;
  glx_FlatTexCoords = nullptr;
  glx_FlatVertexCount = glx_FlatVertexCapacity = 0;
  // A first guess at the room needed: 500 vertexes ask for 1000 places and get 2024. AddLoop grows
  // it further when required.
  glx_GrowFlatVertexArrays(2 * NumVertexes);

  for (int32_t s = 0; s < NumSectors; s++) glx_MarkSectorTextures(s);

  if (glx_GLNodesVersion > 0) {
    GLSubsectorLoops(sectorclosed);
  } else {
    std::vector<TGLDivline> partitions;
    // One step per node is enough for a proper tree.
    int32_t budget = NumNodes;
    // Without nodes the walk starts at subsector 0.
    CarveNode(NumNodes > 0 ? static_cast<uint32_t>(NumNodes - 1) : NF_SUBSECTOR, partitions, sectorclosed, budget);
  }
  // Needed only while the loops are built; the other arrays stay with the level.
  Z_Free(sectorclosed);
}
