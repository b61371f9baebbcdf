// The player fixture with the patch values at their start, the ammunition
// maxima copied into the record and a level of episode 2.
#pragma once

#include "Base/m_config.h"
#include "player_fixture.h"
#include "world/p_patchvalues.h"

class TGiveTest : public TPlayerTest {
 protected:
  void SetUp() override {
    TPlayerTest::SetUp();
    P_ResetPatchValues();
    for (int32_t k = 0; k < NUMAMMO; k++) player->maxammo[k] = maxammo[k];
    gameepisode = 2;
  }
  void TearDown() override {
    gameepisode = 1;
    config_netgame = false;
    TPlayerTest::TearDown();
  }
};
