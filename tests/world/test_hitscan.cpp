// Instant-hit shots: where they stop, what they leave there and whom they
// hurt.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "shot_fixture.h"
#include "slab_map.h"
#include "world/p_3dfloors.h"
#include "world/p_hitscan.h"
#include "world/p_level.h"

namespace {

constexpr fixed_t RANGE = 2048 * U;
// This is 101 x 1024 below zero, about 1.6 units down. It holds only if the random cursor was
// reset just before the shot, with no draw in between.
constexpr fixed_t PUFFSPREAD = -103424;  // (8 - 109) << 10: the first two play draws
constexpr fixed_t NEAR = U / 4;           // the fine tables tilt angle 0 by a hair

using Hitscan = TShotTest;

TEST_F(Hitscan, AWallIsHitFourUnitsShortAtTheShotsHeight) {
  // Spawning may have moved the cursor, and the expected height needs the spread to take the first
  // two draws.
  M_ResetRandom();
  P_FireHitscan(shooter, 0, RANGE, 10, 0);
  const std::vector<mobj_t*> puffs = OfType(puff);
  ASSERT_EQ(puffs.size(), 1u);
  // A fraction of 128 out of 65536 along a range of 2048 units is 4 units, so the distance kept
  // from the wall depends on the range passed in.
  EXPECT_NEAR(puffs[0]->x, 508 * U, NEAR) << "FixedDiv(4 units, 2048 units) = 128 short of 512";
  EXPECT_NEAR(puffs[0]->y, 100 * U, NEAR);
  EXPECT_EQ(puffs[0]->z, 23 * U + PUFFSPREAD);
}

TEST_F(Hitscan, AnObjectIsHitTenUnitsShortAndBleedsThenTakesTheDamage) {
  mobj_t* target = Target(296 * U, 56 * U);
  P_FireHitscan(shooter, 0, RANGE, 13, 0);
  const std::vector<mobj_t*> blood = OfType(MT_BLOOD);
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_NEAR(blood[0]->x, 286 * U, NEAR) << "FixedDiv(10 units, 2048 units) = 320 short of the box";
  EXPECT_TRUE(OfType(puff).empty());
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, target);
  // There is no projectile, so the shooter is both the inflictor and the source.
  EXPECT_EQ(DamageSeen[0].inflictor, shooter);
  EXPECT_EQ(DamageSeen[0].source, shooter);
  EXPECT_EQ(DamageSeen[0].damage, 13);
}

// The cases set several blood flags at once to fix their order: no blood beats alien, alien beats
// blue and blue beats green.
TEST_F(Hitscan, TheFirstMatchingFlagChoosesPuffSplatOrBlood) {
  struct Case {
    const char* what;
    uint32_t flags, flags2, flags3;
    int32_t spawned;  // -1: nothing
  } cases[] = {
      {"no blood", MF_NOBLOOD, MF2_EX_BLUEBLOOD, MF3_EX_ALIENBLOOD, -2},
      {"alien blood: the game's splat", 0, MF2_EX_BLUEBLOOD, MF3_EX_ALIENBLOOD, -1},
      {"blue before green", 0, MF2_EX_BLUEBLOOD | MF2_EX_GREENBLOOD, 0, MT_BLUEBLOOD},
      {"green", 0, MF2_EX_GREENBLOOD, 0, MT_GREENBLOOD},
      {"red", 0, 0, 0, MT_BLOOD},
  };
  for (const Case& c : cases) {
    mobj_t* target = Target(296 * U, 56 * U);
    // Added to the flags the target already has, which it needs to be hit at all; the extended
    // words are overwritten instead.
    target->flags |= c.flags;
    target->flags2_ex = c.flags2;
    target->flags3_ex = c.flags3;
    const int32_t before = RingCount();
    // A damage of 0 still leaves a mark but must not reach the damage code.
    P_FireHitscan(shooter, 0, RANGE, 0, 0);
    // In the table -2 means the puff, whose type comes from the fixture, and -1 means that the
    // number of objects must not change.
    const int32_t type = c.spawned == -2 ? puff : c.spawned;
    if (type < 0) EXPECT_EQ(RingCount(), before) << c.what;
    else EXPECT_EQ(OfType(type).size(), 1u) << c.what;
    EXPECT_TRUE(DamageSeen.empty()) << c.what << ": no damage dealt without damage";
    // The marks of each kind are removed, since the next case expects to find exactly one of its
    // own.
    for (int32_t t : {puff, int32_t{MT_BLOOD}, int32_t{MT_BLUEBLOOD}, int32_t{MT_GREENBLOOD}})
      for (mobj_t* mo : OfType(t)) A_RemoveSelf(mo, nullptr, nullptr);
    A_RemoveSelf(target, nullptr, nullptr);
    P_RunThinkers();
  }
}

