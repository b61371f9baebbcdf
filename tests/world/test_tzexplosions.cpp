// The level actions that set off chains of explosions.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "level_action_fixture.h"
#include "world/p_patchvalues.h"

namespace {

class Explosions : public TLevelActionTest {
 protected:
  // The type has to exist under this name before a chain runs, as the blasts are counted by it.
  // Without gravity a blast keeps the height it was spawned at, which the exact checks on z rely
  // on.
  void SetUp() override {
    TLevelActionTest::SetUp();
    blast = NewType("MT_TARNOBIGEXPLOSION");
    mobjinfo[blast].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
  }
  // A kind 27 or 41 chain at (100, 100), 20 units up, stepping 10 east (and
  // 5 up) a burst.
  int32_t StartSilent(int16_t kind, int32_t bursts, int32_t interval, int32_t spread, int32_t perburst) {
    const int32_t a = Start(kind);
    // Kind 41 has an extra field at 64 for the step in height, which pushes interval, spread and
    // blasts per burst four bytes further on: 68, 72 and 76 instead of 64, 68 and 72.
    const bool climbing = kind == 41;
    Set32(a, 40, bursts);
    Set32(a, 44, GameX(100));
    Set32(a, 48, GameY(100));
    Set32(a, 52, 20);
    Set32(a, 56, 10);
    Set32(a, 60, 0);
    if (climbing) Set32(a, 64, 5);
    Set32(a, climbing ? 68 : 64, interval);
    Set32(a, climbing ? 72 : 68, spread);
    Set16(a, climbing ? 76 : 72, perburst);
    return a;
  }
  int32_t blast = 0;
};

// An interval of 2 leaves two idle tics between bursts, hence runs 1, 4 and 7. Each burst makes
// two blasts at one spot, so i / 2 is the burst number and x goes 100, 100, 110, 110, 120, 120.
// The blasts themselves are flagged silent, and the sound is heard only for every other burst.
TEST_F(Explosions, SilentChainSoundsOnOddBurstsAndSteps) {
  const int32_t a = StartSilent(27, 3, 2, 0, 2);
  std::vector<int32_t> bursts;
  for (int32_t run = 1; run <= 8; run++) {
    const size_t before = OfType(blast).size();
    Tics(1);
    if (OfType(blast).size() > before) bursts.push_back(run);
  }
  EXPECT_EQ(bursts, (std::vector<int32_t>{1, 4, 7})) << "an interval of 2 between bursts";
  EXPECT_TRUE(Finished(a));
  const std::vector<mobj_t*> blasts = OfType(blast);
  ASSERT_EQ(blasts.size(), 6u);
  for (size_t i = 0; i < blasts.size(); i++) {
    EXPECT_EQ(blasts[i]->x, static_cast<fixed_t>(100 + 10 * (i / 2)) * U);
    EXPECT_EQ(blasts[i]->z, 20 * U);
    EXPECT_TRUE(blasts[i]->flags3_ex & MF3_EX_NOSOUND);
  }
  EXPECT_EQ(Heard("tarno/SndExplode").size(), 2u) << "the first and third burst";
}

TEST_F(Explosions, ClimbingChainStepsInHeightToo) {
  // With an interval of 0 there is a burst on every tic, so two tics complete both.
  StartSilent(41, 2, 0, 0, 1);
  Tics(2);
  const std::vector<mobj_t*> blasts = OfType(blast);
  ASSERT_EQ(blasts.size(), 2u);
  EXPECT_EQ(blasts[1]->x, 110 * U);
  EXPECT_EQ(blasts[1]->z, 25 * U);
}

TEST_F(Explosions, SpreadScattersByDrawPairs) {
  StartSilent(27, 1, 0, 3, 1);
  M_ResetRandom();
  int32_t offsets[3];
  for (int32_t& o : offsets) {
    // The subtraction is split in two because C++ does not fix the order in which the operands of
    // one expression are evaluated, and the sign of the offset depends on which draw comes first.
    o = P_Random();
    o -= P_Random();
  }
  // The random sequence is rewound so that the chain makes the same draws again. Its x, y and z
  // offsets must be the first six of the tic. A difference of 128 at spread 3 shifts a blast by 3
  // x 128 x 512 = 196608 in fixed_t.
  M_ResetRandom();
  Tics(1);
  const std::vector<mobj_t*> blasts = OfType(blast);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->x, 100 * U + 3 * offsets[0] * 512);
  EXPECT_EQ(blasts[0]->y, 100 * U + 3 * offsets[1] * 512);
  EXPECT_EQ(blasts[0]->z, 20 * U + 3 * offsets[2] * 512);
}

// The damage reaches three times the spread and falls off evenly: at spread 10 and distance 15 it
// is (30 - 15) x 100 / 30 = 50, and at 29 it truncates to 3. At 30, or with a spread of 0, no
// damage call is made at all, which the table marks as -1.
TEST_F(Explosions, DamagingChainHurtsShipsByDistance) {
  TDamageLog log;
  // God mode keeps the ship's health from carrying over between the cases, while the log still
  // sees each hit.
  player->cheats |= CF_GODMODE;
  const struct {
    int32_t spread, distance, damage;
  } cases[] = {
      {10, 0, 100}, {10, 15, 50}, {10, 29, 3}, {10, 30, -1}, {0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spread * 100 + c.distance);
    TDamageLog::hits.clear();
    // The burst at (100, 100, 64); the ship off it by the distance in y.
    P_TeleportMobjTo(mo, 100 * U, (100 + c.distance) * U);
    mo->z = 64 * U;
    const int32_t a = Start(35);
    Set32(a, 40, 300);
    Set32(a, 44, 1);
    Set32(a, 48, GameX(100));
    Set32(a, 52, GameY(100));
    Set32(a, 56, 64);
    Set32(a, 60, 40);  // the step does not count
    Set32(a, 72, c.spread);
    Tics(1);
    if (c.damage < 0) {
      EXPECT_TRUE(TDamageLog::hits.empty());
    } else {
      ASSERT_EQ(TDamageLog::hits.size(), 1u);
      EXPECT_EQ(TDamageLog::hits[0].target, mo);
      EXPECT_EQ(TDamageLog::hits[0].inflictor, nullptr);
      EXPECT_EQ(TDamageLog::hits[0].source, nullptr);
      EXPECT_EQ(TDamageLog::hits[0].damage, c.damage);
    }
    EXPECT_EQ(OfType(blast).size(), 1u);
    // The action keeps the place of its next burst in its own fields, so x has moved on by the
    // step of 40 even after the only burst.
    EXPECT_EQ(Get32(a, 48), GameX(140));
    Tics(1);
    EXPECT_TRUE(Finished(a));
    // The blasts are cleared away so that the count of one holds in the next case.
    for (mobj_t* b : OfType(blast)) A_RemoveSelf(b, nullptr, nullptr);
  }
}

}  // namespace
