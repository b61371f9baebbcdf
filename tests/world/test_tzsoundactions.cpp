// The level actions that sound: ambient sounds, the end of the level and the
// gravity well.
#include <gtest/gtest.h>

#include "level_action_fixture.h"

namespace {

// Tests timed level actions that play sounds, end the level or pull on ships. A start helper
// writes the parameters at fixed byte offsets of an action record and returns its index; the level
// then runs tic by tic, and the index serves to read the record or retire the action. Results come
// from what the fixture gathers: sounds heard, endings, printed text and spawned objects. These
// gather over a test, so counts are compared before and after a tic or cleared between cases.
class LevelSounds : public TLevelActionTest {
 protected:
  // The level times (from 1000) at which the named sound started in the tics.
  std::vector<int32_t> RunsHeard(const char* name, int32_t tics) {
    std::vector<int32_t> runs;
    for (int32_t run = 1; run <= tics; run++) {
      // Comparing the count around a single tic leaves out sounds of earlier cases. Run numbers
      // count from 1 at this call, and several starts in one tic give one entry.
      const size_t before = Heard(name).size();
      Tics(1);
      if (Heard(name).size() > before) runs.push_back(run);
    }
    return runs;
  }
  int32_t StartAmbient(int32_t sound, int32_t repeat) {
    const int32_t a = Start(14);
    Set16(a, 40, sound);
    Set16(a, 42, repeat);
    Set32(a, 44, GameX(100));
    Set32(a, 48, GameY(200));
    return a;
  }
};

TEST_F(LevelSounds, AmbientSoundOnceAtItsPoint) {
  const int32_t a = StartAmbient(5, 0);
  EXPECT_EQ(RunsHeard("tarno/SndExplode", 3), std::vector<int32_t>{1});
  EXPECT_TRUE(Finished(a));
  const std::vector<mobj_t*> sources = Named("AMBIENTSOUND");
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->x, 100 * U);
  EXPECT_EQ(sources[0]->y, 200 * U);
}

// A repeat comes one tic after the length has passed: 12 tics give a period of 13, hence runs 1,
// 14 and 27; the 350 used for an unknown length gives 351, hence 1, 352 and 703.
TEST_F(LevelSounds, AmbientSoundRepeatsOnceItIsOver) {
  const struct {
    int32_t sound;
    const char* name;
    std::vector<int32_t> runs;
  } cases[] = {
      {5, "tarno/SndExplode", {1, 14, 27}},       // 12 tics long
      {20, "tarno/SndEngine", {1, 352, 703}},    // unknown length: 350
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    const int32_t a = StartAmbient(c.sound, 1);
    EXPECT_EQ(RunsHeard(c.name, c.runs.back()), c.runs);
    EXPECT_FALSE(Finished(a));
    TZ_SetActionFinished(actions[a], 1);
  }
}

TEST_F(LevelSounds, AmbientSoundOutsideTheTablePlaysNothingButRepeats) {
  const int32_t a = StartAmbient(45, 1);
  Tics(1);
  EXPECT_TRUE(heard.empty());
  // The record keeps the wait at offset 60.
  EXPECT_EQ(Get32(a, 60), 350);
}

TEST_F(LevelSounds, LevelEndsOnceTheSoundIsOver) {
  const struct {
    int32_t length;  // 0: no lump
    int32_t endrun;
  } cases[] = {{70, 72}, {0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    if (c.length == 0) InstallSounds({{5, 12}});
    TZ_ResetSoundNumbers();
    endings.clear();
    const int32_t a = Start(16);
    Set16(a, 40, 9);
    // The ending comes two runs after the length: 70 + 2 = 72, or 0 + 2 = 2. The five further runs
    // show that the unfinished action does not end the level again.
    for (int32_t run = 1; run <= c.endrun + 5; run++) {
      Tics(1);
      EXPECT_EQ(endings.size(), run >= c.endrun ? 1u : 0u) << run;
    }
    EXPECT_EQ(endings, std::vector<int32_t>{9});
    EXPECT_FALSE(Finished(a));
    TZ_SetActionFinished(actions[a], 1);
  }
  // The sound played at the ship, on the first run only.
  ASSERT_EQ(Heard("tarno/SndEndOfLevel").size(), 2u);
  const std::vector<mobj_t*> sources = Named("AMBIENTSOUND");
  ASSERT_FALSE(sources.empty());
  EXPECT_EQ(sources[0]->x, mo->x);
}

class GravityWell : public LevelSounds {
 protected:
  int32_t StartWell(int32_t strength, int32_t shift, int32_t sector = 0) {
    const int32_t a = Start(18);
    Set16(a, 40, strength);
    Set16(a, 42, shift);
    Set16(a, 44, sector);
    Set32(a, 46, GameX(128));
    Set32(a, 50, GameY(64));
    return a;
  }
};

// The pull is strength * 8192 shifted left by shift, added to momz and held to 16 units either
// way: 1 * 8192 << 3 = 65536. With 3 and 31 a 32-bit product would lose its set bits and leave
// momz at 0 instead of at the clamp.
TEST_F(GravityWell, PullsShipsWithinItsReach) {
  const struct {
    int32_t strength, shift;
    fixed_t momz, want;
  } cases[] = {
      {1, 3, 0, 65536},
      {1, 3, 16 * U, 16 * U},          // clamped
      {1, 3, 16 * U + 1, 16 * U + 1},  // out of reach
      {-1, 3, -16 * U + 100, -16 * U},
      {1, 40, 0, 8192},                // a shift outside 0..31 counts as 0
      {3, 31, 0, 16 * U},              // the product in 64 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength * 100 + c.shift);
    const int32_t a = StartWell(c.strength, c.shift);
    mo->momz = c.momz;
    Tics(1);
    EXPECT_EQ(mo->momz, c.want);
    TZ_SetActionFinished(actions[a], 1);
  }
}

TEST_F(GravityWell, LeavesShipsOfOtherSectors) {
  // The same strength and shift give 65536 in the ship's own sector, so a momz of 0 here comes
  // from the sector test.
  StartWell(1, 3, 1);
  Tics(1);
  EXPECT_EQ(mo->momz, 0);
}

TEST_F(GravityWell, HumsAtItsPointEachTimeTheSoundIsOver) {
  const int32_t a = StartWell(0, 0);
  // 20 tics long: again after 21.
  EXPECT_EQ(RunsHeard("tarno/SndGravityWell", 45), (std::vector<int32_t>{1, 22, 43}));
  EXPECT_EQ(Named("AMBIENTSOUND")[0]->y, 64 * U);
  EXPECT_FALSE(Finished(a));
}

TEST_F(GravityWell, ASectorOutsideTheLevelIsWarnedOfOnce) {
  StartWell(1, 3, 7);
  Tics(2);
  EXPECT_EQ(print.Text(), "I_Warning: TZ_RunActions(): Action 0: sector 7 is outside the level\r\n");
  EXPECT_EQ(Heard("tarno/SndGravityWell").size(), 1u) << "the sound still plays";
}

}  // namespace
