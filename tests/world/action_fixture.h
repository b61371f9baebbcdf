// Parameterised actions on fixture states: a state of the case's action and
// list, a monster type to run it, and the warnings printed meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mobj_fixture.h"
#include "support/test_support.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_customparams.h"
#include "world/p_interaction.h"
#include "world/p_scriptvars.h"
#include "world/p_statelabels.h"

// A list whose entries never become computed: each use resolves them again.
class TUncachedParamList : public TCustomParamList {
 public:
  using TCustomParamList::TCustomParamList;
  bool IsComputed(int32_t) const override { return false; }
  void SetIntVal(int32_t index, int32_t value) override {
    resolved++;
    TCustomParamList::SetIntVal(index, value);
  }
  int32_t resolved = 0;
};

// Every P_DamageMobj call while it lives, with its arguments.
class TDamageLog {
 public:
  struct hit_t {
    mobj_t* target;
    mobj_t* inflictor;
    mobj_t* source;
    int32_t damage;
  };
  TDamageLog() {
    hits.clear();
    P_DamageMobjWatch = [](mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage) {
      hits.push_back({target, inflictor, source, damage});
    };
  }
  ~TDamageLog() { P_DamageMobjWatch = nullptr; }
  TDamageLog(const TDamageLog&) = delete;
  TDamageLog& operator=(const TDamageLog&) = delete;
  static inline std::vector<hit_t> hits;
};

class TActionTest : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    // Labels resolve by the built-in names: a definition run of an earlier
    // case leaves its own resolution installed.
    P_StateLabelHooks = {nullptr, nullptr};
    StandInMapVariables.Clear();
    StandInWorldVariables.Clear();
    monster = NewType("Monster");
    mobjinfo[monster].Flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
    mobjinfo[monster].DeathState = NewState(-1, 0);
    mobjinfo[monster].SeeState = NewState(-1, 0);
  }
  void TearDown() override {
    for (bool& present : playeringame) present = false;
    StandInMapVariables.Clear();
    StandInWorldVariables.Clear();
    TMobjTest::TearDown();
  }

  // A state of the action with the list (nil: none), lasting the tics.
  static int32_t ActionState(actionf_t action, const char* params, int32_t tics = 5, int32_t next = 0) {
    const int32_t n = NewState(tics, next, action);
    if (params) states[n].params = new TCustomParamList(params);
    return n;
  }
  static int32_t ListState(actionf_t action, TCustomParamList* params, int32_t tics = 5, int32_t next = 0) {
    const int32_t n = NewState(tics, next, action);
    states[n].params = params;
    return n;
  }
  // A monster that has entered the state (its action ran once).
  mobj_t* Run(int32_t state, fixed_t x = 64 * U, fixed_t y = 64 * U) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, x, y);
    P_SetMobjState(mo, state);
    return mo;
  }
  // A present player's ship at the spot.
  mobj_t* Ship(int32_t n, fixed_t x, fixed_t y, fixed_t z = ONFLOORZ) {
    mobj_t* ship = Spawn(monster, z, x, y);
    ship->player = &players[n];
    players[n].mo = ship;
    playeringame[n] = true;
    return ship;
  }
  static int32_t Param(const mobj_t* mo, const char* name) { return P_GetMobjCustomParamValue(mo, name, 0); }

  TCapturePrint print;
  int32_t monster = 0;
};
