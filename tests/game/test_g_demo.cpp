// Recording, playback, the demo's end and the demo names.
#include "game/demo_fixture.h"

#include "Base/c_cmds.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "game/c_console.h"
#include "game/d_event.h"
#include "game/g_game.h"

namespace {

using DemoRecording = TDemoTest;

// The last three fields are deliberately not zero, so a test can tell that the recorder cleared
// them.
ticcmd_t Command(int8_t forward, uint8_t buttons = 0) {
  ticcmd_t cmd{};
  cmd.forwardmove = forward;
  cmd.buttons = buttons;
  cmd.consistancy = 77;
  cmd.chatchar = 'x';
  cmd.savegame = 1;
  return cmd;
}

// Returns the fatal message, or an empty string when the action came back normally;
// ReadUntilTheEnd relies on the empty string to go on. The parameter is a plain function pointer,
// so a lambda passed here cannot capture anything.
std::string FatalOf(void (*action)()) {
  try {
    action();
  } catch (const TFatalError& e) {
    return e.what();
  }
  return "";
}

TEST_F(DemoRecording, WritesHeaderCommandsAndMarkerThenEndsTheProgram) {
  gameskill = 2;
  gameepisode = 1;
  gamemap = 4;
  helperdrones = 3;
  RandomSeed = 42;
  G_StartDemoRecording("x");
  EXPECT_EQ(demoname, "x.lmp");
  EXPECT_TRUE(demorecording);
  G_BeginDemoRecording();
  // The recorder plays what it reads back: no specials, consistency, chat or save.
  ticcmd_t cmd = Command(25, 0x81);
  // The caller's command is changed in place: buttons 0x81 loses its high bit and becomes 1, while
  // forwardmove stays 25.
  G_WriteDemoTicCommand(cmd);
  EXPECT_EQ(cmd.forwardmove, 25);
  EXPECT_EQ(cmd.buttons, 1);
  EXPECT_EQ(cmd.consistancy, 0);
  EXPECT_EQ(cmd.chatchar, 0);
  EXPECT_EQ(cmd.savegame, 0);
  cmd = Command(-7);
  G_WriteDemoTicCommand(cmd);
  // Ending a recording through G_CheckDemoStatus finishes the file and then raises a fatal error
  // whose text is the closing message.
  EXPECT_EQ(FatalOf([] { G_CheckDemoStatus(); }), "G_CheckDemoStatus(): Demo x.lmp recorded");
  EXPECT_FALSE(demorecording);
  const std::string file = ReadFile("x.lmp");
  // A 22-byte header, two 11-byte commands and the one-byte marker make 45 bytes.
  ASSERT_EQ(file.size(), 22u + 2 * 11 + 1);
  demoheader_t header;
  ASSERT_EQ(G_ParseDemoHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), header), DEMO_OK);
  EXPECT_EQ(header.skill, 2);
  EXPECT_EQ(header.map, 4);
  EXPECT_EQ(header.helperdrones, 3);
  EXPECT_EQ(header.seed, 42);
  // The first record starts right after the header with forwardmove; buttons is its fifth byte, at
  // 22 + 4 = 26. The second record starts at 22 + 11 = 33.
  EXPECT_EQ(file[22], 25);
  EXPECT_EQ(file[26], 1);
  EXPECT_EQ(file[33], -7);
  EXPECT_EQ(static_cast<uint8_t>(file.back()), DEMOMARKER);
}

TEST_F(DemoRecording, HoldingQEndsTheRecording) {
  gamescreen = GS_LEVEL;
  G_StartDemoRecording("quit.lmp");
  G_BeginDemoRecording();
  ticcmd_t cmd = Command(5);
  G_WriteDemoTicCommand(cmd);
  G_HandleEvent({ev_keydown, 'q', 0, 0});
  // The key is noticed by the next write, which ends the recording instead of storing its command.
  // The file therefore holds one command: 22 + 11 + 1 = 34 bytes.
  EXPECT_EQ(FatalOf([] {
              ticcmd_t c{};
              G_WriteDemoTicCommand(c);
            }),
            "G_CheckDemoStatus(): Demo quit.lmp recorded");
  EXPECT_EQ(ReadFile("quit.lmp").size(), 22u + 11 + 1);
}

