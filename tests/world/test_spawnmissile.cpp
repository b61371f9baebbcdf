// Missiles: the first sub-stepped move, the spawns toward a target, along an
// angle, from a point and from a player, and the seeker turn.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "slab_map.h"
#include "spawn_fixture.h"
#include "world/p_spawnmissile.h"

namespace {

class SpawnMissile : public TSpawnTest {
 protected:
  void SetUp() override {
    TSpawnTest::SetUp();
    death = NewState(6, 0);
    rocket = NewType("Rocket");
    mobjinfo[rocket].Flags = MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_NOBLOCKMAP;
    mobjinfo[rocket].DeathState = death;
    mobjinfo[rocket].Speed = 20 * U;
    mobjinfo[rocket].Radius = 10 * U;
    mobjinfo[rocket].Height = 8 * U;
    shooter = NewType("Shooter");
    mobjinfo[shooter].Flags = MF_SHOOTABLE | MF_SOLID;
  }
  mobj_t* Shooter(fixed_t x, fixed_t y, fixed_t z = 0) { return Spawn(shooter, z, x, y); }
  int32_t death = 0;
  int32_t rocket = 0;
  int32_t shooter = 0;
};

TEST_F(SpawnMissile, PointBlankIntoAWallExplodes) {
  mobj_t* mo = Spawn(rocket, 40 * U, 250 * U, 64 * U);
  mo->momx = 20 * U;
  EXPECT_FALSE(P_CheckMissileSpawn(mo));
  EXPECT_EQ(mo->state, death);
  EXPECT_EQ(mo->momx, 0);
}

TEST_F(SpawnMissile, FreeFirstMoveGoesHalfTheMomentum) {
  mobj_t* mo = Spawn(rocket, 40 * U, 64 * U, 64 * U);
  mo->momx = 20 * U;
  mo->momy = -6 * U;
  mo->momz = 3 * U;
  mo->tics = 5;
  M_ResetRandom();
  P_Random();  // the next draw is 109: 109 AND 3 = 1 tic off
  EXPECT_TRUE(P_CheckMissileSpawn(mo));
  EXPECT_EQ(mo->x, 74 * U);
  EXPECT_EQ(mo->y, 61 * U);
  EXPECT_EQ(mo->z, 41 * U + U / 2);
  EXPECT_EQ(mo->tics, 4);
  EXPECT_EQ(mo->momx, 20 * U) << "the momentum itself stays";
}

// Sector 0 holds a slab from 64 to 96 units; a missile climbing into it stops
// short of it by the sub-step that found it.
class MissileSubSteps : public SpawnMissile {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
  void SetUp() override {
    SpawnMissile::SetUp();
    ASSERT_EQ(P_Setup3dFloors(), 1);
  }
};

// The slab counts from 64 - margin to 96 + margin units, the margin half the
// radius. The first point inside it sends the missile half a sub-step back,
// and a second half when that point is still inside.
TEST_F(MissileSubSteps, PlaceOfTheStop) {
  struct Case {
    const char* name;
    fixed_t radius, momx, momz, z;
    fixed_t x, stopz;  // where it explodes
  } cases[] = {
      // 100 east, 50 up scale to 64 and 32, half of it 32 and 16 units; step
      // 5 units: 64 / 5 + 1 = 13 sub-steps of 161319 and 80659. Point 8 is
      // the first at or above 59 units (3276800 + 8 x 80659 = 3922072), and
      // half a step back (3881743) is still inside: two halves back.
      {"scaled to 64 units, back twice", 10 * U, 100 * U, 50 * U, 50 * U, 5323538, 3841414},
      // Radius 1.5: step 1 unit, 11 sub-steps of 5 / 11 and 2.5 / 11 units
      // (29789 and 14894). Point 10 is the first at or above 63.25 units
      // (3997696 + 148940 = 4146636); half a step back, 4139189, is free.
      {"small radius steps one unit, back once", 3 * U / 2, 10 * U, 5 * U, 61 * U, 4477300, 4139189},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mobj_t* mo = Spawn(rocket, c.z, 64 * U, 64 * U);
    mo->z = c.z;  // below the slab, where the spawn clamped it under
    mo->radius = c.radius;
    mo->momx = c.momx;
    mo->momz = c.momz;
    EXPECT_FALSE(P_CheckMissileSpawn(mo));
    EXPECT_EQ(mo->x, c.x);
    EXPECT_EQ(mo->z, c.stopz);
    EXPECT_EQ(mo->state, death);
  }
}

// The target stands 136 units east, 16 high: the missile needs 136 / 20 = 6
// tics to its middle at 8 units, unless it starts within the target's height.
// The first half move then takes it half its momz on.
TEST_F(SpawnMissile, HeightAboveTheSourceAndUnderItsCeiling) {
  mobj_t* target = Shooter(200 * U, 64 * U);
  mobj_t* source = Shooter(64 * U, 64 * U);
  struct Case {
    const char* name;
    fixed_t missileheight, sourcez, ceilingz;
    uint32_t flags3;
    fixed_t momz, z;
  } cases[] = {
      {"0 means 32 units", 0, 0, 128 * U, 0, -4 * U, 30 * U},  // -24 / 6
      {"whole units", 8, 0, 128 * U, 0, 0, 8 * U},
      {"fixed from 0x8000", 0x10000, 0, 128 * U, 0, 0, U},
      // 62 units would reach 70 under a ceiling of 60: lowered to 60 - 4 - 8;
      // -40 / 6 units is -436906.7
      {"4 units under the source's ceiling", 0, 30 * U, 60 * U, 0, -436906, 48 * U - 218453},
      {"without the ceiling rule", 0, 30 * U, 60 * U, MF3_EX_NOADJUSTMISSILECEILING, -9 * U, 57 * U + U / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mobjinfo[rocket].MissileHeight = c.missileheight;
    mobjinfo[rocket].Flags3_ex = c.flags3;
    source->z = c.sourcez;
    source->ceilingz = c.ceilingz;
    mobj_t* mo = P_SpawnMissile(source, target, rocket);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->state, mobjinfo[rocket].SpawnState);
    EXPECT_EQ(mo->target, source);
    EXPECT_EQ(mo->momz, c.momz);
    EXPECT_EQ(mo->z, c.z);
  }
}

// 200 units to the target at 20 a tic, from 32 units up to its middle at 68:
// 36 units over 10 tics. Along angle 0 the table's cosine is 65535 and its
// sine 25, so 20 units a tic are 20 x 65535 east and 20 x 25 north.
TEST_F(SpawnMissile, AimAtTheTarget) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U, 60 * U);
  struct Case {
    const char* name;
    fixed_t speed, targetz;
    fixed_t momx, momy, momz;
  } cases[] = {
      {"free in the room", 20 * U, 60 * U, 1310700, 500, 235929},  // 2359296 / 10
      {"speed 0 counts as 12 units", 0, 60 * U, 0, 0, 147456},    // 200 / 12 = 16 tics
      {"inside the target's height", 20 * U, 20 * U, 1310700, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mobjinfo[rocket].Speed = c.speed;
    target->z = c.targetz;
    mobj_t* mo = P_SpawnMissile(source, target, rocket);
    ASSERT_EQ(mo->state, mobjinfo[rocket].SpawnState);
    EXPECT_EQ(mo->angle, 0u);
    EXPECT_EQ(mo->momx, c.momx);
    EXPECT_EQ(mo->momy, c.momy);
    EXPECT_EQ(mo->momz, c.momz);
  }
}

