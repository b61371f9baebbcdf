/*
 * Spawns objects through the fixture's Spawn and through P_SpawnMobjXYZ and checks their starting
 * values, heights and random draws, then runs P_MobjThinker to check bobbing, movement records and
 * the player's view. Each test first adds its own types and states to the shared tables. The
 * random generators are shared too, so a test that predicts a draw rewinds them with
 * M_ResetRandom, draws the expected values, and rewinds again before the spawn.
 */
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "mobj_fixture.h"

namespace {

int32_t spawnactions = 0;
// Attached to a spawn state to prove that spawning enters the state without running its action.
void CountSpawnAction(mobj_t*, player_t*, pspdef_t*) { spawnactions++; }

using MobjSpawn = TMobjTest;

// The refusal comes before the object is linked, so the thinker ring stays empty.
TEST_F(MobjSpawn, NegativeTypeGivesNil) {
  EXPECT_EQ(Spawn(-1), nullptr);
  EXPECT_EQ(P_SpawnMobjXYZ(0, 0, ONFLOORZ, -5), nullptr);
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(MobjSpawn, NewObjectTakesTheTypeValues) {
  spawnactions = 0;
  const int32_t spawnstate = NewState(6, 0, CountSpawnAction);
  const int32_t type = NewType("Values", spawnstate);
  mobjinfo_t& info = mobjinfo[type];
  // The numeric values differ from one another, so a value copied into the wrong field is noticed.
  info.Flags = MF_SOLID | MF_SHOOTABLE;
  info.Flags_ex = MF_EX_BOSS;
  info.Flags2_ex = MF2_EX_FRIEND;
  info.Flags3_ex = MF3_EX_NOSOUND;
  info.Flags4_ex = MF4_EX_NEVERFINISHSOUND;
  info.RenderStyle = mrs_add;
  info.Alpha = U / 2;
  info.Scale = 2 * U;
  info.PushFactor = U / 4;
  info.Gravity = U / 8;
  info.VSpeed = 3 * U;
  info.ArmorInc = 11;
  info.ShieldSet = 12;
  info.AmmoAdd[2] = 13;
  info.WeaponAdd[8] = 1;
  info.PatrolRange = 300;

  // Read before the spawn, because the object must carry the stamp as it was before the link.
  const int32_t stamp = checkstamp;
  mobj_t* mo = Spawn(type, ONFLOORZ, 100 * U, 50 * U);
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(spawnactions, 0) << "no action runs for the spawn state";
  // The spawn adds MF_UNUSED2 on its own; the type does not have it.
  EXPECT_EQ(mo->flags, MF_SOLID | MF_SHOOTABLE | MF_UNUSED2);
  EXPECT_EQ(mo->flags_ex, MF_EX_BOSS);
  EXPECT_EQ(mo->flags2_ex, MF2_EX_FRIEND);
  EXPECT_EQ(mo->flags3_ex, MF3_EX_NOSOUND);
  EXPECT_EQ(mo->flags4_ex, MF4_EX_NEVERFINISHSOUND);
  EXPECT_EQ(mo->renderstyle, mrs_add);
  EXPECT_EQ(mo->alpha, U / 2);
  EXPECT_EQ(mo->scale, 2 * U);
  EXPECT_EQ(mo->pushfactor, U / 4);
  EXPECT_EQ(mo->gravity, U / 8);
  EXPECT_EQ(mo->momz, 3 * U);
  // Health, reaction time, radius and height are not set in this test; they are what NewType gives
  // a type.
  EXPECT_EQ(mo->health, 100);
  EXPECT_EQ(mo->reactiontime, 8);
  EXPECT_EQ(mo->ArmorInc, 11);
  EXPECT_EQ(mo->ShieldSet, 12);
  EXPECT_EQ(mo->AmmoAdd[2], 13);
  EXPECT_EQ(mo->WeaponAdd[8], 1);
  EXPECT_EQ(mo->patrolrange, 300);
  EXPECT_EQ(mo->radius, 20 * U);
  EXPECT_EQ(mo->height, 16 * U);
  EXPECT_EQ(mo->state, spawnstate);
  EXPECT_EQ(mo->prevstate, spawnstate);
  EXPECT_EQ(mo->statestamp, stamp) << "taken before the link into the map";
  EXPECT_EQ(mo->tics, 6);
  EXPECT_EQ(mo->sprite, 7);
  EXPECT_EQ(mo->frame, 3);
  EXPECT_EQ(mo->bobphase, 0) << "only bobbers draw a phase";
  EXPECT_EQ(mo->floorclip, 0);
  EXPECT_EQ(mo->thinker.function, P_MobjThinker);
  EXPECT_EQ(MobjList->FindMobjFromKey(mo->key), mo);
  EXPECT_NE(mo->subsector, nullptr);
  // The first drawn frame sits at the spawn position.
  EXPECT_EQ(mo->interpolationthis.x, 100 * U);
  EXPECT_EQ(mo->interpolationprev.y, 50 * U);
  EXPECT_EQ(mo->interpolationprev.z, mo->z);
}

TEST_F(MobjSpawn, NightmareSpawnsWithoutReactionTime) {
  gameskill = sk_nightmare;
  EXPECT_EQ(Spawn(NewType())->reactiontime, 0);
  gameskill = sk_hard;
  EXPECT_EQ(Spawn(NewType())->reactiontime, 8);
}

// Look and tics share P_Random, while phase and height share P_ExtRandom. Exchanging two draws of
// the same generator would change both results, so the order in the spawn code is part of the
// behaviour.
TEST_F(MobjSpawn, DrawsInOrderFromTheirCursors) {
  const int32_t spawnstate = NewState(8, 0, nullptr, 4, MF_EX_STATE_RANDOM_RANGE);
  const int32_t type = NewType("Bobber", spawnstate);
  mobjinfo[type].Flags_ex = MF_EX_FLOATBOB;
  M_ResetRandom();
  const uint8_t seeded = P_SeededRandom();
  const uint8_t phase = P_ExtRandom();
  const uint8_t look = P_Random();
  const uint8_t tics = P_Random();
  const uint8_t height = P_ExtRandom();
  // The 128 unit room less the 16 unit object leaves 112. The height is 40 units plus the draw's
  // share of the other 72, so a draw of 128 gives 40 + 36 = 76.
  const fixed_t space = 128 * U - 16 * U;
  M_ResetRandom();
  mobj_t* mo = Spawn(type, ONFLOATZ);
  EXPECT_EQ(mo->randomvalue, seeded);
  // The mask keeps the phase within the 64 entries of the bob table.
  EXPECT_EQ(mo->bobphase, phase & 63);
  EXPECT_EQ(mo->lastlook, look % 4);
  EXPECT_EQ(mo->tics, 4 + tics % 5);
  EXPECT_EQ(mo->z, 40 * U + FixedMul(space - 40 * U, height * 256));
}

TEST_F(MobjSpawn, HeightCodes) {
  const int32_t type = NewType();
  struct Case {
    fixed_t z;
    fixed_t want;
  };
  // The ceiling code gives 128 - 16 = 112 units. In this plain room an absolute height is used as
  // it is, even 7 units below the floor.
  for (const Case c : {Case{ONFLOORZ, 0}, Case{ONCEILINGZ, 112 * U}, Case{50 * U, 50 * U}, Case{-7 * U, -7 * U}}) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(Spawn(type, c.z)->z, c.want);
    EXPECT_EQ(P_SpawnMobjXYZ(10 * U, 10 * U, c.z, type)->z, c.want);
  }
}

TEST_F(MobjSpawn, FloatHeightStaysOnTheFloorInALowRoom) {
  // Space = ceiling - height - floor = 48 units exactly: on the floor.
  const int32_t type = NewType();
  mobjinfo[type].Height = 80 * U;
  const uint8_t before = P_ExtRandom();
  M_ResetRandom();
  EXPECT_EQ(Spawn(type, ONFLOATZ)->z, 0);
  // Had the spawn drawn a number, this call would return a later one.
  EXPECT_EQ(P_ExtRandom(), before) << "no draw for a low room";
}

TEST_F(MobjSpawn, FloatHeightInATallRoom) {
  // Space 100 units and a draw of 128: 40 + 60 / 2 = 70 units up.
  const int32_t type = NewType();
  mobjinfo[type].Height = 28 * U;
  // A type that does not bob draws no phase, so the prepared 128 goes to the height.
  AdvanceTo(P_ExtRandom, 128);
  EXPECT_EQ(Spawn(type, ONFLOATZ)->z, 70 * U);
  for (int32_t i = 0; i < 64; i++) {
    const fixed_t z = Spawn(type, ONFLOATZ)->z;
    EXPECT_GE(z, 40 * U);
    EXPECT_LE(z, 100 * U);
  }
}

// The two functions take their arguments in different orders: P_SpawnMobjXYZ wants x, y, z and
// type, Spawn wants type, z, x and y.
TEST_F(MobjSpawn, SpawnXYZDrawsNoSeededValueAndStartsItsDeltasAtTheSpawn) {
  const int32_t type = NewType();
  M_ResetRandom();
  const uint8_t first = P_SeededRandom();
  M_ResetRandom();
  mobj_t* mo = P_SpawnMobjXYZ(30 * U, 40 * U, 20 * U, type);
  EXPECT_EQ(mo->randomvalue, 0);
  EXPECT_EQ(P_SeededRandom(), first);
  EXPECT_EQ(mo->oldx, 30 * U);
  EXPECT_EQ(mo->oldy, 40 * U);
  EXPECT_EQ(mo->oldz, 20 * U);
  mobj_t* plain = Spawn(type, 20 * U, 30 * U, 40 * U);
  EXPECT_EQ(plain->oldx, 0);
}

TEST_F(MobjSpawn, FloatBobTableIsLiteral) {
  struct Case {
    int32_t index;
    fixed_t value;
  };
  // The halves are not mirror images: entry 1 is 51389 but entry 33 is -51390. One half can't be
  // made by negating the other.
  for (const Case c : {Case{0, 0}, Case{1, 51389}, Case{16, 524287}, Case{32, -1}, Case{33, -51390}, Case{44, -484380},
                       Case{48, -524288}, Case{50, -514214}, Case{52, -484379}, Case{63, -51389}})
    EXPECT_EQ(FloatBobOffsets[c.index], c.value) << c.index;
  // The sum also catches a change in an entry that is not sampled above.
  fixed_t sum = 0;
  for (fixed_t v : FloatBobOffsets) sum += v;
  EXPECT_EQ(sum, -32);
}

TEST_F(MobjSpawn, FloatBobRidesTheFloor) {
  const int32_t type = NewType();
  mobjinfo[type].Flags_ex = MF_EX_FLOATBOB;
  mobj_t* mo = Spawn(type);
  // The last phase shows the order: the offset of entry 63 is applied first, then the phase moves
  // on and wraps to 0.
  mo->bobphase = 63;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->z, mo->floorz - 51389);
  EXPECT_EQ(mo->bobphase, 0);
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->z, mo->floorz);
  EXPECT_EQ(mo->bobphase, 1);
}