// The ordered quit keeps the recording without ending through I_Error.
TEST_F(DemoRecording, FinishingWritesTheFileOnce) {
  G_StartDemoRecording("kept");
  G_BeginDemoRecording();
  ticcmd_t cmd = Command(3);
  G_WriteDemoTicCommand(cmd);
  EXPECT_TRUE(G_FinishDemoRecording());
  EXPECT_FALSE(demorecording);
  // The result tells whether there was a recording to finish. After the first call there is none,
  // so neither this call nor G_CheckDemoStatus raises or writes again.
  EXPECT_FALSE(G_FinishDemoRecording());
  EXPECT_EQ(ReadFile("kept.lmp").size(), 22u + 11 + 1);
  EXPECT_FALSE(G_CheckDemoStatus());
}

TEST_F(DemoRecording, BufferGrowsWithinThirtyBytesOfItsEnd) {
  // The switch counts in units of 1024 bytes, so 1 gives the smallest buffer used here and the
  // growth is reached after 89 records.
  Args({"-maxdemo", "1"});
  G_StartDemoRecording("grow");
  EXPECT_EQ(G_DemoBufferSize(), 1024);
  G_BeginDemoRecording();
  ticcmd_t cmd{};
  // 22 + 88 * 11 = 990 leaves 34 bytes; the 89th record would leave 23.
  for (int32_t i = 0; i < 88; i++) G_WriteDemoTicCommand(cmd);
  EXPECT_EQ(G_DemoBufferSize(), 1024);
  G_WriteDemoTicCommand(cmd);
  EXPECT_EQ(G_DemoBufferSize(), 1024 + 512 * 1024);
  // The bytes recorded before the growth are kept: 22 + 979 = 1001.
  EXPECT_EQ(G_RecordedDemoBytes().size(), 22u + 89 * 11);
  G_ResetDemo();
  Args({});
  G_StartDemoRecording("default");
  EXPECT_EQ(G_DemoBufferSize(), 512 * 1024);
}

using DemoPlayback = TDemoTest;

// The settings differ from the values in force after playback (helper drones 0, dog jumping 1, the
// flags off), so a test can see them both applied and put back.
demoheader_t OnePlayer() {
  demoheader_t h;
  h.skill = 3;
  h.episode = 2;
  h.map = 5;
  h.helperdrones = 2;
  h.dogjumping = 0;
  h.randommonsters = true;
  h.seed = 9;
  h.compatibility = true;
  return h;
}

TEST_F(DemoPlayback, PlaysTheCommandsThenAdvancesTheTitleLoop) {
  // EngineDemo numbers its commands in forwardmove from 1 upwards. A command read with forwardmove
  // 0 is therefore the empty one handed out at the end.
  WriteFile("run.lmp", EngineDemo(OnePlayer(), 2));
  TCapturePrint out;
  // This call only finds the demo, announces it and sets the request; G_DoPlayDemo reads the
  // header and starts the game.
  ASSERT_TRUE(G_DeferedPlayDemo("run"));
  EXPECT_EQ(out.Text(), "Playing demo run.lmp\r\n");
  EXPECT_EQ(gamerequest, ga_playdemo);
  G_DoPlayDemo();
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_TRUE(demoplayback);
  EXPECT_FALSE(usergame);
  EXPECT_EQ(gameskill, 3);
  EXPECT_EQ(gameepisode, 2);
  EXPECT_EQ(gamemap, 5);
  EXPECT_EQ(RandomSeed, 9);
  // The demo's own settings hold for the whole playback.
  EXPECT_EQ(helperdrones, 2);
  EXPECT_EQ(dog_jumping, 0);
  EXPECT_TRUE(spawnrandommonsters);
  EXPECT_TRUE(compatibilitymode);
  EXPECT_FALSE(config_netgame);
  EXPECT_EQ(G_DemoProgress(), 0);
  EXPECT_EQ(Next().forwardmove, 1);
  // Progress is a fraction scaled to 65536: one of two commands gives 32768.
  EXPECT_EQ(G_DemoProgress(), 32768);
  EXPECT_EQ(Next().forwardmove, 2);
  EXPECT_EQ(G_DemoProgress(), 65536);
  // Reading the last command does not end the playback. The next read finds the marker, returns an
  // empty command, restores the settings and asks the title loop to advance.
  EXPECT_FALSE(advancetitle);
  EXPECT_EQ(Next().forwardmove, 0);
  EXPECT_FALSE(demoplayback);
  EXPECT_TRUE(advancetitle);
  EXPECT_EQ(helperdrones, 0);
  EXPECT_EQ(dog_jumping, 1);
  EXPECT_FALSE(spawnrandommonsters);
  EXPECT_FALSE(compatibilitymode);
}

