/*
 * These tests cover how GL nodes are built by an outside program and kept on disk. A fake runner
 * replaces the program, records its arguments and can write a small WAD, so the tests can count
 * runs and inspect the input file prepared for it. ND_GetGWAFileName returns the name of a node
 * file for a map, while ND_NodesCheck completes a map that lacks node lumps and loads the result.
 * File names carry checksums of the map data, so an unchanged map is built once and then found
 * again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Base/i_execprogram.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/z_zone.h"
#include "resources/i_tmpfiles.h"
#include "resources/lumpdir_fixture.h"
#include "resources/w_wadreader.h"
#include "resources/w_wadwriter.h"
#include "world/nd_glnodes.h"

namespace {

using TLumps = std::vector<std::pair<std::string, std::string>>;

// The runner is a plain function and has no fixture to write to, so its record and its switches
// are globals. SetUp resets them for each test.
int g_runs = 0;
std::vector<std::string> g_argv;
bool g_runnerResult = true;
bool g_runnerWrites = true;

// Stands in for glbsp: notes the call and writes the output it was given.
bool FakeRunner(const std::vector<std::string>& argv, bool) {
  g_runs++;
  g_argv = argv;
  // Relies on the output path being the last argument, which holds for both kinds of build. The
  // lump BUILT lets a test see later whether the written file was loaded.
  if (g_runnerWrites && !argv.empty()) {
    TWadWriter out;
    out.AddString("BUILT", "x");
    out.SaveToFile(argv.back());
  }
  // The result is independent of the writing, so a test can have a program that reports success
  // but leaves no file.
  return g_runnerResult;
}

// The map's standard lumps with VERTEXES and LINEDEFS given.
TLumps Map(const std::string& name, const std::string& linedefs, const std::string& vertexes) {
  // The order matters: the checksum finds LINEDEFS as the second and VERTEXES as the fourth lump
  // after the marker.
  return {{name, ""}, {"THINGS", "t"}, {"LINEDEFS", linedefs}, {"SIDEDEFS", "s"}, {"VERTEXES", vertexes},
          {"SEGS", ""}, {"SSECTORS", ""}, {"NODES", ""}, {"SECTORS", "x"}, {"REJECT", ""}, {"BLOCKMAP", ""}};
}

}  // namespace

class GLNodesCache : public TLumpDirTest {
 protected:
  // Moves into a fresh folder because the cache folders under DATA are made relative to the
  // current one. Files from another test would otherwise count as already built.
  void SetUp() override {
    TLumpDirTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    I_InitTempFiles();
    g_runs = 0;
    g_argv.clear();
    g_runnerResult = true;
    g_runnerWrites = true;
    ND_ProgramRunner = FakeRunner;
    ND_GLBSPProgram = "sh";  // any program on PATH: the runner is the fake
  }
  // Goes back to the former folder before dir_ is destroyed, and restores the real runner and
  // program name for tests elsewhere in the process.
  void TearDown() override {
    I_ShutDownTempFiles();
    ND_ProgramRunner = I_ExecProgram;
    ND_GLBSPProgram = "glbsp";
    ASSERT_EQ(chdir(previous_), 0);
    TLumpDirTest::TearDown();
  }

  // Appends to the current directory and does not clear it, so a test that wants a second map
  // calls W_ShutDown first. The lumps share one memory stream, which their shared pointers keep
  // alive after this function returns.
  static void SetLumps(const TLumps& lumps) {
    auto stream = std::make_shared<TDMemoryStream>();
    for (const auto& [name, data] : lumps) {
      lumpinfo_t lump;
      lump.stream = stream;
      // Noted before the write, which moves the stream on to the start of the next lump.
      lump.position = stream->Position();
      lump.size = static_cast<int32_t>(data.size());
      lump.name = UpperName8(name);
      stream->Write(data.data(), lump.size);
      lumpinfo.push_back(lump);
    }
    // The count is brought up to date before the hash is built over the directory.
    numlumps = static_cast<int32_t>(lumpinfo.size());
    TCapturePrint quiet;
    W_InitLumpHash();
  }

  std::string Expected(const std::string& file) const {
    return ExpandFullPath(dir_.Path() + "/DATA/BSP/" + file);
  }

  TTempDir dir_;
  char previous_[4096] = {};
};

// The map takes LINEDEFS before VERTEXES as arguments, but the sum runs over VERTEXES first:
// "Wiki" and "pedia" make "Wikipedia", whose Adler-32 is 11e60398.
TEST_F(GLNodesCache, ChecksumIsAdler32OfVertexesThenLinedefsAndNamesTheFile) {
  SetLumps(Map("E1M1", "pedia", "Wiki"));
  EXPECT_EQ(ND_MapChecksum(0), 0x11e60398u);
  // Both lumps stay cached, as cache blocks.
  ASSERT_NE(W_CachedLump(2), nullptr);
  ASSERT_NE(W_CachedLump(4), nullptr);
  EXPECT_EQ(Z_BlockInfo(W_CachedLump(2)).tag, ZONE_CACHE);
  EXPECT_EQ(Z_BlockInfo(W_CachedLump(4)).tag, ZONE_CACHE);
  TCapturePrint capture;
  EXPECT_EQ(ND_GetGWAFileName("E1M1"), Expected("E1M1_11e60398.gwa"));
  EXPECT_EQ(g_runs, 1);
}

TEST_F(GLNodesCache, OrderMattersEmptyLumpsGiveOneAndTheMapNameIsPartOfTheFile) {
  SetLumps(Map("E1M1", "Wiki", "pedia"));
  // The same letters in another order keep the low half 0398, a plain sum of bytes, and change the
  // high half, which depends on position.
  EXPECT_EQ(ND_MapChecksum(0), 0x120e0398u);
  W_ShutDown();
  SetLumps(Map("E1M1", "", ""));
  // Adler-32 starts at 1, so two empty lumps leave it there. Zero stays free to mean that there is
  // no usable map.
  EXPECT_EQ(ND_MapChecksum(0), 1u);
  {
    TCapturePrint capture;
    EXPECT_EQ(ND_GetGWAFileName("E1M1"), Expected("E1M1_00000001.gwa"));
  }
  W_ShutDown();
  SetLumps(Map("E1M2", "", ""));
  TCapturePrint capture;
  EXPECT_EQ(ND_GetGWAFileName("E1M2"), Expected("E1M2_00000001.gwa"));
  // Both maps have checksum 1, yet the second is built as well, because its name makes a different
  // file.
  EXPECT_EQ(g_runs, 2);
}

TEST_F(GLNodesCache, BuildWritesTheMarkerAndTenLumpsThenACachedFileRunsNothing) {
  SetLumps(Map("E1M1", "pedia", "Wiki"));
  TCapturePrint capture;
  const std::string gwa = ND_GetGWAFileName("E1M1");
  ASSERT_EQ(g_runs, 1);
  // The program, the input file and the four options checked below.
  ASSERT_EQ(g_argv.size(), 6u);
  const std::string input = g_argv[1];
  EXPECT_EQ(FileNamePart(input), "E1M1_11e60398.wad");
  EXPECT_EQ(std::vector<std::string>(g_argv.begin() + 2, g_argv.end()),
            (std::vector<std::string>{"-q", "-xp", "-o", gwa}));
  EXPECT_EQ(capture.Text(), "\r\n  glx_BuildNodes: Building GL-Friendly nodes for " + input + "\r\n\r\n");
  // The input holds the marker and the ten lumps, data as they stand.
  TWadReader reader;
  reader.OpenWadFile(input);
  ASSERT_EQ(reader.NumEntries(), 11);
  EXPECT_EQ(reader.EntryName(0), "E1M1");
  EXPECT_EQ(reader.EntryName(10), "BLOCKMAP");
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ReadEntry(4, data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "Wiki");

  // The fake runner wrote the output in the first call. The second finds that file by its name and
  // returns it without a run or a message.
  capture.Clear();
  EXPECT_EQ(ND_GetGWAFileName("E1M1"), gwa);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(GLNodesCache, ShortDirectoryWritesOnlyTheLumpsPresent) {
  TLumps lumps = Map("MAP01", "l", "v");
  // Keeps the marker up to SEGS. VERTEXES is still there, so the checksum can be formed and the
  // build goes ahead.
  lumps.resize(6);
  SetLumps(lumps);
  TCapturePrint capture;
  ND_GetGWAFileName("MAP01");
  ASSERT_EQ(g_runs, 1);
  TWadReader reader;
  reader.OpenWadFile(g_argv[1]);
  EXPECT_EQ(reader.NumEntries(), 6);
}

TEST_F(GLNodesCache, FailuresWarnAndGiveNoName) {
  {
    SetLumps(Map("E1M1", "a", "b"));
    // A program that cannot be found ends the attempt before the runner is called, so the count
    // stays 0.
    ND_GLBSPProgram = "mox-no-such-builder";
    TCapturePrint capture;
    EXPECT_EQ(ND_GetGWAFileName("E1M1"), "");
    EXPECT_EQ(g_runs, 0);
    EXPECT_EQ(capture.Text(), "I_Warning: glx_BuildNodes(): Failed to allocate glbsp program.\r\n");
    ND_GLBSPProgram = "sh";
  }
  struct TCase {
    bool result;
    bool writes;
  };
  // A runner that fails, and a builder that ends normally without writing.
  for (const TCase c : {TCase{false, false}, TCase{true, false}}) {
    g_runnerResult = c.result;
    g_runnerWrites = c.writes;
    TCapturePrint capture;
    EXPECT_EQ(ND_GetGWAFileName("E1M1"), "");
    ASSERT_FALSE(g_argv.empty());
    const std::string& input = g_argv[1];
    EXPECT_EQ(capture.Text(), "\r\n  glx_BuildNodes: Building GL-Friendly nodes for " + input +
                                  "\r\n\r\nI_Warning: glx_BuildNodes(): Failed to build GL-Friendly nodes for " +
                                  input + "\r\n");
  }
  W_ShutDown();
  // VERTEXES past the directory: no usable map, nothing built.
  SetLumps({{"E1M1", ""}, {"THINGS", ""}, {"LINEDEFS", ""}});
  // With three lumps there is no fourth one after the marker. The checksum becomes 0 and no build
  // is tried, without touching the run count.
  const int before = g_runs;
  EXPECT_EQ(ND_MapChecksum(0), 0u);
  EXPECT_EQ(ND_GetGWAFileName("E1M1"), "");
  EXPECT_EQ(g_runs, before);
  // A map name that is not in the directory is a fatal error, unlike a map that is there but
  // incomplete.
  EXPECT_THROW(ND_GetGWAFileName("E1M9"), TFatalError);
}

// Two cases stay silent and build nothing: a map with its standard lumps, which can be played, and
// a marker with no lump after it, which cannot.
TEST_F(GLNodesCache, NodesCheckLeavesStandardMapsAndMarkersAtTheEndAlone) {
  struct {
    TLumps lumps;
    bool playable;
  } rows[] = {{Map("E1M1", "l", "v"), true}, {TLumps{{"THINGS", ""}, {"E1M1", ""}}, false}};
  for (const auto& row : rows) {
    W_ShutDown();
    SetLumps(row.lumps);
    TCapturePrint capture;
    EXPECT_EQ(ND_NodesCheck("E1M1"), row.playable);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(g_runs, 0);
  }
}

TEST_F(GLNodesCache, NodesCheckWarnsWhenCriticalLumpsAreMissing) {
  TLumps nosectors = Map("E1M1", "l", "v");
  // Renaming keeps the directory at full length, so just the name SECTORS is gone.
  nosectors[8].first = "SECTORX";
  TLumps eight = Map("E1M1", "l", "v");
  eight.resize(9);  // SECTORS stands eighth: only five lumps are searched
  for (const TLumps& lumps : {nosectors, eight}) {
    W_ShutDown();
    SetLumps(lumps);
    TCapturePrint capture;
    EXPECT_FALSE(ND_NodesCheck("E1M1"));
    EXPECT_EQ(capture.Text(), "I_Warning: ND_NodesCheck(): Missing critical map data to play the map\r\n");
    EXPECT_EQ(g_runs, 0);
  }
}

// The map has a lower-case marker and its five basic lumps, but none for nodes. The missing ones
// are added as the input is written, and the result is loaded into the directory. In the file
// name, 352441c2 is the CRC-32 of the LINEDEFS data "abc".
TEST_F(GLNodesCache, NodesCheckBuildsACompleteMapOnceAndLoadsIt) {
  SetLumps({{"e1m1", ""}, {"THINGS", "t"}, {"LINEDEFS", "abc"}, {"SIDEDEFS", ""}, {"VERTEXES", ""},
            {"SECTORS", ""}});
  const std::string wad = ExpandFullPath(dir_.Path() + "/DATA/WADS/E1M1_352441c2_00000000_00000000_00000000.wad");
  {
    TCapturePrint capture;
    ND_NodesCheck("E1M1");
    ASSERT_EQ(g_runs, 1);
    // The program, the input file, -o and the output file; the options used for GWA files are not
    // passed here.
    EXPECT_EQ(g_argv.size(), 4u);
    EXPECT_EQ(g_argv[2], "-o");
    EXPECT_EQ(g_argv[3], wad);
    EXPECT_EQ(FileNamePart(g_argv[1]), "E1M1_352441c2_00000000_00000000_00000000.out");
    EXPECT_NE(capture.Text().find("\r\n  ND_NodesCheck: Building GL-Friendly nodes for E1M1\r\n\r\n"),
              std::string::npos);
    // BUILT exists only in the file the runner wrote, so finding it proves that the file was added
    // to the directory.
    EXPECT_GE(W_CheckNumForName("BUILT"), 0);
  }
  TWadReader reader;
  reader.OpenWadFile(g_argv[1]);
  ASSERT_EQ(reader.NumEntries(), 11);
  const char* names[] = {"E1M1", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                         "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
  // The input follows the standard order, not that of the source: SECTORS moves from fifth to
  // eighth place after the marker, behind the added node lumps.
  for (int i = 0; i < 11; i++) EXPECT_EQ(reader.EntryName(i), names[i]);
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ReadEntry(2, data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "abc");
  reader.Close();

  // The directory is emptied but the WAD stays on disk. The same data leads to the same file name,
  // so it is loaded without a second run.
  W_ShutDown();
  SetLumps({{"E1M1", ""}, {"THINGS", "t"}, {"LINEDEFS", "abc"}, {"SIDEDEFS", ""}, {"VERTEXES", ""},
            {"SECTORS", ""}});
  TCapturePrint capture;
  ND_NodesCheck("E1M1");
  EXPECT_EQ(g_runs, 1);
  EXPECT_GE(W_CheckNumForName("BUILT"), 0);
}

TEST_F(GLNodesCache, NodesCheckFailuresWarn) {
  SetLumps({{"E1M1", ""}, {"THINGS", "t"}, {"LINEDEFS", "abc"}, {"SIDEDEFS", ""}, {"VERTEXES", ""},
            {"SECTORS", ""}});
  {
    ND_GLBSPProgram = "mox-no-such-builder";
    TCapturePrint capture;
    ND_NodesCheck("E1M1");
    EXPECT_EQ(capture.Text(), "I_Warning: ND_NodesCheck(): Failed to allocate glbsp program.\r\n");
    EXPECT_EQ(g_runs, 0);
    // The program has to be found again, or the second half would stop at the first warning and
    // not reach the runner.
    ND_GLBSPProgram = "sh";
  }
  g_runnerResult = false;
  g_runnerWrites = false;
  TCapturePrint capture;
  ND_NodesCheck("E1M1");
  EXPECT_EQ(capture.Text(), "\r\n  ND_NodesCheck: Building GL-Friendly nodes for E1M1\r\n\r\nI_Warning: "
                            "ND_NodesCheck(): Failed to build GL-Friendly nodes for " +
                                g_argv[1] + "\r\n");
  // After a failed build the directory must be left without anything from the builder.
  EXPECT_LT(W_CheckNumForName("BUILT"), 0);
}
