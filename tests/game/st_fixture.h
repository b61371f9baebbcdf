// The status bar of a single-player level: the console player with a ship,
// the built-in tables, the cheat commands and sequences, and a lump
// directory built from what the case adds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Base/c_cmds.h"
#include "Base/m_config.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/g_game.h"
#include "game/st_cheats.h"
#include "game/st_stuff.h"
#include "render_soft/core/render_data_fixture.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

class TStatusBarTest : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    I_InitInfo(true);
    C_ResetCmds();
    ST_ResetPalette();
    gamescreen = GS_LEVEL;
    demoplayback = demorecording = false;
    config_netgame = false;
    consoleplayer = 0;
    gameskill = sk_hard;
    leveltime = 0;
    gamerequest = ga_nothing;
    automapcheatlevel = 0;
    for (player_t& p : players) p = {};
    ship = {};
    players[0].mo = &ship;
    ship.player = &players[0];
  }
  void TearDown() override {
    ST_ResetPalette();
    C_ResetCmds();
    players[0] = {};
    gamerequest = ga_nothing;
    Info_ShutDown();
    TRenderDataTest::TearDown();
  }

  // The lumps so far as the directory, then the cheats and the level start.
  void Start() {
    Install();
    ST_InitCheats();
    AM_Init();
    ST_StartLevel();
  }

  // Each key pressed; whether the status bar took the last one.
  static bool Type(const std::string& keys) {
    bool took = false;
    for (char k : keys) took = ST_HandleEvent(event_t{ev_keydown, static_cast<uint8_t>(k), 0, 0});
    return took;
  }

  static std::string Message() { return players[0].message; }

  mobj_t ship{};
};
