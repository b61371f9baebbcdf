// Fresh patch tables for every test: object and state tables, sounds, music,
// weapons, settings and the name tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "Base/m_argv.h"
#include "scripting/deh_main.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/p_patchvalues.h"
#include "world/tz_weapons.h"

inline std::string Warned(const std::string& message) { return "I_Warning: " + message + "\r\n"; }

// Weapons have no reset function used here, so SetUp restores them from a copy, while the other
// tables are rebuilt by their own units.
class DehFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Filled once per run, at the first SetUp, so weaponinfo must still hold its built-in values
    // then. The array size has to match the table's.
    static const auto builtin = [] {
      std::array<weaponinfo_t, 9> copy;
      std::copy(std::begin(weaponinfo), std::end(weaponinfo), copy.begin());
      return copy;
    }();
    devparm = false;
    std::copy(builtin.begin(), builtin.end(), std::begin(weaponinfo));
    S_InitSfxTable();
    S_InitMusicTable();
    P_ResetPatchValues();
    Info_ShutDown();
    I_InitInfo(true);
    DEH_ShutDown();
    DEH_Init();
    // Table sizes before a test parses anything, so entries added by a patch can be told from
    // built-in ones.
    n_ = numstates;
    t_ = nummobjtypes;
  }
  void TearDown() override {
    DEH_ShutDown();
    Info_ShutDown();
    S_InitSfxTable();
    S_InitMusicTable();
    P_ResetPatchValues();
    devparm = false;
  }
  // What the parse printed.
  static std::string Parse(const std::string& text) {
    TCapturePrint print;
    DEH_ParseText(text);
    return print.Text();
  }
  // For patches that must be accepted silently: any printed text, even a warning, fails the test.
  static void ParseTextOrFail(const std::string& text) { EXPECT_EQ(Parse(text), "") << text; }
  int32_t n_ = 0;
  int32_t t_ = 0;
};
