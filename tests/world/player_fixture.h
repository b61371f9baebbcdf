// The square room with player 1's ship standing in it, its record fresh, the
// level time 0 and the compatibility and breath settings off.
#pragma once

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "mobj_fixture.h"
#include "world/info.h"
#include "world/p_playermove.h"

class TPlayerTest : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    compatibilitymode = false;
    allowplayerbreath = false;
    PlayerBreathCursor = 0;
    player = &players[0];
    mo = Spawn(MT_PLAYER);
    mo->player = player;
    mo->angle = 0;
    mo->reactiontime = 0;
    player->mo = mo;
    player->playerstate = PST_LIVE;
    player->viewheight = VIEWHEIGHT;
    player->readyweapon = wp_standardepc;
    player->pendingweapon = wp_nochange;
    playeringame[0] = true;
  }
  void TearDown() override {
    compatibilitymode = false;
    allowplayerbreath = false;
    playeringame[0] = false;
    TMobjTest::TearDown();
  }

  player_t* player = nullptr;
  mobj_t* mo = nullptr;
};
