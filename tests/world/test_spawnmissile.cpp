// Missiles: the first sub-stepped move, the spawns toward a target, along an
// angle, from a point and from a player, and the seeker turn.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "slab_map.h"
#include "spawn_fixture.h"
#include "world/p_spawnmissile.h"
#include "world/r_geometry.h"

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
  static fixed_t Cos(angle_t a) { return FineCosineTable[a >> ANGLETOFINESHIFT]; }
  static fixed_t Sin(angle_t a) { return FineSineTable[a >> ANGLETOFINESHIFT]; }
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
  const int32_t cut = P_Random() & 3;
  M_ResetRandom();
  EXPECT_TRUE(P_CheckMissileSpawn(mo));
  EXPECT_EQ(mo->x, 74 * U);
  EXPECT_EQ(mo->y, 61 * U);
  EXPECT_EQ(mo->z, 40 * U + 3 * U / 2);
  EXPECT_EQ(mo->tics, std::max(5 - cut, 1));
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

TEST_F(MissileSubSteps, StepCountAndPlaceOfTheStop) {
  struct Case {
    const char* name;
    fixed_t radius, momx, momz, z;
    int32_t count;         // sub-steps of the half move
    fixed_t halfx, halfz;  // the half move after the scaling
  } cases[] = {
      {"scaled to 64 units, step half the radius", 10 * U, 100 * U, 50 * U, 50 * U, 13, 32 * U, 16 * U},
      {"small radius steps one unit", 3 * U / 2, 10 * U, 5 * U, 61 * U, 11, 5 * U, 5 * U / 2},
  };
  for (const Case& c : cases) {
    mobj_t* mo = Spawn(rocket, c.z, 64 * U, 64 * U);
    mo->z = c.z;
    mo->radius = c.radius;
    mo->momx = c.momx;
    mo->momz = c.momz;
    const fixed_t x0 = mo->x, z0 = mo->z;
    const fixed_t subx = c.halfx / c.count, subz = c.halfz / c.count;
    int32_t first = 1;
    while (P_PointInOpenSpace(x0 + subx * first, mo->y, z0 + subz * first, c.radius / 2)) first++;
    ASSERT_LE(first, c.count) << c.name;
    fixed_t x = x0 + subx * first - subx / 2, z = z0 + subz * first - subz / 2;
    if (!P_PointInOpenSpace(x, mo->y, z, c.radius / 2)) {
      x -= subx / 2;
      z -= subz / 2;
    }
    EXPECT_FALSE(P_CheckMissileSpawn(mo)) << c.name;
    EXPECT_EQ(mo->x, x) << c.name;
    EXPECT_EQ(mo->z, z) << c.name;
    EXPECT_EQ(mo->state, death) << c.name;
  }
}

TEST_F(SpawnMissile, HeightAboveTheSourceAndUnderItsCeiling) {
  mobj_t* target = Shooter(200 * U, 64 * U);
  mobj_t* source = Shooter(64 * U, 64 * U);
  struct Case {
    const char* name;
    fixed_t missileheight, sourcez, ceilingz;
    uint32_t flags3;
    fixed_t want;
  } cases[] = {
      {"0 means 32 units", 0, 0, 128 * U, 0, 32 * U},
      {"whole units", 8, 0, 128 * U, 0, 8 * U},
      {"fixed from 0x8000", 0x10000, 0, 128 * U, 0, U},
      {"4 units under the source's ceiling", 0, 30 * U, 60 * U, 0, 60 * U - 8 * U - 4 * U},
      {"without the ceiling rule", 0, 30 * U, 60 * U, MF3_EX_NOADJUSTMISSILECEILING, 62 * U},
  };
  for (const Case& c : cases) {
    mobjinfo[rocket].MissileHeight = c.missileheight;
    mobjinfo[rocket].Flags3_ex = c.flags3;
    source->z = c.sourcez;
    source->ceilingz = c.ceilingz;
    mobj_t* mo = P_SpawnMissile(source, target, rocket);
    ASSERT_NE(mo, nullptr) << c.name;
    EXPECT_EQ(mo->state, mobjinfo[rocket].SpawnState) << c.name;
    EXPECT_EQ(mo->target, source);
    EXPECT_EQ(mo->z - mo->momz / 2, c.want) << c.name;
  }
}

