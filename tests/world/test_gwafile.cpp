/*
 * Builds GL node files byte by byte, saves them in a temporary folder and reads them back with
 * TGWAFile. AddGWA writes one content in the layout of each version, so a single set of expected
 * values covers them all. The other tests spoil the lump count, the directory or the length, and
 * check whether the reader stops with a fatal error or warns and reports the file as not valid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "resources/m_lebytes.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"
#include "world/nd_gwafile.h"

namespace {

// Collects little-endian bytes whatever the host's byte order. Each call returns the object, so a
// record can be written as one chain.
struct TBytes {
  std::vector<uint8_t> b;
  TBytes& Sig(const char* s) {
    // Takes exactly four characters and no terminator, so the text must be at least that long.
    b.insert(b.end(), s, s + 4);
    return *this;
  }
  // Keeps the low 16 bits, so negative numbers come out in two's complement: -64 is written as C0
  // FF.
  TBytes& U16(int32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // The 64-bit parameter holds both negative coordinates and marks such as 0x80000000 without a
  // change of value.
  TBytes& U32(int64_t v) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

// One content, two vertices, one subsector of two segs and one node, in the
// layout of each version; GL vertex 3 is named by the version's own mark.
void AddGWA(TWadWriter& w, int version) {
  TBytes vert, ssect, nodes, segs;
  // Version 3 shares its vertex signature with version 2, so the reader can tell them apart only
  // by the gNd3 in front of the segs and subsectors. Version 0 has no signature.
  if (version != 0) vert.Sig(version == 2 ? "gNd2" : version == 3 ? "gNd2" : "gNd5");
  vert.U32(0x10000).U32(-0x20000).U32(0x30000).U32(0x48000);
  const int64_t mark = version <= 2 ? 0x8000 : version == 3 ? 0x40000000 : 0x80000000;
  if (version <= 2) {
    ssect.U16(2).U16(7);
    // Start, end, linedef, side and partner. From version 3 on, vertices and partner take 32 bits
    // while linedef and side stay at 16, so a seg grows from 10 to 16 bytes. The second seg has
    // linedef 0xFFFF, a seg that follows no line.
    segs.U16(1).U16(mark | 3).U16(4).U16(1).U16(0xFFFF);
    segs.U16(mark | 3).U16(1).U16(0xFFFF).U16(0).U16(0);
  } else {
    if (version == 3) ssect.Sig("gNd3"), segs.Sig("gNd3");
    ssect.U32(2).U32(7);
    segs.U32(1).U32(mark | 3).U16(4).U16(1).U32(0xFFFFFFFF);
    segs.U32(mark | 3).U32(1).U16(0xFFFF).U16(0).U32(0);
  }
  nodes.U16(-64).U16(32).U16(128).U16(-1);
  // Two boxes of four values, from -20 to 50. The last of them, bbox[1][3], is 7 * 10 - 20 = 50,
  // which shows that the reader kept in step through the record.
  for (int i = 0; i < 8; i++) nodes.U16(i * 10 - 20);
  // The high bit marks a child as a subsector. The reader has to move it from bit 15 to bit 31, so
  // that 0x8005 and 0x80000005 both load as 0x80000005.
  if (version <= 3) nodes.U16(0x8005).U16(2);
  else nodes.U32(0x80000005).U32(2);
  w.AddSeparator("E1M1");
  w.AddData("gl_vert", vert.b.data(), static_cast<int32_t>(vert.b.size()));
  w.AddData("GL_SEGS", segs.b.data(), static_cast<int32_t>(segs.b.size()));
  w.AddData("GL_SSECT", ssect.b.data(), static_cast<int32_t>(ssect.b.size()));
  w.AddData("GL_NODES", nodes.b.data(), static_cast<int32_t>(nodes.b.size()));
  w.AddString("GL_PVS", "");
}

std::string Save(TWadWriter& w, const TTempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(w.SaveToFile(path));
  return path;
}

}  // namespace

TEST(GWAFile, EveryVersionOfOneContentReadsTheSame) {
  TTempDir dir;
  struct TCase {
    int version;
    int expected;
  };
  for (const TCase c : {TCase{0, 0}, TCase{2, 2}, TCase{3, 3}, TCase{5, 5}}) {
    SCOPED_TRACE(c.version);
    TWadWriter w;
    AddGWA(w, c.version);
    TCapturePrint capture;
    TGWAFile gwa(Save(w, dir, "v.gwa"));
    ASSERT_TRUE(gwa.Valid());
    EXPECT_EQ(capture.Text(), "TGWAFile.Create(): GL v" + std::to_string(c.expected) + " nodes found.\r\n");
    // Reading a file also sets this global, which therefore follows the last file read.
    EXPECT_EQ(glx_GLNodesVersion, c.expected);
    ASSERT_EQ(gwa.vertexes.size(), 2u);
    EXPECT_EQ(gwa.vertexes[1].x, 0x30000);
    EXPECT_EQ(gwa.vertexes[0].y, -0x20000);
    ASSERT_EQ(gwa.subsectors.size(), 1u);
    EXPECT_EQ(gwa.subsectors[0].numsegs, 2);
    EXPECT_EQ(gwa.subsectors[0].firstseg, 7);
    ASSERT_EQ(gwa.nodes.size(), 1u);
    EXPECT_EQ(gwa.nodes[0].x, -64);
    EXPECT_EQ(gwa.nodes[0].dy, -1);
    EXPECT_EQ(gwa.nodes[0].bbox[1][3], 50);
    EXPECT_EQ(gwa.nodes[0].children[0], 0x80000005u);
    EXPECT_EQ(gwa.nodes[0].children[1], 2u);
    ASSERT_EQ(gwa.segs.size(), 2u);
    EXPECT_EQ(gwa.segs[0].linedef, 4);
    EXPECT_EQ(gwa.segs[0].side, 1);
    EXPECT_EQ(gwa.segs[1].linedef, 0xFFFF);
    EXPECT_EQ(gwa.segs[1].end, 1);
  }
}

TEST(GWAFile, LumpCountOutsideOneToTenIsFatalForABuiltFileAndAWarningForACachedOne) {
  TTempDir dir;
  // The two counts just outside the accepted range.
  for (int count : {0, 11}) {
    TWadWriter w;
    for (int i = 0; i < count; i++) w.AddString("L" + std::to_string(i), "");
    const std::string path = Save(w, dir, "n.gwa");
    const std::string message = "TGWAFile.Create(): Standalone GWA constains " + std::to_string(count) + " lumps";
    try {
      TGWAFile gwa(path);
      // Reached only if the constructor returned instead of throwing.
      ADD_FAILURE() << count;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    TCapturePrint capture;
    EXPECT_FALSE(TGWAFile(path, TGWAOrigin::Cached).Valid());
    EXPECT_EQ(capture.Text(), "I_Warning: " + message + "\r\n");
  }
}

TEST(GWAFile, DirectoryOrLumpOutsideTheFileWarnsAndIsNotUsed) {
  TTempDir dir;
  TWadWriter w;
  AddGWA(w, 5);
  const std::string path = Save(w, dir, "t.gwa");
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Byte 8 of the header holds the directory's offset. Entries are 16 bytes, position then size
  // then name, so diroffset + 16 is the entry after the E1M1 marker, GL_VERT, and its size lies 4
  // bytes further on.
  const int32_t diroffset = GetLE32(reinterpret_cast<uint8_t*>(bytes.data()) + 8);
  struct TCase {
    int32_t at;
    int32_t value;
    const char* message;
  };
  const TCase cases[] = {
      {8, 0x7FFFFFF0, "TGWAFile.Create(): The directory of "},
      {8, -4, "TGWAFile.Create(): The directory of "},
      {diroffset + 16 + 4, 0x7FFFFFFF, "TGWAFile.Create(): Lump GL_VERT of "},  // GL_VERT's size
      {diroffset + 16, -1, "TGWAFile.Create(): Lump GL_VERT of "},             // GL_VERT's position
  };
  for (const TCase& c : cases) {
    std::vector<char> bad = bytes;
    PutLE32(reinterpret_cast<uint8_t*>(bad.data()) + c.at, c.value);
    const std::string badpath = dir.File("bad.gwa");
    std::ofstream(badpath, std::ios::binary).write(bad.data(), static_cast<std::streamsize>(bad.size()));
    TCapturePrint capture;
    TGWAFile gwa(badpath);
    EXPECT_FALSE(gwa.Valid());
    // The prefix "I_Warning: " is 11 characters long. Only the start and the end of the text are
    // compared, as the file's path stands between them.
    EXPECT_EQ(capture.Text().substr(0, 11 + strlen(c.message)), std::string("I_Warning: ") + c.message);
    const std::string end = " lies outside the file\r\n";
    EXPECT_EQ(capture.Text().substr(capture.Text().size() - end.size()), end);
  }
  std::ofstream(dir.File("short.gwa"), std::ios::binary) << "PWAD";
  // Unlike a wrong lump count, an unreadable file only warns here even though the origin is left
  // at its default.
  for (const std::string name : {"short.gwa", "missing.gwa"}) {
    TCapturePrint capture;
    EXPECT_FALSE(TGWAFile(dir.File(name)).Valid());
    EXPECT_EQ(capture.Text(), "I_Warning: TGWAFile.Create(): Can not read " + dir.File(name) + "\r\n");
  }
}
