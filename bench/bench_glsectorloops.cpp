// Triangulating every sector of a generated map of 10,000 lines (a 50 x 50
// grid of square rooms, four walls each, one subsector a room under a
// balanced BSP tree): from GL subsectors and by carving the standard nodes,
// against the BSP walk alone that visits every subsector in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/z_zone.h"
#include "OPENGL/gl_sectorloops.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"

namespace {

constexpr int32_t kGrid = 50;
constexpr int32_t kCell = 128;  // map units, rooms 96 wide with gaps

struct TGridMap {
  std::vector<vertex_t> vertexes;
  std::vector<sector_t> sectors;
  std::vector<side_t> sides;
  std::vector<line_t> lines;
  std::vector<line_t*> linerefs;
  std::vector<subsector_t> subsectors;
  std::vector<node_t> nodes;
  std::vector<seg_t> segs;

  TGridMap() {
    const int32_t rooms = kGrid * kGrid;
    vertexes.resize(static_cast<size_t>(rooms) * 4);
    sectors.resize(static_cast<size_t>(rooms));
    sides.resize(static_cast<size_t>(rooms) * 4);
    lines.resize(static_cast<size_t>(rooms) * 4);
    linerefs.resize(lines.size());
    segs.resize(lines.size());
    subsectors.resize(static_cast<size_t>(rooms));
    for (int32_t r = 0; r < rooms; r++) {
      const fixed_t x = (r % kGrid) * kCell * FRACUNIT, y = (r / kGrid) * kCell * FRACUNIT;
      const fixed_t s = 96 * FRACUNIT;
      // Clockwise: the room on the walls' right.
      const fixed_t corners[4][2] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};
      for (int32_t c = 0; c < 4; c++) vertexes[static_cast<size_t>(r * 4 + c)] = {corners[c][0], corners[c][1], 0};
      sector_t& sec = sectors[static_cast<size_t>(r)];
      sec.linecount = 4;
      sec.lines = &linerefs[static_cast<size_t>(r * 4)];
      for (int32_t c = 0; c < 4; c++) {
        const size_t i = static_cast<size_t>(r * 4 + c);
        sides[i].Sector = &sec;
        line_t& line = lines[i];
        line.Vertex1 = &vertexes[i];
        line.Vertex2 = &vertexes[static_cast<size_t>(r * 4 + (c + 1) % 4)];
        line.sidenum[0] = static_cast<int32_t>(i);
        line.sidenum[1] = -1;
        linerefs[i] = &line;
        segs[i] = {};
        segs[i].Vertex1 = line.Vertex1;
        segs[i].Vertex2 = line.Vertex2;
        segs[i].linedef = &line;
        segs[i].sidedef = &sides[i];
        segs[i].FrontSector = &sec;
      }
      subsectors[static_cast<size_t>(r)] = {&sec, 4, r * 4, {}, 0};
    }
    Split(0, kGrid, 0, kGrid);
  }

  // A node over the cells [x0, x1) x [y0, y1), split across the longer side;
  // returns its child number.
  uint32_t Split(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    if (x1 - x0 == 1 && y1 - y0 == 1) return NF_SUBSECTOR | static_cast<uint32_t>(y0 * kGrid + x0);
    node_t node{};
    if (x1 - x0 >= y1 - y0) {
      const int32_t mid = (x0 + x1) / 2;
      node.x = (mid * kCell - 16) * FRACUNIT;
      node.dy = FRACUNIT;  // the right side: x at or beyond the line
      node.children[0] = Split(mid, x1, y0, y1);
      node.children[1] = Split(x0, mid, y0, y1);
    } else {
      const int32_t mid = (y0 + y1) / 2;
      node.y = (mid * kCell - 16) * FRACUNIT;
      node.dx = FRACUNIT;  // the right side: y at or below the line
      node.children[0] = Split(x0, x1, y0, mid);
      node.children[1] = Split(x0, x1, mid, y1);
    }
    nodes.push_back(node);
    return static_cast<uint32_t>(nodes.size() - 1);
  }

  void Install() {
    Vertexes = vertexes.data(), NumVertexes = static_cast<int32_t>(vertexes.size());
    Sectors = sectors.data(), NumSectors = static_cast<int32_t>(sectors.size());
    Sides = sides.data(), NumSides = static_cast<int32_t>(sides.size());
    Lines = lines.data(), NumLines = static_cast<int32_t>(lines.size());
    Subsectors = subsectors.data(), NumSubsectors = static_cast<int32_t>(subsectors.size());
    Nodes = nodes.data(), NumNodes = static_cast<int32_t>(nodes.size());
    Segs = segs.data(), NumSegs = static_cast<int32_t>(segs.size());
  }
};

TGridMap& Map() {
  static TGridMap* map = [] {
    Z_Init();
    auto* m = new TGridMap;
    m->Install();
    return m;
  }();
  return *map;
}

int32_t WalkNode(uint32_t child) {
  if (child & NF_SUBSECTOR) return Subsectors[child & ~NF_SUBSECTOR].numlines;
  const node_t& node = Nodes[child];
  return WalkNode(node.children[0]) + WalkNode(node.children[1]);
}

// Baseline: the walk alone, visiting every subsector.
void BM_GLBSPWalk(benchmark::State& state) {
  Map();
  for (auto _ : state) benchmark::DoNotOptimize(WalkNode(static_cast<uint32_t>(NumNodes - 1)));
}

// 1: from GL subsectors; 0: carved from the standard nodes.
void BM_GLPreprocessSectors(benchmark::State& state) {
  Map();
  glx_GLNodesVersion = static_cast<int32_t>(state.range(0)) ? 5 : 0;
  for (auto _ : state) {
    glx_PreprocessSectors();
    benchmark::DoNotOptimize(glx_FlatVertexCount);
    state.PauseTiming();
    Z_FreeTags(ZONE_LEVEL, ZONE_LEVEL);
    state.ResumeTiming();
  }
  state.counters["vertices"] = glx_FlatVertexCount;
  glx_GLNodesVersion = 0;
}

}  // namespace

BENCHMARK(BM_GLBSPWalk);
BENCHMARK(BM_GLPreprocessSectors)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
