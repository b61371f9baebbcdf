/*
 * Runs the console commands that change, show, name the type of and reset settings, and checks
 * both the printed text and the variables behind them. The fixture brings settings and commands to
 * a known state, and Run executes one line and hands back what it printed. Where a test needs a
 * command of its own it registers RecordingCmd, which notes its calls in globals that SetUp
 * clears. The settings are globals too, so TearDown resets them again for the tests that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Base/c_cmds.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "support/test_support.h"

namespace {

std::string lastparm1;
// Collects the first parameter of each call in order, closed by a semicolon, so one comparison
// covers both the order and the values: a call with 64 and then one with YES give "64;YES;".
std::string allparms;
int calls = 0;

void RecordingCmd(const std::string& parm1, const std::string&) {
  lastparm1 = parm1;
  allparms += parm1 + ";";
  calls++;
}

class SettingsCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    M_ResetConfigState();
    M_SetAllDefaults();
    // Has to come before M_AddSettingsCmds, or the reset would take away the commands under test.
    C_ResetCmds();
    M_AddSettingsCmds();
    lastparm1.clear();
    allparms.clear();
    calls = 0;
  }
  void TearDown() override {
    M_ResetConfigState();
    M_SetAllDefaults();
    C_ResetCmds();
  }
  // The capture lives for this one command, so the result holds nothing printed by earlier lines.
  std::string Run(const std::string& line) {
    TCapturePrint print;
    C_ExecuteCmd(line);
    return print.Text();
  }
};

TEST_F(SettingsCmdTest, AllNamesAreRegistered) {
  for (const char* name : {"set", "get", "typeof", "defaults", "setdefaults", "default", "setdefault"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
}

TEST_F(SettingsCmdTest, SetChangesByType) {
  EXPECT_EQ(Run("set chasecamera on"), "");
  EXPECT_TRUE(chasecamera);
  // A word that is no boolean leaves the variable alone: it is still true from the line before.
  Run("set chasecamera maybe");
  EXPECT_TRUE(chasecamera);
  Run("set ChaseCamera NO");
  EXPECT_FALSE(chasecamera);
  // The console reads booleans by word, the file by number: TRUE is on here.
  use_mouse = false;
  Run("set use_mouse TRUE");
  EXPECT_TRUE(use_mouse);

  // The dollar sign marks a hexadecimal number, so $0A is 10.
  Run("set sfx_volume $0A");
  EXPECT_EQ(sfx_volume, 10);
  Run("set sfx_volume 'f'");  // no character form at the console
  // Text that is no number is stored as 0. Unlike the bad boolean above, it does overwrite the old
  // value, here 10.
  EXPECT_EQ(sfx_volume, 0);

  // The value is the whole rest of the line, blanks included, and needs no quotes.
  Run("set chatmacro4 see you later");
  EXPECT_EQ(chatmacro4, "see you later");
}

TEST_F(SettingsCmdTest, Refusals) {
  EXPECT_EQ(Run("set screenblocks 12"), "I_Warning: Can not set readonly variable: screenblocks\r\n");
  EXPECT_EQ(screenblocks, 11);
  // The name is found in another letter case, but the message repeats it as it was typed.
  EXPECT_EQ(Run("set ScreenBlocks 12"), "I_Warning: Can not set readonly variable: ScreenBlocks\r\n");

  // allowplayerjumps may change outside a network game only, while chasecamera may change at any
  // time, so the same flag stops the first and not the second.
  config_netgame = true;
  EXPECT_EQ(Run("set allowplayerjumps 0"),
            "I_Warning: Can not set variable: allowplayerjumps during network game\r\n");
  EXPECT_TRUE(allowplayerjumps);
  Run("set chasecamera on");
  EXPECT_TRUE(chasecamera);
  config_netgame = false;
  Run("set allowplayerjumps 0");
  EXPECT_FALSE(allowplayerjumps);
}

TEST_F(SettingsCmdTest, SetWithoutValueOrName) {
  EXPECT_EQ(Run("set chasecamera"), "Please give the value to set chasecamera\r\n");
  const std::string usage = Run("set");
  // A search backwards from position 0 can match at the very start only, so this checks how the
  // text begins. The long list after it is checked by single names.
  EXPECT_EQ(usage.rfind("Usage is:\r\nset [name] [value]\r\n Configures the following settings:\r\n", 0), 0u);
  EXPECT_NE(usage.find("\r\n  chasecamera\r\n"), std::string::npos);
  EXPECT_NE(usage.find("\r\n  allowplayerjumps\r\n"), std::string::npos);
  // The list offers what set would accept now: no fixed settings, no group titles and, during a
  // network game, no single player settings either.
  EXPECT_EQ(usage.find("screenblocks"), std::string::npos);
  EXPECT_EQ(usage.find("Display"), std::string::npos);
  config_netgame = true;
  EXPECT_EQ(Run("set").find("allowplayerjumps"), std::string::npos);
}

TEST_F(SettingsCmdTest, SetPatternListsAndChangesNothing) {
  EXPECT_EQ(Run("set key_* 5"), "");  // every key is fixed
  // With a pattern the value is ignored. The matching settings that could be changed are listed,
  // and mouse_sensitivity stays 5 instead of becoming 9.
  EXPECT_EQ(Run("set *sensitivity* 9"), "mouse_sensitivity\r\nmouse_sensitivityx\r\nmouse_sensitivityy\r\n");
  EXPECT_EQ(mouse_sensitivity, 5);
}

TEST_F(SettingsCmdTest, UnknownNamesGoToCommands) {
  C_AddCmd("mycmd", RecordingCmd);
  // A name that is no setting is tried as a command, with the value as its first parameter.
  // Through get the same command runs with an empty parameter.
  Run("set mycmd 5");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastparm1, "5");
  Run("get mycmd");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(lastparm1, "");
  EXPECT_EQ(Run("set nothing 5"), "Unknown command\r\n");
  EXPECT_EQ(Run("get nothing"), "Unknown command\r\n");
}

TEST_F(SettingsCmdTest, BareNameFallsBackToSetAndGet) {
  // This is the way back from the test above: a first word that is no command is taken as a
  // setting, changed when a value follows and shown when none does.
  Run("chasecamera on");
  EXPECT_TRUE(chasecamera);
  EXPECT_EQ(Run("chasecamera"), "chasecamera=ON\r\n");
}

TEST_F(SettingsCmdTest, GetPrintsByType) {
  // Fixed settings can be read although set refuses them.
  EXPECT_EQ(Run("get ScreenBlocks"), "ScreenBlocks=11\r\n");
  EXPECT_EQ(Run("get gl_screenwidth"), "gl_screenwidth=-1\r\n");
  EXPECT_EQ(Run("get gl_fullscreen"), "gl_fullscreen=ON\r\n");
  EXPECT_EQ(Run("get usefake3d"), "usefake3d=OFF\r\n");
  EXPECT_EQ(Run("get chatmacro2"), "chatmacro2=I'm OK.\r\n");
  EXPECT_EQ(Run("get wads_autoload"), "wads_autoload=\r\n");
  EXPECT_EQ(Run("get *mouse*"),
            "use_mouse=ON\r\nmouse_sensitivity=5\r\nmouse_sensitivityx=5\r\nmouse_sensitivityy=5\r\n"
            "invertmouselook=ON\r\ninvertmouseturn=OFF\r\nmouseb_fire=0\r\nmouseb_strafe=1\r\n"
            "mouseb_forward=2\r\n");
}

TEST_F(SettingsCmdTest, GetWithoutNameListsEverySetting) {
  const std::string text = Run("get");
  EXPECT_EQ(text.rfind("Usage is:\r\nget [name]\r\n Display the current settings of:\r\n  soft_screenwidth\r\n", 0),
            0u);
  EXPECT_TRUE(text.ends_with("  pilotname\r\n"));
  EXPECT_NE(text.find("  screenblocks\r\n"), std::string::npos);
  // Three heading lines and one line for each setting: the table has 222 records, of which 20 are
  // group titles, and 222 - 20 = 202. A new setting changes this number.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 202);
}

TEST_F(SettingsCmdTest, TypeOf) {
  EXPECT_EQ(Run("typeof"), "Usage is:\r\ntypeof [name]\r\n Display the type of variable.\r\n");
  EXPECT_EQ(Run("typeof usemmx"), "usemmx is boolean\r\n");
  EXPECT_EQ(Run("typeof SFX_Volume"), "SFX_Volume is integer\r\n");
  EXPECT_EQ(Run("typeof chatmacro0"), "chatmacro0 is string\r\n");
  EXPECT_EQ(Run("typeof paks_autoload"), "paks_autoload is string[255]\r\n");
  // Group titles stand in the same table but count as unknown here.
  EXPECT_EQ(Run("typeof Display"), "Unknown variable: Display\r\n");
  EXPECT_EQ(Run("typeof *_autoload"), "wads_autoload is string[255]\r\npaks_autoload is string[255]\r\n");
}

TEST_F(SettingsCmdTest, DefaultsResetChangeableSettings) {
  chasecamera = true;
  sfx_volume = 3;
  screenblocks = 5;  // fixed, and no command of its name
  const std::string text = Run("defaults");
  EXPECT_FALSE(chasecamera);
  EXPECT_EQ(sfx_volume, 14);
  EXPECT_EQ(screenblocks, 5);
  // A reset first announces the name and then shows the new value in the form that get uses.
  EXPECT_NE(text.find("Setting default value for chasecamera\r\nchasecamera=OFF\r\n"), std::string::npos);
  EXPECT_NE(text.find("Setting default value for sfx_volume\r\nsfx_volume=14\r\n"), std::string::npos);
  EXPECT_EQ(text.find("screenblocks"), std::string::npos);

  sfx_volume = 3;
  // The parameter is ignored: sfx_volume goes back to 14 although another name was given.
  Run("setdefault anything");
  EXPECT_EQ(sfx_volume, 14);
}

TEST_F(SettingsCmdTest, FixedSettingsResetThroughTheirCommand) {
  // A fixed setting can't be reset by storing a value, but when a command has its name, that
  // command gets the default as text. The recorder stands in for such commands.
  C_AddCmd("usemmx", RecordingCmd);
  C_AddCmd("snd_channels", RecordingCmd);
  const std::string text = Run("setdefaults");
  EXPECT_EQ(allparms, "64;YES;");  // table order: snd_channels, then usemmx
  EXPECT_NE(text.find("Setting default value for snd_channels\r\n"), std::string::npos);
  EXPECT_NE(text.find("Setting default value for usemmx\r\n"), std::string::npos);
  calls = 0;
  TCapturePrint print;
  M_ResetDefaults("UseMMX");
  // Just the announcement is printed. No line with the value follows, since the change was left to
  // the command and the recorder prints nothing.
  EXPECT_EQ(print.Text(), "Setting default value for UseMMX\r\n");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastparm1, "YES");
}

TEST_F(SettingsCmdTest, ResetSingleNameAndEmpty) {
  // M_ResetDefaults is called directly, because the console command doesn't pass on a single name.
  TCapturePrint print;
  M_ResetDefaults("");
  EXPECT_EQ(print.Text(), "Please specify the variable to reset to default value\r\n");
  print.Clear();
  chatmacro0 = "x";
  config_netgame = true;
  allowplayerjumps = false;
  M_ResetDefaults("ChatMacro0");
  M_ResetDefaults("allowplayerjumps");  // local: not during a network game
  // The text holds the lines for ChatMacro0 alone, so the refused allowplayerjumps was passed over
  // without a message.
  EXPECT_EQ(print.Text(), "Setting default value for ChatMacro0\r\nChatMacro0=No\r\n");
  EXPECT_EQ(chatmacro0, "No");
  EXPECT_FALSE(allowplayerjumps);
}

}  // namespace
