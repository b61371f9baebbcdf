/*
 * Checks how words of the command line become start-up settings. A test puts the words in the
 * argument list, calls the D_Read function concerned, and compares the globals it sets and the
 * text it prints. The readers share those globals, so their order counts: the game switches come
 * before the start switches where the timer text depends on deathmatch, and the warp switch comes
 * after the start switches. The last test goes on to D_FirstAction, which turns the settings into
 * a demo, a loaded game, a new game or the title loop.
 */
#include <array>
#include <vector>

#include "Base/m_keypresets.h"
#include "resources/v_video.h"
#include "startup_fixture.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

using SwitchTest = TStartUpStateTest;
using std::array;

struct TTurboCase {
  std::vector<std::string> args;
  const char* printed;
  array<int32_t, 3> forward, side;
};

// The scale is a percentage held to 10..200, and a missing or unreadable number gives 200.
// Products are cut to whole numbers: 5 is raised to 10, so 36 becomes 3 and 42 becomes 4. The
// third entry of each table keeps its 70 or 50 at every scale.
TEST_F(SwitchTest, TurboScalesTheFirstTwoMovesAndLeavesTurning) {
  const TTurboCase cases[] = {
      {{}, "", {36, 50, 70}, {32, 42, 50}},
      {{"-turbo"}, " turbo scale: 200\r\n", {72, 100, 70}, {64, 84, 50}},
      {{"-turbo", "5"}, " turbo scale: 10\r\n", {3, 5, 70}, {3, 4, 50}},
      {{"-turbo", "500"}, " turbo scale: 200\r\n", {72, 100, 70}, {64, 84, 50}},
      {{"-turbo", "many"}, " turbo scale: 200\r\n", {72, 100, 70}, {64, 84, 50}},
      {{"-turbo", "150"}, " turbo scale: 150\r\n", {54, 75, 70}, {48, 63, 50}},
  };
  for (const TTurboCase& c : cases) {
    // The switch changes the move tables themselves, so each row has to begin from the unscaled
    // 36, 50 and 32, 42; after a row of 200 the next one would otherwise scale 72.
    G_ResetGame();
    M_ResetArgv();
    M_AddParam("mox");
    for (const std::string& a : c.args) M_AddParam(a);
    TCapturePrint out;
    D_ReadTurboSwitch();
    const std::string what = c.args.empty() ? "none" : c.args.back();
    EXPECT_EQ(out.Text(), c.printed) << what;
    EXPECT_EQ((array<int32_t, 3>{forwardmove[0], forwardmove[1], forwardmove[2]}), c.forward) << what;
    EXPECT_EQ((array<int32_t, 3>{sidemove[0], sidemove[1], sidemove[2]}), c.side) << what;
    EXPECT_EQ((array<int32_t, 3>{angleturn[0], angleturn[1], angleturn[2]}), (array<int32_t, 3>{640, 1280, 320}));
  }
}

// -skill counts from 1 and startskill from 0, so 3 is stored as 2, while -episode is stored as
// given.
TEST_F(SwitchTest, SkillAndEpisodeSetTheStartValuesAndAutoStart) {
  Args({"-skill", "3"});
  D_ReadStartSwitches();
  EXPECT_EQ(startskill, 2);
  EXPECT_TRUE(autostart);

  // A switch without its value starts no game by itself, and the skill is the default 1.
  Args({"-skill"});
  D_ReadStartSwitches();
  EXPECT_EQ(startskill, 1);
  EXPECT_FALSE(autostart);

  Args({"-episode", "3", "-skill", "5"});
  D_ReadStartSwitches();
  EXPECT_EQ(startskill, 4);
  EXPECT_EQ(startepisode, 3);
  EXPECT_EQ(startmap, 1);
  EXPECT_TRUE(autostart);
}