TEST_F(SpawnMissile, ShadowsDeflectTheAimUnlessSeen) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U);
  target->flags |= MF_SHADOW;
  // The draws from the start of the table: 8 for the missile's last look,
  // then 109 - 220 = -111, shifted left by 20.
  M_ResetRandom();
  mobj_t* mo = P_SpawnMissile(source, target, rocket);
  EXPECT_EQ(mo->angle, 0xF9100000u);

  source->flags2_ex |= MF2_EX_SEEINVISIBLE;
  EXPECT_EQ(P_SpawnMissile(source, target, rocket)->angle, 0u);
}

TEST_F(SpawnMissile, ExplodedMissileIsStillReturned) {
  mobj_t* source = Shooter(240 * U, 64 * U);
  mobj_t* target = Shooter(400 * U, 64 * U);
  mobj_t* mo = P_SpawnMissile(source, target, rocket);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->state, death);
}

TEST_F(SpawnMissile, FromAPointTowardTheTarget) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U);
  EXPECT_EQ(P_SpawnMissileXYZ(32 * U, 64 * U, 20 * U, rocket, nullptr, source), nullptr);
  EXPECT_EQ(RingCount(), 2);

  M_ResetRandom();
  mobj_t* mo = P_SpawnMissileXYZ(32 * U, 64 * U, 0, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(P_Random(), 8) << "the draws inside are given back: the table's first value comes next";
  EXPECT_EQ(mo->target, source);
  EXPECT_EQ(mo->momx, 20 * U);
  EXPECT_EQ(mo->momy, 0);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(mo->angle, 0u);

  // From high above the target the aim goes to its top: 84 units down over
  // 200 units, 20 units along the 216.92 of the way: -7.7446 units.
  mo = P_SpawnMissileXYZ(32 * U, 64 * U, 100 * U, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_NEAR(mo->momz, -507553, 1);

  // From a wall outward and into the wall: nil.
  EXPECT_EQ(P_SpawnMissileXYZ(250 * U, 64 * U, 20 * U, rocket, Shooter(300 * U, 64 * U), source), nullptr);
}

TEST_F(SpawnMissile, FromAPointTheSourcesFloorClipLowersTheStart) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U);
  source->floorclip = 10 * U;
  // From 30 units the aim goes 14 down to the target's top over 200 units:
  // 20 units along the 200.49 of the way, -1.3966 units, half of it in the
  // first move.
  mobj_t* mo = P_SpawnMissileXYZ(32 * U, 64 * U, 40 * U, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_NEAR(mo->momz, -91526, 1);
  EXPECT_NEAR(mo->z, 30 * U - 45763, 1);
  mo = P_SpawnMissileAngleZ(source, ONFLOORZ, rocket, 0, 0);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->z, 0) << "a z code passes unchanged";
}