// The level shot flies at 23 units. The first object ends at 10, the second spans 40 to 60, and
// the third spans 0 to 56 and is hit.
TEST_F(Hitscan, TheShotPassesOverAndUnderObjectsOffItsSlope) {
  Target(200 * U, 10 * U);         // under the shot
  Target(250 * U, 20 * U, 40 * U);  // over it
  mobj_t* hit = Target(296 * U, 56 * U);
  P_FireHitscan(shooter, 0, RANGE, 5, 0);
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, hit);
}

TEST_F(Hitscan, AScriptLineRunsItsShotEventUnlessTheShooterMayNot) {
  // The hook is a plain function pointer, so its lambda cannot capture a local; a static list is
  // reachable without that. It is cleared because it outlives a single run of the test.
  static std::vector<int32_t> events;
  events.clear();
  PS_EventShootLine = [](mobj_t*, int32_t line, int32_t side) { events.push_back(line * 10 + side); };
  const int32_t wall = NumLines - 1;  // the east wall
  // Guards the assumption that the last line built is the east wall, on which the flag and the
  // expected event depend.
  ASSERT_EQ(Lines[wall].Vertex1->x, 512 * U);
  Lines[wall].flags |= ML_SCRIPTTRIGGER;
  P_FireHitscan(shooter, 0, RANGE, 0, 0);
  shooter->flags2_ex |= MF2_EX_DONTRUNSCRIPTS;
  P_FireHitscan(shooter, 0, RANGE, 0, 0);
  // The hook is global and would go on recording shots of later tests.
  PS_EventShootLine = nullptr;
  // One entry for two shots: the first ran the event on side 0, the second was held back by the
  // shooter's flag.
  EXPECT_EQ(events, std::vector<int32_t>{wall * 10});
}

class HitscanRooms : public TShotTest {
 protected:
  // Room 1 is lower: its ceiling 64, its floor 32 above room 0's.
  std::vector<TStripRoom> Rooms() override { return {{256}, {512, 32, 64}}; }
};

// The shot meets the upper wall at 77 units. The puff is dropped when the room with the 64-unit
// ceiling has the sky, and stays when the sky is over the 128-unit room, because 77 is below that
// ceiling.
TEST_F(HitscanRooms, UnderASkyCeilingOfEitherSideTheShotLeavesNoPuffAboveIt) {
  struct Case {
    const char* what;
    int32_t skysector;
    bool fromeast;
    bool puffs;
  } cases[] = {
      {"front sector's sky, point above it", 1, false, false},
      {"no sky", -1, false, true},
      {"back sector's sky, point above it", 0, true, false},
      {"a sky elsewhere", 0, false, true},
  };
  for (const Case& c : cases) {
    skyflatnum = 2;
    Sectors[0].CeilingPicture = Sectors[1].CeilingPicture = 1;
    if (c.skysector >= 0) Sectors[c.skysector].CeilingPicture = 2;
    // From the east the shot goes west from room 1, whose ceiling is the
    // back sector's; it rises to 77 units at the shared line either way.
    mobj_t* from = shooter;
    // The heights are swapped so that a shot from the east also leaves a high room and strikes the
    // wall above a low one.
    if (c.fromeast) {
      Sectors[0].CeilingHeight = 64 * U;
      Sectors[1].CeilingHeight = 128 * U;
      Sectors[1].FloorHeight = 0;
      from = Spawn(ship, 0, 472 * U, 100 * U);
    }
    // Either way the line is 216 units off, and a quarter of that added to 23 gives 77.
    P_FireHitscan(from, c.fromeast ? ANG180 : 0, RANGE, 0, FRACUNIT / 4);
    EXPECT_EQ(OfType(puff).size(), c.puffs ? 1u : 0u) << c.what;
    for (mobj_t* mo : OfType(puff)) A_RemoveSelf(mo, nullptr, nullptr);
    if (from != shooter) A_RemoveSelf(from, nullptr, nullptr);
    // The next case expects the layout of Rooms again.
    Sectors[0].CeilingHeight = 128 * U;
    Sectors[1].CeilingHeight = 64 * U;
    Sectors[1].FloorHeight = 32 * U;
    P_RunThinkers();
  }
}

