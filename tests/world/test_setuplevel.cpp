// The level set-up sequence: its step order, its console lines, what a second
// load leaves of the first, and the start-up commands of the play loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_execprogram.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "resources/i_tmpfiles.h"
#include "world/g_flowstate.h"
#include "world/nd_glnodes.h"
#include "world/p_init.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_rmap.h"
#include "world/p_sectornodes.h"
#include "world/p_ticker.h"
#include "world/r_interpolation.h"
#include "world_fixture.h"

namespace {

// The hooks that fill these lists carry no context, so the lists are file-wide: g_trace takes step
// names, g_calls the arguments given to the recording hooks. SetUp empties both.
std::vector<std::string> g_trace;
std::vector<std::string> g_calls;

void Record(const char* step) { g_trace.emplace_back(step); }
// Stands in for the program runner and reports failure without starting anything, so no load here
// depends on an external node builder.
bool NoBuilder(const std::vector<std::string>&, bool) { return false; }

// Every step in its order, with the optional ones.
const std::vector<std::string> kAllSteps = {
    "glx_CleanLevelMemory", "MT_WaitAllTasks", "Z_FreeTags", "R_ResetLevelRenderData", "P_InitThinkers",
    "P_InitTraceHits", "W_Reload", "P_ConvertUDMFMap", "ND_NodesCheck", "PS_LinkScriptEvents", "W_GetNumForName",
    "ND_FindGLLevelMarker", "ND_GetGWAFileName",
    "P_LoadMapGeometry", "P_Setup3dFloors", "P_RemoveSlimeTrails", "R_DetectLargeMap", "R_PrecalcSegLengths",
    "P_LoadRMAP", "P_SetupSlopes", "P_SetupAffectees", "P_AdjustMissingTextures", "P_SetupBridges",
    "R_PrecalcPointInSubSector", "P_LoadThings", "P_AdjustEasyAngle", "P_LoadGrid", "P_LoadMapGrid",
    "P_LoadTarnoSprites", "P_LoadTarnoTriggers", "TZ_InitForceFields", "G_DeathMatchSpawnPlayer",
    "G_DeathMatchSpawnPlayer", "P_ClearItemRespawnQueue", "P_SpawnSpecials", "R_Clear32Cache", "R_PrecacheLevel",
    "S_PrecacheSounds", "glx_PreprocessLevel", "S_StartLevel", "R_SetInterpolationSkip"};

// std::erase removes every equal entry, so naming G_DeathMatchSpawnPlayer once drops both of its
// steps. The list is taken by value and kAllSteps stays whole.
std::vector<std::string> Without(std::vector<std::string> steps, const std::vector<std::string>& dropped) {
  for (const std::string& name : dropped) std::erase(steps, name);
  return steps;
}

// Set-up reads many globals, so each test starts from one known state: player 0 alone, no
// deathmatch, precaching on, no trace and no hooks. Tests change only what they are about.
class SetupLevel : public TWorldFolderTest {
 protected:
  void SetUp() override {
    TWorldFolderTest::SetUp();
    ND_ProgramRunner = NoBuilder;
    ND_GLBSPProgram = "sh";
    g_trace.clear();
    g_calls.clear();
    P_SetupTrace = nullptr;
    P_LevelSetupHooks = {};
    R_SetInterpolationSkip = nullptr;
    autoadjustmissingtextures = false;
    spawnrandommonsters = false;
    precache = true;
    extraresourcefiles = false;
    deathmatch = 0;
    consoleplayer = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
      playeringame[i] = i == 0;
      players[i] = {};
    }
  }
  void TearDown() override {
    P_SetupTrace = nullptr;
    P_LevelSetupHooks = {};
    autoadjustmissingtextures = false;
    spawnrandommonsters = false;
    precache = true;
    deathmatch = 0;
    for (bool& present : playeringame) present = false;
    // The real runner and program name go back, since both are globals that outlive the fixture.
    ND_ProgramRunner = I_ExecProgram;
    ND_GLBSPProgram = "glbsp";
    TWorldFolderTest::TearDown();
  }

