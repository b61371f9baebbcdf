// The level actions whose walls fire: firing walls and closing wall gaps.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/tables.h"
#include "level_action_fixture.h"
#include "world/p_level.h"

namespace {

// Tests walls that shoot missiles into a room and gaps that close while their growing face shoots.
// An action record names a line; its first run sets up an emitter at the wall, and later runs move
// the plane or fire once the delay has passed. Shots depend on two random sequences, so a test
// reads the coming draws in advance, rewinds, runs one tic and compares the missile with what
// those draws give. Wall hit points decide whether a wall still works: at zero it changes its
// texture and the action finishes.
constexpr int32_t WHOLE = 4;   // TZXW0064
constexpr int32_t BROKEN = 5;  // TZXW0083

// The missile types of the walls, and the draws of a shot.
class WallGuns : public TLevelActionTest {
 protected:
  void SetUp() override {
    TLevelActionTest::SetUp();
    // The order matters: the two names must land at indices 4 and 5, the values of WHOLE and
    // BROKEN.
    textures.textures.push_back("TZXW0064");
    textures.textures.push_back("TZXW0083");
    // A wall with no hit points counts as broken, so the lines get some here and the tests that
    // want a broken wall set 0 themselves.
    for (int32_t i = 0; i < NumLines; i++) Lines[i].wallhitpoints = 100;
    emitter = NewType("MT_MISSILEWALL");
    mobjinfo[emitter].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
    missile = MissileType("MT_ENEMYMISSILE");
    seeker = MissileType("MT_ENEMYSEEKERMISSILE");
  }
  // Still missiles, so that they stay where they spawned.
  static int32_t MissileType(const char* name) {
    const int32_t type = NewType(name);
    mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY | MF_NOBLOCKMAP;
    mobjinfo[type].Radius = 4 * U;
    return type;
  }
  // The line number is stored as 16 bits at offset 40, where -1 stands for no line. Kinds 21 and
  // 30 are firing walls; 24 and 25 close a gap from below and from above.
  int32_t StartGun(int16_t kind, int32_t line) {
    const int32_t a = Start(kind);
    Set16(a, 40, line);
    return a;
  }

  struct draws_t {
    int32_t seeded0, seeded1, play0, play1;
  };
  // Resets the cursors and puts the seeded one `skip` draws on; the draws a
  // shot takes from there.
  static draws_t Draws(int32_t skip) {
    auto place = [skip] {
      M_ResetRandom();
      for (int32_t i = 0; i < skip; i++) P_SeededRandom();
    };
    place();
    draws_t d{};
    d.seeded0 = P_SeededRandom();
    d.seeded1 = P_SeededRandom();
    d.play0 = P_Random();
    d.play1 = P_Random();
    // Reading the draws has moved both sequences on. Placing them again lets the next shot take
    // the very values returned here, provided nothing else draws in between.
    place();
    return d;
  }
  // Draws whose first seeded one leaves `rest` modulo `n`.
  static draws_t DrawsFor(int32_t n, int32_t rest) {
    // Draws leaves the sequences at the skip it was given, so on a match they stand just before
    // the wanted draw. If no skip fits, the test is marked failed and zeros are returned.
    for (int32_t skip = 0; skip < 256; skip++)
      if (Draws(skip).seeded0 % n == rest) return Draws(skip);
    ADD_FAILURE() << "no seeded draw";
    return {};
  }
  static angle_t Spread(angle_t out, const draws_t& d) {
    // Two draws of 0 to 255 differ by at most 255, and 255 << 21 is about 44.8 degrees to either
    // side. The unsigned cast lets a negative difference wrap around the circle as angles do.
    return out + (static_cast<uint32_t>(d.play0 - d.play1) << 21);
  }
  // A missile's place less its 16 units out along its angle, in units.
  static double WallX(const mobj_t* m) { return (m->x - 16.0 * FineCosineTable[m->angle >> ANGLETOFINESHIFT]) / U; }
  static double WallY(const mobj_t* m) { return (m->y - 16.0 * FineSineTable[m->angle >> ANGLETOFINESHIFT]) / U; }

  int32_t emitter = 0, missile = 0, seeker = 0;
};

// One room 420 x 256, 128 high, whose walls are 50, 206, 100, 320, 256 and
// 420 units long (lines 0 to 5), each facing in.
class FiringWalls : public WallGuns {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {0, 50}, {0, 256}, {100, 256}, {420, 256}, {420, 0}});
    return map;
  }
};