// The game ticker runs the world once per recorded tic: from the tic that
// finds the end marker on, until the program quits or the title loop moves
// on, the level stands still, as the recording had no such tic.
TEST_F(DemoPlayback, TheWorldRunsTheRecordedTicsOnly) {
  WriteFile("count.lmp", EngineDemo(OnePlayer(), 3));
  {
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("count"));
  }
  G_DoPlayDemo();
  const TGameCalls saved = G_Calls;
  // Static because the ticker below is a lambda without captures; it is set to 0 separately, since
  // a static's initialiser runs only once.
  static int32_t worldtics;
  worldtics = 0;
  G_Calls.WorldTicker = [] { worldtics++; };
  gamescreen = GS_LEVEL;
  // Three passes play the recorded tics, and the other three find the playback over and must not
  // run the world.
  for (int32_t pass = 0; pass < 6; pass++) G_Ticker();
  EXPECT_FALSE(demoplayback);
  EXPECT_EQ(worldtics, 3);
  // The next level runs again.
  G_DoLoadLevel();
  gamescreen = GS_LEVEL;
  G_Ticker();
  // The table is global, so the real calls go back before the test ends.
  G_Calls = saved;
  EXPECT_EQ(worldtics, 4);
}

// The level set-up sees a title-loop demo start without precaching.
TEST_F(DemoPlayback, StartsItsGameWithTheDemoStartFlag) {
  WriteFile("flag.lmp", EngineDemo(OnePlayer(), 1));
  {
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("flag.lmp"));
  }
  // The new game runs inside G_DoPlayDemo; what it saw is what the
  // set-up saw. Without a level set-up, the flags are checked around it.
  G_DoPlayDemo();
  EXPECT_FALSE(demostarting);
  EXPECT_TRUE(precache);
}

TEST_F(DemoPlayback, ASecondPlayerMakesANetworkDemoUntilTheEnd) {
  demoheader_t h = OnePlayer();
  // Together with the first player this makes two. Their commands alternate within a tic, so a
  // demo of one tic yields forwardmove 1 and then 2, and the third read ends it.
  h.present[2] = true;
  h.consoleplayer = 2;
  h.deathmatch = 1;
  h.respawn = true;
  WriteFile("net.lmp", EngineDemo(h, 1));
  {
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("net"));
  }
  G_DoPlayDemo();
  EXPECT_TRUE(config_netgame);
  EXPECT_TRUE(netdemo);
  EXPECT_TRUE(playeringame[2]);
  EXPECT_EQ(consoleplayer, 2);
  EXPECT_EQ(deathmatch, 1);
  EXPECT_TRUE(respawnparm);
  EXPECT_EQ(Next().forwardmove, 1);
  EXPECT_EQ(Next().forwardmove, 2);
  Next();
  EXPECT_FALSE(config_netgame);
  EXPECT_FALSE(netdemo);
  EXPECT_FALSE(playeringame[2]);
  EXPECT_EQ(consoleplayer, 0);
  EXPECT_EQ(deathmatch, 0);
  EXPECT_FALSE(respawnparm);
}

TEST_F(DemoPlayback, ASingleDemoQuitsAtItsEnd) {
  WriteFile("one.lmp", EngineDemo(OnePlayer(), 1));
  singledemo = true;
  {
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("one"));
  }
  G_DoPlayDemo();
  Next();
  // Empties the window's event queue after the only command was read, so the Destroy event counted
  // below can come only from the read that meets the marker.
  I_PollWindowEvents([](const TWindowEvent&) {});
  Next();
  static int32_t destroys;
  destroys = 0;
  I_PollWindowEvents([](const TWindowEvent& e) { destroys += e.kind == TWindowEventKind::Destroy; });
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(advancetitle);
  EXPECT_EQ(helperdrones, 0);
}