TEST_F(HitscanRooms, InCompatibilityModeAPuffUnderABackSkyRisesWithoutMovingTheCursor) {
  skyflatnum = 2;
  Sectors[0].CeilingPicture = 2;  // room 0 is the back side from the east
  Sectors[0].CeilingHeight = 200 * U;
  // A floor at 50 units makes a step that the level shot at 23 runs into.
  Sectors[0].FloorHeight = 50 * U;
  Sectors[1].FloorHeight = 0;
  Sectors[1].CeilingHeight = 128 * U;
  mobj_t* from = Spawn(ship, 0, 472 * U, 100 * U);
  compatibilitymode = true;
  // Reset after the second shooter is spawned, so that its spawning does not use up the draws
  // counted below.
  M_ResetRandom();
  P_FireHitscan(from, ANG180, RANGE, 0, 0);
  const std::vector<mobj_t*> puffs = OfType(puff);
  ASSERT_EQ(puffs.size(), 1u) << "the step of room 0 stops the shot";
  // The rise draws 8 and gives the cursor back: 8 x (200 - 23) units / 256.
  EXPECT_EQ(puffs[0]->z, 23 * U + 8 * 177 * U / 256 + PUFFSPREAD);
  // The spread takes two draws and the spawn one. The rise reads the same first value, 8, but adds
  // nothing to the count, which keeps the random sequence in step.
  EXPECT_EQ(P_RandomIndex(), 3) << "only the puff's spread and its spawn draw";
}

class HitscanWindow : public TShotTest {
 protected:
  // A sill 16 units above the shot's z from x 168 to 200 under a lintel at
  // 100 units.
  std::vector<TStripRoom> Rooms() override { return {{168}, {200, 39, 100}, {512}}; }
};

// At the first line, 128 units away, the slopes give 63, 23 and 113 units. The opening runs from
// 39 to 100, so just the first passes.
TEST_F(HitscanWindow, AShotThroughTheOpeningPassesAndOneBelowTheSillOrOverTheLintelHitsIt) {
  // The passing shot has climbed to about 103 units here, so the target is made 200 units tall to
  // catch it.
  mobj_t* target = Target(296 * U, 200 * U, 0);
  struct Case {
    const char* what;
    fixed_t slope;
    bool passes;
  } cases[] = {
      {"through", FixedDiv(40 * U, 128 * U), true},
      {"under the sill", 0, false},
      {"over the lintel", FixedDiv(90 * U, 128 * U), false},
  };
  for (const Case& c : cases) {
    DamageSeen.clear();
    P_FireHitscan(shooter, 0, RANGE, 5, c.slope);
    EXPECT_EQ(DamageSeen.size(), c.passes ? 1u : 0u) << c.what;
    const std::vector<mobj_t*> puffs = OfType(puff);
    EXPECT_EQ(puffs.size(), c.passes ? 0u : 1u) << c.what;
    if (!c.passes && !puffs.empty()) EXPECT_NEAR(puffs[0]->x, 164 * U, U / 4) << c.what << ": at the first line";
    for (mobj_t* mo : puffs) A_RemoveSelf(mo, nullptr, nullptr);
  }
  (void)target;
}

class HitscanSlab : public TShotTest {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
};

TEST_F(HitscanSlab, ASlabBetweenShooterAndObjectInOneSubsectorStopsTheShot) {
  // Must run before the shot, because it sets up the slabs from the loaded map.
  P_Setup3dFloors();
  // The shooter stands on the floor, under the slab (64 to 96 units).
  mobj_t* above = Target(200 * U, 40 * U, 100 * U);
  const int32_t before = RingCount();
  // The object spans 100 to 140 units, and 97 units of climb over 160 aim at its middle, 120. The
  // shot would have to cross the slab on its way.
  P_FireHitscan(shooter, 0, RANGE, 7, FixedDiv(77 * U + 20 * U, 160 * U));
  EXPECT_TRUE(DamageSeen.empty());
  EXPECT_EQ(RingCount(), before) << "no puff, no blood";
  // The same object on the floor shares the shooter's side, so the miss above was due to the slab
  // and not to the object.
  above->z = 0;
  P_FireHitscan(shooter, 0, RANGE, 7, 0);
  ASSERT_EQ(DamageSeen.size(), 1u) << "on the same side of the slab it is hit";
}

}  // namespace
