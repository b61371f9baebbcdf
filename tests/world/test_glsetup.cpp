// GL nodes through the whole level set-up: a cached node file that does not
// load is built again, a fresh one that does not load stops the set-up, and a
// map that can not be played stops with a message that says why.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Base/i_execprogram.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_format.h"
#include "resources/w_wadwriter.h"
#include "gl_lumps.h"
#include "two_rooms.h"
#include "udmf_text.h"
#include "world/info.h"
#include "world/info_random.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"
#include "world/r_geometry.h"
#include "world_fixture.h"

namespace {

using TLumps = std::vector<std::pair<std::string, std::string>>;

// A node file of the lumps given, or of raw bytes when there are no lumps.
struct TNodeFile {
  // When this is empty, Write puts out raw instead, so one struct serves both well-formed WADs
  // with bad contents and files that are no WAD at all.
  TLumps lumps;
  std::string raw;

  // Replaces whatever is at path, which is how a test damages a cached node file in place. Only
  // the WAD branch checks that the save worked.
  void Write(const std::string& path) const {
    if (lumps.empty()) {
      std::ofstream(path, std::ios::binary) << raw;
      return;
    }
    TWadWriter wad;
    for (const auto& [name, bytes] : lumps) wad.AddString(name, bytes);
    EXPECT_TRUE(wad.SaveToFile(path));
  }
};

// The reader takes one to ten lumps in a standalone node file, so eleven is the first count over
// the limit.
TNodeFile ElevenLumps() {
  TNodeFile file;
  for (int i = 0; i < 11; i++) file.lumps.push_back({"GL_PVS", ""});
  return file;
}

// Version 2 GL nodes with no subsectors at all.
TNodeFile NoSubsectors() { return {{{"GL_VERT", "gNd2"}, {"GL_SEGS", ""}, {"GL_SSECT", ""}, {"GL_NODES", ""}}, ""}; }

// One subsector of one seg whose start is GL vertex 5 of none.
TNodeFile SegVertexBeyondTheVertices() {
  // The high bit of 0x8005 marks a GL vertex and the rest is its index, 5. GL vertices are counted
  // on from the map's own six, so the warning the test expects names vertex 6 + 5 = 11.
  std::string segs, ssect;
  TMapBuilder::Put16(segs, {0x8005, 1, 0, 0, 0xFFFF});
  TMapBuilder::Put16(ssect, {1, 0});
  return {{{"GL_VERT", "gNd2"}, {"GL_SEGS", segs}, {"GL_SSECT", ssect}, {"GL_NODES", ""}}, ""};
}

// Five bytes, less than the twelve of a WAD header, so the reader fails before it can look at a
// directory.
TNodeFile Truncated() { return {{}, "PWAD\x04"}; }

// What WriteBuiltFile puts out next, and below it how often it ran. They are globals because the
// runner has a fixed signature and the test has no other way to hand it a file or to get a count
// back.
TNodeFile g_built;
int g_runs = 0;

// Stands in for glbsp: writes the node file the case gives.
bool WriteBuiltFile(const std::vector<std::string>& argv, bool) {
  // The output path is the last argument of the builder's command line. Returning true reports a
  // successful build, so that any failure a test sees comes from loading the file, not from making
  // it.
  g_runs++;
  g_built.Write(argv.back());
  return true;
}

class GLSetup : public TWorldFolderTest {
 protected:
  void SetUp() override {
    TWorldFolderTest::SetUp();
    I_InitInfo(true);
    MObj_Init();
    ResetPlayers();
    g_runs = 0;
  }
  // The program runner, the builder's name and the players are globals that tests change, so they
  // are put back here for the next test. ResetPlayers leaves player 0 in the game, hence the extra
  // line that takes him out.
  void TearDown() override {
    ResetPlayers();
    playeringame[0] = false;
    ND_ProgramRunner = I_ExecProgram;
    ND_GLBSPProgram = "glbsp";
    Info_ShutDownRandom();
    Info_ShutDown();
    MObj_ShutDown();
    TWorldFolderTest::TearDown();
  }

  // Clears the pointer to the last level's player object too, so a test that sets up a second
  // level calls this first and does not mistake the old object for a new one.
  static void ResetPlayers() {
    consoleplayer = 0;
    deathmatch = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
      players[i] = {};
      playeringame[i] = i == 0;
    }
  }

