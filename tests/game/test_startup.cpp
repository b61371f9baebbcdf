/*
 * Runs the start-up calls and checks what they print and which console commands they register. The
 * first test takes I_Init alone; the second lets all the parts register together and then reads
 * the table back through its printed list. Both work on one global command table, so the fixture
 * empties it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/z_zone.h"
#include "game/c_console.h"
#include "game/d_main.h"
#include "game/i_main.h"
#include "game/m_menu.h"
#include "support/test_support.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override { C_ResetCmds(); }
  void TearDown() override { C_ResetCmds(); }
};

TEST_F(StartUpTest, InitAnnouncesEachStepAndRegistersUseMmx) {
  C_ResetCmds();
  TCapturePrint capture;
  I_Init();
  const char* lines[] = {
      "I_DetectOS: Detecting operating system.\r\n", " OS: Linux ",
      "I_InitSound: Initializing DirectSound.\r\n", "I_InitMusic: Initializing music.\r\n",
      "I_InitInput: Initializing Input Devices.\r\n"};
  size_t at = 0;
  for (const char* line : lines) {
    size_t found = capture.Text().find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << capture.Text();
    // The next search begins where this line was found, so a line printed too early is not
    // accepted.
    at = found;
  }
  EXPECT_TRUE(C_CmdExists("usemmx"));
  EXPECT_TRUE(C_CmdExists("mmx"));
  C_ResetCmds();
}

// Every part's registrations of a start-up together; the start-up sequence
// adds its parts here as they come, so the 256 limit cannot be passed unnoticed.
TEST_F(StartUpTest, StartUpRegistrationsFitTheTableWithoutDuplicates) {
  Z_Init();
  {
    TCapturePrint quiet;  // their start-up lines
    D_AddCommands();
    I_Init();
    M_Init();
    C_Init();
  }
  Z_ShutDown();
  EXPECT_LE(C_CmdCount(), MAXCMDS);
  EXPECT_TRUE(C_CmdExists("zonemem"));
  EXPECT_TRUE(C_CmdExists("setdefault"));
  EXPECT_TRUE(C_CmdExists("halt"));
  EXPECT_TRUE(C_CmdExists("usemmx"));
  EXPECT_TRUE(C_CmdExists("cmdline"));
  EXPECT_TRUE(C_CmdExists("loadpak"));

  C_CmdExists("sort");  // name order from here on
  TCapturePrint out;
  C_CmdList("", "");
  std::vector<std::string> names;
  std::string text = out.Text();
  for (size_t p; (p = text.find("\r\n")) != std::string::npos; text.erase(0, p + 2))
    names.push_back(text.substr(0, p));
  // The list ends with one line that is not a command, hence the extra one here and the loop below
  // stopping before the last entry. In name order a command registered twice would stand next to
  // itself.
  ASSERT_EQ(static_cast<int>(names.size()), C_CmdCount() + 1);
  for (size_t i = 1; i + 1 < names.size(); i++) EXPECT_NE(names[i - 1], names[i]) << "registered twice";
}

}  // namespace