// deathmatch has to be set by D_ReadGameSwitches first, because D_ReadStartSwitches prints the
// timer lines for a deathmatch game and not for others.
TEST_F(SwitchTest, DeathmatchTimerMessages) {
  Args({"-deathmatch", "-timer", "1"});
  D_ReadGameSwitches();
  EXPECT_EQ(deathmatch, 1);
  {
    TCapturePrint out;
    D_ReadStartSwitches();
    EXPECT_EQ(out.Text(), "Levels will end after 1 minute\r\n");
  }
  // -altdeath wins over -deathmatch and gives 2. The line of -avg follows that of -timer and does
  // not replace it.
  Args({"-altdeath", "-deathmatch", "-timer", "5", "-avg"});
  D_ReadGameSwitches();
  EXPECT_EQ(deathmatch, 2);
  TCapturePrint out;
  D_ReadStartSwitches();
  EXPECT_EQ(out.Text(),
            "Levels will end after 5 minutes\r\nAustin Virtual Gaming: Levels will end after 20 minutes\r\n");
  // Outside deathmatch the timer says nothing.
  G_ResetGame();
  Args({"-timer", "5"});
  D_ReadGameSwitches();
  // Cleared after the game switches are read, so that the comparison sees what D_ReadStartSwitches
  // prints and nothing from before.
  out.Clear();
  D_ReadStartSwitches();
  EXPECT_EQ(out.Text(), "");
}

TEST_F(SwitchTest, WartBecomesWarpAndAddsTheDeveloperMap) {
  Args({"-wart", "2", "7"});
  TCapturePrint out;
  D_ReadWartSwitch();
  EXPECT_EQ(out.Text(), "Warping to Episode 2, Map 7.\r\n");
  EXPECT_EQ(Loaded(), "~devmaps\\E2M7.wad|");
  // The word is rewritten in its place in the list, which is how D_ReadWarpSwitch finds the 2 and
  // 7 behind it. The search for -warp therefore has to ignore case.
  EXPECT_EQ(ArgList[1], "-WARP");
  D_ReadStartSwitches();
  D_ReadWarpSwitch();
  EXPECT_EQ(startepisode, 2);
  EXPECT_EQ(startmap, 7);
  EXPECT_TRUE(autostart);

  // Only one value: the switch still turns into -warp, which then ignores it.
  Reset();
  Args({"-wart", "2"});
  out.Clear();
  D_ReadWartSwitch();
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(Loaded(), "");
  EXPECT_EQ(ArgList[1], "-WARP");
  D_ReadStartSwitches();
  D_ReadWarpSwitch();
  EXPECT_EQ(startepisode, 1);
  EXPECT_EQ(startmap, 1);
  EXPECT_FALSE(autostart);

  // Warp wants two numbers.
  Args({"-warp", "2", "x"});
  D_ReadWarpSwitch();
  EXPECT_FALSE(autostart);
}

struct TSizeCase {
  std::vector<std::string> args;
  int32_t width, height;
};

// Widths are held to 320..4096 and heights to 200..3072, each side by itself: 5000 by 100 wide
// becomes 320 x 3072. A named size beats -geom, and of two named sizes the same one wins in either
// order, so position on the command line does not decide.
TEST_F(SwitchTest, ScreenSizePrecedenceAndClamps) {
  const TSizeCase cases[] = {
      {{}, 640, 400},
      {{"-screenwidth", "10000"}, 4096, 400},
      {{"-screenheight", "5000", "-screenwidth", "100"}, 320, 3072},
      {{"-geom", "100x50"}, 320, 200},
      {{"-geom", "1024X768"}, 1024, 768},
      {{"-fullhd", "-vga"}, 640, 480},
      {{"-vga", "-fullhd"}, 640, 480},
      {{"-geom", "800x600", "-cgaX3"}, 960, 600},
      {{"-screenwidth", "-1", "-screenheight", "-1"}, 320, 200},  // no desktop in the test
  };
  for (const TSizeCase& c : cases) {
    // These are the sizes a side keeps when no switch names it, as the 400 in the row with a width
    // of 10000.
    soft_screenwidth = 640;
    soft_screenheight = 400;
    M_ResetArgv();
    M_AddParam("mox");
    for (const std::string& a : c.args) M_AddParam(a);
    TCapturePrint quiet;
    D_ReadDisplaySwitches();
    const std::string what = c.args.empty() ? "none" : c.args.front();
    EXPECT_EQ(soft_screenwidth, c.width) << what;
    EXPECT_EQ(soft_screenheight, c.height) << what;
  }
}