TEST_F(SpawnMissile, FromAPointHuggersKeepToTheSourcesFloor) {
  mobjinfo[rocket].Flags_ex = MF_EX_FLOORHUGGER;
  mobj_t* source = Shooter(32 * U, 64 * U, 0);
  mobj_t* target = Shooter(232 * U, 64 * U, 60 * U);
  target->z = 60 * U;
  mobj_t* mo = P_SpawnMissileXYZ(32 * U, 64 * U, 50 * U, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->z, 0);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(mo->momx, 20 * U);
}

// At a quarter turn the table's cosine is -25 and its sine 65535; at angle 0
// the cosine is 65535 and the sine 25.
TEST_F(SpawnMissile, AlongAnAngle) {
  mobj_t* source = Shooter(64 * U, 64 * U);
  mobj_t* owner = Shooter(100 * U, 100 * U);
  M_ResetRandom();
  mobj_t* mo = P_SpawnMissileAngleZSpeed(source, 30 * U, rocket, ANG90, 7 * U, -U, owner);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(P_Random(), 8) << "the draws inside are given back";
  EXPECT_EQ(mo->target, owner);
  EXPECT_EQ(mo->angle, ANG90);
  EXPECT_EQ(mo->momx, -175);    // 7 x -25
  EXPECT_EQ(mo->momy, 458745);  // 7 x 65535
  EXPECT_EQ(mo->momz, -U);

  mo = P_SpawnMissileAngleZ(source, 30 * U, rocket, 0, 0);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->target, source);
  EXPECT_EQ(mo->momx, 1310700);  // the type's 20 units x 65535
  EXPECT_EQ(mo->momy, 500);

  mobj_t* atwall = Shooter(250 * U, 64 * U);
  EXPECT_EQ(P_SpawnMissileAngleZ(atwall, 30 * U, rocket, 0, 0), nullptr);
}

