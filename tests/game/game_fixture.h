// The game flow with every screen, world and file call it makes recorded by
// name, on top of the network fixture.
#pragma once

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_random.h"
#include "game/am_map.h"
#include "game/d_frame.h"
#include "game/d_title.h"
#include "game/tz_debriefing.h"
#include "net_fixture.h"
#include "Base/m_stream.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/info.h"
#include "world/p_levelinfo.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

class TGameFlowTest : public TNetTest {
 protected:
  static inline std::vector<std::string> calls;
  // What the set-up call gives the players: a stand-in ship for each player in
  // the game unless cleared.
  static inline bool spawnships = true;
  static inline mobj_t ships[MAXPLAYERS];
  static inline int32_t briefingcommands = 0;

  void SetUp() override {
    TNetTest::SetUp();
    ResetFlow();
  }
  void TearDown() override {
    W_ShutDown();
    ResetFlow();
    TNetTest::TearDown();
  }

  static void ResetFlow() {
    calls.clear();
    spawnships = true;
    briefingcommands = 0;
    for (mobj_t& ship : ships) ship = {};
    for (player_t& p : players) p = {};
    levelcompletion = {};
    P_ResetPatchValues();
    P_ClearLevelInfos();
    S_InitMusicTable();
    D_ResetTitleLoop();
    D_ResetFrame();
    M_ResetRandom();
    automapmode = 0;
    leveltime = 0;
    paused = false;
    savegameslot = 0;
    savedescription.clear();
    showbriefingscreen = false;
    G_Calls = {
        [](int32_t episode, int32_t map) {
          calls.push_back("setup E" + std::to_string(episode) + "M" + std::to_string(map));
          // As the player spawn does: a ship, and a reborn player's fresh record.
          for (int32_t i = 0; i < MAXPLAYERS; i++) {
            const bool spawn = spawnships && playeringame[i];
            if (spawn && players[i].playerstate == PST_REBORN) G_ResetPlayer(i);
            players[i].mo = spawn ? &ships[i] : nullptr;
          }
        },
        [] { calls.push_back("world"); },
        [] { calls.push_back("statusbar"); },
        [] { calls.push_back("automap"); },
        [] { calls.push_back("hud"); },
        [] { calls.push_back("briefing"); },
        [] { calls.push_back("debriefing"); },
        [] { calls.push_back("finale"); },
        [] {
          calls.push_back("title");
          D_TitleTicker();
        },
        [] {
          calls.push_back("loadgame");
          gamerequest = ga_nothing;
        },
        [] {
          calls.push_back("save " + std::to_string(savegameslot) + " " + savedescription);
          gamerequest = ga_nothing;
        },
        [] {
          calls.push_back("playdemo");
          gamerequest = ga_nothing;
        },
        [] { calls.push_back("startfinale"); },
        [] { calls.push_back("startdebriefing"); },
        [] {
          calls.push_back("loadbriefing");
          return briefingcommands;
        },
        [] { calls.push_back("screenshot"); },
    };
  }

  // A lump directory of empty lumps with these names.
  static void Lumps(const std::vector<std::string>& names) {
    W_ShutDown();
    auto stream = std::make_shared<TDMemoryStream>();
    for (const std::string& name : names) {
      lumpinfo_t lump;
      lump.stream = stream;
      lump.name = UpperName8(name);
      lumpinfo.push_back(lump);
    }
    numlumps = static_cast<int32_t>(lumpinfo.size());
    TCapturePrint quiet;
    W_InitLumpHash();
  }

  // The calls so far as one line, and forgotten.
  static std::string Calls() {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : ", ") + call;
    calls.clear();
    return text;
  }

  // A single-player game in the level.
  static void InLevel(int32_t episode = 1, int32_t map = 1) {
    playeringame[0] = true;
    G_StartNewGame(sk_medium, episode, map);
    calls.clear();
  }
};
