// The whole start-up of the installed build in the test's process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/i_startup.h"
#include "Base/m_lists.h"
#include "Base/m_paths.h"
#include "game/d_main.h"
#include "game/i_main.h"
#include "hud_fixture.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

// The start-up of the installed build on a fixture WAD with a palette, up to
// the load time; its progress values in order. The engine is shut down after.
inline std::vector<int32_t> StartUpProgress(const std::vector<std::string>& extra = {}) {
  TTempDir dir;
  TWadWriter wad;
  wad.AddString("PALETTE", std::string(768, '\0'));
  AddRenderDataLumps(wad);
  AddHudFontLumps(wad);
  EXPECT_TRUE(wad.SaveToFile(dir.File("colours.wad")));
  const std::filesystem::path previous = std::filesystem::current_path();
  I_SetProgramFolder(dir.Path());
  I_SetWritableBaseFolder(dir.Path());
  const std::string file = dir.File("colours.wad");
  std::vector<const char*> argv = {"mox", "-file", file.c_str(), "-dontsavedefaults"};
  for (const std::string& word : extra) argv.push_back(word.c_str());
  D_SetProgramArguments(static_cast<int>(argv.size()), argv.data());
  TDNumberList trace;
  D_ProgressTrace = &trace;
  D_StartUp();
  D_ProgressTrace = nullptr;
  std::vector<int32_t> got;
  for (int32_t i = 0; i < trace.Count(); i++) got.push_back(trace.Get(i));
  EXPECT_EQ(I_GetStartUpProgress(), 100);
  EXPECT_FALSE(I_IsStartUpConsoleOpen());
  EXPECT_GE(W_CheckNumForName("PALETTE"), 0);
  I_ShutDownSteps(0);
  std::filesystem::current_path(previous);
  I_ResetPathFolders();
  return got;
}
