/*
 * Registers the driver's console commands with D_AddCommands and runs them by name, comparing the
 * printed text and the state they change. The commands print versions, switch HOM detection, add
 * archives and stop or start thinkers. Each test goes through Run(), which also demands that the
 * command is known.
 */
#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "resources/pak_manager.h"
#include "startup_fixture.h"

namespace {

class DriverCmdsTest : public TStartUpStateTest {
 protected:
  void SetUp() override {
    TStartUpStateTest::SetUp();
    D_AddCommands();
  }
  void TearDown() override {
    // The demo flags are globals that make stopthinkers refuse, so they must not stay set.
    demoplayback = demorecording = false;
    PAK_ShutDown();
    TStartUpStateTest::TearDown();
  }
  static std::string Run(const std::string& line) {
    // The capture lasts for this call; since captures do not nest, a caller must not hold one of
    // its own.
    TCapturePrint out;
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return out.Text();
  }
};

TEST_F(DriverCmdsTest, EveryNameAndSynonymIsRegistered) {
  for (const char* name : {"tnthom", "hom", "ver", "version", "addpakfile", "loadpakfile", "addpak", "loadpak",
                           "startthinkers", "stopthinkers"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
}

TEST_F(DriverCmdsTest, VersionAndHOM) {
  EXPECT_EQ(Run("ver"), "MOX version 2.05, built " + I_GetFileVersionText("") + "\r\n");
  EXPECT_EQ(Run("version"), Run("ver"));
  EXPECT_EQ(Run("hom"), "HOM detection enabled\r\n");
  EXPECT_TRUE(homdetection);
  EXPECT_EQ(Run("tnthom"), "HOM detection disabled\r\n");
  EXPECT_FALSE(homdetection);
}

TEST_F(DriverCmdsTest, AddPakFile) {
  // The missing name is reported before the file system has been set up.
  EXPECT_EQ(Run("addpakfile"), "Please specify the pak file or directory to load\r\n");
  {
    TCapturePrint quiet;  // captures do not nest
    PAK_InitFileSystem();
  }
  TTempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command opens it.
  std::ofstream(dir.File("bad.pak")) << "not an archive";
  const std::string out = Run("addpak " + dir.File("bad.pak"));
  EXPECT_NE(out.find("I_Warning: PAK_AddFile(): " + dir.File("bad.pak") + " could not be added to PAK file system.\r\n"),
            std::string::npos)
      << out;
  // A folder is an archive of its own; a mask adds each match.
  std::filesystem::create_directories(dir.File("one"));
  std::filesystem::create_directories(dir.File("two"));
  // The mask matches only the folder "two", not "bad.pak", whose warning would fail the check.
  const std::string masked = Run("loadpak " + dir.File("t*"));
  EXPECT_EQ(masked.find("could not be added"), std::string::npos) << masked;
  const std::string none = Run("loadpakfile " + dir.File("zz*"));
  EXPECT_EQ(none.find("could not be added"), std::string::npos) << none;
}

TEST_F(DriverCmdsTest, StopThinkersIsRefusedDuringDemos) {
  demoplayback = true;
  EXPECT_EQ(Run("stopthinkers"), "I_Warning: Thinkers can not be disabled during demo playback.\r\n");
  demoplayback = false;
  demorecording = true;
  EXPECT_EQ(Run("stopthinkers"), "I_Warning: Thinkers can not be disabled during demo recording.\r\n");
  demorecording = false;
  EXPECT_EQ(Run("stopthinkers"), "Thinkers disabled\r\n");
  EXPECT_EQ(Run("startthinkers"), "Thinkers initialized\r\n");
}

}  // namespace