  // Two rooms walled clockwise, without nodes of their own; the first
  // player starts in the left one.
  static TMapBuilder Map() {
    TMapBuilder map;
    map.AddSector();
    map.AddSector();
    AddTwoRoomsLines(map, true);
    // Empty SEGS and SSECTORS leave the level with nothing to fall back on: it can only load with
    // GL nodes from the map, the cache or the builder.
    map.segs = std::vector<TMapSeg>{};
    map.subsectors = std::vector<TMapSubsector>{};
    map.things = {{64, 64, 0, 1}};
    return map;
  }

  // What P_SetupLevel(1, 1) prints.
  static std::string SetupLevel() {
    TCapturePrint capture;
    P_SetupLevel(1, 1);
    return capture.Text();
  }

  // The cached node file of the installed map, built by glbsp.
  std::string BuildCache() {
    SetupLevel();
    const std::string cached = ND_GWAFilePath("E1M1");
    EXPECT_TRUE(IsFile(cached));
    return cached;
  }

  // The first player stands in the left room of a loaded level.
  static void ExpectPlayerInTheLeftRoom() {
    ASSERT_GT(NumSubsectors, 0);
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_EQ(R_PointInSubSector(64 * FRACUNIT, 64 * FRACUNIT)->Sector, &Sectors[0]);
  }

  // The loaded sectors, lines, sides and the first player's start, as numbers.
  static std::vector<int64_t> LoadedLevel() {
    std::vector<int64_t> v = {NumSectors, NumLines, NumSides, NumVertexes};
    for (const sector_t& s : std::span(Sectors, NumSectors))
      v.insert(v.end(), {s.FloorHeight, s.CeilingHeight, s.FloorPicture, s.CeilingPicture, s.LightLevel, s.Special,
                         s.Tag});
    for (const line_t& l : std::span(Lines, NumLines))
      v.insert(v.end(), {l.Vertex1->x, l.Vertex1->y, l.Vertex2->x, l.Vertex2->y, l.flags, l.Special, l.Tag,
                         l.sidenum[0], l.sidenum[1], l.FrontSector - Sectors,
                         l.BackSector ? l.BackSector - Sectors : -1});
    for (const side_t& d : std::span(Sides, NumSides))
      v.insert(v.end(), {d.TextureOffset, d.RowOffset, d.TopTexture, d.BottomTexture, d.MiddleTexture,
                         d.Sector - Sectors});
    const mobj_t* mo = players[0].mo;
    if (mo) v.insert(v.end(), {mo->x, mo->y, mo->angle, mo->spawnpoint.options});
    return v;
  }
};

