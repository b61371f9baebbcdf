/*
 * Checks how a level's sectors become triangle fans in the shared flat vertex arrays. A map is
 * built in memory, installed and loaded, the preprocessing runs on the loaded geometry, and
 * helpers turn the fans back into map units for comparison. Two ways to a fan are covered: carving
 * a subsector by node lines and segs, and taking the corners straight from the segs of GL nodes,
 * either handmade or built by glbsp. Loops and vertexes live in globals, so geometry must be
 * loaded before the preprocessing, and the fixture clears them after each test.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Base/i_execprogram.h"
#include "Base/m_format.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_sectorloops.h"
#include "gl_fixture.h"
#include "world/g_flowstate.h"
#include "world/gl_lumps.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "world/two_rooms.h"
#include "world/world_fixture.h"

namespace {

using TPoint = std::pair<int32_t, int32_t>;  // map units

// The corners of one fan in map units.
std::vector<TPoint> FanCorners(const TGLFlatLoop& loop) {
  // A loop holds no points of its own, just a range in the shared glx_FlatVertexes.
  std::vector<TPoint> out;
  for (int32_t i = 0; i < loop.vertexcount; i++) {
    const TGLFlatVertex& v = glx_FlatVertexes[loop.firstvertex + i];
    // Undoes the conversion to GL: 128 map units make one GL unit and x is mirrored, so v.x = -0.5
    // gives back 64. Rounding absorbs what the float lost.
    out.push_back({static_cast<int32_t>(std::lround(-v.x * 128)), static_cast<int32_t>(std::lround(v.z * 128))});
  }
  return out;
}

// Valid once the sectors are preprocessed. The points are copied out, in the order of the sector's
// loops, so the result does not depend on the globals afterwards.
std::vector<std::vector<TPoint>> SectorFans(int32_t sector) {
  std::vector<std::vector<TPoint>> fans;
  const TGLSectorLoop& loops = glx_SectorLoops[sector];
  for (int32_t i = 0; i < loops.loopcount; i++) {
    EXPECT_EQ(loops.loops[i].mode, 6);  // GL_TRIANGLE_FAN
    fans.push_back(FanCorners(loops.loops[i]));
  }
  return fans;
}

// The same cycle, whatever point it starts from.
bool SameCycle(const std::vector<TPoint>& a, const std::vector<TPoint>& b) {
  // Tries each point of a as the start: A B C matches B C A from the second point. The direction
  // counts, so a reversed fan is not the same cycle, and two empty lists do not match.
  if (a.size() != b.size()) return false;
  for (size_t start = 0; start < a.size(); start++) {
    bool same = true;
    for (size_t i = 0; i < a.size() && same; i++) same = a[(start + i) % a.size()] == b[i];
    if (same) return true;
  }
  return false;
}

ClipperLib::Path ClipperPath(const std::vector<TPoint>& fan) {
  ClipperLib::Path path;
  for (auto [x, y] : fan) path.push_back({x, y});
  // All paths must wind the same way for the union in Areas: under the non-zero rule two
  // overlapping paths of opposite winding would cancel and leave a hole.
  if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
  return path;
}

// The area of all fans together, and of their union.
std::pair<double, double> Areas(const std::vector<std::vector<TPoint>>& fans) {
  // The sum counts an overlap twice and the union counts it once. Equal results therefore mean
  // that no fans overlap, and a union as large as the room means that no gap is left.
  ClipperLib::Paths paths;
  double sum = 0;
  for (const auto& fan : fans) {
    paths.push_back(ClipperPath(fan));
    sum += std::fabs(ClipperLib::Area(paths.back()));
  }
  ClipperLib::Clipper clipper;
  clipper.AddPaths(paths, ClipperLib::ptSubject, true);
  ClipperLib::Paths united;
  clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double area = 0;
  for (const auto& p : united) area += ClipperLib::Area(p);  // holes count negative
  area = std::fabs(area);
  return {sum, area};
}

// A sector of clockwise walls (the front side inside) through the corners.
TMapBuilder Room(const std::vector<TMapVertex>& corners) {
  TMapBuilder map;
  map.AddPolygon(corners);
  return map;
}

}  // namespace

class GLSectorLoops : public TWorldFolderTest {
 protected:
  // The loops and vertexes belong to the level just tested, so they are dropped before the base
  // class cleans up. The runner is put back because the glbsp test replaces it.
  void TearDown() override {
    glx_GLNodesVersion = 0;
    glx_SectorLoops = nullptr;
    glx_FlatVertexes = nullptr;
    glx_FlatTexCoords = nullptr;
    glx_FlatVertexCount = glx_FlatVertexCapacity = 0;
    ND_ProgramRunner = I_ExecProgram;
    TWorldFolderTest::TearDown();
  }

  // The map's geometry with its own nodes, then the sectors' loops.
  void Prepare(const TMapBuilder& map) {
    // A negative marker means that the map was not installed. The nullptr below stands where the
    // glbsp test passes its GWA file, so the map's own nodes are used.
    const int32_t marker = Install(map);
    ASSERT_GE(marker, 0);
    TCapturePrint quiet;
    ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr));
    glx_PreprocessSectors();
  }
};

TEST_F(GLSectorLoops, MapPointsBecomeGLVertexesAndTextureCoordinates) {
  // A 128-square room with the corner (64, -64).
  Prepare(Room({{64, -64}, {64, 64}, {192, 64}, {192, -64}}));
  ASSERT_EQ(glx_SectorLoops[0].loopcount, 1);
  const TGLFlatLoop& loop = glx_SectorLoops[0].loops[0];
  bool found = false;
  for (int32_t i = loop.firstvertex; i < loop.firstvertex + loop.vertexcount; i++) {
    const TGLFlatVertex& v = glx_FlatVertexes[i];
    // The fan may start at any corner, so the one wanted is searched for. Exact comparison works
    // because -64 / 128 = -0.5 has an exact float. Its texture coordinates are 64 / 64 = 1 both
    // ways, so a flat repeats every 64 units.
    if (v.x != -0.5f || v.z != -0.5f) continue;
    found = true;
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(glx_FlatTexCoords[i].u, 1.0f);
    EXPECT_EQ(glx_FlatTexCoords[i].v, 1.0f);
  }
  EXPECT_TRUE(found);
  // Room for twice the vertices at least, in steps of 1024 and more.
  EXPECT_GE(glx_FlatVertexCapacity, 1024 + 2 * NumVertexes);
}

// The scene draws the fans from client arrays; after a level's set-up they
// point at that level's vertexes, not at the arrays of the level before.
TEST_F(GLSectorLoops, ThePreprocessingPointsTheClientArraysAtTheLevelsFlatVertexes) {
  TKeep<bool, bool> keep{precache, extraresourcefiles};
  precache = extraresourcefiles = false;
  // The array pointers are part of the GL state, so a context must be open before
  // glx_PreprocessLevel sets them. Prepare is not used here because it stops at the sectors and
  // does not reach that step.
  TGLContext context;
  context.Open();
  const int32_t marker = Install(Room({{64, -64}, {64, 64}, {192, 64}, {192, -64}}));
  ASSERT_GE(marker, 0);
  TCapturePrint quiet;
  ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr));
  glx_PreprocessLevel();
  ASSERT_NE(glx_FlatVertexes, nullptr);
  GLvoid* vertexes = nullptr;
  GLvoid* texcoords = nullptr;
  // Returns the address last given to GL for the vertex array, which must be this level's block.
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertexes);
  glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &texcoords);
  EXPECT_EQ(vertexes, static_cast<GLvoid*>(glx_FlatVertexes));
  EXPECT_EQ(texcoords, static_cast<GLvoid*>(glx_FlatTexCoords));
  GLint size = 0, type = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(type, GL_FLOAT);
  glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &size);
  EXPECT_EQ(size, 2);
}

TEST_F(GLSectorLoops, OneSubsectorWithoutNodesIsCarvedByItsSegs) {
  const struct {
    const char* what;
    std::vector<TMapVertex> corners;
    std::vector<TPoint> fan;
  } cases[] = {
      {"square", {{0, 0}, {0, 128}, {128, 128}, {128, 0}}, {{0, 0}, {0, 128}, {128, 128}, {128, 0}}},
      {"triangle", {{0, 0}, {64, 128}, {128, 0}}, {{0, 0}, {64, 128}, {128, 0}}},
      {"hexagon",
       {{0, 64}, {32, 128}, {96, 128}, {128, 64}, {96, 0}, {32, 0}},
       {{0, 64}, {32, 128}, {96, 128}, {128, 64}, {96, 0}, {32, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(Room(c.corners));
    // Makes sure of the precondition: with no node there is no partition line, so the segs alone
    // shape the fan.
    ASSERT_EQ(NumNodes, 0);
    const auto fans = SectorFans(0);
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_TRUE(SameCycle(fans[0], c.fan)) << fans[0].size() << " points";
    std::set<TPoint> distinct(fans[0].begin(), fans[0].end());
    EXPECT_EQ(distinct.size(), fans[0].size());
    // The count matches this case alone although the earlier cases ran in the same test, so each
    // preprocessing starts again from zero.
    EXPECT_EQ(glx_FlatVertexCount, static_cast<int32_t>(c.fan.size()));
  }
}

TEST_F(GLSectorLoops, NodesCarveEachSubsectorOnItsSide) {
  Prepare(TwoRoomsWithNode());
  for (int32_t s = 0; s < 2; s++) {
    SCOPED_TRACE(s);
    const auto fans = SectorFans(s);
    ASSERT_EQ(fans.size(), 1u);
    // Sector 0 covers x from 0 to 256 and sector 1 from 256 to 512. Carving on the wrong side of
    // the node would miss these squares.
    const int32_t x0 = s == 0 ? 0 : 256;
    std::string got;
    for (auto [x, y] : fans[0]) got += FormatText("(%d,%d)", x, y);
    EXPECT_TRUE(SameCycle(fans[0], {{x0, 0}, {x0, 256}, {x0 + 256, 256}, {x0 + 256, 0}})) << got;
  }
}

TEST_F(GLSectorLoops, ClipperDropsRepeatedPointsAndKeepsTheLeftSide) {
  // A clip through a corner meets it twice; one copy stays.
  std::vector<TGLCarvePoint> points = {{0, 0}, {0, 128 << 16}, {128 << 16, 128 << 16}, {128 << 16, 0}};
  const TGLDivline diagonal = {0, 0, 128 << 16, 128 << 16};  // keeps x >= y
  glx_FlatEdgeClipper(points, &diagonal, 1);
  ASSERT_EQ(points.size(), 3u);
  // A set, because the clipper's starting point and order do not matter here; the size check above
  // has already ruled out repeats.
  std::set<std::pair<fixed_t, fixed_t>> got;
  for (const auto& p : points) got.insert({p.x, p.y});
  EXPECT_EQ(got, (std::set<std::pair<fixed_t, fixed_t>>{{0, 0}, {128 << 16, 0}, {128 << 16, 128 << 16}}));
  // Everything on the other side: nothing stays.
  const TGLDivline away = {0, -(1 << 16), 0, 1 << 16};  // keeps x >= 0
  std::vector<TGLCarvePoint> left = {{-(4 << 16), 0}, {-(4 << 16), 1 << 16}, {-(2 << 16), 0}};
  glx_FlatEdgeClipper(left, &away, 1);
  EXPECT_TRUE(left.empty());
  // Intersections round ties to even.
  const TGLDivline vertical = {1, 0, 0, 1};
  const TGLCarvePoint cut = glx_DivlineIntersection({0, 0}, {2, 5}, vertical);
  EXPECT_EQ(cut.x, 1);
  EXPECT_EQ(cut.y, 2);  // 2.5 to even
}

TEST_F(GLSectorLoops, ManyClippersNeedNoFixedLimit) {
  // An 80-sided polygon: more points than a fixed carver of 64 held.
  std::vector<TMapVertex> corners;
  for (int i = 0; i < 80; i++) {
    // The negative angle makes the walls run clockwise, with their front sides inside, as Room
    // needs. At a radius of 8000 the corners are about 628 units apart, so rounding to whole units
    // cannot merge two of them.
    const double a = -2 * M_PI * i / 80;
    corners.push_back({static_cast<int16_t>(std::lround(8000 * std::cos(a))),
                       static_cast<int16_t>(std::lround(8000 * std::sin(a)))});
  }
  Prepare(Room(corners));
  const auto fans = SectorFans(0);
  ASSERT_EQ(fans.size(), 1u);
  EXPECT_EQ(fans[0].size(), 80u);
}

TEST_F(GLSectorLoops, CyclicNodeTreeIsFatal) {
  TCapturePrint quiet;
  const int32_t marker = Install(TwoRoomsWithNode());
  ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr));
  // Changed after loading, so that it is the carving that meets the cycle. Following the children
  // would never reach a subsector, and the error must name the node.
  Nodes[0].children[0] = 0;  // the root its own child
  EXPECT_NE(FatalText([] { glx_PreprocessSectors(); }).find("glx_CarveNode(): Node 0"), std::string::npos);
}

TEST_F(GLSectorLoops, GLNodesGiveOneFanPerSubsectorFromItsSegs) {
  TMapBuilder map = TwoRoomsWithNode();
  TGLLumps gl = TwoRoomsGLLumps(5);
  gl.segs.back() = {1, 2, 1, 0};
  // Has one seg. It must add neither a loop nor a vertex, which the total at the end confirms: 5 +
  // 4 = 9.
  gl.subsectors.push_back({1, 9});  // fewer than 3 segs: no fan
  gl.AddTo(map, "GL_E1M1", "");
  const int32_t marker = Install(map);
  // Set before loading. With a version other than zero the fans follow the segs of the GL nodes
  // instead of being carved.
  glx_GLNodesVersion = 5;
  TCapturePrint quiet;
  // A map marker is followed by its ten lumps, so the marker of the GL lumps is the eleventh after
  // it.
  ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr, marker + 11));
  glx_PreprocessSectors();
  const auto left = SectorFans(0);
  ASSERT_EQ(left.size(), 1u);
  // Compared in exact order, since the corners follow the segs one by one. (128, 0) lies on the
  // straight wall between its neighbours and is kept all the same.
  EXPECT_EQ(left[0], (std::vector<TPoint>{{256, 0}, {128, 0}, {0, 0}, {0, 256}, {256, 256}}));
  const auto right = SectorFans(1);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0], (std::vector<TPoint>{{256, 0}, {256, 256}, {512, 256}, {512, 0}}));
  EXPECT_EQ(glx_FlatVertexCount, 9);
}

TEST_F(GLSectorLoops, RealGlbspNodesCoverTheRoomExactly) {
  // Static, so that the lambda below can read it without a capture. Each round sets it before
  // glbsp runs.
  static std::string extra;
  ND_ProgramRunner = [](const std::vector<std::string>& argv, bool quiet) {
    std::vector<std::string> args = argv;
    if (!extra.empty()) args.push_back(extra);
    return I_ExecProgram(args, quiet);
  };
  const struct {
    const char* what;
    std::vector<TMapVertex> corners;
    double area;
  } rooms[] = {
      {"square", {{0, 0}, {0, 128}, {128, 128}, {128, 0}}, 128.0 * 128},
      // An L, which glbsp splits.
      {"L", {{0, 0}, {0, 128}, {64, 128}, {64, 64}, {128, 64}, {128, 0}}, 128.0 * 128 - 64.0 * 64},
  };
  int32_t mapnumber = 0;
  for (const char* version : {"", "-v5"}) {
    for (const auto& room : rooms) {
      SCOPED_TRACE(std::string(room.what) + version);
      extra = version;
      TMapBuilder map = Room(room.corners);
      // A new name in each round, E1M1 to E1M4, keeps a round from picking up the GWA file of an
      // earlier one.
      map.name = FormatText("E1M%d", ++mapnumber);
      // Segs and subsectors are left empty, so the ones checked below can come from glbsp alone.
      map.segs = std::vector<TMapSeg>{};
      map.subsectors = std::vector<TMapSubsector>{};
      const int32_t marker = Install(map);
      TCapturePrint quiet;
      // This call runs glbsp through the replaced runner. Without a result the test is skipped,
      // not failed, because the program may be absent.
      const std::string file = ND_GetGWAFileName(map.name);
      if (file.empty()) GTEST_SKIP() << "glbsp did not run";
      TGWAFile gwa(file);
      ASSERT_TRUE(gwa.Valid());
      EXPECT_EQ(glx_GLNodesVersion, extra.empty() ? 2 : 5);
      ASSERT_TRUE(P_LoadMapGeometry(marker, &gwa));
      glx_PreprocessSectors();
      const auto fans = SectorFans(0);
      ASSERT_FALSE(fans.empty());
      // Every fan corner is the first vertex of a seg of its subsector.
      size_t fan = 0;
      for (int32_t s = 0; s < NumSubsectors; s++) {
        const subsector_t& ss = Subsectors[s];
        // Such a subsector produced no fan, so fan must not advance, or each later fan would be
        // compared with the wrong subsector.
        if (ss.numlines < 3) continue;
        ASSERT_LT(fan, fans.size());
        std::set<TPoint> starts;
        for (int32_t i = ss.firstline; i < ss.firstline + ss.numlines; i++)
          starts.insert({Segs[i].Vertex1->x >> 16, Segs[i].Vertex1->y >> 16});
        for (const TPoint& p : fans[fan]) EXPECT_TRUE(starts.count(p)) << p.first << "," << p.second;
        fan++;
      }
      EXPECT_EQ(fan, fans.size());
      const auto [sum, united] = Areas(fans);
      // Exact equality is fair: the corners are whole map units, so the areas are exact in a
      // double. The L has 16384 - 4096 = 12288.
      EXPECT_EQ(sum, room.area);
      EXPECT_EQ(united, room.area);
    }
  }
}

TEST_F(GLSectorLoops, TextureFlagsFromTheSectorsLines) {
  TMapBuilder map = TwoRoomsWithNode();
  Prepare(map);
  // Both rooms have one-sided walls: both flags clear.
  EXPECT_FALSE(Sectors[0].NoTopTextures);
  EXPECT_FALSE(Sectors[0].NoBottomTextures);
  // Only two-sided lines, none with a top texture.
  for (int32_t i = 0; i < NumLines; i++) Lines[i].sidenum[1] = Lines[i].sidenum[0];
  Sides[0].BottomTexture = 3;
  glx_MarkSectorTextures(0);
  EXPECT_TRUE(Sectors[0].NoTopTextures);
  EXPECT_FALSE(Sectors[0].NoBottomTextures);
  // The flag was true a moment ago and must turn false again, so each call has to work it out
  // afresh.
  Sides[0].TopTexture = 2;
  glx_MarkSectorTextures(0);
  EXPECT_FALSE(Sectors[0].NoTopTextures);
  // One one-sided line clears both.
  Sides[0].TopTexture = Sides[0].BottomTexture = 0;
  // lines[0] is a pointer into Lines, so the subtraction gives the index of the sector's first
  // line. A second side of -1 makes it one-sided, which outweighs the missing textures.
  Lines[Sectors[0].lines[0] - Lines].sidenum[1] = -1;
  glx_MarkSectorTextures(0);
  EXPECT_FALSE(Sectors[0].NoTopTextures);
  EXPECT_FALSE(Sectors[0].NoBottomTextures);
}
