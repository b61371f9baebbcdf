// A command line made in the test and the start-up state reset around it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "Base/c_cmds.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "game/d_files.h"
#include "game/d_main.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_save.h"
#include "game/d_ticks.h"
#include "game/d_title.h"
#include "support/test_support.h"

// Puts the command line, start-up settings, file list, game, demo, title and console command state
// at fixed values both before and after each test, so a value changed in one case doesn't reach
// the next. A case makes its command line with Args, runs start-up code and reads the resulting
// file list through Loaded.
class TStartUpStateTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    M_ResetArgv();
    soft_screenwidth = 640;
    soft_screenheight = 400;
    zonesize = 32;
    lightboostfactor = 192;
    tarno_dat_file.clear();
    additionalwadpaths.clear();
    searchkurnwaddir = searchkurnwadpath = searchsteampaths = true;
    D_ResetStartUpState();
    D_ResetFiles();
    G_ResetGame();
    G_ResetDemo();
    savename.clear();
    titlestep = -1;
    advancetitle = false;
    config_netgame = false;
    C_ResetCmds();
  }
  // The program name, then the words, as M_InitArgv would list them.
  static void Args(std::initializer_list<std::string> words) {
    // Emptied first, so a second Args call replaces the words instead of adding to them.
    M_ResetArgv();
    M_AddParam("mox");
    for (const std::string& word : words) M_AddParam(word);
  }
  static std::string Loaded() {
    std::string text;
    // Each name is followed by a bar, so two files give "a|b|" and none give "".
    for (int32_t i = 0; i < D_LoadedFiles().GetCount(); i++) text += D_LoadedFiles()[i] + "|";
    return text;
  }
};
