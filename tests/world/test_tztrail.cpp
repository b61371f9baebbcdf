// The ship's trail: its points, its bytes, the monsters that follow it, and
// the nearest player.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/tables.h"
#include "player_fixture.h"
#include "resources/m_lebytes.h"
#include "world/p_maplink.h"
#include "world/tz_ship.h"
#include "world/tz_trail.h"

namespace {

// A square of 4096 units with player 1's ship in it.
class Trail : public TPlayerTest {
 protected:
  TMapBuilder Map() override { return Square(4096); }
  // The ship is moved before the trail is cleared, so a test starts with an empty trail and the
  // ship at (3000, 2000).
  void SetUp() override {
    TPlayerTest::SetUp();
    mo->flags |= MF_NOGRAVITY;
    MoveTo(mo, 3000 * U, 2000 * U);
    TZ_ClearPlayerTrail(player);
    trail = TZ_PlayerTrail(player);
  }
  static void MoveTo(mobj_t* thing, fixed_t x, fixed_t y) {
    // The map links depend on the position, so the thing is unlinked at its old place and linked
    // again at the new one. Its z stays as it was.
    P_UnlinkMobjFromMap(thing);
    thing->x = x;
    thing->y = y;
    P_LinkMobjToMap(thing);
  }
  playertrail_t* trail = nullptr;
};

// Distance is measured from the last point, by the larger offset plus half the smaller. At (40,
// 40) that is 60, too short; at (45, 45) it is 67.5 and a point is added, though the straight
// distance is only 63.6. Going back 63 from there is again too short.
TEST_F(Trail, PointsEvery64UnitsOfTravel) {
  const struct {
    const char* what;
    int32_t dx, dy;  // units moved since the last step
    int32_t count;
  } steps[] = {
      {"first point", 0, 0, 1}, {"idle", 0, 0, 1},   {"64 along x", 64, 0, 2},
      {"(40, 40)", 40, 40, 2},  {"on to (45, 45)", 5, 5, 3}, {"back 63", -63, 0, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    leveltime++;
    MoveTo(mo, mo->x + s.dx * U, mo->y + s.dy * U);
    TZ_PlayerShipThink(player);
    EXPECT_EQ(trail->count, s.count);
    EXPECT_EQ(trail->newest, s.count - 1);
  }
  const trailpoint_t& newest = trail->points[2];
  EXPECT_EQ(newest.x, 3109 * U);
  EXPECT_EQ(newest.y, 2045 * U);
  EXPECT_EQ(newest.z, mo->z);
  EXPECT_EQ(newest.time, 5);
}

TEST_F(Trail, OldestPointGivesWayAfter1024) {
  // One more point than the ring holds: number 1024 lands in slot 0 over the first one, and slot
  // 1, with time 1, becomes the oldest. The ship swings 64 units to and fro, so successive points
  // lie a full step apart.
  for (int32_t i = 0; i < TRAILPOINTS + 1; i++) {
    leveltime = i;
    MoveTo(mo, (i & 1 ? 3064 : 3000) * U, 2000 * U);
    TZ_AddTrailPoint(player);
  }
  EXPECT_EQ(trail->count, TRAILPOINTS);
  EXPECT_EQ(trail->newest, 0);
  EXPECT_EQ(trail->points[0].time, TRAILPOINTS);
  EXPECT_EQ(trail->points[1].time, 1);
  TZ_ClearPlayerTrail(player);
  EXPECT_EQ(trail->count, 0);
  MoveTo(mo, 100 * U, 100 * U);
  TZ_AddTrailPoint(player);
  EXPECT_EQ(trail->count, 1);
  EXPECT_EQ(trail->newest, 0);
  EXPECT_EQ(trail->points[0].x, 100 * U);
  // The trails lie in one array in player order. A player outside the players array has none.
  EXPECT_EQ(TZ_PlayerTrail(&players[3]), &TZ_PlayerTrail(player)[3]);
  player_t stray{};
  EXPECT_EQ(TZ_PlayerTrail(&stray), nullptr);
}

TEST_F(Trail, BytesAreCountNewestThenPoints) {
  leveltime = 77;
  TZ_AddTrailPoint(player);
  // The last slot is filled by hand although the count stays 1, to show that the writer puts out
  // the whole ring and not just the points in use.
  trail->points[TRAILPOINTS - 1] = {-1, 2, -3, 4};
  uint8_t bytes[TRAILBYTES];
  // A field that the writer skipped would read back as 0xAAAAAAAA rather than the 0 expected of
  // the unused second point at offset 24.
  std::memset(bytes, 0xAA, sizeof bytes);
  TZ_WritePlayerTrail(0, bytes);
  const int32_t expected[] = {1, 0, 3000 * U, 2000 * U, mo->z, 77};
  for (int32_t i = 0; i < 6; i++) EXPECT_EQ(GetLE32(bytes + 4 * i), expected[i]) << i;
  EXPECT_EQ(GetLE32(bytes + 24), 0);
  const int32_t last[] = {-1, 2, -3, 4};
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(GetLE32(bytes + TRAILBYTES - 16 + 4 * i), last[i]) << i;
}

// A monster of speed 8 2500 units west of the ship, both on the floor.
class Chase : public Trail {
 protected:
  void SetUp() override {
    Trail::SetUp();
    monster = NewType("Monster");
    mobjinfo[monster].Flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
    mobjinfo[monster].Speed = 8 * U;
    hunter = Spawn(monster, ONFLOORZ, 500 * U, 2000 * U);
    // The level time is set well past the points' times; the follow times below are this 1000 plus
    // a number of steps.
    leveltime = 1000;
  }
  // Appends a point without the distance test, on the line y = 2000 that joins monster and ship.
  // It does not wrap at the end of the ring, and callers pass rising times so that the newest slot
  // is also the youngest.
  void Point(int32_t x, int32_t z, int32_t time) {
    trail->newest = trail->count == 0 ? 0 : trail->newest + 1;
    trail->points[trail->newest] = {x * U, 2000 * U, z * U, time};
    trail->count++;
  }
  int32_t monster = 0;
  mobj_t* hunter = nullptr;
};

TEST_F(Chase, NoChaseWithoutATrailOrWhenNear) {
  Point(1000, 0, 10);
  EXPECT_FALSE(TZ_ChaseByTrail(hunter, nullptr));
  mobj_t* other = Spawn(monster, ONFLOORZ, 2000 * U, 1000 * U);
  EXPECT_FALSE(TZ_ChaseByTrail(hunter, other)) << "no player";
  hunter->target = other;
  EXPECT_FALSE(TZ_ChaseByTrail(hunter, mo)) << "sees the ship while after another";
  hunter->target = nullptr;
  // The ship is at x 3000, so 952 is exactly 2048 away and still too near for the trail, while 951
  // is 2049 away and follows it.
  MoveTo(hunter, 952 * U, 2000 * U);
  EXPECT_FALSE(TZ_ChaseByTrail(hunter, mo)) << "2048 units away";
  MoveTo(hunter, 951 * U, 2000 * U);
  EXPECT_TRUE(TZ_ChaseByTrail(hunter, mo));
  // A point must be strictly younger than the last one followed; the same time does not count.
  hunter->traillasttime = 10;
  EXPECT_FALSE(TZ_ChaseByTrail(hunter, mo)) << "no younger point";
}

TEST_F(Chase, TakesTheYoungestPointNearerThePlayer) {
  Point(2000, 0, 5);  // older than the monster's last point
  Point(100, 0, 10);  // behind the monster
  Point(1500, 40, 20);
  Point(1200, 0, 30);
  Point(200, 0, 40);
  // Scanning from the newest, the point at 200 is passed over because it lies farther from the
  // ship than the monster at 500. The one at 1200 is nearer and stops the scan, before the equally
  // usable one at 1500 is reached.
  hunter->traillasttime = 6;
  ASSERT_TRUE(TZ_ChaseByTrail(hunter, mo));
  // (2500 - 2048) / 8 steps.
  EXPECT_EQ(hunter->traillasttime, 30);
  EXPECT_EQ(hunter->trailfollowtime, 1000 + 56);
  EXPECT_EQ(hunter->target, mo);
  EXPECT_EQ(hunter->angle, 0u);
  EXPECT_EQ(hunter->momx, 8 * FineCosineTable[0]);
  EXPECT_EQ(hunter->momy, 8 * FineSineTable[0]);
  EXPECT_EQ(hunter->momz, 0);
  // Once it is spent the older one follows, with its climb.
  ASSERT_TRUE(TZ_ChaseByTrail(hunter, mo));
  // The monster has not moved, and of the five points just the one at 200 is younger than 30. With
  // no nearer point to prefer, it is taken although it lies behind.
  EXPECT_EQ(hunter->traillasttime, 40) << "newest first: the point behind is seen";
}

TEST_F(Chase, WithNoPointNearerTheYoungestSeenServes) {
  Point(100, 0, 10);
  Point(300, 56, 20);
  ASSERT_TRUE(TZ_ChaseByTrail(hunter, mo));
  EXPECT_EQ(hunter->traillasttime, 20);
  // The climb of 56 units is spread over 56 steps, one unit a step. The step count comes from the
  // distance to the ship, not from the 200 units to the point.
  EXPECT_EQ(hunter->momz, 56 * U / 56);
  EXPECT_LT(hunter->momx, 0);
}

// The distance beyond 2048 is 452 units: at speed 8 that makes 56 steps, at 100 it makes 4, which
// is raised to the minimum of 7. Speed 0 gets 7 as well, without a division. The climb of 70 units
// becomes 1.25 or 10 units a step.
TEST_F(Chase, StepsByTheSpeedInWholeUnits) {
  Point(1000, 70, 10);
  const struct {
    fixed_t speed;
    int32_t steps;
    fixed_t momx;
  } cases[] = {
      {8 * U, 56, 8 * FineCosineTable[0]},
      {8, 56, 8 * FineCosineTable[0]},  // a speed in whole units already
      {100 * U, 7, 100 * FineCosineTable[0]},
      {0, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    mobjinfo[monster].Speed = c.speed;
    // The case before has used up the single point; without this reset it would no longer be
    // younger and the chase would fail.
    hunter->traillasttime = 0;
    ASSERT_TRUE(TZ_ChaseByTrail(hunter, mo));
    EXPECT_EQ(hunter->trailfollowtime, 1000 + c.steps);
    EXPECT_EQ(hunter->momx, c.momx);
    EXPECT_EQ(hunter->momz, 70 * U / c.steps);
  }
}

TEST_F(Chase, NearestPlayerSkipsItselfAndTheFallen) {
  EXPECT_EQ(TZ_NearestPlayer(hunter), player);
  EXPECT_EQ(TZ_NearestPlayer(mo), nullptr);
  mobj_t* second = Spawn(monster, ONFLOORZ, 1000 * U, 2000 * U);
  second->player = &players[2];
  players[2].mo = second;
  playeringame[2] = true;
  EXPECT_EQ(TZ_NearestPlayer(hunter), &players[2]);
  EXPECT_EQ(TZ_NearestPlayer(mo), &players[2]);
  // Health 0 still counts as a possible nearest player; a negative value does not. Being out of
  // the game rules a player out whatever the health.
  second->health = 0;
  EXPECT_EQ(TZ_NearestPlayer(hunter), &players[2]);
  second->health = -1;
  EXPECT_EQ(TZ_NearestPlayer(hunter), player);
  second->health = 100;
  playeringame[2] = false;
  EXPECT_EQ(TZ_NearestPlayer(hunter), player);
  EXPECT_EQ(TZ_PlayerNumber(&players[2]), 2);
  second->player = nullptr;
}

}  // namespace