// A demo that stops without its marker or in the middle of a command ends
// there; a damaged header plays nothing.
TEST_F(DemoPlayback, TruncatedDemosEndAtTheirLastWholeCommand) {
  // 22 + 3 * 11 + 1 = 56 bytes. Cutting one byte removes just the marker and leaves three
  // commands; cutting six leaves 28 bytes after the header, which is two whole commands and six
  // bytes of a third. A bare header of 22 bytes still plays, with no commands; 21 bytes are
  // refused.
  const std::string whole = EngineDemo(OnePlayer(), 3);
  struct Case {
    size_t length;
    int32_t commands;
    bool plays;
    const char* warning;
  };
  const char* damaged = "I_Warning: G_DoPlayDemo(): Demo cut.lmp is damaged\r\n";
  // Three bytes have no magic: their first byte is read as the version.
  const char* unknown = "I_Warning: G_DoPlayDemo(): Demo is from an unsupported game version = 0.68\r\n";
  const Case cases[] = {{whole.size() - 1, 3, true, ""}, {whole.size() - 6, 2, true, ""}, {22, 0, true, ""},
                        {21, 0, false, damaged}, {5, 0, false, damaged}, {3, 0, false, unknown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ResetGameState();
    WriteFile("cut.lmp", whole.substr(0, c.length));
    TCapturePrint out;
    ASSERT_TRUE(G_DeferedPlayDemo("cut"));
    G_DoPlayDemo();
    EXPECT_EQ(demoplayback, c.plays);
    if (!c.plays) {
      EXPECT_NE(out.Text().find(c.warning), std::string::npos) << out.Text();
      continue;
    }
    // Counts the commands that carry a number; the empty one returned by the ending read adds
    // nothing.
    int32_t read = 0;
    while (demoplayback && read < 10) read += Next().forwardmove != 0;
    EXPECT_EQ(read, c.commands);
    EXPECT_TRUE(advancetitle);
  }
}

// Whatever follows the first marker standing where a command would start is
// never played, and the progress counts only the commands before it.
TEST_F(DemoPlayback, TheEndMarkerEndsPlaybackWhereverItStands) {
  demoheader_t two = OnePlayer();
  two.present[1] = true;
  // Twenty more valid commands and a second marker, without their header. If playback ran past the
  // first marker it would find numbered commands here and the counts would be too high.
  const std::string junk = EngineDemo(OnePlayer(), 20).substr(DEMOHEADERSIZE);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t commands;
  };
  // The counts are commands, not tics: three tics of two players make 6. The old format's header
  // is 13 bytes long, so the same trick cuts at 13.
  const Case cases[] = {
      {"one player", EngineDemo(OnePlayer(), 35) + junk, 35},
      {"two players", EngineDemo(two, 3) + junk, 6},
      {"marker first", EngineDemo(OnePlayer(), 0) + junk, 0},
      {"old format", VanillaDemo(5) + VanillaDemo(30).substr(13), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    WriteFile("junk.lmp", c.bytes);
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("junk"));
    G_DoPlayDemo();
    ASSERT_TRUE(demoplayback);
    // Stops after the expected number of commands, with the marker still unread. Playback must
    // still be on then, and the one further read must end it.
    int32_t read = 0;
    while (read < c.commands && Next().forwardmove != 0) read++;
    EXPECT_EQ(read, c.commands);
    if (c.commands > 0) EXPECT_EQ(G_DemoProgress(), 65536);
    EXPECT_TRUE(demoplayback);
    EXPECT_EQ(Next().forwardmove, 0);
    EXPECT_FALSE(demoplayback);
    EXPECT_TRUE(advancetitle);
  }
}

