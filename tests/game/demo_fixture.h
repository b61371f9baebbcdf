// Demo tests: the game state reset around each case, a folder of their own as
// the current folder, and demo bytes made in the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Base/c_print.h"
#include "Base/g_vanilla.h"
#include "Base/i_clock.h"
#include "Base/m_random.h"
#include "game/d_net.h"
#include "game/g_demofile.h"
#include "game/g_input.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "startup_fixture.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_saveblocks.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"

class TDemoTest : public TStartUpStateTest {
 protected:
  void SetUp() override {
    TStartUpStateTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    ResetGameState();
    TWadWriter maps;
    AddMaps(maps);
    InstallLumps(maps);
  }
  void TearDown() override {
    ResetGameState();
    W_ShutDown();
    std::filesystem::current_path(previous_);
    TStartUpStateTest::TearDown();
  }
  static void ResetGameState() {
    G_ResetDemo();
    G_ResetSave();
    G_ResetInput();
    P_ResetSaveBlocks();
    I_ResetClock();
    for (player_t& p : players) p = player_t{};
    for (bool& in : playeringame) in = false;
    playeringame[0] = true;
    consoleplayer = 0;
    gametic = 0;
    levelstarttime = 0;
    RandomSeed = 0;
    helperdrones = 0;
    dog_jumping = 1;
    spawnrandommonsters = false;
    compatibilitymode = false;
    allowvanillademos = true;
    VanillaDemoDisabled = false;
    respawnparm = fastparm = nomonsters = false;
    demoplayback = demorecording = false;
    demostarting = loadinggame = false;
    precache = true;
    leveltime = 0;
    // The demos' maps are not built here: the set-up looks the map up as the
    // level set-up does (a missing one is fatal) and gives each player in the
    // game a stand-in ship, as the player spawn would.
    G_Calls.SetupLevel = [](int32_t episode, int32_t map) {
      W_GetNumForName(P_GetMapName(episode, map));
      static mobj_t ships[MAXPLAYERS];
      for (int32_t i = 0; i < MAXPLAYERS; i++) {
        if (!playeringame[i]) continue;
        if (players[i].playerstate == PST_REBORN) G_ResetPlayer(i);
        ships[i] = mobj_t{};
        players[i].mo = &ships[i];
      }
    };
  }
  // Empty markers of the maps E1M1 to E3M9, all that the stand-in set-up
  // looks for.
  static void AddMaps(TWadWriter& wad) {
    for (int32_t episode = 1; episode <= 3; episode++)
      for (int32_t map = 1; map <= 9; map++) wad.AddString(P_GetMapName(episode, map), "");
  }
  // The lumps make the whole lump directory.
  void InstallLumps(TWadWriter& wad) const {
    const std::string path = dir_.File("lumps.wad");
    ASSERT_TRUE(wad.SaveToFile(path));
    TDStringList files;
    files.Add(path);
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_.File(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // An engine demo of the header and `tics` commands of each present player
  // whose forward move counts up from 1, with its end marker.
  static std::string EngineDemo(const demoheader_t& header, int32_t tics) {
    std::string out(DEMOHEADERSIZE, '\0');
    G_WriteDemoHeader(header, reinterpret_cast<uint8_t*>(out.data()));
    int32_t present = 0;
    for (bool in : header.present) present += in;
    for (int32_t t = 0; t < tics * present; t++) {
      ticcmd_t cmd{};
      cmd.forwardmove = static_cast<int8_t>(t % 100 + 1);
      uint8_t record[DEMOCMDSIZE];
      G_EncodeDemoCommand(cmd, record);
      out.append(reinterpret_cast<const char*>(record), DEMOCMDSIZE);
    }
    out.push_back(static_cast<char>(DEMOMARKER));
    return out;
  }
  // An old-format demo (version 110, no magic) of `tics` 4-byte commands.
  static std::string VanillaDemo(int32_t tics, bool marker = true) {
    std::string out = {110, 2, 1, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int32_t t = 0; t < tics; t++) out += std::string{static_cast<char>(t % 100 + 1), 0, 0, 0};
    if (marker) out.push_back(static_cast<char>(DEMOMARKER));
    return out;
  }
  // Reads the next command of the console player.
  static ticcmd_t Next() {
    ticcmd_t cmd;
    G_ReadDemoTicCommand(cmd);
    return cmd;
  }

  TTempDir dir_;

 private:
  std::filesystem::path previous_;
};