  // What P_SetupLevel(1, 1) prints.
  static std::string LoadLevel() {
    // The capture has to exist before the load begins, or the first lines would escape it.
    TCapturePrint capture;
    P_SetupLevel(1, 1);
    return capture.Text();
  }

  // Writes each call with its arguments into g_calls, so one comparison covers both values and
  // order. The spawn entry also tells whether the player still had an object at that moment.
  static void InstallRecordingHooks() {
    P_LevelSetupHooks.ResetLevelRenderData = [] { g_calls.emplace_back("reset"); };
    P_LevelSetupHooks.LinkScriptEvents = [](const std::string& map) { g_calls.push_back("link " + map); };
    P_LevelSetupHooks.DeathMatchSpawnPlayer = [](int32_t player) {
      g_calls.push_back("spawn " + std::to_string(player) + (players[player].mo ? " with ship" : ""));
    };
    R_SetInterpolationSkip = [](int32_t tics) { g_calls.push_back("skip " + std::to_string(tics)); };
  }
};

// Each row switches one setting and names the steps that must vanish; all others have to stay in
// place. The last row shows that extra resource files bring back both precache steps although
// precache is off.
TEST_F(SetupLevel, StepsRunInTheirBindingOrderWithTheOptionalOnesByTheirSettings) {
  struct {
    const char* what;
    bool autoadjust;
    int32_t deathmatch;
    bool precache, extrafiles;
    std::vector<std::string> dropped;
  } rows[] = {
      {"every step", true, 1, true, false, {}},
      {"no texture fix-up", false, 1, true, false, {"P_AdjustMissingTextures"}},
      {"cooperative: nobody placed at deathmatch starts", true, 0, true, false, {"G_DeathMatchSpawnPlayer"}},
      {"no precaching", true, 1, false, false, {"R_PrecacheLevel", "S_PrecacheSounds"}},
      {"extra files precache anyway", true, 1, false, true, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Install(Square());
    autoadjustmissingtextures = row.autoadjust;
    deathmatch = row.deathmatch;
    precache = row.precache;
    extraresourcefiles = row.extrafiles;
    // Together with player 0 this makes two players, which is why kAllSteps lists the deathmatch
    // step twice.
    playeringame[2] = true;
    // The trace grows across loads, so it is emptied for each row.
    g_trace.clear();
    P_SetupTrace = Record;
    LoadLevel();
    EXPECT_EQ(g_trace, Without(kAllSteps, row.dropped));
  }
}

TEST_F(SetupLevel, HooksAboveTheWorldGetTheMapNameThePlayersAndTheSkippedTics) {
  Install(Square());
  InstallRecordingHooks();
  deathmatch = 1;
  playeringame[2] = true;
  static mobj_t ship;
  // The expected call is "spawn 2" without "with ship": set-up must have dropped this old object
  // before the hook runs.
  players[2].mo = &ship;
  LoadLevel();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"reset", "link E1M1", "spawn 0", "spawn 2", "skip 2"}));
}

