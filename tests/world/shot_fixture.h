// A shooter 30 units high standing at (40, 100) facing east, shootable
// targets of a chosen height, the puff type and a watch on the damage dealt.
#pragma once

#include <vector>

#include "Base/m_defaults.h"
#include "mobj_fixture.h"
#include "strip_map.h"
#include "world/p_allowance.h"
#include "world/p_interaction.h"
#include "world/p_pathtrace.h"

struct TDamageSeen {
  mobj_t* target;
  mobj_t* inflictor;
  mobj_t* source;
  int32_t damage;
};
inline std::vector<TDamageSeen> DamageSeen;

class TShotTest : public TMobjTest {
 protected:
  TMapBuilder Map() override { return StripMap(Rooms()); }
  virtual std::vector<TStripRoom> Rooms() { return {{512}}; }

  void SetUp() override {
    TMobjTest::SetUp();
    compatibilitymode = false;
    skyflatnum = -1;
    P_InitTraceHits();
    DamageSeen.clear();
    P_DamageMobjWatch = [](mobj_t* t, mobj_t* i, mobj_t* s, int32_t d) { DamageSeen.push_back({t, i, s, d}); };
    ship = NewType("Ship");
    mobjinfo[ship].Height = 30 * U;
    puff = NewType("MT_TARNOFIREBALLPUFF");
    mobjinfo[puff].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
    shooter = Spawn(ship, 0, 40 * U, 100 * U);
  }
  void TearDown() override {
    P_DamageMobjWatch = nullptr;
    compatibilitymode = false;
    skyflatnum = -1;
    TMobjTest::TearDown();
  }

  // A shootable object of the height standing at x on the shot's line.
  mobj_t* Target(fixed_t x, fixed_t height, fixed_t z = 0, uint32_t flags = MF_SHOOTABLE) {
    const int32_t type = NewType("Target");
    mobjinfo[type].Height = height;
    mobjinfo[type].Flags = flags;
    mobjinfo[type].Mass = 100;
    return Spawn(type, z, x, 100 * U);
  }

  int32_t ship = -1;
  int32_t puff = -1;
  mobj_t* shooter = nullptr;
};