TEST_F(DemoPlayback, VersionsWarnOrRefuse) {
  struct Case {
    const char* name;
    std::string bytes;
    bool allow, disabled, plays;
    const char* output;
  };
  // The first byte of an old demo is its version, printed as the quotient and remainder by 100:
  // 107 becomes 1.7 and 110 becomes 1.10.
  std::string unsupported = VanillaDemo(1);
  unsupported[0] = 107;
  const Case cases[] = {
      {"107", unsupported, true, false, false,
       "I_Warning: G_DoPlayDemo(): Demo is from an unsupported game version = 1.7\r\n"},
      {"110", VanillaDemo(1), true, false, true,
       "I_Warning: G_DoPlayDemo(): Playing demo from partial compatible version = 1.10\r\n"},
      {"disabled", VanillaDemo(1), true, true, false, "  vanilla demo playback has been disabled\r\n"},
      {"not allowed", VanillaDemo(1), false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    allowvanillademos = c.allow;
    VanillaDemoDisabled = c.disabled;
    WriteFile("old.lmp", c.bytes);
    TCapturePrint out;
    ASSERT_TRUE(G_DeferedPlayDemo("old"));
    // Drops the "Playing demo" line, so only what G_DoPlayDemo prints is compared.
    out.Clear();
    G_DoPlayDemo();
    EXPECT_EQ(out.Text(), c.output);
    EXPECT_EQ(demoplayback, c.plays);
    EXPECT_EQ(G_PlayingVanillaDemo(), c.plays);
    EXPECT_EQ(G_InCompatibilityMode(), c.plays);
  }
}

TEST_F(DemoPlayback, OldDemoReadsFourByteCommands) {
  WriteFile("old.lmp", VanillaDemo(2));
  TCapturePrint quiet;
  ASSERT_TRUE(G_DeferedPlayDemo("old"));
  G_DoPlayDemo();
  EXPECT_EQ(gameskill, 2);
  EXPECT_EQ(gamemap, 3);
  EXPECT_EQ(Next().forwardmove, 1);
  EXPECT_EQ(Next().forwardmove, 2);
  Next();
  EXPECT_FALSE(demoplayback);
}

// Once the console player dies, an old demo's rest is cleared: up to its
// marker, or for 560 bytes with a marker written there. Only the owned copy
// changes, never the lump.
TEST_F(DemoPlayback, OldDemoIsCutAfterTheConsolePlayerDies) {
  // With 20 tics the first command is played and the other 19 are cleared, up to the demo's own
  // marker. With 300 tics the clearing stops after 560 bytes, and at four bytes a command that is
  // 140 empty ones before the written marker.
  struct Case {
    int32_t tics;
    int32_t zeros;
  };
  for (const Case& c : {Case{20, 19}, Case{300, 140}}) {
    SCOPED_TRACE(c.tics);
    ResetGameState();
    // The lumps of the previous round must go before a demo of another length is installed under
    // the same name.
    W_ShutDown();
    const std::string bytes = VanillaDemo(c.tics);
    TWadWriter wad;
    AddMaps(wad);
    wad.AddString("OLDDEMO", bytes);
    InstallLumps(wad);
    TCapturePrint quiet;
    ASSERT_TRUE(G_DeferedPlayDemo("olddemo"));
    G_DoPlayDemo();
    EXPECT_EQ(Next().forwardmove, 1);
    // Set between two reads, so the very next command is already a cleared one.
    players[0].playerstate = PST_DEAD;
    int32_t zeros = 0;
    while (demoplayback && zeros < 1000) {
      const ticcmd_t cmd = Next();
      EXPECT_EQ(cmd.forwardmove, 0);
      // The read that meets the marker also returns an empty command, but demoplayback is false by
      // then and it is not counted. The limit of 1000 ends the loop if no marker turns up.
      zeros += demoplayback;
    }
    EXPECT_EQ(zeros, c.zeros);
    // Read again from the wad after playback, to show that the clearing did not reach the lump's
    // bytes.
    std::string lump(static_cast<size_t>(W_LumpLength(W_CheckNumForName("OLDDEMO"))), '\0');
    W_ReadLump(W_CheckNumForName("OLDDEMO"), lump.data());
    EXPECT_EQ(lump, bytes);
  }
}

using DemoNames = TDemoTest;

TEST_F(DemoNames, LumpsThenFilesThenDem) {
  TWadWriter wad;
  wad.AddString("DEMO3", EngineDemo(OnePlayer(), 1));
  wad.AddString("X", EngineDemo(OnePlayer(), 1));
  InstallLumps(wad);
  // The files can be empty because this test only looks names up and starts no playback.
  WriteFile("y.lmp", "");
  WriteFile("z.dem", "");
  WriteFile("long.name.lmp", "");
  struct Case {
    const char* name;
    const char* played;
  };
  // A bare number is tried as a DEMO lump, another name as a lump of that name, then as a .lmp
  // file and last as a .dem file. A name that already has its extension is taken as it stands.
  const Case cases[] = {{"3", "demo3"}, {"x", "x"}, {"y", "y.lmp"}, {"z", "z.dem"}, {"long.name.lmp", "long.name.lmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gamerequest = ga_nothing;
    TCapturePrint out;
    EXPECT_TRUE(G_DeferedPlayDemo(c.name));
    EXPECT_EQ(out.Text(), std::string("Playing demo ") + c.played + "\r\n");
    EXPECT_EQ(demoname, c.played);
    EXPECT_EQ(gamerequest, ga_playdemo);
  }
  gamerequest = ga_nothing;
  TCapturePrint out;
  EXPECT_FALSE(G_DeferedPlayDemo("w"));
  EXPECT_EQ(out.Text(), "I_Warning: G_DeferedPlayDemo(): Can not find demo w.\r\n");
  EXPECT_EQ(gamerequest, ga_nothing);
  out.Clear();
  // The second request fails as well, but prints nothing.
  EXPECT_FALSE(G_DeferedPlayDemo("w"));
  EXPECT_EQ(out.Text(), "") << "a missing demo is reported once";
}

// A demo -record wrote under a long name plays with -playdemo and -timedemo
// from the start-up on; a timed demo's lump is named by the first 8
// characters.
TEST_F(DemoNames, LongNamesPlayFromTheirFileOrTheLumpOfTheirFirstEight) {
  G_StartDemoRecording("recordedlong");
  G_BeginDemoRecording();
  // The 12 identifies the recorded file: the lump's first command has 1, so the value read back
  // shows which source was played.
  ticcmd_t cmd = Command(12);
  G_WriteDemoTicCommand(cmd);
  ASSERT_TRUE(G_FinishDemoRecording());
  TWadWriter wad;
  AddMaps(wad);
  wad.AddString("LONGDEMO", EngineDemo(OnePlayer(), 1));
  // Saved to disk because the start-up path below opens its wads by file name.
  ASSERT_TRUE(wad.SaveToFile(dir_.File("maps.wad")));
  struct Case {
    const char* sw;
    const char* name;
    int8_t forward;
  };
  const Case cases[] = {
      {"-playdemo", "recordedlong", 12}, {"-timedemo", "recordedlong", 12}, {"-timedemo", "longdemoxyz", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sw) + " " + c.name);
    // Each case begins from a clean state and goes through the start-up order: name the wad, read
    // the switches, open the lumps, and only then let D_FirstAction turn the switch into a play
    // request.
    Reset();
    ResetGameState();
    Args({c.sw, c.name});
    TCapturePrint quiet;
    D_AddFile(dir_.File("maps.wad"));
    D_ReadDemoSwitches();
    W_InitMultipleFiles(D_LoadedFiles());
    D_FirstAction();
    ASSERT_EQ(gamerequest, ga_playdemo);
    G_DoPlayDemo();
    ASSERT_TRUE(demoplayback);
    EXPECT_EQ(Next().forwardmove, c.forward);
  }
}

// Outside the test so that the captureless command handler can reach it. It collects the
// parameters closeconsole was called with, in brackets.
std::string closed;

TEST_F(DemoNames, PlayDemoCommandClosesTheConsoleWhenFound) {
  closed.clear();
  C_AddCmd("closeconsole", [](const std::string& parm, const std::string&) { closed += "[" + parm + "]"; });
  C_AddCmd("playdemo", G_CmdPlayDemo);
  WriteFile("here.lmp", "");
  TCapturePrint out;
  // C_ExecuteCmd returns true even though the demo does not exist, so only the closed text shows
  // whether it was found.
  EXPECT_TRUE(C_ExecuteCmd("playdemo nothere"));
  EXPECT_EQ(closed, "");
  EXPECT_TRUE(C_ExecuteCmd("playdemo here"));
  EXPECT_EQ(closed, "[1]");
}

TEST_F(DemoNames, ConsoleStartRegistersTheGameCommands) {
  // C_Init works on global state; the hook is put back right after it so that later output goes
  // where it went before.
  const TPrintHook hook = PrintHook;
  C_Init();
  PrintHook = hook;
  P_ConsoleActive = nullptr;
  C_ShutDown();
  // Looked up after C_ShutDown, so the registration has to outlast the console itself.
  for (const char* name : {"save", "savegame", "load", "loadgame", "playdemo"}) EXPECT_TRUE(C_CmdExists(name)) << name;
}

class TimedDemo : public TDemoTest {
 protected:
  // The bytes as the lump TIMED, timed on a fake clock from its start.
  void PlayTimed(const std::string& bytes) {
    TWadWriter wad;
    AddMaps(wad);
    wad.AddString("TIMED", bytes);
    W_ShutDown();
    InstallLumps(wad);
    // The clock is given in nanoseconds and moves only through I_AdvanceFakeClock. A caller must
    // end with I_ResetClock, or the fake time stays in force for later tests.
    I_SetFakeClockForTests(1'000'000'000);
    I_GetSeconds();
    G_StartTimeDemo("TIMED");
    G_DoPlayDemo();
  }
};

TEST_F(TimedDemo, AMissingLumpIsFatal) {
  // Unlike G_DeferedPlayDemo, this sets the flags and the request without looking for the lump, so
  // a wrong name comes out only in G_DoPlayDemo.
  G_StartTimeDemo("NOSUCH");
  EXPECT_TRUE(timingdemo);
  EXPECT_TRUE(singletics);
  EXPECT_EQ(gamerequest, ga_playdemo);
  EXPECT_EQ(FatalOf(G_DoPlayDemo), "W_GetNumForName(): NOSUCH not found!\r\n");
}

std::string ReadUntilTheEnd() {
  std::string message;
  // One read for each gametic, until the end of the demo raises its message. With 35 commands the
  // reads at gametic 0 to 34 play them, and the read at 35 finds the marker, so the report says
  // 35. If nothing ends the demo, the loop gives up at 1000 and returns an empty string.
  for (gametic = 0; message.empty() && gametic < 1000; gametic++) message = FatalOf([] {
    ticcmd_t cmd;
    G_ReadDemoTicCommand(cmd);
  });
  return message;
}

TEST_F(TimedDemo, JunkAfterTheMarkerIsNotTimed) {
  PlayTimed(EngineDemo(OnePlayer(), 35) + EngineDemo(OnePlayer(), 35).substr(DEMOHEADERSIZE));
  ASSERT_TRUE(demoplayback);
  // The fake clock was never advanced, hence 0 realtics and no rate. Timing the second batch of
  // commands too would raise the 35.
  EXPECT_EQ(ReadUntilTheEnd(), "G_CheckDemoStatus(): timed 35 gametics in 0 realtics");
  I_ResetClock();
}

TEST_F(TimedDemo, EndReportsTicsAndRate) {
  struct Case {
    int32_t gametics, realtics;
    const char* message;
  };
  const Case cases[] = {
      {350, 175, "G_CheckDemoStatus(): timed 350 gametics in 175 realtics\r\n(70.00fps)"},
      {35, 35, "G_CheckDemoStatus(): timed 35 gametics in 35 realtics\r\n(35.00fps)"},
      {10, 0, "G_CheckDemoStatus(): timed 10 gametics in 0 realtics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PlayTimed(EngineDemo(OnePlayer(), 1));
    ASSERT_TRUE(demoplayback);
    // Elapsed time is measured from here, so the advance below is the whole of realtics.
    levelstarttime = I_GetTics();
    // Converts tics to nanoseconds, 175 tics being 5 seconds at 35 a second; the extra 1000 puts
    // the clock just past the tic boundary instead of exactly on it.
    I_AdvanceFakeClock(static_cast<int64_t>(c.realtics) * 1'000'000'000 / TICRATE + 1000);
    // Set by hand, so the one-command demo need not be played. The rate is gametics * 35 /
    // realtics: 350 * 35 / 175 = 70. With 0 realtics the rate line is left out, as there is
    // nothing to divide by.
    gametic = c.gametics;
    EXPECT_EQ(FatalOf([] { G_CheckDemoStatus(); }), c.message);
    EXPECT_FALSE(timingdemo);
    EXPECT_FALSE(demoplayback);
    I_ResetClock();
  }
}

}  // namespace