// Nothing in the aim's way: the slope comes from the look, look x 4096 / 173;
// the first form also starts that much higher or lower.
TEST_F(SpawnMissile, PlayerMissileFollowsTheLookWithoutATarget) {
  mobj_t* ship = Shooter(64 * U, 64 * U, 20 * U);
  ship->z = 20 * U;
  ship->player = &players[0];
  ship->angle = ANG90;
  struct Case {
    const char* what;
    int32_t look;
    bool atz;  // the second form, at the player's own z
    fixed_t momz;
    fixed_t z;  // after the first half move
  } cases[] = {
      // slope 4096: 20 x 4096; 32 units and the slope above the ship
      {"looking up", 173, false, 81920, 52 * U + 4096 + 40960},
      {"looking down", -1760, false, -833400, 52 * U - 41670 - 416700},
      // slope -7208960 / 173 = -41670.3, so -41670: 20 x -41670
      {"looking down, at the ship's z", -1760, true, -833400, 20 * U - 416700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    players[0].look = c.look;
    EXPECT_TRUE(c.atz ? P_SpawnPlayerMissileAtZ(ship, rocket) : P_SpawnPlayerMissile(ship, rocket));
    const mobj_t* mo = OfType(rocket).back();
    EXPECT_EQ(mo->target, ship);
    EXPECT_EQ(mo->angle, ANG90);
    EXPECT_EQ(mo->momx, -500);     // 20 x -25
    EXPECT_EQ(mo->momy, 1310700);  // 20 x 65535
    EXPECT_EQ(mo->momz, c.momz);
    EXPECT_EQ(mo->z, c.z);
    if (c.atz) EXPECT_EQ(mo->oldx, 64 * U) << "spawned through the player-missile variant";
  }
}

TEST(AngleTurn, DirectionAndSize) {
  struct Case {
    angle_t a, b;
    int32_t turn;
    angle_t delta;
  } cases[] = {
      {0, 0x40000000u, 1, 0x40000000u},          {0, 0xC0000000u, 0, 0x3FFFFFFFu},
      {0x10, 0x80000010u, 1, 0x80000000u},       {0x40000000u, 0, 0, 0x40000000u},
      {0xC0000000u, 0x10000000u, 1, 0x4FFFFFFFu}, {5, 5, 0, 0},
  };
  for (const Case& c : cases) {
    angle_t delta = 1;
    EXPECT_EQ(P_AngleTurnToward(c.a, c.b, delta), c.turn) << std::hex << c.a << " " << c.b;
    EXPECT_EQ(delta, c.delta) << std::hex << c.a << " " << c.b;
  }
}

// Due north of the missile the tracer lies at 2^30 - 1 (the octant rule for
// x 0, y above it), so no turn crosses angle 0. Above the threshold the turn
// is half the way, at most the maximum turn; within it the whole way. The new
// heading is flown at the old xy speed of 20 units: 20 x the table's cosine
// and sine of the new angle.
TEST_F(SpawnMissile, SeekerTurnsTowardItsTracer) {
  mobj_t* tracer = Shooter(64 * U, 200 * U);
  const angle_t threshold = 0x04000000u, maxturn = 0x0C000000u;
  struct Case {
    angle_t from, to;
    fixed_t momx, momy;
  } cases[] = {
      {0x30000000u, 0x37FFFFFFu, 20 * 12810, 20 * 64271},   // left by half of 0x0FFFFFFF
      {0x50000000u, 0x48000000u, 20 * -12810, 20 * 64271},  // right by half of 0x10000001
      {0x20000000u, 0x2C000000u, 20 * 30871, 20 * 57809},   // half of 0x1FFFFFFF is capped
      {0x60000000u, 0x54000000u, 20 * -30915, 20 * 57785},
      {0x3D000000u, 0x3FFFFFFFu, 20 * 25, 20 * 65535},      // within the threshold: all the way
      {0x43000000u, 0x3FFFFFFFu, 20 * 25, 20 * 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from);
    mobj_t* mo = Spawn(rocket, 0, 64 * U, 64 * U);
    mo->tracer = tracer;
    mo->momx = 20 * U;
    mo->angle = c.from;
    EXPECT_TRUE(P_SeekerMissile(mo, threshold, maxturn));
    EXPECT_EQ(mo->angle, c.to);
    EXPECT_EQ(mo->momx, c.momx);
    EXPECT_EQ(mo->momy, c.momy);
    EXPECT_EQ(mo->momz, 0) << "level with the tracer";
  }
}

TEST_F(SpawnMissile, SeekerClimbsAndDropsLostTracers) {
  mobj_t* tracer = Shooter(200 * U, 64 * U, 80 * U);
  tracer->z = 80 * U;
  mobj_t* mo = Spawn(rocket, 0, 64 * U, 64 * U);
  EXPECT_FALSE(P_SeekerMissile(mo, 0, 0)) << "no tracer";
  mo->tracer = tracer;
  EXPECT_FALSE(P_SeekerMissile(mo, 0, 0)) << "no speed";
  mo->momx = 17 * U;
  mo->momy = 4 * U;
  mo->angle = 0;
  EXPECT_TRUE(P_SeekerMissile(mo, 0, 0));
  EXPECT_EQ(mo->angle, 0u);
  // The exact xy speed, sqrt(17^2 + 4^2) = 17.4642 units = 1144537.6, rounded
  // down; the estimate would say 19 units. Along angle 0: x 65535 / 65536,
  // rounded down.
  EXPECT_EQ(mo->momx, 1144519);
  EXPECT_EQ(mo->momy, 436);  // 1144537 x 25 / 65536 = 436.6
  // 136 units away at 17.46 a tic: 7 tics from the middle at 4 units to the
  // tracer's at 88.
  EXPECT_EQ(mo->momz, 12 * U);

  tracer->flags &= ~MF_SHOOTABLE;
  EXPECT_FALSE(P_SeekerMissile(mo, 0, 0));
  EXPECT_EQ(mo->tracer, nullptr);
}

}  // namespace
