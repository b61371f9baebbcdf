// The map-object fixture with the spawning globals of a fresh level: no
// starts, no totals, the settings and hooks at rest and no player present.
#pragma once

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "mobj_fixture.h"
#include "world/p_mobjspawn.h"

class TSpawnTest : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    ResetSpawning();
  }
  void TearDown() override {
    ResetSpawning();
    TMobjTest::TearDown();
  }

  static mapthing_t Thing(int16_t type, int16_t options = 7, int16_t x = 64, int16_t y = 64) {
    mapthing_t thing{};
    thing.x = x;
    thing.y = y;
    thing.type = type;
    thing.options = options;
    thing.height = -1;
    thing.minskill = -1;
    thing.word4 = -1;
    return thing;
  }

 private:
  static void ResetSpawning() {
    for (mapthing_t& start : playerstarts) start = {};
    for (mapthing_t& start : deathmatchstarts) start = {};
    deathmatchstartcount = 0;
    totalkills = totalitems = totalgamekills = totalsecret = 0;
    helperdrones = 0;
    spawnrandommonsters = false;
    nomonsters = false;
    compatibilitymode = false;
    allowterrainsplashes = true;
    config_pilotname.clear();
    for (bool& present : playeringame) present = false;
    gameepisode = gamemap = 1;
    P_ResetPlayerHook = nullptr;
    P_PlayerScreensHook = nullptr;
  }
};
