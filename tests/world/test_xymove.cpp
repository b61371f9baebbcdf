// The horizontal step: momentum in pieces, blocked moves of monsters,
// players, bouncers and missiles, and friction.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/m_fixed.h"
#include "mobj_fixture.h"
#include "two_rooms.h"
#include "world/info_enums.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_pathtrace.h"
#include "world/p_xymove.h"

namespace {

// Runs P_MoveMobjXY, P_MissileBlocked and P_BounceCount on hand-placed objects and checks
// position, momentum, state and flags after a single step. One fixture builds a room whose script
// lines report crossings into CrossedAt; the other joins a low and a high room so that a missile
// can meet a ceiling edge. The tables send several objects through the same room, and each object
// is gone before its successor spawns. The crossing hook, skyflatnum and players[0] are globals,
// so the tear-downs and the ends of the loops put them back for whatever runs next.
constexpr int16_t ML_SCRIPTLINE = 0x0400;

// The hook set in SetUp is a lambda without captures, so it can only write to storage outside the
// fixture. A table that compares the list must clear it before each case.
std::vector<fixed_t> CrossedAt;  // the object's x at each crossed script line

// Room 256 x 256, walled clockwise so that it lies in front of its walls,
// with script lines across it at the x of each entry.
TMapBuilder ScriptLineRoom(const std::vector<int16_t>& xs) {
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {0, 256}, {256, 256}, {256, 0}});
  for (int16_t x : xs) {
    // Each line runs from y 16 to y 240, so it spans the paths used here without touching the
    // room's outer walls.
    const auto v1 = static_cast<uint16_t>(map.AddVertex(x, 16));
    const auto v2 = static_cast<uint16_t>(map.AddVertex(x, 240));
    TMapLine line;
    line.v1 = v1;
    line.v2 = v2;
    line.flags = ML_TWOSIDED | ML_SCRIPTLINE;
    // Both sides face sector 0, so floor and ceiling are equal across the line and it reports a
    // crossing without stopping the object.
    line.front = static_cast<uint16_t>(map.AddSide(0));
    line.back = static_cast<uint16_t>(map.AddSide(0));
    map.AddLine(line);
  }
  return map;
}

class XYMove : public TMobjTest {
 protected:
  // The positions are chosen so that each piece in the clamping table crosses exactly one line.
  // Going east from 64 in pieces of 15, for example, the first piece passes 69 and the second
  // passes 89.
  TMapBuilder Map() override { return ScriptLineRoom({69, 89, 99, 157, 167, 187}); }
  void SetUp() override {
    TMobjTest::SetUp();
    P_InitTraceHits();
    type = NewType("Mover");
    CrossedAt.clear();
    // The object has already moved when the hook runs: a piece from 64 to 79 over the line at 69
    // records 79, not 69.
    PS_EventCrossLine = [](mobj_t* mo, int32_t, int32_t) { CrossedAt.push_back(mo->x); };
  }
  void TearDown() override {
    // The hook and the sky number are globals that outlive the fixture; left set, they would act
    // on later tests. With -1 no flat counts as sky.
    PS_EventCrossLine = nullptr;
    skyflatnum = -1;
    TMobjTest::TearDown();
  }
  // Links the object and player 0 both ways, since the move finds the player through the object. A
  // loop that reuses players[0] has to undo both ends.
  mobj_t* MakePlayer(mobj_t* mo) {
    players[0].mo = mo;
    mo->player = &players[0];
    return mo;
  }
  int32_t type = 0;
};

