// The light actions, as the light level of their sectors tic after tic.
#include <gtest/gtest.h>

#include "map_action_fixture.h"
#include "resources/tz_level.h"
#include "room_grid.h"

namespace {

// Five rooms in a row, sectors 0..4, each lit 160.
class LightActions : public TMapActionTest {
 protected:
  TMapBuilder Map() override { return RoomGrid(5, 1, 128); }

  static int32_t Light(int32_t sector) { return Sectors[sector].LightLevel; }
  // The lights of sectors 0..4.
  static std::vector<int32_t> Lights() {
    std::vector<int32_t> lights;
    for (int32_t s = 0; s < 5; s++) lights.push_back(Light(s));
    return lights;
  }
  // Game values at or above 112 convert to (v / 2 - 56).
  static constexpr int32_t Game(int32_t light) { return (light + 56) * 2; }
  // The lights of the five sectors with the one at lit bright (1) and the
  // listed others dark (0); -1 leaves the sector's 160.
  static std::vector<int32_t> Lit(std::vector<int32_t> pattern) {
    // The two lights match the Game(100) and Game(20) the chaser test writes: (100 + 56) * 2 =
    // 312, and 312 / 2 - 56 is 100 again.
    for (int32_t& v : pattern) v = v < 0 ? 160 : v == 1 ? 100 : 20;
    return pattern;
  }
};

TEST_F(LightActions, GameValuesConvertByTheSectorFlags) {
  // Without flags 200 gives 200 / 2 - 56 = 44, and 100 gives 50 - 56 = -6, which wraps to 250 in a
  // byte. Flag 1 selects a brighter conversion, where 10 becomes 42 and 200 reaches 255; flag 4
  // leaves the plain one in force.
  const struct {
    int32_t value, flags, light;
  } cases[] = {{200, 0, 44}, {200, 1, 255}, {112, 0, 0}, {100, 0, 250}, {10, 1, 42}, {200, 4, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " flags " << c.flags);
    // The first number is the field's offset in the action's record, the second its value: sector
    // 2 at 40, the light at 42.
    LoadAction(36, TActionBytes().I16(40, 2).I16(42, c.value));
    // Setting the flags after the load is early enough, because the conversion takes place when
    // the action runs.
    Sectors[2].gamesectorflags = c.flags;
    Tics(1);
    EXPECT_EQ(Light(2), c.light);
    EXPECT_TRUE(Finished());
  }
}

TEST_F(LightActions, SetLightsReadTheirOwnFields) {
  // Three kinds with the same effect and different records: kind 8 has a 32-bit light at 46, kind
  // 9 a 16-bit one at 48, and kind 36 puts the sector first, at 40, with the light behind it.
  const struct {
    int16_t kind;
    TActionBytes bytes;
  } cases[] = {
      {8, TActionBytes().I32(46, Game(90)).I16(50, 3)},
      {9, TActionBytes().I16(48, Game(90)).I16(50, 3)},
      {36, TActionBytes().I16(40, 3).I16(42, Game(90))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A fresh map puts the lights back to 160, so the 90 of the previous kind cannot hide a miss.
    LoadGeometry(Map());
    LoadAction(c.kind, c.bytes);
    Tics(1);
    EXPECT_EQ(Lights(), (std::vector<int32_t>{160, 160, 160, 90, 160}));
    EXPECT_TRUE(Finished());
  }
}

TEST_F(LightActions, BlinkHoldsEachValueOneTicLongerThanItsTime) {
  // The times 3 and 5 stand at 40 and 42, their lights at 46 and 48: 3 gives four tics at 30, 5
  // gives six at 90, then 30 returns.
  LoadAction(7, TActionBytes().I16(40, 3).I32(42, 5).I16(46, Game(30)).I16(48, Game(90)).I16(50, 1));
  std::vector<int32_t> seen;
  for (int32_t t = 0; t < 12; t++) {
    Tics(1);
    seen.push_back(Light(1));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{30, 30, 30, 30, 90, 90, 90, 90, 90, 90, 30, 30}));
  EXPECT_FALSE(Finished());
}

TEST_F(LightActions, GlowRisesAndFallsBetweenItsValues) {
  // (tic, current game value): from 0, clamped up to low first.
  const std::pair<int32_t, int32_t> want[] = {{1, 100}, {2, 101}, {101, 200}, {102, 199}, {201, 100}, {202, 101}};
  for (int16_t kind : {10, 32}) {
    SCOPED_TRACE(kind);
    LoadGeometry(Map());
    TActionBytes bytes = TActionBytes().I16(40, 200).I16(42, 100);
    // Kind 10 names one sector at 48. Kind 32 has 3 + 27 = 30 slots of two bytes from 48, which
    // puts its current value at 48 + 60 = 108. The -1 between 4 and 0 is an empty slot and not the
    // end of the list, as sector 0 has to glow too.
    if (kind == 10) bytes.I16(48, 4);
    else bytes.List16(48, {4, -1, 0}).List16(54, std::vector<int32_t>(27, -1));
    LoadAction(kind, bytes);
    int32_t tic = 0;
    for (const auto& [at, current] : want) {
      // Tics takes a distance and not a target: from tic 2 to 101 it runs 99 tics, in which the
      // value climbs by one a tic from 101 to 200.
      Tics(at - tic);
      tic = at;
      EXPECT_EQ(Field32(kind == 10 ? 50 : 108), current) << at;
      EXPECT_EQ(Light(4), TZ_ConvertSectorLight(current, 0) & 255) << at;
      if (kind == 32) {
        EXPECT_EQ(Light(0), Light(4));
      }
    }
    EXPECT_EQ(Light(1), 160);
    EXPECT_FALSE(Finished());
  }
}

// The lights of the five sectors tic after tic.
using lighttics_t = std::vector<std::vector<int32_t>>;

TEST_F(LightActions, ChasersAndRunningLights) {
  // Fills the whole list of kind 43 with -1; the second List16 on the same offset then overwrites
  // the first three slots, so the order of those two calls matters.
  const std::vector<int32_t> rest(41, -1);
  // Kind 31 runs its list from the end, sector 3 first, while 37 and 43 run forward. The value at
  // 44 is the number of tics a step lasts, and the 2 at 74 holds kind 37 back for two tics.
  // Sectors outside the list keep their 160.
  const struct {
    const char* name;
    int16_t kind;
    TActionBytes bytes;
    lighttics_t tics;
  } cases[] = {
      {"chaser, period 2",
       31,
       TActionBytes().I16(44, 2).List16(46, {0, 1, 2, 3}),
       {{0, 0, 0, 1, -1}, {0, 0, 0, 1, -1}, {0, 0, 1, 0, -1}, {0, 0, 1, 0, -1}, {0, 1, 0, 0, -1},
        {0, 1, 0, 0, -1}, {1, 0, 0, 0, -1}, {1, 0, 0, 0, -1}, {0, 0, 0, 1, -1}}},
      {"chaser, period 0 as 1",
       31,
       TActionBytes().I16(44, 0).List16(46, {0, 1, 2, 3}),
       {{0, 0, 0, 1, -1}, {0, 0, 1, 0, -1}, {0, 1, 0, 0, -1}, {1, 0, 0, 0, -1}, {0, 0, 0, 1, -1}}},
      {"running light after its delay",
       37,
       TActionBytes().List16(46, {0, 1, 2, 3, 4, -1}).I32(74, 2),
       {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
        {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}}},
      {"running light with a period",
       43,
       TActionBytes().I16(44, 2).List16(46, rest).List16(46, {0, 2, 4}),
       {{-1, -1, -1, -1, -1}, {1, -1, 0, -1, 0}, {1, -1, 0, -1, 0}, {0, -1, 1, -1, 0}, {0, -1, 1, -1, 0},
        {0, -1, 0, -1, 1}, {0, -1, 0, -1, 1}, {1, -1, 0, -1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadGeometry(Map());
    TActionBytes bytes = c.bytes;
    LoadAction(c.kind, bytes.I16(40, Game(100)).I16(42, Game(20)));
    for (size_t t = 0; t < c.tics.size(); t++) {
      Tics(1);
      EXPECT_EQ(Lights(), Lit(c.tics[t])) << "tic " << t + 1;
    }
    EXPECT_FALSE(Finished());
  }
}

TEST_F(LightActions, FlickersDrawTheirWaitsOnePRandomAtATime) {
  const struct {
    int16_t kind;
    TActionBytes bytes;
  } cases[] = {
      {15, TActionBytes().I16(40, 2).List16(44, {1, 1, 3, 3}).I16(54, Game(90)).I16(56, Game(30)).I16(58, 1)},
      {33, TActionBytes()
               .List16(44, {1, 1, 3})
               .I32(50, 3)
               .List16(54, {Game(90), Game(30), 1, Game(80), Game(40), 3, 0, 0, -1, 0, 0, -1, 0, 0, -1})
               .I32(85, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    LoadGeometry(Map());
    LoadAction(c.kind, c.bytes);
    // Both kinds start from the same draws and so must show the same waits.
    M_ResetRandom();
    std::vector<int32_t> one, three;
    for (int32_t t = 0; t < 9; t++) {
      Tics(1);
      one.push_back(Light(1));
      three.push_back(Light(3));
    }
    EXPECT_EQ(one, (std::vector<int32_t>{160, 160, 30, 30, 30, 30, 90, 90, 30}));
    EXPECT_EQ(three, c.kind == 33 ? (std::vector<int32_t>{160, 160, 40, 40, 40, 40, 80, 80, 40})
                                  : std::vector<int32_t>(9, 160));
    // Three draws in nine tics match the three changes, at tics 3, 7 and 9. Kind 33 drives sectors
    // 1 and 3 and draws no more often, since both follow one wait.
    EXPECT_EQ(P_RandomIndex(), 3);
    EXPECT_FALSE(Finished());
  }
}

}  // namespace