TEST_F(FiringWalls, FirstRunSetsUpTheEmitterAndShootsAtOnce) {
  const int32_t a = StartGun(21, 2);
  Tics(1);
  const std::vector<mobj_t*> emitters = OfType(emitter);
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(emitters[0]->x, 50 * U);
  EXPECT_EQ(emitters[0]->y, 256 * U);
  EXPECT_EQ(emitters[0]->z, 64 * U);
  // The first run stores the wall's length at offset 47 and its outward angle at 51; other tests
  // read the angle from there.
  EXPECT_EQ(Get32(a, 47), 100);
  EXPECT_EQ(static_cast<angle_t>(Get32(a, 51)), ANG270);
  const std::vector<mobj_t*> shots = OfType(missile);
  ASSERT_EQ(shots.size(), 1u);
  // (100 + 64) / 128 = 1 segment: its middle.
  EXPECT_NEAR(WallX(shots[0]), 50, 0.01);
  EXPECT_NEAR(WallY(shots[0]), 256, 0.01);
  EXPECT_EQ(shots[0]->target, emitters[0]);
  EXPECT_FALSE(Finished(a));
  // The first shot falls on run 1 and the next on run 36, so 34 further tics must stay silent and
  // the 35th must fire.
  Tics(34);
  EXPECT_EQ(OfType(missile).size(), 1u);
  Tics(1);
  EXPECT_EQ(OfType(missile).size(), 2u) << "once a second";
}

TEST_F(FiringWalls, ShotsComeFromARandomSegmentAndBand) {
  const struct {
    int32_t line;
    int32_t segments;  // 0: no draw
    int32_t segment;
    double x, y;
  } cases[] = {
      {3, 3, 0, 100 + 266.6667, 256},
      {3, 3, 1, 100 + 160, 256},
      {3, 3, 2, 100 + 53.3333, 256},
      {0, 0, 0, 0, 25},  // under 64 units: the middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line * 10 + c.segment);
    const int32_t a = StartGun(21, c.line);
    Tics(1);
    // The shot of the first run has started the 35-tic delay; 40 tics carry the level past it so
    // that the next run fires.
    leveltime += 40;
    // The sequences are placed after the first run, since that run's shot has taken draws too.
    const draws_t d = c.segments ? DrawsFor(c.segments, c.segment) : Draws(0);
    const size_t before = OfType(missile).size();
    Tics(1);
    const std::vector<mobj_t*> shots = OfType(missile);
    ASSERT_EQ(shots.size(), before + 1);
    const mobj_t* shot = shots.back();
    const angle_t out = static_cast<angle_t>(Get32(a, 51));
    EXPECT_EQ(shot->angle, Spread(out, d));
    EXPECT_NEAR(WallX(shot), c.x, 0.01);
    EXPECT_NEAR(WallY(shot), c.y, 0.01);
    // Two 64-unit bands from floor 0 to ceiling 128: 32 or 96 units up.
    const int32_t band = (c.segments ? d.seeded1 : d.seeded0) % 2;
    EXPECT_EQ(shot->z, (32 + 64 * band) * U);
    TZ_SetActionFinished(actions[static_cast<size_t>(a)], 1);
  }
}

TEST_F(FiringWalls, SeekingWallsFireSeekers) {
  StartGun(30, 2);
  Tics(1);
  EXPECT_EQ(OfType(seeker).size(), 1u);
  EXPECT_TRUE(OfType(missile).empty());
}

TEST_F(FiringWalls, ABrokenWallShowsItAndStops) {
  side_t& front = Sides[Lines[2].sidenum[0]];
  // A texture with a broken form is exchanged for it; texture 1 has none and stays. Either way the
  // action finishes on its first run without a shot.
  for (const auto& [texture, want] : {std::pair{WHOLE, BROKEN}, {1, 1}}) {
    SCOPED_TRACE(texture);
    front.MiddleTexture = static_cast<int16_t>(texture);
    Lines[2].wallhitpoints = 0;
    const int32_t a = StartGun(21, 2);
    Tics(1);
    EXPECT_EQ(front.MiddleTexture, want);
    EXPECT_TRUE(Finished(a));
    EXPECT_TRUE(OfType(missile).empty());
  }
}

TEST_F(FiringWalls, NoLineNoShot) {
  const int32_t none = StartGun(21, -1);
  const int32_t far = StartGun(21, 60);
  // Two runs give one warning, so it is not repeated. Line -1 is passed over silently, and both
  // actions stay unfinished.
  Tics(2);
  EXPECT_TRUE(OfType(emitter).empty());
  EXPECT_FALSE(Finished(none) || Finished(far));
  EXPECT_EQ(print.Text(), "I_Warning: TZ_RunActions(): Action 1: line 60 is outside the level\r\n");
}

