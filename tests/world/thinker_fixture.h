// A clean zone, an empty thinker ring and key index, the key counter at 1, the
// game-flow flags cleared and the ticker's steps as they start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/m_config.h"
#include "Base/z_zone.h"
#include "world/g_flowstate.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"

class TThinkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_Init();
    MObj_Init();
    Reset();
  }
  void TearDown() override {
    Reset();
    Z_FreeTags(ZONE_LEVEL, 99);
    MObj_ShutDown();
  }

  // A zeroed map object with a fresh key, in the ring.
  static mobj_t* NewMobj() {
    mobj_t* mo = MobjWithKey(P_NewMobjKey());
    P_AddThinker(&mo->thinker);
    return mo;
  }
  // A zeroed map object with the key, outside the ring.
  static mobj_t* MobjWithKey(uint32_t key) {
    auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
    std::memset(mo, 0, sizeof(*mo));
    mo->key = key;
    mo->thinker.function = P_MobjThinker;
    return mo;
  }

  // The ring from first to last.
  static std::vector<thinker_t*> Ring() {
    std::vector<thinker_t*> ring;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) ring.push_back(t);
    return ring;
  }

 private:
  static void Reset() {
    P_InitThinkers();
    P_ResetMobjKeys();
    P_TickerSteps = P_DefaultTickerSteps();
    P_ConsoleActive = nullptr;
    leveltime = 0;
    gamefreezed = 0;
    tickerpaused = 0;
    paused = menuactive = demoplayback = demorecording = false;
    config_netgame = false;
    consoleplayer = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) {
      playeringame[i] = false;
      players[i] = {};
    }
  }
};