// A move longer than 15 units, half of MAXMOVE, is halved until the piece fits. Unclamped, 40
// gives a piece of 20, and the remaining 20 is halved again into 10 and 10. Exactly 15 is not
// split, and negative momentum is split the same way.
TEST_F(XYMove, MomentumIsClampedAndMovedInHalves) {
  struct Case {
    const char* what;
    fixed_t startx, momx;
    uint32_t flags3;
    std::vector<fixed_t> crossings;  // x after each piece that crossed a line
  };
  const Case cases[] = {
      {"40 clamped to 30: 15 + 15", 64 * U, 40 * U, 0, {79 * U, 94 * U}},
      {"no clamp: 20, 10, 10", 64 * U, 40 * U, MF3_EX_NOMAXMOVE, {84 * U, 94 * U, 104 * U}},
      {"-40 clamped", 192 * U, -40 * U, 0, {177 * U, 162 * U}},
      {"-40 unclamped", 192 * U, -40 * U, MF3_EX_NOMAXMOVE, {172 * U, 162 * U, 152 * U}},
      {"15 units is one piece", 64 * U, 15 * U, 0, {79 * U}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrossedAt.clear();
    mobj_t* mo = Spawn(type, ONFLOORZ, c.startx, 128 * U);
    mo->flags3_ex |= c.flags3;
    mo->momx = c.momx;
    P_MoveMobjXY(mo);
    EXPECT_EQ(CrossedAt, c.crossings);
    EXPECT_EQ(mo->x, c.crossings.back());
    if (!c.flags3) {
      // Friction acts once on the clamped momentum, not once per piece: 40 becomes 30, then
      // 27.1875 units. The negative branch uses -MAXMOVE outright, so it suits only rows at or
      // beyond -30.
      EXPECT_EQ(mo->momx, FixedMulFloor(c.momx > 0 ? std::min(c.momx, MAXMOVE) : -MAXMOVE, FRICTION));
    }
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// Only the x part of the move runs into the wall, yet an object without a player loses both
// components and does not move at all. A player keeps the part parallel to the wall.
TEST_F(XYMove, BlockedMonsterStopsAndPlayerSlides) {
  mobj_t* monster = Spawn(type, ONFLOORZ, 230 * U, 64 * U);
  monster->momx = 10 * U;
  monster->momy = 5 * U;
  P_MoveMobjXY(monster);
  EXPECT_EQ(monster->x, 230 * U);
  EXPECT_EQ(monster->y, 64 * U);
  EXPECT_EQ(monster->momx, 0);
  EXPECT_EQ(monster->momy, 0);

  mobj_t* ship = MakePlayer(Spawn(type, ONFLOORZ, 230 * U, 200 * U));
  ship->momx = 10 * U;
  ship->momy = -5 * U;
  P_MoveMobjXY(ship);
  EXPECT_GT(ship->x, 230 * U) << "up to the wall";
  // 236 is 20 units short of the east wall at 256, the closest the ship's centre may come.
  EXPECT_LE(ship->x, 236 * U);
  EXPECT_LT(ship->y, 200 * U) << "and along it";
  EXPECT_EQ(ship->momx, 0) << "the east wall is vertical";
  EXPECT_LT(ship->momy, 0);
}

TEST_F(XYMove, SkullFlierWithoutMomentumComesToRest) {
  const int32_t spawn = mobjinfo[type].SpawnState;
  mobj_t* mo = Spawn(type, 40 * U);
  // Moves the object out of its spawn state first; otherwise the return to that state could not be
  // told from no change.
  P_SetMobjState(mo, NewState(-1, 0));
  mo->flags |= MF_SKULLFLY;
  mo->momz = 3 * U;
  P_MoveMobjXY(mo);
  EXPECT_FALSE(mo->flags & MF_SKULLFLY);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(mo->state, spawn);
}

// On the floor, momentum is multiplied by 0.90625 and rounded down, so 5000 gives 4531 and -5000
// gives -4532. It drops to 0 only when both components are below 4096 in size and no movement key
// is held.
TEST_F(XYMove, FrictionTable) {
  const int32_t run = S_PLAY_RUN3;
  struct Case {
    const char* what;
    bool player;
    uint32_t flags, flags3;
    fixed_t z, momx, momy, wantx, wanty;
    int8_t forward = 0;
    uint8_t cheats = 0;
    bool stands = false;  // a player's running state turns to standing
  };
  // The skull flier and bouncer rows stand on the floor, so it is their flags that spare them
  // friction and not their height. The cheat row is in the air, where friction would not act,
  // which shows that the cheat itself clears the momentum.
  const Case cases[] = {
      {"4096", false, 0, 0, ONFLOORZ, 4096, 0, 3712, 0},
      {"5000 floors", false, 0, 0, ONFLOORZ, 5000, -5000, 4531, -4532},
      {"both under the stop speed", false, 0, 0, ONFLOORZ, 4095, -4095, 0, 0},
      {"one above it", false, 0, 0, ONFLOORZ, 4095, 4096, FixedMulFloor(4095, FRICTION), 3712},
      {"missile", false, MF_MISSILE | MF_NOGRAVITY, 0, 40 * U, 5000, 0, 5000, 0},
      {"skull flier", false, MF_SKULLFLY, 0, ONFLOORZ, 5000, 0, 5000, 0},
      {"floor bouncer", false, 0, MF3_EX_FLOORBOUNCE, ONFLOORZ, 5000, 0, 5000, 0},
      {"wall bouncer", false, 0, MF3_EX_WALLBOUNCE, ONFLOORZ, 5000, 0, 5000, 0},
      {"in the air", false, 0, 0, 40 * U, 5000, 0, 5000, 0},
      {"player stops", true, 0, 0, ONFLOORZ, 100, 0, 0, 0, 0, 0, true},
      {"player pressing a key", true, 0, 0, ONFLOORZ, 100, 0, FixedMulFloor(100, FRICTION), 0, 50},
      {"no-momentum cheat", true, 0, 0, 40 * U, 5 * U, 5 * U, 0, 0, 0, CF_NOMOMENTUM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* mo = Spawn(type, c.z);
    mo->flags |= c.flags;
    mo->flags3_ex |= c.flags3;
    if (c.player) {
      MakePlayer(mo);
      // The running state has to be set by hand, because only a player found running can be seen
      // to fall back to S_PLAY on stopping.
      P_SetMobjState(mo, run);
      players[0].cmd.forwardmove = c.forward;
      players[0].cheats = c.cheats;
    }
    mo->momx = c.momx;
    mo->momy = c.momy;
    P_MoveMobjXY(mo);
    EXPECT_EQ(mo->momx, c.wantx);
    EXPECT_EQ(mo->momy, c.wanty);
    if (c.player) {
      EXPECT_EQ(mo->state, c.stands ? int32_t{S_PLAY} : run);
    }
    // The link is cut before the shared player record is wiped and the object removed, so the next
    // case starts with no cheats, keys or object of this one.
    mo->player = nullptr;
    players[0] = {};
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(XYMove, WallBouncerOffObjectsHalvesAndTurns) {
  const int32_t block = NewType("Block");
  mobjinfo[block].Flags = MF_SOLID;
  Spawn(block, ONFLOORZ, 128 * U, 128 * U);
  struct Case {
    uint32_t flags3;
    fixed_t factor, wantmomx;
  };
  // Without the factor flag the speed is halved, 20 to 10, and the factor field is ignored. With
  // it the factor replaces the halving: 0x4000 is a quarter in 16.16 fixed point, so 20 becomes 5.
  for (const Case c : {Case{0, 0, 10 * U}, Case{MF3_EX_WALLBOUNCEFACTOR, 0x4000, 5 * U}}) {
    SCOPED_TRACE(c.flags3);
    mobj_t* mo = Spawn(type, ONFLOORZ, 80 * U, 128 * U);
    mo->flags3_ex |= MF3_EX_WALLBOUNCE | MF3_EX_LIMITBOUNCECONTROL | c.flags3;
    mo->wallbouncefactor = c.factor;
    mo->bouncecount = 3;
    mo->momx = 20 * U;
    P_MoveMobjXY(mo);
    // The first 10-unit piece meets the block; the try back by the other
    // half succeeds, so y momentum turns (it is 0) and x keeps its sign.
    EXPECT_EQ(mo->x, 70 * U);
    EXPECT_EQ(mo->momx, c.wantmomx);
    EXPECT_EQ(mo->angle, 0u);
    // The move consists of two pieces, but the rebound uses up one bounce only.
    EXPECT_EQ(mo->bouncecount, 2);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// A wall stands when its wallflags hold 0x800 or 0x400 and its hit points are above 0. Against
// such a wall the missile explodes and keeps its bounce count; otherwise it rebounds and spends
// one bounce.
TEST_F(XYMove, WallBouncerDoesNotReboundOffAStandingWall) {
  const int32_t death = NewState(5, 0);
  mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY;
  mobjinfo[type].DeathState = death;
  mobjinfo[type].Radius = 10 * U;
  line_t* east = &Lines[2];  // (256, 256) - (256, 0)
  struct Case {
    const char* what;
    uint32_t wallflags;
    int32_t hitpoints;
    bool rebounds;
  };
  const Case cases[] = {
      {"standing destructible", 0x800, 10, false},
      {"standing game wall 0x400", 0x400, 1, false},
      {"broken", 0x800, 0, true},
      {"plain wall", 0, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These bits live in wallflags, a separate field from the line flags, so 0x400 here has
    // nothing to do with ML_SCRIPTLINE.
    east->wallflags = c.wallflags;
    east->wallhitpoints = c.hitpoints;
    mobj_t* mo = Spawn(type, 40 * U, 240 * U, 128 * U);
    mo->flags3_ex |= MF3_EX_WALLBOUNCE | MF3_EX_LIMITBOUNCECONTROL;
    mo->bouncecount = 2;
    // From 240 with radius 10, this step would put the missile's edge at 260, past the wall at
    // 256.
    mo->momx = 10 * U;
    P_MoveMobjXY(mo);
    EXPECT_EQ(mo->state == death, !c.rebounds);
    EXPECT_EQ(mo->bouncecount, c.rebounds ? 1 : 2);
    if (!P_MobjRemoved(mo)) A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(XYMove, BouncingMissileBlockedOverSkyIsRemovedAndStops) {
  mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY;
  mobjinfo[type].Radius = 10 * U;
  mobjinfo[type].Speed = 7 * U;
  skyflatnum = 0;  // FLOOR
  mobj_t* mo = Spawn(type, ONFLOORZ, 240 * U, 128 * U);
  mo->flags3_ex |= MF3_EX_FLOORBOUNCE;
  mo->momx = 25 * U;  // two pieces: the step must end with the first
  P_MoveMobjXY(mo);
  EXPECT_TRUE(P_MobjRemoved(mo));
  bool linked = false;
  // The removed object is compared by address only, so the walk shows whether the sector's list
  // still leads to it.
  for (auto* in = static_cast<mobj_t*>(Sectors[0].thinglist); in; in = in->sectornext) linked |= in == mo;
  EXPECT_FALSE(linked) << "the second piece must not link the removed record back";

  skyflatnum = -1;
  // The same blocked move with no sky flat: the missile survives and is sent upward.
  mobj_t* bouncer = Spawn(type, ONFLOORZ, 240 * U, 128 * U);
  bouncer->flags3_ex |= MF3_EX_FLOORBOUNCE;
  bouncer->momx = 10 * U;
  P_MoveMobjXY(bouncer);
  EXPECT_FALSE(P_MobjRemoved(bouncer));
  EXPECT_EQ(bouncer->momz, 7 * U) << "the type's speed upward";
}

// Missiles blocked by the shared line of two rooms: room 1 holds the
// missile, room 0 has the low ceiling that stops it.
class MissileBlocked : public TMobjTest {
 protected:
  TMapBuilder Map() override {
    TMapSector low;
    low.ceiling = 64;
    low.ceilingpic = "FLOOR";  // flat 0: only the high room's CEIL may be the sky
    TMapSector high;
    return TwoRoomsWithNode(low, high);
  }
  void SetUp() override {
    TMobjTest::SetUp();
    death = NewState(5, 0);
    type = NewType("Shot");
    mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY;
    mobjinfo[type].DeathState = death;
    mobjinfo[type].Radius = 10 * U;
  }
  void TearDown() override {
    skyflatnum = -1;
    TMobjTest::TearDown();
  }
  int32_t death = 0;
  int32_t type = 0;
};

// The missile vanishes only if the sky is set, the recorded ceiling line has a back side, and z is
// at or above the back floor. The -1 row is a single fixed-point step below that floor and already
// explodes.
TEST_F(MissileBlocked, VanishesIntoTheSkyBeyondTheCeilingLine) {
  line_t* shared = &Lines[TWO_ROOMS_SHARED_LINE];
  struct Case {
    const char* what;
    int32_t sky;
    line_t* ceilingline;
    fixed_t z;
    bool vanishes;
  };
  const Case cases[] = {
      {"sky, at the back floor", 1, shared, 0, true},
      {"sky, above it", 1, shared, 80 * U, true},
      {"sky, below the back floor", 1, shared, -1, false},
      {"no sky", -1, shared, 80 * U, false},
      {"no ceiling line", 1, nullptr, 80 * U, false},
      {"one-sided ceiling line", 1, &Lines[0], 80 * U, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    skyflatnum = c.sky;
    mobj_t* mo = Spawn(type, 40 * U, 300 * U, 128 * U);
    // Set after spawning so that the row below the floor keeps its exact height.
    mo->z = c.z;
    CheckCeilingLine = c.ceilingline;
    // The return value is true when the missile explodes in place and false when it has been
    // removed.
    EXPECT_EQ(P_MissileBlocked(mo), !c.vanishes);
    EXPECT_EQ(P_MobjRemoved(mo), c.vanishes);
    if (!c.vanishes) {
      EXPECT_EQ(mo->state, death);
      A_RemoveSelf(mo, nullptr, nullptr);
    }
  }
}

TEST_F(MissileBlocked, FlyingIntoTheWindowTop) {
  for (const bool sky : {true, false}) {
    SCOPED_TRACE(sky);
    skyflatnum = sky ? 1 : -1;  // CEIL
    // At z 80 the missile is above the low room's ceiling of 64, so it cannot enter. Here the move
    // itself records the ceiling line that the previous test sets by hand.
    mobj_t* mo = Spawn(type, 80 * U, 270 * U, 128 * U);
    mo->momx = -20 * U;
    P_MoveMobjXY(mo);
    EXPECT_EQ(P_MobjRemoved(mo), sky);
    EXPECT_EQ(CheckCeilingLine, &Lines[TWO_ROOMS_SHARED_LINE]);
    if (!sky) {
      EXPECT_EQ(mo->state, death);
      EXPECT_EQ(mo->x, 270 * U);
    }
  }
}

TEST(BounceCount, CountsDownAndClearsTheBounceFlags) {
  constexpr uint32_t bounces = MF3_EX_FLOORBOUNCE | MF3_EX_CEILINGBOUNCE | MF3_EX_WALLBOUNCE;
  struct Case {
    uint32_t flags3;
    int32_t count, wantcount;
    bool cleared;
  };
  // A count of 1 or 0 ends at 0 and clears the three bounce flags. A negative count is left alone
  // and never runs out, and without the limit flag the count is not touched.
  const Case cases[] = {
      {MF3_EX_LIMITBOUNCECONTROL, 2, 1, false},
      {MF3_EX_LIMITBOUNCECONTROL, 1, 0, true},
      {MF3_EX_LIMITBOUNCECONTROL, 0, 0, true},
      {MF3_EX_LIMITBOUNCECONTROL, -1, -1, false},
      {0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    mobj_t mo{};
    mo.flags3_ex = c.flags3 | bounces | MF3_EX_THRUSKY;
    mo.bouncecount = c.count;
    P_BounceCount(&mo);
    EXPECT_EQ(mo.bouncecount, c.wantcount);
    EXPECT_EQ(mo.flags3_ex & bounces, c.cleared ? 0u : bounces);
    EXPECT_TRUE(mo.flags3_ex & MF3_EX_THRUSKY) << "other flags stay";
  }
}

}  // namespace
