/*
 * These tests cover GL nodes stored in the same directory as the map, behind a marker lump. The
 * path is: find the marker by name and checksum, read the version from the magic words, put it
 * into glx_GLNodesVersion, then load the geometry. That global selects how the records are read,
 * so it has to be set before loading. The tests build good lumps, change one thing at a time and
 * look at the global arrays, the printed text or the fatal message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_format.h"
#include "world/nd_glmarkers.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "gl_lumps.h"
#include "two_rooms.h"
#include "world_fixture.h"

namespace {

TGLLumps TwoRoomsGL(int32_t version) { return TwoRoomsGLLumps(version); }

}  // namespace

class GLMarkers : public TWorldTest {
 protected:
  // The version is a global that outlives a test; left set, it would change how the next one reads
  // its records.
  void TearDown() override {
    glx_GLNodesVersion = 0;
    TWorldTest::TearDown();
  }

  // The map's checksum, from the map alone.
  uint32_t Checksum(const TMapBuilder& map) {
    // Works on a copy, but installs it as the current directory. Callers therefore take the
    // checksum first and install their finished map afterwards, and use only the marker from that
    // last installation.
    TMapBuilder bare = map;
    bare.name = map.name;
    const int32_t marker = Install(bare);
    return ND_MapChecksum(marker);
  }

  // The two rooms with GL lumps of the version under a marker.
  int32_t InstallWithGL(int32_t version, const std::string& markername = "GL_E1M1", std::string text = "") {
    TMapBuilder map = TwoRoomsWithNode();
    // The sum has to be known before the marker text is written, so it is computed while the map
    // still lacks its GL lumps.
    if (text.empty()) text = FormatText("LEVEL=E1M1\nCHECKSUM=0x%08X\n", Checksum(map));
    TwoRoomsGL(version).AddTo(map, markername, text);
    return Install(map);
  }
};

// GL_VERT decides first: "gNd4" and "gNd5" settle the version alone, whatever GL_SEGS holds. With
// "gNd2" the segs are asked too, and "gNd3" there raises the version to 3. Other or shortened
// words in GL_VERT give 0, which means no usable nodes and prints nothing.
TEST_F(GLMarkers, VersionFromTheMagicWords) {
  const struct {
    const char* vert;
    const char* segs;
    int32_t version;
  } cases[] = {
      {"gNd2", "gNd3", 3}, {"gNd2", "gNd5", 2}, {"gNd2", "", 2}, {"gNd4", "gNd3", 4},
      {"gNd5", "", 5},     {"gNd1", "", 0},     {"gNd3", "", 0}, {"xxxx", "", 0}, {"gN", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vert) + "/" + c.segs);
    TMapBuilder map = TwoRoomsWithNode();
    // The map takes lumps 0 to 10, its marker and ten data lumps, so the GL marker follows as
    // number 11.
    map.SetLump(11, "GL_E1M1", "");
    map.SetLump(12, "GL_VERT", c.vert);
    map.SetLump(13, "gl_segs", c.segs);  // names are compared upper-cased
    map.SetLump(14, "GL_SSECT", "");
    map.SetLump(15, "GL_NODES", "");
    const int32_t marker = Install(map);
    TCapturePrint capture;
    EXPECT_EQ(glx_GetGLNodesVersion(marker + 11), c.version);
    EXPECT_EQ(capture.Text(),
              c.version ? FormatText("glx_GetGLNodesVersion(): GL v%d nodes found.\r\n", c.version) : "");
  }
}

TEST_F(GLMarkers, VersionNeedsTheFourLumpsInOrder) {
  TMapBuilder map = TwoRoomsWithNode();
  TwoRoomsGL(5).AddTo(map, "GL_E1M1", "");
  const int32_t marker = Install(map);
  TCapturePrint quiet;
  EXPECT_EQ(glx_GetGLNodesVersion(marker + 11), 5);
  // -1 is what the marker search returns when it finds nothing, so its result can be passed on
  // without a check between.
  EXPECT_EQ(glx_GetGLNodesVersion(-1), 0);
  EXPECT_EQ(glx_GetGLNodesVersion(marker + 10), 0);  // lumps out of order
  // The marker as the directory's fourth-last lump: GL_NODES would lie past the end.
  EXPECT_EQ(glx_GetGLNodesVersion(marker + 12), 0);
  // The directory holds 11 map lumps, the GL marker and four GL lumps, 16 in all. Counting from
  // marker + 12, the fourth lump after it would be marker + 16, one past the last.
  EXPECT_EQ(W_NumLumps(), marker + 16);
}

// A marker is accepted when it names the map and states the checksum of the map as it is now.
// Short names stand in the lump name after GL_; longer ones need GL_LEVEL with a MAPNAME line,
// which may carry the GL_ prefix in either case. The key CHECKSUM itself must be in upper case.
TEST_F(GLMarkers, MarkerFoundByNameOrGLLevelWithTheMapsChecksum) {
  TMapBuilder probe = TwoRoomsWithNode();
  // One checksum serves for all rows, although they rename the map, because the name is not part
  // of the sum.
  const uint32_t sum = Checksum(probe);
  const std::string hex = FormatText("%08X", sum);
  const struct {
    const char* what;
    std::string mapname;
    std::string marker;
    std::string text;
    bool found;
  } cases[] = {
      {"name and 0x checksum", "E1M1", "GL_E1M1", "CHECKSUM=0x" + hex, true},
      {"# checksum", "E1M1", "GL_E1M1", "CHECKSUM = #" + hex + "\r\nBUILDER=glbsp", true},
      {"decimal checksum", "E1M1", "GL_E1M1", "CHECKSUM=" + std::to_string(sum), true},
      {"stale checksum", "E1M1", "GL_E1M1", FormatText("CHECKSUM=0x%08X", sum + 1), false},
      {"empty marker", "E1M1", "GL_E1M1", "", false},
      {"lower-case key", "E1M1", "GL_E1M1", "checksum=0x" + hex, false},
      {"five characters", "MAP01", "GL_MAP01", "CHECKSUM=0x" + hex, true},
      {"long name by GL_LEVEL", "LEVEL01", "GL_LEVEL", "MAPNAME=LEVEL01\nCHECKSUM=0x" + hex, true},
      {"MAPNAME with prefix", "LEVEL01", "GL_LEVEL", "MAPNAME=gl_level01\nCHECKSUM=0x" + hex, true},
      {"another map's GL_LEVEL", "LEVEL01", "GL_LEVEL", "MAPNAME=LEVEL02\nCHECKSUM=0x" + hex, false},
      {"other map named first", "LEVEL01", "GL_LEVEL", "MAPNAME=LEVEL02\nMAPNAME=LEVEL01\nCHECKSUM=0x" + hex,
       false},
      {"long name, truncated marker", "LEVEL01", "GL_LEVEL", "CHECKSUM=0x" + hex, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMapBuilder map = TwoRoomsWithNode();
    map.name = c.mapname;
    TwoRoomsGL(5).AddTo(map, c.marker, c.text);
    const int32_t marker = Install(map);
    ASSERT_GE(marker, 0);
    // The result is the number of the marker lump, or -1 if none was accepted.
    EXPECT_EQ(ND_FindGLLevelMarker(marker), c.found ? marker + 11 : -1);
  }
}

// Returns the stated checksum as a signed number, or 0 when the marker belongs to another map.
// $FFFFFFFF thus comes back as -1, which is a real checksum here and not an error, and #1F is 31.
// The name asked for may be in lower case.
TEST_F(GLMarkers, CheckReadsTheStatedChecksum) {
  TMapBuilder map = TwoRoomsWithNode();
  map.SetLump(11, "GL_E1M1", "CHECKSUM=$FFFFFFFF");
  map.SetLump(12, "GL_LEVEL", "MAPNAME=E1M1\nCHECKSUM=#1F");
  const int32_t marker = Install(map);
  EXPECT_EQ(ND_CheckGLLevelMarker(marker + 11, "gl_e1m1"), -1);
  EXPECT_EQ(ND_CheckGLLevelMarker(marker + 11, "GL_E1M2"), 0);
  EXPECT_EQ(ND_CheckGLLevelMarker(marker + 12, "GL_E1M1"), 31);
  EXPECT_EQ(ND_CheckGLLevelMarker(marker + 12, "GL_E1M2"), 0);
}

// The bit that marks a GL vertex depends on the version: bit 15 in version 2, bit 30 in 3 and bit
// 31 in 5. Version 4 accepts bit 30 alone or together with bit 31. A marked 3 becomes 10 + 3 = 13.
// A bit that is no mark in its version stays part of the number, as 0x8003 does in version 3.
TEST_F(GLMarkers, SegVertexNumbersByVersion) {
  ND_FirstGLVertex = 10;
  const struct {
    int32_t version;
    uint32_t number;
    int32_t index;
  } cases[] = {
      {2, 3 | 0x8000, 13},          {2, 3, 3},           {2, 0x7FFF, 0x7FFF},
      {3, 3 | 0x40000000, 13},      {3, 0x8003, 0x8003}, {4, 3 | 0x40000000, 13},
      {4, 3 | 0xC0000000, 13},      {4, 40000, 40000},   {5, 3 | 0x80000000, 13},
      {5, 3 | 0x40000000, 0x40000003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    glx_GLNodesVersion = c.version;
    EXPECT_EQ(ND_GLSegVertex(static_cast<int32_t>(c.number)), c.index) << c.number;
  }
  // Put back by hand, since this class's own TearDown step resets the version and nothing else.
  ND_FirstGLVertex = 0;
}

// The same two rooms are stored in four record layouts and must load into identical arrays, so one
// set of expected values serves for all.
TEST_F(GLMarkers, InMapGLNodesOfEveryVersionLoad) {
  for (int32_t version : {2, 3, 4, 5}) {
    SCOPED_TRACE(version);
    const int32_t marker = InstallWithGL(version);
    TCapturePrint capture;
    const int32_t glmarker = ND_FindGLLevelMarker(marker);
    ASSERT_EQ(glmarker, marker + 11);
    // Must come before P_LoadMapGeometry, which receives the marker but not the version.
    glx_GLNodesVersion = glx_GetGLNodesVersion(glmarker);
    ASSERT_EQ(glx_GLNodesVersion, version);
    ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr, glmarker));
    EXPECT_NE(capture.Text().find(FormatText(" GL nodes v%d found (GL_E1M1)\r\n", version)), std::string::npos);
    ASSERT_EQ(NumVertexes, 7);
    EXPECT_EQ(Vertexes[6].x, 128 << 16);
    ASSERT_EQ(NumSegs, 10);
    // The GL vertex at x = 128 cuts the south wall in two: seg 0 ends there and seg 1 starts
    // there.
    EXPECT_EQ(Segs[0].Vertex2, &Vertexes[6]);
    EXPECT_EQ(Segs[1].Vertex1, &Vertexes[6]);
    // The second half of the south wall starts 128 units along its line.
    EXPECT_EQ(Segs[1].offset, 128 << 16);
    // A tolerance of one unit allows for rounding when the angle is worked out from the
    // coordinates.
    EXPECT_NEAR(Segs[1].angle, 0x80000000u, 1);  // west
    EXPECT_FLOAT_EQ(Segs[1].gllength, 128.0f);
    EXPECT_EQ(Segs[5].BackSector, &Sectors[0]);
    EXPECT_EQ(Segs[5].FrontSector, &Sectors[1]);
    EXPECT_EQ(Segs[9].miniseg, 1);
    EXPECT_EQ(Segs[9].linedef, nullptr);
    // A miniseg has no line and so no side to take a sector from; its subsector must get the
    // sector from another seg.
    EXPECT_EQ(Segs[9].FrontSector, nullptr);
    ASSERT_EQ(NumSubsectors, 2);
    EXPECT_EQ(Subsectors[0].numlines, 5);
    EXPECT_EQ(Subsectors[1].firstline, 5);
    EXPECT_EQ(Subsectors[0].Sector, &Sectors[0]);
    ASSERT_EQ(NumNodes, 1);
    EXPECT_EQ(Nodes[0].x, 256 << 16);
    EXPECT_EQ(Nodes[0].dy, 256 << 16);
    // Whatever the width of the stored child, the loaded one carries its subsector mark in bit 31.
    EXPECT_EQ(Nodes[0].children[0], 0x80000001u);
  }
}

// Without a GWA file and without a GL marker the ordinary SEGS lump is used, and nothing is
// printed. The float length is filled in on this path as well.
TEST_F(GLMarkers, StandardSegsGetTheirFloatLengthsToo) {
  const int32_t marker = Install(TwoRoomsWithNode());
  TCapturePrint capture;
  ASSERT_TRUE(P_LoadMapGeometry(marker, nullptr));
  EXPECT_EQ(capture.Text(), "");
  EXPECT_FLOAT_EQ(Segs[0].gllength, 256.0f);
}

TEST_F(GLMarkers, TwoSidedLineWithoutBackSideIsRepaired) {
  TMapBuilder map = TwoRoomsWithNode();
  map.lines[0].flags = ML_TWOSIDED;
  // Taken after the flag was changed, because LINEDEFS is part of the checksum.
  const uint32_t sum = Checksum(map);
  TwoRoomsGL(5).AddTo(map, "GL_E1M1", FormatText("CHECKSUM=0x%08X", sum));
  const int32_t marker = Install(map);
  glx_GLNodesVersion = 5;
  TCapturePrint capture;
  P_LoadMapGeometry(marker, nullptr, marker + 11);
  const std::string warning = "I_Warning: P_LoadGLSegs(): Line 0 is marked with ML_TWOSIDED flag without backsector\r\n";
  EXPECT_NE(capture.Text().find(warning), std::string::npos);
  // The first seg of the line clears the flag: only one warning.
  EXPECT_EQ(capture.Text().find(warning), capture.Text().rfind(warning));
  EXPECT_EQ(Lines[0].flags & ML_TWOSIDED, 0);
  EXPECT_EQ(Segs[0].BackSector, nullptr);
}

// Each row spoils one field of otherwise good lumps, so the message can be traced to that field.
// GL vertex 1 follows the six map vertices and GL vertex 0 and is reported as 7. Six segs from
// number 5 end at 5 + 6 - 1 = 10, one past the last of ten. The child 0x80000002 asks for a third
// subsector where there are two.
TEST_F(GLMarkers, BadRecordsAreFatalNamingLumpAndRecord) {
  const struct {
    const char* what;
    void (*spoil)(TGLLumps&);
    const char* message;
  } cases[] = {
      {"map vertex", [](TGLLumps& g) { g.segs[2].v2 = 99; }, "P_LoadGLSegs(): GL_SEGS record 2 has invalid vertex 99"},
      {"GL vertex", [](TGLLumps& g) { g.segs[2].v2 = g.GLVertex(1); },
       "P_LoadGLSegs(): GL_SEGS record 2 has invalid vertex 7"},
      {"line", [](TGLLumps& g) { g.segs[3].line = 7; }, "P_LoadGLSegs(): GL_SEGS record 3 has invalid linedef 7"},
      {"side number", [](TGLLumps& g) { g.segs[3].side = 2; }, "P_LoadGLSegs(): GL_SEGS record 3 has invalid side 2"},
      {"missing back side", [](TGLLumps& g) { g.segs[3].side = 1; },
       "P_LoadGLSegs(): GL_SEGS record 3 has invalid side 1"},
      {"seg range", [](TGLLumps& g) { g.subsectors[1].numsegs = 6; },
       "P_LoadGLSegs(): GL_SSECT record 1 has invalid segs 5 to 10"},
      {"huge first seg", [](TGLLumps& g) { g.subsectors[1].firstseg = 0xFFFFFFF0u; },
       "P_LoadGLSubsectors(): GL_SSECT record 1 has invalid segs 4294967280"},
      {"no subsectors", [](TGLLumps& g) { g.subsectors.clear(); }, "P_LoadGLSubsectors(): GL_SSECT holds no subsectors"},
      {"subsector child", [](TGLLumps& g) { g.nodes[0].children[1] = 0x80000002u; },
       "P_LoadGLNodes(): GL_NODES record 0 has invalid child 2147483650"},
      {"node child loop", [](TGLLumps& g) { g.nodes[0].children[1] = 0; },
       "P_LoadGLNodes(): GL_NODES record 0 has invalid child 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMapBuilder map = TwoRoomsWithNode();
    const uint32_t sum = Checksum(map);
    TGLLumps gl = TwoRoomsGL(5);
    c.spoil(gl);
    gl.AddTo(map, "GL_E1M1", FormatText("CHECKSUM=0x%08X", sum));
    const int32_t marker = Install(map);
    // Set by hand because the marker is passed directly, without the search and version check that
    // normally come before.
    glx_GLNodesVersion = 5;
    TCapturePrint quiet;
    EXPECT_NE(FatalText([&] { P_LoadMapGeometry(marker, nullptr, marker + 11); }).find(c.message), std::string::npos);
  }
}

// As a signed 16-bit value 40000 would be -25536. The message naming 40000 shows that the record
// was read as unsigned.
TEST_F(GLMarkers, StandardSegVertexNumbersAreUnsigned) {
  TMapBuilder map = TwoRoomsWithNode();
  (*map.segs)[1].v1 = 40000;
  const int32_t marker = Install(map);
  TCapturePrint quiet;
  EXPECT_NE(FatalText([&] { P_LoadMapGeometry(marker, nullptr); }).find("SEGS record 1 has invalid vertex 40000"),
            std::string::npos);
}

TEST_F(GLMarkers, LargeMapFlagFromTheMapVerticesAlone) {
  for (auto [span, large] : {std::pair{32767, false}, {32768, true}}) {
    SCOPED_TRACE(span);
    TMapBuilder map = TwoRoomsWithNode();
    // The greatest x of the map is 512, so moving this vertex sets the width. The limit lies
    // between -32255, a width of 32767, and -32256, a width of 32768; both still fit in int16_t.
    map.vertices[0].x = static_cast<int16_t>(512 - span);  // x spans 512 - span .. 512
    const uint32_t sum = Checksum(map);
    TGLLumps gl = TwoRoomsGL(5);
    gl.vertices.push_back({-30000 << 16, 0});  // GL vertices never count
    gl.AddTo(map, "GL_E1M1", FormatText("CHECKSUM=0x%08X", sum));
    const int32_t marker = Install(map);
    glx_GLNodesVersion = 5;
    TCapturePrint quiet;
    // Called directly with the map's VERTEXES and the GL_VERT lump, as the flag depends on the
    // vertices alone. Six map vertices and two GL vertices make eight.
    P_LoadVertexes(marker + ML_VERTEXES, marker + 12);
    EXPECT_EQ(NumVertexes, 8);
    EXPECT_EQ(LargeCoordinates, large);
  }
}