TEST_F(SpawnMissile, AimAtTheTarget) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U, 60 * U);
  target->z = 60 * U;
  mobj_t* mo = P_SpawnMissile(source, target, rocket);
  ASSERT_EQ(mo->state, mobjinfo[rocket].SpawnState) << "free in the room";
  EXPECT_EQ(mo->angle, 0u);
  EXPECT_EQ(mo->momx, FixedMulFloor(20 * U, Cos(0)));
  // 200 units at 20 a tic: 10 tics to the target's middle (60 + 8) from 32.
  EXPECT_EQ(mo->momz, (68 * U - 32 * U) / 10);

  mobjinfo[rocket].Speed = 0;
  mo = P_SpawnMissile(source, target, rocket);
  EXPECT_EQ(mo->momz, (68 * U - 32 * U) / (200 / 12)) << "speed 0 counts as 12 units";

  mobjinfo[rocket].Speed = 20 * U;
  target->z = 20 * U;
  mo = P_SpawnMissile(source, target, rocket);
  EXPECT_EQ(mo->momz, 0) << "inside the target's height";
}

TEST_F(SpawnMissile, ShadowsDeflectTheAimUnlessSeen) {
  mobj_t* source = Shooter(32 * U, 64 * U);
  mobj_t* target = Shooter(232 * U, 64 * U);
  target->flags |= MF_SHADOW;
  M_ResetRandom();
  P_Random();  // the missile's last look
  const int32_t a = P_Random(), b = P_Random();
  M_ResetRandom();
  mobj_t* mo = P_SpawnMissile(source, target, rocket);
  EXPECT_EQ(mo->angle, static_cast<angle_t>((a - b) * (1 << 20)));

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
  const uint8_t due = P_Random();
  M_ResetRandom();
  mobj_t* mo = P_SpawnMissileXYZ(32 * U, 64 * U, 0, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(P_Random(), due) << "the draws inside are given back";
  EXPECT_EQ(mo->target, source);
  EXPECT_EQ(mo->momx, 20 * U);
  EXPECT_EQ(mo->momy, 0);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(mo->angle, 0u);

  // From high above the target the aim goes to its top: 84 units down over
  // 200 units.
  mo = P_SpawnMissileXYZ(32 * U, 64 * U, 100 * U, rocket, target, source);
  ASSERT_NE(mo, nullptr);
  EXPECT_NEAR(mo->momz, -84 / std::sqrt(200.0 * 200 + 84 * 84) * 20 * U, 2);

  // From a wall outward and into the wall: nil.
  EXPECT_EQ(P_SpawnMissileXYZ(250 * U, 64 * U, 20 * U, rocket, Shooter(300 * U, 64 * U), source), nullptr);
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

TEST_F(SpawnMissile, AlongAnAngle) {
  mobj_t* source = Shooter(64 * U, 64 * U);
  mobj_t* owner = Shooter(100 * U, 100 * U);
  M_ResetRandom();
  const uint8_t due = P_Random();
  M_ResetRandom();
  mobj_t* mo = P_SpawnMissileAngleZSpeed(source, 30 * U, rocket, ANG90, 7 * U, -U, owner);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(P_Random(), due);
  EXPECT_EQ(mo->target, owner);
  EXPECT_EQ(mo->angle, ANG90);
  EXPECT_EQ(mo->momx, FixedMulFloor(7 * U, Cos(ANG90)));
  EXPECT_EQ(mo->momy, FixedMulFloor(7 * U, Sin(ANG90)));
  EXPECT_EQ(mo->momz, -U);

  mo = P_SpawnMissileAngleZ(source, 30 * U, rocket, 0, 0);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->target, source);
  EXPECT_EQ(mo->momx, FixedMulFloor(20 * U, Cos(0)));

  mobj_t* atwall = Shooter(250 * U, 64 * U);
  EXPECT_EQ(P_SpawnMissileAngleZ(atwall, 30 * U, rocket, 0, 0), nullptr);
}

TEST_F(SpawnMissile, PlayerMissileFollowsTheLookWithoutATarget) {
  players[0].look = 173;
  mobj_t* ship = Shooter(64 * U, 64 * U, 20 * U);
  ship->z = 20 * U;
  ship->player = &players[0];
  ship->angle = ANG90;
  EXPECT_TRUE(P_SpawnPlayerMissile(ship, rocket));
  const mobj_t* mo = OfType(rocket).back();
  EXPECT_EQ(mo->target, ship);
  EXPECT_EQ(mo->angle, ANG90);
  EXPECT_EQ(mo->momx, FixedMulFloor(20 * U, Cos(ANG90)));
  EXPECT_EQ(mo->momy, FixedMulFloor(20 * U, Sin(ANG90)));
  EXPECT_EQ(mo->momz, FixedMulFloor(20 * U, 4096));
  EXPECT_EQ(mo->z, 52 * U + mo->momz / 2);

  players[0].look = -1760;
  EXPECT_TRUE(P_SpawnPlayerMissileAtZ(ship, rocket));
  mo = OfType(rocket).back();
  EXPECT_EQ(mo->momz, FixedMulFloor(20 * U, -1760 * 4096 / 173));
  EXPECT_EQ(mo->z, 20 * U + mo->momz / 2);
  EXPECT_EQ(mo->oldx, 64 * U) << "spawned through the player-missile variant";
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

TEST_F(SpawnMissile, SeekerTurnsTowardItsTracer) {
  mobj_t* tracer = Shooter(64 * U, 200 * U);  // due north: no turn crosses angle 0
  const angle_t threshold = 0x04000000u, maxturn = 0x0C000000u;
  struct Case {
    angle_t delta, turn;
  } cases[] = {{0x10000000u, 0x08000000u}, {0x20000000u, 0x0C000000u}, {0x03000000u, 0x03000000u}};
  for (const Case& c : cases) {
    for (int32_t side : {1, -1}) {
      mobj_t* mo = Spawn(rocket, 0, 64 * U, 64 * U);
      mo->tracer = tracer;
      mo->momx = 20 * U;
      const angle_t toward = R_PointToAngle2(mo->x, mo->y, tracer->x, tracer->y);
      mo->angle = side > 0 ? toward - c.delta : toward + c.delta;
      const angle_t before = mo->angle;
      EXPECT_TRUE(P_SeekerMissile(mo, threshold, maxturn));
      EXPECT_EQ(mo->angle, side > 0 ? before + c.turn : before - c.turn) << std::hex << c.delta;
      EXPECT_EQ(mo->momx, FixedMulFloor(20 * U, Cos(mo->angle)));
      EXPECT_EQ(mo->momy, FixedMulFloor(20 * U, Sin(mo->angle)));
      EXPECT_EQ(mo->momz, 0) << "level with the tracer";
    }
  }
}

TEST_F(SpawnMissile, SeekerClimbsAndDropsLostTracers) {
  mobj_t* tracer = Shooter(264 * U - 64 * U, 64 * U, 80 * U);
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
  // The exact xy speed, sqrt(17^2 + 4^2) = 17.46 units rounded down, not the
  // estimate (19 units): 136 units away, 7 tics.
  const fixed_t speed = 1144537;
  EXPECT_EQ(mo->momx, FixedMulFloor(speed, Cos(0)));
  EXPECT_EQ(mo->momz, (88 * U - 4 * U) / 7);

  tracer->flags &= ~MF_SHOOTABLE;
  EXPECT_FALSE(P_SeekerMissile(mo, 0, 0));
  EXPECT_EQ(mo->tracer, nullptr);
}

}  // namespace
