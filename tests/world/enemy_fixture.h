// Monsters on fixture types bound to the built-in actions: a walker of speed
// 8 with a melee state, living ships for players, built-in type numbers
// authored from the fixture where a rule reads the number, the sounds heard
// and the fatal text of a run.
#pragma once

#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "action_fixture.h"
#include "sound_watch.h"
#include "world/info_enums.h"
#include "world/p_enemy.h"

class TEnemyTest : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    TSoundWatch::Start();
    mobjinfo[monster].Speed = 8;
    mobjinfo[monster].MeleeState = NewState(-1, 0);
    mobjinfo[monster].Mass = 100;
  }
  void TearDown() override {
    TSoundWatch::Stop();
    TActionTest::TearDown();
  }
  // A present, living player's ship.
  mobj_t* LivingShip(int32_t n, fixed_t x, fixed_t y) {
    mobj_t* ship = Ship(n, x, y);
    players[n].health = 100;
    return ship;
  }
  // The fixture monster's rows under a built-in type number.
  void Author(int32_t type) {
    const mobjinfo_t copy = mobjinfo[monster];
    mobjinfo[type] = copy;
  }
  // A built-in missile type authored as a flying missile.
  static void AuthorMissile(int32_t type) {
    mobjinfo[type].SpawnState = NewState(-1, 0);
    mobjinfo[type].Speed = 20 * U;
    mobjinfo[type].Radius = 6 * U;
    mobjinfo[type].Height = 8 * U;
    mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_NOBLOCKMAP;
  }
  // Runs the test from every position of the play cursor: `answer` must
  // agree with `expected` of the draw the position gives next.
  template <typename Run, typename Expected>
  static void AtEveryDraw(Run run, Expected expected) {
    for (int32_t position = 0; position < 256; position++) {
      M_ResetRandom();
      for (int32_t i = 0; i < position; i++) P_Random();
      const int32_t index = P_RandomIndex();
      const uint8_t draw = P_Random();
      M_ResetRandom();
      for (int32_t i = 0; i < position; i++) P_Random();
      ASSERT_EQ(P_RandomIndex(), index);
      EXPECT_EQ(run(), expected(draw)) << "draw " << int(draw);
    }
  }
  template <typename Run>
  static std::string FatalText(Run run) {
    try {
      run();
    } catch (const TFatalError& e) {
      return e.what();
    }
    return "";
  }
  static inline std::vector<heard_t>& heard = TSoundWatch::heard;
};
