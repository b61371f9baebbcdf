/*
 * Checks how settings are saved to and loaded from an ini file. Settings are global variables, so
 * a test writes a file into a temporary folder, loads it and reads the globals, or changes the
 * globals, saves and looks at the bytes. The fixture restores the defaults before and after each
 * test. A refused or missing file leaves the defaults and adds the W A S D key preset, so key_up
 * tells the two outcomes apart: 173 for an accepted file, 'w' otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "support/test_support.h"

namespace {

// The first line of a saved file. Loading requires it, or one with another accepted version, and
// refuses a file that holds nothing else, so tests add at least one line to it.
const std::string kHeader = "[MOX ver 2.05]\r\n";

class ConfigTest : public ::testing::Test {
 protected:
  // The folder is set first so that no load or save touches a real settings file. "mox" fills
  // entry 0 of the argument list; switches added by a test must start at 1, because M_FindParam
  // answers 0 for "not there".
  void SetUp() override {
    I_SetWritableBaseFolder(dir.Path());
    M_ResetArgv();
    M_AddParam("mox");
    M_ResetConfigState();
    M_SetAllDefaults();
    C_ResetCmds();
  }
  // Puts the globals back so that values from one test don't reach tests elsewhere in the same
  // program.
  void TearDown() override {
    I_ResetPathFolders();
    M_ResetArgv();
    M_ResetConfigState();
    M_SetAllDefaults();
    C_ResetCmds();
  }

  // Binary, so that bare line feeds, zero bytes and byte-order marks reach the loader exactly as
  // given.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Loads "MOX.ini" holding `text`.
  void Load(const std::string& text) {
    Write("MOX.ini", text);
    M_LoadDefaults();
  }
  // Counts the entries of the folder, which reveals a second file that differs only in the case of
  // its name.
  size_t FileCount() {
    return std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  }

  TTempDir dir;
};

TEST_F(ConfigTest, SavedFileHoldsEveryRecordInOrder) {
  M_LoadDefaults();  // no file: defaults and the W A S D preset
  M_SaveDefaults();
  const std::string text = Read("MOX.ini");
  // rfind with position 0 tries only the start of the text, so this is a "starts with" test.
  EXPECT_EQ(text.rfind(kHeader + "\r\n[Display]\r\nsoft_screenwidth=640\r\nsoft_screenheight=400\r\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("\r\n[Pilot]\r\npilotname=\r\n"));
  EXPECT_NE(text.find("\r\n[Chat strings]\r\nchatmacro0=No\r\nchatmacro1=I'm ready to kick butt!\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\ngl_fullscreen=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\ninterpolateprecise=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n32bittexturepaletteeffects=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\ngl_screenwidth=-1\r\n"), std::string::npos);
  // 119 is 'w': no file was found, so the preset was in force when the settings were saved.
  EXPECT_NE(text.find("\r\nkey_up=119\r\n"), std::string::npos);

  size_t lines = 0;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
      lines++;
    }
  }
  // One header line, 20 sections with a blank line and a title each, and 202 settings make 243.
  // Adding a setting or a section changes this sum.
  EXPECT_EQ(lines, 1u + 20 * 2 + 202);
}

TEST_F(ConfigTest, SaveAndLoadRoundTrip) {
  screenblocks = 7;
  chasecamera = true;
  gl_fullscreen = false;
  chatmacro3 = "a=b c";
  wads_autoload = "x.wad y.wad";
  pilotname = "Ace";
  // No load has run yet to choose the file, and saving needs its name.
  defaultfile = "MOX.ini";
  M_SaveDefaults();
  // Wipes the changed values, so what is checked below can only have come from the file.
  M_SetAllDefaults();
  M_LoadDefaults();
  EXPECT_FALSE(noconfigfile);
  EXPECT_EQ(screenblocks, 7);
  EXPECT_TRUE(chasecamera);
  EXPECT_FALSE(gl_fullscreen);
  EXPECT_EQ(chatmacro3, "a=b c");
  EXPECT_EQ(wads_autoload, "x.wad y.wad");
  EXPECT_EQ(config_pilotname, "Ace");
  EXPECT_EQ(key_up, 173);  // an accepted file applies no preset
}

TEST_F(ConfigTest, UnknownKeysAreDropped) {
  Load(kHeader + "bogus=5\r\n[Display]\r\nscreenblocks=9\r\n");
  EXPECT_EQ(screenblocks, 9);
  // Saving writes the known settings afresh instead of editing the old file, so the unknown line
  // is gone afterwards.
  M_SaveDefaults();
  EXPECT_EQ(Read("MOX.ini").find("bogus"), std::string::npos);
}

// The first line must carry a version from 1.10 to 2.06, whatever surrounds it; a header further
// down does not count. Bare line feeds and a last line without a break are fine. A header with no
// line after it is refused like an empty file.
TEST_F(ConfigTest, HeaderVersions) {
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {"[MOX ver 2.06]\r\nscreenblocks=5\r\n", true},
      {"[MOX ver 2.05]\r\nscreenblocks=5", true},
      {"anything ver 1.10 here\r\nscreenblocks=5\r\n", true},
      {"[MOX ver 1.57]\nscreenblocks=5\n", true},
      {"[MOX ver 2.07]\r\nscreenblocks=5\r\n", false},
      {"[MOX ver 1.09]\r\nscreenblocks=5\r\n", false},
      {"[MOX]\r\nscreenblocks=5\r\n", false},
      {"screenblocks=5\r\n[MOX ver 2.05]\r\n", false},
      {"[MOX ver 2.05]\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Each round starts from defaults, so a 5 left by an accepted case can't be mistaken for the
    // result of the next one.
    M_ResetConfigState();
    M_SetAllDefaults();
    Load(c.text);
    EXPECT_EQ(screenblocks, c.accepted ? 5 : 11) << c.text;
    EXPECT_EQ(noconfigfile, !c.accepted) << c.text;
    EXPECT_EQ(key_up, c.accepted ? 173 : 'w') << c.text;
  }
}

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndAppliesPreset) {
  M_LoadDefaults();
  EXPECT_TRUE(noconfigfile);
  // The name is set although the file is missing, so a later save knows what to create.
  EXPECT_EQ(defaultfile, "MOX.ini");
  EXPECT_EQ(screenblocks, 11);
  EXPECT_EQ(key_up, 'w');
  EXPECT_EQ(key_strafeleft, 'a');
}

// A single character stands for its code, except that a digit is its own value: f gives 102 but
// '5' gives 5. Matching quotes around one character are dropped; mismatched ones or longer quoted
// text give 0. "$" and "0x" mark hexadecimal, so $1F is 31. Text that is no number, or one too
// large, gives 0, and bytes above 127 count as positive, as 233 shows.
TEST_F(ConfigTest, IntegerValues) {
  struct Case {
    std::string value;
    int32_t expected;
  } cases[] = {
      {"'f'", 102},  {"f", 102},     {"'5'", 5},         {"5", 5},       {"\"x\"", 120},
      {"\"7\"", 7},  {"'f\"", 0},    {"'ab'", 0},        {"$1F", 31},    {"0x10", 16},
      {"#12", 12},   {" 42", 42},    {"-3", -3},         {"abc", 0},     {"", 0},
      {"7", 7},      {"'''", 39},    {"\xE9", 233},      {"99999999999999999999", 0},
      {"2147483647", 2147483647},    {"-2147483648", INT32_MIN},
  };
  for (const Case& c : cases) {
    // No case expects -999, so a round passes only if loading replaced it.
    key_fire = -999;
    Load(kHeader + "key_fire=" + c.value + "\r\n");
    EXPECT_EQ(key_fire, c.expected) << "value [" << c.value << "]";
  }
}

// Booleans are read as integers first and any non-zero number is true. "TRUE" and "ON" are no
// numbers, become 0 and so mean false, while $10 is 16 and means true.
TEST_F(ConfigTest, BooleanValuesGoThroughNumbers) {
  struct Case {
    std::string line;
    bool expected;
  } cases[] = {
      {"use_mouse=TRUE", false}, {"use_mouse=ON", false}, {"use_mouse=0", false},
      {"use_mouse=1", true},     {"Use_Mouse=1", true},   {"USE_MOUSE=2", true},
      {"use_mouse=$10", true},   {"use_mouse=", false},
  };
  for (const Case& c : cases) {
    // Starts from the opposite of the wanted value, so loading has to change it for the round to
    // pass.
    use_mouse = !c.expected;
    Load(kHeader + c.line + "\r\n");
    EXPECT_EQ(use_mouse, c.expected) << c.line;
  }
}

// Keys are compared without regard to case, so both spellings are the same key and the second line
// of each pair is ignored.
TEST_F(ConfigTest, FirstLineOfAKeyWins) {
  Load(kHeader + "KEY_FIRE=7\r\nkey_fire=8\r\nchasecamera=1\r\nChaseCamera=0\r\n");
  EXPECT_EQ(key_fire, 7);
  EXPECT_TRUE(chasecamera);
}

// Only the first "=" separates key from value; later ones and the blanks at both ends belong to
// the text. The 300 characters are cut to 255, and an empty value replaces the default.
TEST_F(ConfigTest, TextValuesAreTakenAsFound) {
  const std::string longtext(300, 'w');
  Load(kHeader + "chatmacro0= hi = there \r\nwads_autoload=" + longtext + "\r\nmenubackgroundflat=\r\n");
  EXPECT_EQ(chatmacro0, " hi = there ");
  EXPECT_EQ(wads_autoload, longtext.substr(0, 255));
  EXPECT_EQ(menubackgroundflat, "");
}

// pilotname keeps all 20 letters, while the menu's copy ends after 16, at P.
TEST_F(ConfigTest, PilotNameIsCutForTheMenus) {
  Load(kHeader + "pilotname=ABCDEFGHIJKLMNOPQRST\r\n");
  EXPECT_EQ(pilotname, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(config_pilotname, "ABCDEFGHIJKLMNOP");
}

// With the switch, loading sets defaults without reading the file or applying the preset, and
// leaves config_pilotname alone. The file name stays empty, so saving writes nothing.
TEST_F(ConfigTest, DefaultValuesSwitchIgnoresTheFile) {
  Write("MOX.ini", kHeader + "screenblocks=5\r\npilotname=Bob\r\n");
  const std::string before = Read("MOX.ini");
  M_AddParam("-defaultvalues");
  screenblocks = 3;
  config_pilotname = "kept";
  M_LoadDefaults();
  EXPECT_EQ(screenblocks, 11);
  EXPECT_EQ(config_pilotname, "kept");
  EXPECT_EQ(key_up, 173);
  EXPECT_TRUE(defaultfile.empty());
  M_SaveDefaults();
  EXPECT_EQ(Read("MOX.ini"), before);
  EXPECT_EQ(FileCount(), 1u);
}

// The file is found whatever its case. defaultfile keeps the spelling from the command line, yet
// saving must reach the existing "My.INI" instead of creating "my.ini" beside it.
TEST_F(ConfigTest, ConfigSwitchNamesTheFileOfTheRun) {
  Write("My.INI", kHeader + "screenblocks=6\r\n");
  M_AddParam("-config");
  M_AddParam("my.ini");
  TCapturePrint print;
  M_LoadDefaults();
  EXPECT_EQ(print.Text(), " default file: my.ini\r\n");
  EXPECT_EQ(defaultfile, "my.ini");
  EXPECT_EQ(screenblocks, 6);
  screenblocks = 4;
  M_SaveDefaults();
  EXPECT_EQ(FileCount(), 1u);  // written back over the file it was read from
  EXPECT_NE(Read("My.INI").find("\r\nscreenblocks=4\r\n"), std::string::npos);
}

TEST_F(ConfigTest, NewConfigFileKeepsTheGivenSpelling) {
  M_AddParam("-config");
  M_AddParam("Fresh.ini");
  TCapturePrint print;
  M_LoadDefaults();
  M_SaveDefaults();
  EXPECT_EQ(Read("Fresh.ini").rfind(kHeader, 0), 0u);
}

TEST_F(ConfigTest, ConfigSwitchWithoutValueUsesTheStartUpName) {
  basedefault = "Other.ini";
  M_AddParam("-config");
  M_LoadDefaults();
  EXPECT_EQ(defaultfile, "Other.ini");
}

// Saving strips carriage returns, line feeds and zero bytes from texts. Left in, they would split
// a value into lines that the next load reads as settings; 3, 2 and 1 all differ from the defaults
// of 11 and 157, so that would show.
TEST_F(ConfigTest, LineBreaksInTextsCannotInjectKeys) {
  chatmacro1 = "a\r\nscreenblocks=3\nkey_fire=1\rz";
  // The length of 16 counts x, the zero byte and 14 more characters; without it the string would
  // end at the zero.
  pilotname = std::string("x\0screenblocks=2", 16);
  defaultfile = "MOX.ini";
  M_SaveDefaults();
  M_SetAllDefaults();
  M_LoadDefaults();
  EXPECT_EQ(screenblocks, 11);
  EXPECT_EQ(key_fire, 157);
  EXPECT_EQ(chatmacro1, "ascreenblocks=3key_fire=1z");
  EXPECT_EQ(pilotname, "xscreenblocks=2");
}

// A line without "=", with an empty key or with an unknown one is passed over and reading goes on,
// so screenblocks still arrives. key_fire without "=" keeps its default, whereas the oversized
// volume is a valid line whose number becomes 0.
TEST_F(ConfigTest, BadLinesAreSkipped) {
  Load(kHeader + "no equals sign\r\n=5\r\n\xff\xfe\x01garbage=\x80\r\nscreenblocks=7\r\n"
       "sfx_volume=99999999999999\r\n[Display]\r\nkey_fire\r\n");
  EXPECT_EQ(screenblocks, 7);
  EXPECT_EQ(sfx_volume, 0);
  EXPECT_EQ(key_fire, 157);
}

TEST_F(ConfigTest, Utf16FileWithByteOrderMark) {
  const std::string text = kHeader + "screenblocks=8\r\nchatmacro2=hello\r\n";
  std::string utf16 = "\xFF\xFE";
  // Writes each ASCII character as two bytes, low byte first, to agree with the FF FE mark: M
  // becomes 4D 00.
  for (char c : text) utf16 += std::string{c, '\0'};
  Load(utf16);
  EXPECT_EQ(screenblocks, 8);
  EXPECT_EQ(chatmacro2, "hello");
}

// Arbitrary bytes are the fuzz target fuzz_config's work.
TEST_F(ConfigTest, Utf16WithoutByteOrderMarkReadsUpToTheFirstZero) {
  // Without the mark the bytes are not paired, so only "[" remains before the first zero. That
  // holds no version, and the file is refused like a missing one.
  Load(std::string("[\0M\0", 4));
  EXPECT_TRUE(noconfigfile);
  EXPECT_EQ(screenblocks, 11);
}

}  // namespace