TEST_F(SetupLevel, PrintsTheMapAndWithDevparmOneLinePerStep) {
  const std::string header = "\r\n-------------\r\nLoading E1M1\r\n";
  const std::vector<std::string> eight = {"P_LoadThings()",   "P_AdjustEasyAngle()",   "P_LoadGrid()",
                                          "P_LoadMapGrid()",  "P_LoadTarnoSprites()",  "P_LoadTarnoTriggers()",
                                          "P_SpawnSpecials()", "R_Clear32Cache()"};
  // The precache prints its own name as well, with or without devparm.
  const std::vector<std::string> precaching = {"S_PrecacheSounds()"};
  std::vector<std::string> ten = eight;
  // S_PrecacheSounds() appears twice: once as the step line of devparm and once printed by the
  // precache itself. The two precache steps and the eight others make the ten.
  ten.insert(ten.end(), {"R_PrecacheLevel()", "S_PrecacheSounds()", "S_PrecacheSounds()"});
  struct {
    const char* what;
    bool devparm, precache, randommonsters;
    std::string start;
    std::vector<std::string> steps;
  } rows[] = {
      {"quiet without devparm", false, true, false, header, precaching},
      {"ten lines with devparm", true, true, false, header, ten},
      {"eight without precaching", true, false, false, header, eight},
      {"the random monsters' seed", false, true, true, header + " Random monsters seed=77\r\n", precaching},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Install(Square());
    devparm = row.devparm;
    precache = row.precache;
    spawnrandommonsters = row.randommonsters;
    // A fixed seed makes the printed line predictable and shows below that loading leaves the seed
    // alone.
    RandomSeed = 77;
    const std::string text = LoadLevel();
    EXPECT_EQ(text.substr(0, row.start.size()), row.start);
    std::vector<std::string> steps;
    // Cuts the text at each line end and keeps the lines that close with "()". The first line is
    // empty and the next holds dashes, so neither is kept. The size test comes first because
    // size() - 2 would wrap around on a shorter line.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = text.substr(at, end - at);
      if (line.size() > 2 && line.compare(line.size() - 2, 2, "()") == 0) steps.push_back(line);
    }
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(RandomSeed, 77) << "the seed is the game's, not drawn per level";
  }
}

TEST_F(SetupLevel, ASecondLoadFreesTheFirstAndStartsFromFreshCounters) {
  // Each spawned thing counts one kill and one deathmatch start, as the
  // spawner does for counted monsters and starts.
  P_MapThingSpawner = [](const mapthing_t&) -> mobj_t* {
    totalkills++;
    // The modulo keeps the write inside the array however far the counter runs.
    deathmatchstarts[deathmatchstartcount % MAXDEATHMATCHSTARTS] = {};
    deathmatchstartcount++;
    return nullptr;
  };
  TMapBuilder first = Square();
  first.things = {{32, 32, 0, 3004}, {64, 64, 0, 3004}};
  // Only the first map carries this lump. It turns GameCoordinateWrap on, and the second load has
  // to turn it off again.
  first.SetLump(ML_RMAP, "RMAP", "YADD -4096");
  Install(first);
  LoadLevel();
  // Without this the later check for false would prove nothing.
  ASSERT_TRUE(GameCoordinateWrap);
  EXPECT_EQ(totalkills, 2);
  EXPECT_EQ(deathmatchstartcount, 2);
  // Counts the blocks tagged from ZONE_LEVEL to 99 as a measure of what one level holds. Slots
  // without a block give null and are passed over.
  int32_t levelblocks = 0;
  for (int32_t i = 0; i < Z_BlockCapacity(); i++)
    if (void* block = Z_BlockAt(i); block && Z_BlockInfo(block).tag >= ZONE_LEVEL && Z_BlockInfo(block).tag <= 99)
      levelblocks++;
  // A block of the first level above its own tag, watched through its owner.
  static void* left = nullptr;
  // Allocated after the count, so if it survived the second load the new count would be one too
  // high. Freeing a block clears its owner pointer, which is how the release is seen; the owner is
  // static so that its address stays valid.
  Z_Malloc(16, 99, &left);
  // From here on the state is made dirty on purpose, with values a fresh level does not have, so
  // that a missing reset shows up.
  gamefreezed = 1;
  leveltime = 500;
  levelstatistics = {7, 1};
  players[0].killcount = players[0].itemcount = players[0].secretcount = players[0].impactcount = 9;
  players[0].viewz = 41 * FRACUNIT;
  // A node the last unlink of the first level left over.
  SharedSectorNodes = static_cast<sectornode_t*>(Z_Malloc(sizeof(sectornode_t), ZONE_LEVEL, nullptr));

  TMapBuilder second = Square();
  // The same things as before, so both loads should end with equal counts.
  second.things = first.things;
  Install(second);
  LoadLevel();
  EXPECT_EQ(left, nullptr);
  int32_t again = 0;
  for (int32_t i = 0; i < Z_BlockCapacity(); i++)
    if (void* block = Z_BlockAt(i); block && Z_BlockInfo(block).tag >= ZONE_LEVEL && Z_BlockInfo(block).tag <= 99)
      again++;
  // Equal counts mean that nothing of the first level has piled up under the second.
  EXPECT_EQ(again, levelblocks);
  // Two and not four: the counters have to be reset before the things are spawned, or the second
  // load would add to the first.
  EXPECT_EQ(totalkills, 2);
  EXPECT_EQ(deathmatchstartcount, 2);
  EXPECT_FALSE(GameCoordinateWrap);
  EXPECT_EQ(gamefreezed, 0);
  EXPECT_EQ(leveltime, 0);
  EXPECT_EQ(levelstatistics.counter, 0);
  EXPECT_EQ(levelstatistics.partime, 180);
  EXPECT_EQ(players[0].killcount + players[0].itemcount + players[0].secretcount + players[0].impactcount, 0);
  // This is the raw fixed-point value 1, not one unit and not 0.
  EXPECT_EQ(players[0].viewz, 1);
  EXPECT_EQ(SharedSectorNodes, nullptr) << "the left-over node went with its level";
}