TEST_F(SwitchTest, DisplayAndInputSwitchesSetTheirSettings) {
  Args({"-windowed", "-nozaxisshift", "-fake3d", "-mediumres", "-nointerpolate", "-compatibilitymode",
        "-forcecompatibilitymode", "-spawnmask", "12", "-nomouse", "-nojoystick", "-singletics",
        "-autoscreenshot", "-nodraw", "-noblit", "-norender", "-blancbeforerender",
        "-dontusetransparentsprites", "-dontuselightboost", "-lightboostfactor", "100", "-chasecamera"});
  TCapturePrint quiet;
  D_ReadDisplaySwitches();
  EXPECT_EQ(soft_fullscreen, 2);
  EXPECT_FALSE(zaxisshift);
  EXPECT_TRUE(usefake3d);
  EXPECT_EQ(detaillevel, 0);
  EXPECT_FALSE(interpolate);
  EXPECT_TRUE(compatibilitymode);
  EXPECT_TRUE(savedcompatibilitymode);
  EXPECT_TRUE(forcecompatibilitymode);
  EXPECT_EQ(spawnmask, 12);
  EXPECT_FALSE(use_mouse);
  EXPECT_FALSE(use_joystick);
  EXPECT_TRUE(singletics && autoscreenshot && nodrawers && noblit && norender && blancbeforerender);
  EXPECT_FALSE(usetransparentsprites);
  EXPECT_FALSE(uselightboost);
  EXPECT_EQ(lightboostfactor, 100);
  EXPECT_TRUE(chasecamera);
}

// The values lie below and above the range. Neither is clamped to the nearer end: the factor is
// 192 after both.
TEST_F(SwitchTest, LightBoostFactorOutOfRangeWarns) {
  for (const char* value : {"8", "1025"}) {
    Args({"-lightboostfactor", value});
    TCapturePrint out;
    D_ReadDisplaySwitches();
    EXPECT_EQ(out.Text(), "I_Warning: Invalid lightboostfactor specified from command line " +
                              std::string(value) + ". Specify a value in range (16..1024)\r\n");
    EXPECT_EQ(lightboostfactor, 192);
  }
}

TEST_F(SwitchTest, ZoneSizeIsAtLeastWhatTheScreensNeed) {
  soft_screenwidth = 640;
  soft_screenheight = 480;
  // The whole megabytes of all screens plus 6. The division drops the fraction, so a minimum of 7
  // means the screens take at least 1 MB and less than 2.
  const int32_t minimum = V_ScreensByteSize(-1) / (1 << 20) + 6;
  EXPECT_EQ(minimum, 7);
  Args({"-zone", "1"});
  {
    TCapturePrint out;
    EXPECT_EQ(D_ZoneSize(), 7);
    EXPECT_EQ(out.Text(), "Zone memory allocation needs at least 7 MB (1).\r\n");
    // The raised size is also written back to the setting, not just returned.
    EXPECT_EQ(zonesize, 7);
  }
  Args({"-zone", "64"});
  EXPECT_EQ(D_ZoneSize(), 64);
  // With no switch the size comes from zonesize, which is held to the same minimum but without a
  // message.
  Args({});
  zonesize = 2;
  EXPECT_EQ(D_ZoneSize(), 7);  // raised quietly
  zonesize = 40;
  EXPECT_EQ(D_ZoneSize(), 40);
}

TEST_F(SwitchTest, KeyboardModeByNameOrNumber) {
  struct {
    const char* value;
    int32_t up;
  } cases[] = {{"esdf", 'e'}, {"WASD", 'w'}, {"0", 173}, {"2", 'e'}, {"7", 'w'}, {"arrows", 173}};
  M_SetKeyboardMode(1);
  int32_t before = key_up;
  for (const auto& c : cases) {
    Args({"-keyboardmode", c.value});
    D_ReadKeyboardModeSwitch();
    // 7 is no mode and must leave the keys alone, so that row is compared with the key of the row
    // before it, the 'e' set by mode 2.
    EXPECT_EQ(key_up, c.value == std::string("7") ? before : c.up) << c.value;
    before = key_up;
  }
}

// A name without an ending gets .lmp, and one that has an ending is kept. Loaded() gives the added
// files, each closed by a bar.
TEST_F(SwitchTest, DemoSwitchAddsTheDemoFile) {
  Args({"-playdemo", "d"});
  TCapturePrint out;
  D_ReadDemoSwitches();
  EXPECT_EQ(out.Text(), "Playing demo d.lmp.\r\n");
  EXPECT_EQ(Loaded(), "d.lmp|");
  Reset();
  Args({"-timedemo", "run.dem"});
  out.Clear();
  D_ReadDemoSwitches();
  EXPECT_EQ(out.Text(), "Playing demo run.dem.\r\n");
  EXPECT_EQ(Loaded(), "run.dem|");
}