TEST_F(GLSetup, ACachedNodeFileThatDoesNotLoadIsBuiltAgain) {
  Install(Map());
  const std::string cached = BuildCache();
  ExpectPlayerInTheLeftRoom();
  // The first two files fail while the file is read; the last two read well and fail only when
  // their records are turned into level data. Both kinds must lead to a rebuild.
  struct {
    const char* what;
    TNodeFile file;
    std::string warning;
  } rows[] = {
      {"eleven lumps", ElevenLumps(), "TGWAFile.Create(): Standalone GWA constains 11 lumps\r\n"},
      {"cut short", Truncated(), "TGWAFile.Create(): Can not read " + cached + "\r\n"},
      {"a seg's vertex beyond the vertices", SegVertexBeyondTheVertices(),
       "ND_LoadSegs(): " + cached + ": GL_SEGS record 0 has invalid vertex 11\r\n"},
      {"no subsectors", NoSubsectors(), "ND_LoadSubsectors(): " + cached + ": GL_SSECT holds no subsectors\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The round before left a good file here, since a rebuild replaces the cached one, so each row
    // starts from its own damage alone.
    row.file.Write(cached);
    ResetPlayers();
    const std::string text = SetupLevel();
    EXPECT_NE(text.find("I_Warning: " + row.warning), std::string::npos) << text;
    EXPECT_NE(text.find("I_Warning: ND_RebuildGWAFile(): " + cached + " does not load: building it again\r\n"),
              std::string::npos)
        << text;
    ExpectPlayerInTheLeftRoom();
    TCapturePrint quiet;
    // Reads the file from disk once more, to show that the rebuild replaced the cached copy and
    // did not just rescue the level in memory.
    const TGWAFile again(cached);
    EXPECT_TRUE(again.Valid());
    EXPECT_FALSE(again.subsectors.empty());
  }
}

TEST_F(GLSetup, AFreshNodeFileThatDoesNotLoadStopsTheSetUpAfterOneBuild) {
  ND_ProgramRunner = WriteBuiltFile;
  // The name has to be a program that can be found, because a missing builder ends the set-up
  // earlier with another message. It is not run: WriteBuiltFile takes the call.
  ND_GLBSPProgram = "sh";
  Install(Map());
  struct {
    const char* what;
    TNodeFile file;
    std::string fatal;  // after the file's name
  } rows[] = {
      {"eleven lumps", ElevenLumps(), "TGWAFile.Create(): Standalone GWA constains 11 lumps"},
      {"no subsectors", NoSubsectors(), ": GL_SSECT holds no subsectors"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    g_built = row.file;
    // Built now, then found damaged in the cache and built once more.
    for (bool cached : {false, true}) {
      SCOPED_TRACE(cached ? "cached" : "fresh");
      std::string fatal;
      {
        TCapturePrint quiet;
        const std::string file = ND_GetGWAFileName("E1M1");
        if (!cached) DeleteFileIfExists(file);
        g_runs = 0;
        fatal = FatalText([] { P_SetupLevel(1, 1); });
      }
      EXPECT_NE(fatal.find(row.fatal), std::string::npos) << fatal;
      // One run in both passes: a bad result is not built again in a loop. In the cached pass the
      // damaged file is given one rebuild, and its equally bad result is fatal.
      EXPECT_EQ(g_runs, 1);
      // The set-up stops before any player object is spawned.
      EXPECT_EQ(players[0].mo, nullptr);
    }
  }
}

TEST_F(GLSetup, AMarkerWithoutItsMapLumpsStopsAtTheMissingData) {
  // The four-lump row has the right names in the right order but ends before the segs and nodes,
  // so a check of the first names alone would let it through.
  struct {
    const char* what;
    std::vector<std::string> after;  // the lumps after the marker
    std::string warning;
  } rows[] = {
      {"other lumps follow",
       {"PLAYPAL", "COLORMAP", "ENDOOM", "DEMO1", "DEMO2", "DEMO3", "GENMIDI", "DMXGUS", "TEXTURE1", "PNAMES"},
       "I_Warning: ND_NodesCheck(): Missing critical map data to play the map\r\n"},
      {"four lumps follow", {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES"},
       "I_Warning: ND_NodesCheck(): Missing critical map data to play the map\r\n"},
      {"the marker is the last lump", {}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TWadWriter wad;
    wad.AddString("FIRST", "");
    wad.AddSeparator("E1M1");
    // Sector 83 for every side the old reading would take from them.
    for (const std::string& name : row.after) wad.AddString(name, std::string(64, 'S'));
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.File("marker.wad")));
    TCapturePrint capture;
    EXPECT_EQ(FatalText([] { P_SetupLevel(1, 1); }), "P_SetupLevel(): Missing critical map data to play E1M1");
    EXPECT_NE(capture.Text().find(row.warning), std::string::npos) << capture.Text();
    // Closes this row's WAD so that the next row can install its own.
    W_ShutDown();
  }
}

TEST_F(GLSetup, WithoutTheNodeBuilderAMapWithoutNodesNamesIt) {
  Install(Map());
  const std::string cached = BuildCache();
  ElevenLumps().Write(cached);
  // Set only now, since BuildCache above needed the real builder.
  ND_GLBSPProgram = "mox-no-such-builder";
  // With a damaged cache, which goes, and then with none.
  for (int run = 0; run < 2; run++) {
    TCapturePrint capture;
    EXPECT_EQ(FatalText([] { P_SetupLevel(1, 1); }),
              "P_LoadSubsectors(): SSECTORS holds no subsectors and no GL nodes could be built: node builder "
              "mox-no-such-builder not found");
    EXPECT_NE(capture.Text().find("I_Warning: glx_BuildNodes(): Failed to allocate glbsp program.\r\n"),
              std::string::npos);
    EXPECT_FALSE(IsFile(cached));
  }
}

TEST_F(GLSetup, ATextMapSetsUpAsItsBinaryMapAndTheShipFliesInIt) {
  TMapBuilder map = Map();
  // Floor and ceiling, offsets, light and tags get values that differ from each other, so a text
  // reader that swaps two fields or drops one changes the list from LoadedLevel.
  map.sectors[1] = {16, 200, "CEIL", "FLOOR", 192, 0, 5};
  map.sides[0] = {8, -4, "-", "-", "STONE", 0};
  map.sides[6].top = "WOOD";
  map.lines[2].tag = 3;
  map.things[0].angle = 90;
  Install(map);
  SetupLevel();
  const std::vector<int64_t> binary = LoadedLevel();
  ASSERT_TRUE(InstallTextMap("E1M1", UDMFText(map), dir.File("text.wad")) >= 0);
  ResetPlayers();
  SetupLevel();
  // TEXTMAP is lump 1, so a lookup of E1M1 that gives more than 1 has found a lump behind the text
  // and not the marker in front of it. The set-up must still load the right map.
  ASSERT_EQ(W_CheckNumForName("TEXTMAP"), 1);
  EXPECT_GT(W_CheckNumForName("E1M1"), 1);
  EXPECT_EQ(LoadedLevel(), binary);
  ASSERT_EQ(NumSectors, 2);
  EXPECT_EQ(Sectors[1].CeilingHeight, 200 * FRACUNIT);
  EXPECT_EQ(Sectors[1].Tag, 5);
  EXPECT_EQ(Sides[0].MiddleTexture, 1);
  ExpectPlayerInTheLeftRoom();
  EXPECT_EQ(R_PointInSubSector(400 * FRACUNIT, 64 * FRACUNIT)->Sector, &Sectors[1]);

  // North, from (64, 64), for a second.
  mobj_t* ship = players[0].mo;
  // A player does not move while this counts down after a spawn, which would eat up part of the 35
  // tics.
  ship->reactiontime = 0;
  for (int tic = 0; tic < 35; tic++) {
    // Set anew for every tic, so the thrust does not depend on what a tic leaves in the command.
    players[0].cmd.forwardmove = 50;
    P_Ticker();
  }
  EXPECT_NEAR(ship->x, 64 * FRACUNIT, FRACUNIT);  // the table cosine of a quarter turn is not 0
  // From y 64 the ship must cover more than 64 and less than 192 units, which shows that it moved
  // and that it did not run away.
  EXPECT_GT(ship->y, 128 * FRACUNIT);
  EXPECT_LT(ship->y, 256 * FRACUNIT);
  EXPECT_EQ(ship->subsector->Sector, &Sectors[0]);
}

TEST_F(GLSetup, GlbspNodesOfAGridOfRoomsLoadWithTheirChildrenFirst) {
  // Nine rooms give the builder several nodes to order.
  TMapBuilder map;
  for (int16_t r = 0; r < 3; r++)
    for (int16_t c = 0; c < 3; c++) {
      // Rooms are 96 units wide at steps of 128, so 32 units of void part them. Each polygon
      // brings its own sector, and row by row that makes the sector number r * 3 + c.
      const auto x = static_cast<int16_t>(c * 128), y = static_cast<int16_t>(r * 128);
      const auto x2 = static_cast<int16_t>(x + 96), y2 = static_cast<int16_t>(y + 96);
      map.AddPolygon({{x, y}, {x, y2}, {x2, y2}, {x2, y}});
    }
  map.segs = std::vector<TMapSeg>{};
  map.subsectors = std::vector<TMapSubsector>{};
  map.things = {{40, 40, 0, 1}};
  Install(map);
  SetupLevel();
  ASSERT_GT(NumNodes, 2);
  ASSERT_NE(players[0].mo, nullptr);
  // The lookup starts at the last node and walks down, so nodes stored in the wrong order would
  // end in the wrong room. Room 5, for example, is column 2 and row 1, and its middle is (304,
  // 176).
  for (int16_t room = 0; room < 9; room++) {
    const fixed_t x = ((room % 3) * 128 + 48) * FRACUNIT, y = ((room / 3) * 128 + 48) * FRACUNIT;
    EXPECT_EQ(R_PointInSubSector(x, y)->Sector, &Sectors[room]) << room;
  }
}

}  // namespace

TEST_F(GLSetup, InMapGLNodesComeFirstUnlessSwitchedOff) {
  const TMapBuilder bare = Map();
  // The checksum is taken from the same map without GL lumps and written into the GL marker, so
  // that the nodes are accepted as belonging to this map.
  const uint32_t sum = ND_MapChecksum(Install(bare));
  TMapBuilder map = bare;
  TwoRoomsGLLumps(5).AddTo(map, "GL_E1M1", FormatText("CHECKSUM=0x%08X", sum));
  Install(map);
  const std::string cached = ND_GWAFilePath("E1M1");

  std::string text = SetupLevel();
  EXPECT_NE(text.find("glx_GetGLNodesVersion(): GL v5 nodes found.\r\n GL nodes v5 found (GL_E1M1)\r\n"),
            std::string::npos)
      << text;
  // The map's six vertices and one GL vertex.
  EXPECT_EQ(NumVertexes, 7);
  EXPECT_FALSE(IsFile(cached));  // no node builder run
  ExpectPlayerInTheLeftRoom();
  // The GL vertices differ with the builder; the map's records do not.
  std::vector<int64_t> inmap = LoadedLevel();
  inmap.erase(inmap.begin() + 3);

  useglnodesifavailable = false;
  ResetPlayers();
  text = SetupLevel();
  // TearDown does not restore this switch, so it is turned on again straight after the set-up that
  // needs it off.
  useglnodesifavailable = true;
  EXPECT_EQ(text.find(" GL nodes v5 found"), std::string::npos) << text;
  // The version is left open, as it depends on the builder.
  EXPECT_NE(text.find("TGWAFile.Create(): GL v"), std::string::npos) << text;
  EXPECT_TRUE(IsFile(cached));
  ExpectPlayerInTheLeftRoom();
  std::vector<int64_t> fromgwa = LoadedLevel();
  fromgwa.erase(fromgwa.begin() + 3);
  EXPECT_EQ(fromgwa, inmap);
}

TEST_F(GLSetup, TheOpenGLStepsFrameTheSetUp) {
  Install(Map());
  // Fills the cache before the trace and hooks are installed, so the steps recorded below belong
  // to one set-up that finds its nodes ready.
  BuildCache();
  // Static because a lambda that becomes a plain function pointer can not capture a local. It
  // therefore outlives the test and is cleared before use.
  static std::vector<std::string> steps;
  steps.clear();
  P_SetupTrace = [](const char* step) { steps.push_back(step); };
  P_LevelSetupHooks.CleanLevelMemory = [] {};
  P_LevelSetupHooks.PreprocessLevel = [] {};
  devparm = true;
  ResetPlayers();
  const std::string text = SetupLevel();
  P_SetupTrace = nullptr;
  P_LevelSetupHooks.CleanLevelMemory = nullptr;
  P_LevelSetupHooks.PreprocessLevel = nullptr;
  // Guards the indexes below: with fewer than three steps, size() - 3 would wrap round to a huge
  // number.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[0], "glx_CleanLevelMemory");
  EXPECT_EQ(steps[1], "MT_WaitAllTasks");
  EXPECT_EQ(steps[steps.size() - 3], "glx_PreprocessLevel");
  EXPECT_EQ(steps[steps.size() - 2], "S_StartLevel");
  // Each search starts at the last match, so the texts must come in this order and not merely be
  // present. A missing one leaves the position alone, and the rest are still checked.
  size_t at = 0;
  for (const char* step : {"P_LoadThings()", "P_AdjustEasyAngle()", "P_LoadGrid()", "P_LoadMapGrid()",
                           "P_LoadTarnoSprites()", "P_LoadTarnoTriggers()", "P_SpawnSpecials()",
                           "glx_PreprocessLevel()"}) {
    const size_t found = text.find(std::string(step) + "\r\n", at);
    EXPECT_NE(found, std::string::npos) << step;
    if (found != std::string::npos) at = found;
  }
}
