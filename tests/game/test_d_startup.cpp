// The whole start-up in the test's process, with a fixture WAD that has a
// palette and the renderer's data; the process tests see its lines, this one
// its progress values.
#include <gtest/gtest.h>

#include <filesystem>

#include "Base/i_startup.h"
#include "Base/m_lists.h"
#include "Base/m_paths.h"
#include "game/d_main.h"
#include "game/i_main.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

namespace {

TEST(StartUpSequence, ProgressRunsFromOneToAHundredInStepOrder) {
  TTempDir dir;
  TWadWriter wad;
  wad.AddString("PALETTE", std::string(768, '\0'));
  AddRenderDataLumps(wad);
  ASSERT_TRUE(wad.SaveToFile(dir.File("colours.wad")));
  const std::filesystem::path previous = std::filesystem::current_path();
  I_SetProgramFolder(dir.Path());
  I_SetWritableBaseFolder(dir.Path());
  const std::string file = dir.File("colours.wad");
  const char* argv[] = {"mox", "-file", file.c_str(), "-dontsavedefaults"};
  D_SetProgramArguments(4, argv);
  TDNumberList trace;
  D_ProgressTrace = &trace;
  D_StartUp();
  D_ProgressTrace = nullptr;
  const std::vector<int32_t> expected = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 15, 16, 20, 25, 30, 31, 32, 35,
                                         39, 40, 41, 42, 43, 44, 46, 50, 51, 55, 56, 57, 58, 59, 60, 61, 65, 66,
                                         67, 68, 69, 70, 80, 81, 82, 87, 90, 91, 92, 93, 95, 96, 97, 100};
  std::vector<int32_t> got;
  for (int32_t i = 0; i < trace.Count(); i++) got.push_back(trace.Get(i));
  EXPECT_EQ(got, expected);
  EXPECT_EQ(I_GetStartUpProgress(), 100);
  EXPECT_FALSE(I_IsStartUpConsoleOpen());
  EXPECT_GE(W_CheckNumForName("PALETTE"), 0);
  I_ShutDownSteps(0);
  std::filesystem::current_path(previous);
  I_ResetPathFolders();
}

}  // namespace