// A file whose name part is longer than 8 characters can be no lump: it is
// not added (which would end the start-up), and its demo plays from the file.
TEST_F(SwitchTest, DemoSwitchAddsOnlyAFileThatCanBeALump) {
  struct Case {
    const char* name;
    const char* file;
    bool added;
  };
  // The name part runs from the last slash to the first dot: my.longer.name counts as the two
  // letters "my" and fits, ninechars has 9 and does not, eight888 has just 8. A dot in the
  // directory is enough to keep .lmp from being appended, as demos.old shows.
  const Case cases[] = {
      {"longdemoname", "longdemoname.lmp", false},
      {"demos/ninechars.dem", "demos/ninechars.dem", false},
      {"demos.old/eight888", "demos.old/eight888", true},
      {"my.longer.name", "my.longer.name", true},
  };
  for (const char* sw : {"-playdemo", "-timedemo"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sw) + " " + c.name);
      Reset();
      Args({sw, c.name});
      TCapturePrint out;
      D_ReadDemoSwitches();
      EXPECT_EQ(out.Text(), std::string("Playing demo ") + c.file + ".\r\n");
      EXPECT_EQ(Loaded(), c.added ? std::string(c.file) + "|" : "");
    }
  }
}

TEST_F(SwitchTest, FirstActionTable) {
  TTempDir dir;
  // An empty file is enough, since the demo is merely looked up here and not played.
  std::ofstream(dir.File("d.lmp")) << "";
  const std::string demo = dir.File("d");
  Args({"-playdemo", demo});
  {
    TCapturePrint quiet;
    D_FirstAction();
  }
  EXPECT_EQ(gamerequest, ga_playdemo);
  EXPECT_EQ(demoname, demo + ".lmp");
  EXPECT_TRUE(singledemo);

  Reset();
  // With both demo switches -playdemo is taken, so timingdemo stays false; -nosingledemo changes
  // singledemo but not which demo is asked for.
  Args({"-playdemo", demo, "-nosingledemo", "-timedemo", "t"});
  {
    TCapturePrint quiet;
    D_FirstAction();
  }
  EXPECT_EQ(demoname, demo + ".lmp");
  EXPECT_FALSE(singledemo);
  EXPECT_FALSE(timingdemo);

  Reset();
  // No file t was made, yet the request is posted with the bare name.
  Args({"-timedemo", "t"});
  D_FirstAction();
  EXPECT_EQ(gamerequest, ga_playdemo);
  EXPECT_TRUE(timingdemo);
  EXPECT_TRUE(singletics);
  EXPECT_EQ(demoname, "t");

  Reset();
  // -skill sets autostart here, so this shows that a load request takes precedence over a new
  // game. The value 12 leads to gamesav1.sav.
  Args({"-loadgame", "12", "-skill", "3"});
  D_ReadStartSwitches();
  D_FirstAction();
  EXPECT_EQ(gamerequest, ga_loadgame);
  EXPECT_EQ(savename, M_CDROMPath("gamesav1.sav"));
  EXPECT_FALSE(usergame);  // no new game over a pending load

  Reset();
  Args({"-skill", "3", "-warp", "2", "4"});
  D_ReadStartSwitches();
  D_ReadWarpSwitch();
  // The level set-up gives the player a ship, so the game stays on.
  static mobj_t ship;
  // ship is static, so the lambda can use it without a capture, and the pointer left in
  // players[0].mo outlives the test body.
  const auto shipOnly = [](int32_t, int32_t) { players[0].mo = &ship; };
  playeringame[0] = true;
  G_Calls.SetupLevel = shipOnly;
  D_FirstAction();
  EXPECT_TRUE(usergame);
  EXPECT_EQ(gameskill, 2);
  EXPECT_EQ(gameepisode, 2);
  EXPECT_EQ(gamemap, 4);
  EXPECT_FALSE(advancetitle);

  Reset();
  Args({});
  // A net game starts a new game without autostart, at the default skill 1.
  config_netgame = true;
  G_Calls.SetupLevel = shipOnly;
  D_ReadStartSwitches();
  D_FirstAction();
  EXPECT_TRUE(usergame);
  EXPECT_EQ(gameskill, 1);

  Reset();
  Args({});
  // Both values differ from what the title loop sets, so the checks below prove that the pending
  // request is dropped and the step goes back to -1.
  gamerequest = ga_screenshot;
  titlestep = 3;
  D_ReadStartSwitches();
  D_FirstAction();
  EXPECT_FALSE(usergame);
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_EQ(titlestep, -1);
  EXPECT_TRUE(advancetitle);
}

}  // namespace