// The two rooms' shared line 6 runs south with the west room in front.
using ClosingGaps = WallGuns;

TEST_F(ClosingGaps, FiringWallsNeedOneSidedLines) {
  const int32_t a = StartGun(21, TWO_ROOMS_SHARED_LINE);
  Tics(3);
  EXPECT_TRUE(OfType(emitter).empty());
  EXPECT_FALSE(Finished(a));
}

// Each kind moves one plane of the back sector towards the other. The floor gains 2 a tic, 20
// after ten, and at tic 38 goes from 74 to 75 rather than overshooting; the ceiling covers 256 to
// 190 in 33 tics.
TEST_F(ClosingGaps, TheBackPlaneMovesTwoUnitsATicUpToItsTarget) {
  const struct {
    int16_t kind;
    fixed_t sector_t::*plane;
    fixed_t target;
    fixed_t after10, after40;
  } cases[] = {
      {24, &sector_t::FloorHeight, 75 * U, 20 * U, 75 * U},
      {25, &sector_t::CeilingHeight, 190 * U, 236 * U, 190 * U},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both planes are put back because the case before has moved one and set the other as its
    // target.
    Sectors[1].FloorHeight = 0;
    Sectors[1].CeilingHeight = 256 * U;
    (c.kind == 24 ? Sectors[1].CeilingHeight : Sectors[1].FloorHeight) = c.target;
    const int32_t a = StartGun(c.kind, TWO_ROOMS_SHARED_LINE);
    Tics(10);
    EXPECT_EQ(Sectors[1].*c.plane, c.after10);
    Tics(30);
    EXPECT_EQ(Sectors[1].*c.plane, c.after40);
    TZ_SetActionFinished(actions[static_cast<size_t>(a)], 1);
  }
}

TEST_F(ClosingGaps, WhatStandsOnTheRisingFloorRisesWithIt) {
  mobj_t* crate = Spawn(NewType("Crate"), ONFLOORZ, 384 * U, 128 * U);
  StartGun(24, TWO_ROOMS_SHARED_LINE);
  Tics(10);
  EXPECT_EQ(crate->z, 20 * U);
}

TEST_F(ClosingGaps, ShotsOnlyOnceABandHasGrown) {
  StartGun(24, TWO_ROOMS_SHARED_LINE);
  // The face passes 32 units at tic 17, but the attempt on run 1 has already started the delay, so
  // the next chance comes on run 36 with the floor at 36 * 2 = 72.
  Tics(35);
  EXPECT_TRUE(OfType(missile).empty()) << "under 32 units of face at the first shot";
  Tics(1);
  const std::vector<mobj_t*> shots = OfType(missile);
  ASSERT_EQ(shots.size(), 1u);
  // The face from the front floor 0 to the back floor at 72: one band.
  EXPECT_EQ(shots[0]->z, 36 * U);
  EXPECT_NEAR(WallX(shots[0]), 256, 0.01);
}

TEST_F(ClosingGaps, ABrokenGapShowsItOnBothSides) {
  const struct {
    int16_t kind;
    int16_t side_t::*part;
  } cases[] = {{24, &side_t::BottomTexture}, {25, &side_t::TopTexture}};
  const line_t& line = Lines[TWO_ROOMS_SHARED_LINE];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both parts on both sides start whole, so the checks below can tell the part that belongs to
    // the moving plane, bottom for 24 and top for 25, from the one that must stay.
    for (int32_t s = 0; s < 2; s++) {
      Sides[line.sidenum[s]].TopTexture = WHOLE;
      Sides[line.sidenum[s]].BottomTexture = WHOLE;
    }
    Lines[TWO_ROOMS_SHARED_LINE].wallhitpoints = 0;
    const int32_t a = StartGun(c.kind, TWO_ROOMS_SHARED_LINE);
    Tics(1);
    for (int32_t s = 0; s < 2; s++) {
      const side_t& side = Sides[line.sidenum[s]];
      EXPECT_EQ(side.*c.part, BROKEN);
      EXPECT_EQ(&(side.*c.part) == &side.TopTexture ? side.BottomTexture : side.TopTexture, WHOLE);
    }
    EXPECT_TRUE(Finished(a));
  }
}

}  // namespace