TEST_F(SetupLevel, WithoutGLNodesTheMapsOwnBspIsLoadedAndAMissingMapIsFatal) {
  TMapBuilder map = Square();
  // Four segs go round the square, and the two subsectors take two each: the first from seg 0, the
  // second from seg 2. Subsectors[1].firstline is therefore 2.
  map.segs = std::vector<TMapSeg>{{0, 1, 0, 0, 0, 0}, {1, 2, 0, 1, 0, 0}, {2, 3, 0, 2, 0, 0}, {3, 0, 0, 3, 0, 0}};
  map.subsectors = std::vector<TMapSubsector>{{2, 0}, {2, 2}};
  Install(map);
  LoadLevel();
  EXPECT_EQ(NumSegs, 4);
  EXPECT_EQ(NumSubsectors, 2);
  EXPECT_EQ(Subsectors[1].firstline, 2);
  EXPECT_EQ(NumSectors, 1);
  EXPECT_EQ(Sectors[0].linecount, 4);

  // Only E1M1 was installed, so the lookup of the next map's name ends the load with a fatal
  // error.
  EXPECT_EQ(FatalText([] { P_SetupLevel(1, 2); }), "W_GetNumForName(): E1M2 not found!\r\n");
}

TEST_F(SetupLevel, ANewGameDrawsItsSeedFromTheMachine) {
  M_SeedSystemRandom(1234);
  const uint8_t expected = M_SystemRandom();
  // Seeding again with the same number repeats the sequence, so the draw inside P_NewGameSeed has
  // to equal the one taken above.
  M_SeedSystemRandom(1234);
  // A drawn seed is a byte from 0 to 255, so -1 cannot be mistaken for one.
  RandomSeed = -1;
  P_NewGameSeed();
  EXPECT_EQ(RandomSeed, expected);
}

TEST_F(SetupLevel, PlayLoopStartUpRegistersSuicideAndTheTextureFixUpCommand) {
  P_Init();
  EXPECT_TRUE(C_CmdExists("suicide"));
  // An ASSERT, since the rest of the test runs this command.
  ASSERT_TRUE(C_CmdExists("doadjustmissingtextures"));
  // Front ceiling below the back's: the bare back top takes the front's.
  TMapBuilder map;
  map.AddSector(TMapSector{0, 100});
  map.AddSector(TMapSector{0, 128});
  map.AddVertex(0, 0);
  map.AddVertex(64, 0);
  map.AddTwoSided(0, 1, 0, 1);
  // Side 0 faces the sector with ceiling 100, side 1 the one with 128. Only side 1 has an upper
  // gap to cover and it has no texture, so the command copies WOOD across. The automatic setting
  // is off, which leaves the change to the command.
  map.sides[0].top = "WOOD";
  LoadGeometry(map);
  EXPECT_TRUE(C_ExecuteCmd("doadjustmissingtextures"));
  EXPECT_EQ(Sides[1].TopTexture, 2);
  P_ShutDown();
}

}  // namespace