// Unlike the float bob, which sets the height from the floor, this flag acts on momz. Phase 33
// lies in the negative half of the table and pushes down.
TEST_F(MobjSpawn, BobbingChangesMomentumTruncating) {
  const int32_t type = NewType();
  mobjinfo[type].Flags3_ex = MF3_EX_BOBING;
  mobj_t* mo = Spawn(type, 40 * U);
  mo->bobphase = 33;
  mo->momz = 0;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->momz, -12724);
  EXPECT_EQ(mo->bobphase, 34);
}

TEST_F(MobjSpawn, SpawnMarkLastsUntilTheFirstThink) {
  mobj_t* mo = Spawn(NewType());
  EXPECT_TRUE(mo->flags & MF_UNUSED2);
  P_MobjThinker(&mo->thinker);
  EXPECT_FALSE(mo->flags & MF_UNUSED2);
}

TEST_F(MobjSpawn, ThinkerRecordsTheMovementOfTheLastTic) {
  mobj_t* mo = Spawn(NewType(), 10 * U, 64 * U, 64 * U);
  // The old position gives deltas of 64 - 61 = 3 and 64 - 60 = 4 units. The distance is an
  // estimate, the longer side plus half the shorter: 4 + 1.5 = 5.5 units. The height is unchanged,
  // so moved equals movedxy.
  mo->oldx = 61 * U;
  mo->oldy = 60 * U;
  mo->oldz = 10 * U;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->deltax, 3 * U);
  EXPECT_EQ(mo->deltay, 4 * U);
  EXPECT_EQ(mo->movedxy, 4 * U + 3 * U / 2);
  EXPECT_EQ(mo->moved, mo->movedxy);
  // The old position is brought up to date after the deltas are taken, ready for the next tic.
  EXPECT_EQ(mo->oldx, 64 * U);
}

TEST_F(MobjSpawn, PlayerViewStaysInsideTheRoom) {
  mobj_t* mo = Spawn(NewType());
  players[0].mo = mo;
  mo->player = &players[0];
  mo->momx = U;
  // The view keeps 4 units from ceiling and floor: 127 comes down to 128 - 4 = 124, and 1 goes up
  // to 4.
  players[0].viewz = 127 * U;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(players[0].viewz, 124 * U);
  players[0].viewz = U;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(players[0].viewz, 4 * U);
}

}  // namespace
