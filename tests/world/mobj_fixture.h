// A loaded square room (floor 0, ceiling 128), the built-in tables with their
// actions bound, an empty thinker ring and respawn queue, the random cursors
// and key counter at their start and the game flags of a single-player level.
// Fixture states and types are appended to the tables by each case.
#pragma once

#include <cstring>
#include <vector>

#include "Base/m_config.h"
#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/info_random.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_maputl.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world_fixture.h"

constexpr fixed_t U = FRACUNIT;

class TMobjTest : public TWorldTest {
 protected:
  // The room of the case.
  virtual TMapBuilder Map() { return Square(256); }

  void SetUp() override {
    TWorldTest::SetUp();
    I_InitInfo(true);
    MObj_Init();
    ResetWorld();
    LoadGeometry(Map());
  }
  void TearDown() override {
    ResetWorld();
    Info_ShutDownRandom();
    Info_ShutDown();
    MObj_ShutDown();
    TWorldTest::TearDown();
  }

  // A state appended to the table.
  static int32_t NewState(int32_t tics, int32_t next, actionf_t action = nullptr, int32_t tics2 = 0,
                          int32_t flags = 0) {
    const int32_t n = Info_GetNewState();
    state_t& st = states[n];
    st.sprite = 7;
    st.frame = 3;
    st.tics = tics;
    st.tics2 = tics2;
    st.action = action;
    st.nextstate = static_cast<uint16_t>(next);
    st.flags_ex = flags;
    return n;
  }
  // A type appended to the table: 20 units wide, 16 high, spawning in a
  // state that lasts for ever unless given.
  static int32_t NewType(const char* name = "Fixture", int32_t spawnstate = -1) {
    const int32_t spawn = spawnstate >= 0 ? spawnstate : NewState(-1, 0);
    const int32_t n = Info_GetNewMobjInfo();
    mobjinfo_t& info = mobjinfo[n];
    Info_SetMobjName(info, name);
    info.SpawnState = spawn;
    info.SpawnHealth = 100;
    info.ReactionTime = 8;
    info.Radius = 20 * U;
    info.Height = 16 * U;
    info.Alpha = U;
    info.Scale = U;
    return n;
  }

  static mobj_t* Spawn(int32_t type, fixed_t z = ONFLOORZ, fixed_t x = 64 * U, fixed_t y = 64 * U,
                       const mapthing_t* thing = nullptr) {
    return P_SpawnMobj(x, y, z, thing, type);
  }

  // The position of a cursor at which it draws `value` next: the draws are
  // made, the cursors reset and the draws before it replayed.
  static void AdvanceTo(uint8_t (*draw)(), uint8_t value) {
    int32_t skip = 0;
    M_ResetRandom();
    while (draw() != value)
      if (++skip > 256) {
        ADD_FAILURE() << "no draw of " << int(value);
        return;
      }
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) draw();
  }
  static int32_t RingCount() {
    int32_t n = 0;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == P_MobjThinker) n++;
    return n;
  }
  // The live map objects of the type, first spawned first.
  static std::vector<mobj_t*> OfType(int32_t type) {
    std::vector<mobj_t*> found;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == P_MobjThinker && P_ThinkerMobj(t)->type == type) found.push_back(P_ThinkerMobj(t));
    return found;
  }

 private:
  static void ResetWorld() {
    P_InitThinkers();
    P_ResetMobjKeys();
    P_ClearItemRespawnQueue();
    M_ResetRandom();
    CheckTouchedLine = nullptr;
    leveltime = 0;
    gameskill = sk_medium;
    deathmatch = 0;
    respawnmonsters = false;
    gamescreen = GS_LEVEL;
    demoplayback = demorecording = false;
    config_netgame = false;
    consoleplayer = displayplayer = 0;
    for (player_t& p : players) p = {};
  }
};
