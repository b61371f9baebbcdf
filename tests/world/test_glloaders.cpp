/*
 * These tests write small GWA files, load them beside an installed map and compare the resulting
 * global arrays with hand-worked values. The loaders share those globals and build on each other:
 * vertices, sectors, sides and lines come before segs, which point into them. Broken records must
 * end in a fatal error that names the file, the lump and the record. The last test replaces the
 * hand-made file with one built by glbsp and takes it through the same loaders and the grouping of
 * lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "Base/m_fixed.h"
#include "resources/i_tmpfiles.h"
#include "resources/w_wadwriter.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "two_rooms.h"
#include "world_fixture.h"

namespace {

// Writes one 16-byte record: two 32-bit vertex numbers, a 16-bit line and side, and -1 for no
// partner seg. The vertices come in as int64_t so that a marked number such as 0x80000000 can be
// passed as it stands; the cast keeps its bit pattern.
void PutSegV5(std::string& out, int64_t v1, int64_t v2, int32_t line, int32_t side) {
  TMapBuilder::Put32(out, {static_cast<int32_t>(v1), static_cast<int32_t>(v2)});
  TMapBuilder::Put16(out, {line, side});
  TMapBuilder::Put32(out, {-1});
}

}  // namespace

// Gwa writes to the same path on every call. A test that prepares several files up front therefore
// relies on each TGWAFile keeping its own content after the path is overwritten.
class GLLoaders : public TWorldTest {
 protected:
  // A version 5 GWA: GL vertex 0 at (128, 64.5) unless given; segs and nodes
  // as given; one subsector of all the segs unless given.
  std::unique_ptr<TGWAFile> Gwa(const std::string& segs, const std::string& glverts = "",
                                const std::optional<std::string>& subsectors = std::nullopt,
                                const std::string& nodes = "") {
    TWadWriter w;
    w.AddSeparator("E1M1");
    std::string vert = "gNd5";
    if (glverts.empty()) TMapBuilder::Put32(vert, {128 << 16, (64 << 16) + 0x8000});
    else vert += glverts;
    w.AddData("GL_VERT", vert.data(), static_cast<int32_t>(vert.size()));
    w.AddData("GL_SEGS", segs.data(), static_cast<int32_t>(segs.size()));
    std::string ssect;
    // The optional tells "not given" from "given but empty"; the second makes a GL_SSECT lump
    // without records. The default record covers all segs from number 0, so three segs of 16 bytes
    // give 48 / 16 = 3.
    if (subsectors) ssect = *subsectors;
    else TMapBuilder::Put32(ssect, {static_cast<int32_t>(segs.size() / 16), 0});
    w.AddData("GL_SSECT", ssect.data(), static_cast<int32_t>(ssect.size()));
    w.AddData("GL_NODES", nodes.data(), static_cast<int32_t>(nodes.size()));
    const std::string path = dir.File("t.gwa");
    EXPECT_TRUE(w.SaveToFile(path));
    TCapturePrint quiet;
    return std::make_unique<TGWAFile>(path);
  }
};

TEST_F(GLLoaders, SegsNameGLVerticesByMarkMinisegsAndSides) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::None);
  map.lines[6].flags = 0;
  map.lines[0].flags = ML_TWOSIDED;  // no back side
  const int32_t marker = Install(map);
  std::string segs;
  PutSegV5(segs, 0x80000000, 1, 0, 0);  // GL vertex 0 to map vertex 1
  PutSegV5(segs, 1, 0x80000000, 0xFFFF, 0);
  PutSegV5(segs, 4, 1, 6, 1);  // side 1: offset from the line's second vertex
  auto gwa = Gwa(segs);
  ASSERT_TRUE(gwa->Valid());
  EXPECT_EQ(ND_LoadVertexes(marker + ML_VERTEXES, *gwa), 1);
  // Six map vertices come first and the single GL vertex follows as number 6.
  EXPECT_EQ(NumVertexes, 7);
  // The mark in the top bit is removed and the six map vertices are added: 6 + 3 = 9. This step
  // only translates; 9 lies beyond the seven vertices loaded, so the range has to be checked
  // elsewhere.
  EXPECT_EQ(ND_GLVertexIndex(static_cast<int32_t>(0x80000003u)), 9);
  EXPECT_EQ(ND_GLVertexIndex(3), 3);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  ND_LoadSubsectors(*gwa);
  ND_LoadNodes(*gwa);
  // Capturing starts here so that the text compared below comes from the seg loader alone.
  TCapturePrint capture;
  ND_LoadGWASegs(*gwa);
  EXPECT_EQ(capture.Text(),
            "I_Warning: ND_LoadSegs(): Line 0 is marked with ML_TWOSIDED flag without backsector\r\n");
  EXPECT_EQ(Lines[0].flags & ML_TWOSIDED, 0);
  ASSERT_EQ(NumSegs, 3);
  EXPECT_EQ(Segs[0].Vertex1, &Vertexes[6]);
  EXPECT_EQ(Segs[0].Vertex1->y, (64 << 16) + 0x8000);
  // On side 0 the offset is measured from the line's first vertex to the start of the seg.
  EXPECT_EQ(Segs[0].offset, ND_VertexDistance(Vertexes[6], Vertexes[0]));
  EXPECT_EQ(Segs[0].BackSector, nullptr);
  EXPECT_EQ(Segs[0].FrontSector, &Sectors[0]);
  // Line number 0xFFFF marks a miniseg. It gets its vertices, but no line and an angle of 0.
  EXPECT_EQ(Segs[1].miniseg, 1);
  EXPECT_EQ(Segs[1].linedef, nullptr);
  EXPECT_EQ(Segs[1].angle, 0u);
  EXPECT_EQ(Segs[1].Vertex2, &Vertexes[6]);
  EXPECT_EQ(Segs[2].offset, 0);  // starts at the line's second vertex
  EXPECT_EQ(Segs[2].sidedef, &Sides[Lines[6].sidenum[1]]);
  EXPECT_EQ(Segs[2].angle, ANG270);
}

// The 3-4-5 triangle gives an exact length in fixed point. In the second row the map is 100 units
// wide, but counting the GL vertex at -32000 would make it 33100 and set the flag, so the row
// fails if GL vertices are included.
TEST_F(GLLoaders, VertexDistanceAndTheLargeMapFlagOfMapVerticesOnly) {
  vertex_t a{0, 0, 0}, b{3 << 16, 4 << 16, 0};
  EXPECT_EQ(ND_VertexDistance(a, b), 5 << 16);
  struct TCase {
    int16_t x1, x2;
    bool large;
  };
  for (const TCase c : {TCase{-16384, 16384, true}, TCase{1000, 1100, false}}) {
    TMapBuilder map;
    map.AddVertex(c.x1, 0);
    map.AddVertex(c.x2, 0);
    const int32_t marker = Install(map);
    std::string gl;
    TMapBuilder::Put32(gl, {-32000 << 16, 0});
    auto gwa = Gwa("", gl);
    ND_LoadVertexes(marker + ML_VERTEXES, *gwa);
    EXPECT_EQ(LargeCoordinates, c.large) << c.x1;
  }
}

TEST_F(GLLoaders, NodesShiftIntoFixedPointAndBadNumbersAreFatal) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::None);
  const int32_t marker = LoadLines(map);
  // Built by hand because Gwa writes version 5 records, while "gNd2" selects the 16-bit ones.
  TWadWriter w;
  std::string vert = "gNd2", nodes, segs;
  TMapBuilder::Put16(nodes, {-64, 32, 128, -1, 1, 2, 3, 4, 5, 6, 7, 8, 0x8000, 0x8001});
  TMapBuilder::Put16(segs, {0x8005, 1, 0, 0, 0});  // GL vertex 5 of none
  w.AddData("GL_VERT", vert.data(), 4);
  w.AddData("GL_NODES", nodes.data(), static_cast<int32_t>(nodes.size()));
  w.AddData("GL_SEGS", segs.data(), static_cast<int32_t>(segs.size()));
  std::string ssect;
  // Two subsectors exist so that both children of the node, 0x8000 and 0x8001, are valid and
  // loading gets as far as the bad seg.
  TMapBuilder::Put16(ssect, {1, 0, 1, 0});
  w.AddData("GL_SSECT", ssect.data(), static_cast<int32_t>(ssect.size()));
  ASSERT_TRUE(w.SaveToFile(dir.File("n.gwa")));
  TCapturePrint quiet;
  TGWAFile gwa(dir.File("n.gwa"));
  ND_LoadVertexes(marker + ML_VERTEXES, gwa);
  ND_LoadSubsectors(gwa);
  ND_LoadNodes(gwa);
  ASSERT_EQ(NumNodes, 1);
  EXPECT_EQ(Nodes[0].x, -64 << 16);
  EXPECT_EQ(Nodes[0].dy, -1 * 65536);
  EXPECT_EQ(Nodes[0].bbox[1][3], 8 << 16);
  // The subsector mark moves from bit 15 of the 16-bit child to bit 31: 0x8001 becomes 0x80000001.
  EXPECT_EQ(Nodes[0].children[1], 0x80000001u);
  // GL vertex 5 after six map vertices is number 11, and the message reports that translated
  // number.
  EXPECT_NE(FatalText([&] { ND_LoadGWASegs(gwa); }).find("GL_SEGS record 0 has invalid vertex 11"), std::string::npos);
}

TEST_F(GLLoaders, RecordsThatDoNotFitTheMapAreTheFreshFilesError) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::None);
  std::string wall, miniseg, node;
  PutSegV5(wall, 0, 1, 0, 0);
  PutSegV5(miniseg, 0x80000000, 1, 0xFFFF, 0);
  // Node 0 names itself: a loop for every descent.
  TMapBuilder::Put16(node, {0, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0});
  // The children are node 0 and subsector 0. A child node must have a lower number than its
  // parent, which rules out loops, and node 0 has none below it.
  TMapBuilder::Put32(node, {0, static_cast<int32_t>(0x80000000u)});
  const std::string path = dir.File("t.gwa");
  struct {
    const char* what;
    std::unique_ptr<TGWAFile> gwa;
    std::string fatal;
  } rows[] = {
      {"no subsectors", Gwa(wall, "", ""), "ND_LoadSubsectors(): " + path + ": GL_SSECT holds no subsectors"},
      {"a node's child that is not before it", Gwa(wall, "", std::nullopt, node),
       "ND_LoadNodes(): " + path + ": GL_NODES record 0 has invalid child 0"},
      {"a subsector of minisegs only", Gwa(miniseg), "ND_LoadSegs(): " + path + ": GL_SSECT record 0 has no seg of a line"},
      {"a subsector's segs beyond the segs", Gwa(wall, "", [] {
         std::string s;
         // Three segs from number 0 end at 2, but the file holds one seg.
         TMapBuilder::Put32(s, {3, 0});
         return s;
       }()),
       "ND_LoadSegs(): " + path + ": GL_SSECT record 0 has invalid segs 0 to 2"},
      {"a subsector whose last seg lies past the number range", Gwa(wall, "", [] {
         std::string s;
         // The last seg is 1 + 2147483647 - 1 = 2147483647. Adding first and count in 32 signed
         // bits would overflow, so the check must not depend on that sum.
         TMapBuilder::Put32(s, {0x7FFFFFFF, 1});
         return s;
       }()),
       "ND_LoadSegs(): " + path + ": GL_SSECT record 0 has invalid segs 1 to 2147483647"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The map is installed afresh for each row, because the fatal error breaks off the loading
    // midway.
    const int32_t marker = Install(map);
    ASSERT_TRUE(row.gwa->Valid());
    TCapturePrint quiet;
    EXPECT_EQ(FatalText([&] { P_LoadMapGeometry(marker, row.gwa.get()); }), row.fatal);
  }
}

class GLBuilder : public TWorldFolderTest {};

// Needs a glbsp program that can be run, since the file name is given only after a successful
// build or for a file built earlier.
TEST_F(GLBuilder, GlbspBuildsTwoRoomsThroughTheLoadersAndGrouping) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::None);
  const int32_t marker = Install(map);
  std::string gwaname;
  {
    TCapturePrint capture;
    gwaname = ND_GetGWAFileName("E1M1");
  }
  ASSERT_FALSE(gwaname.empty());
  TCapturePrint capture;
  TGWAFile gwa(gwaname);
  ASSERT_TRUE(gwa.Valid());
  EXPECT_EQ(glx_GLNodesVersion, 2);
  ND_LoadVertexes(marker + ML_VERTEXES, gwa);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  P_LoadBlockMap();
  ND_LoadSubsectors(gwa);
  ND_LoadNodes(gwa);
  ND_LoadGWASegs(gwa);
  // Grouping comes last, when lines, subsectors and segs are in place; the loop at the end checks
  // that each subsector has its sector.
  P_GroupLines();
  // Lower bounds only, as the builder decides how walls are cut into segs and rooms into
  // subsectors.
  EXPECT_GE(NumSubsectors, 2);
  EXPECT_GE(NumSegs, 8);
  for (int32_t i = 0; i < NumSubsectors; i++) EXPECT_NE(Subsectors[i].Sector, nullptr);
}
