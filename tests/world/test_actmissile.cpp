// The missile actions: named missiles with offsets, aim modes and owners,
// random missiles, the plain missile attack, speed promotion, seeking and
// weaving flight.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/tables.h"
#include "action_fixture.h"
#include "world/info_owners.h"
#include "world/p_spawnmissile.h"

namespace {

// Runs each missile action for real in a small test level: a state carrying the action and its
// parameter text is built, an actor enters it, and the missiles found afterwards are inspected.
// SetUp registers the missile type, Shooter places the actor and its target, and Fire enters the
// state and hands back a missile. The tests change the shared type table before firing, because
// the actions read speed and flags from there. Speed starts at zero so that a missile's position
// still shows its spawn point.
class MissileActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    ball = NewType("Ball");
    mobjinfo[ball].Flags = MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_NOBLOCKMAP;
    mobjinfo[ball].DeathState = NewState(-1, 0);
    mobjinfo[ball].Radius = 4 * U;
    mobjinfo[ball].Height = 8 * U;
    mobjinfo[ball].Speed = 0;  // stays where it was spawned
  }
  // The actor at (64, 64) facing east, its target 136 units ahead (at the
  // height, or on the floor).
  mobj_t* Shooter(bool withtarget = true, fixed_t targetz = ONFLOORZ) {
    mobj_t* mo = Spawn(monster);
    if (withtarget) mo->target = Spawn(monster, targetz, 200 * U, 64 * U);
    return mo;
  }
  // Entering the state runs the action at once, so the missile exists when the list is taken. The
  // result is the last ball in the level, not proof that this call fired: with older balls about,
  // a call that fires nothing still returns one of them. Tests that expect no shot therefore start
  // without balls or compare counts.
  mobj_t* Fire(mobj_t* actor, const char* params, actionf_t action = A_CustomMissile) {
    P_SetMobjState(actor, ActionState(action, params, -1));
    const auto balls = OfType(ball);
    return balls.empty() ? nullptr : balls.back();
  }
  int32_t ball = 0;
};

TEST_F(MissileActions, UnshootableTargetSendsTheActorToSee) {
  mobj_t* mo = Shooter();
  // The target pointer stays set; losing the shootable flag alone must stop the shot and send the
  // actor to its see state.
  mo->target->flags &= ~MF_SHOOTABLE;
  EXPECT_EQ(Fire(mo, "(Ball, 32)"), nullptr);
  EXPECT_EQ(mo->state, mobjinfo[monster].SeeState);
}

TEST_F(MissileActions, OnlyAimModeTwoFiresWithoutATarget) {
  // Aim mode 3 also holds the bit of 2 and yet needs a target, so the mode can't be told by
  // testing that single bit. Mode 6 is 2 with the bit of 4 added and fires like 2.
  const struct {
    const char* params;
    bool fires;
  } cases[] = {{"(Ball, 32, 0, 0, 0)", false}, {"(Ball, 32, 0, 0, 1)", false}, {"(Ball, 32, 0, 0, 3)", false},
               {"(Ball, 32, 0, 0, 2)", true},  {"(Ball, 32, 0, 0, 6)", true}};
  for (const auto& c : cases) {
    // Balls of earlier cases stay in the level, so the difference in count decides, not the
    // pointer from Fire.
    const size_t before = OfType(ball).size();
    Fire(Shooter(false), c.params);
    EXPECT_EQ(OfType(ball).size() - before, c.fires ? 1u : 0u) << c.params;
  }
}

TEST_F(MissileActions, UnknownMissileWarnsOnEveryCallFromTheCache) {
  // One state for both entries, so that the second call meets the list the first one has already
  // resolved.
  const int32_t state = ActionState(A_CustomMissile, "(Nothing, 32)", -1);
  mobj_t* mo = Shooter();
  P_SetMobjState(mo, state);
  P_SetMobjState(mo, state);
  EXPECT_EQ(print.Text(), "I_Warning: A_CustomMissile(): Unknown missile Nothing\r\n"
                          "I_Warning: A_CustomMissile(): Unknown missile Nothing\r\n");
  // The failed lookup is kept as -1 and marked computed. The warning still names the missile, so
  // the text of the entry must survive the caching.
  EXPECT_TRUE(states[state].params->IsComputed(0));
  EXPECT_EQ(states[state].params->IntVal(0), -1);
}

TEST_F(MissileActions, SlowSpeedIsPromotedOnceForGood) {
  // 10 is below 2048 and becomes 10 * 65536 = 655360. That result lies above the limit, which is
  // what keeps the second shot from multiplying it again.
  mobjinfo[ball].Speed = 10;
  Fire(Shooter(), "(Ball, 32)");
  EXPECT_EQ(mobjinfo[ball].Speed, 655360);
  Fire(Shooter(), "(Ball, 32)");
  EXPECT_EQ(mobjinfo[ball].Speed, 655360);
  mobjinfo[ball].Speed = 2048;
  Fire(Shooter(), "(Ball, 32)");
  EXPECT_EQ(mobjinfo[ball].Speed, 2048) << "2048 and more is already 16.16";
}

TEST_F(MissileActions, SideOffsetAndHeightPlaceThePointMissile) {
  mobj_t* mo = Shooter();
  mobj_t* th = Fire(mo, "(Ball, 20, 10, 0, 1)");
  ASSERT_NE(th, nullptr);
  // The side step uses the fine tables at a right angle to the facing: 10 times the cosine entry
  // 25 gives 250, and 10 times the sine entry -65535 gives -655350. An exact ten units, 655360,
  // would fail here.
  EXPECT_EQ(th->x - mo->x, 250);
  EXPECT_EQ(th->y - mo->y, -655350);
  EXPECT_EQ(th->z, 20 * U);
  EXPECT_EQ(th->target, mo);
}

TEST_F(MissileActions, AngleEntryTurnsKeepingTheHorizontalSpeed) {
  mobjinfo[ball].Speed = 12 * U;
  mobj_t* mo = Shooter(false);
  mobj_t* th = Fire(mo, "(Ball, 20, 0, 90, 2)");
  ASSERT_NE(th, nullptr);
  // A degree counts as 11930464 angle units, so 90 of them make 1073741760, which is 64 short of
  // ANG90.
  EXPECT_EQ(th->angle, 1073741760u);
  const double speed = std::hypot(double(th->momx), double(th->momy));
  // The largest table value is 65535, not 65536, so a speed of 12 units comes out as 65535 * 12 =
  // 786420 instead of 786432.
  EXPECT_NEAR(speed, FixedMul(65535, 12 * U), 16.0) << "within the rounding of the two table products";
  // Not zero: next to the right angle the table cosine is still 25, which at speed 12 leaves about
  // 300.
  EXPECT_LT(std::abs(th->momx), 1000);
  EXPECT_GT(th->momy, 0);
}

TEST_F(MissileActions, PitchSetsTheVerticalShareInModeTwo) {
  mobjinfo[ball].Speed = 12 * U;
  mobj_t* th = Fire(Shooter(false), "(Ball, 20, 0, 0, 2, 90)");
  ASSERT_NE(th, nullptr);
  // A pitch of 90 puts the whole speed into the climb, again scaled by the table's 65535, and
  // leaves the horizontal share near zero.
  EXPECT_EQ(th->momz, FixedMul(FineSineTable[ANG90 >> ANGLETOFINESHIFT], 12 * U));
  EXPECT_LT(std::abs(th->momx), 1000);
}

// The target hangs at the missile's height, so that no mode climbs or dives.
TEST_F(MissileActions, LowCeilingKeepsTheTopFourUnitsUnderInEveryMode) {
  for (const char* params : {"(Ball, 200, 0, 0, 0)", "(Ball, 200, 0, 0, 1)", "(Ball, 200, 0, 0, 2)"}) {
    // A height of 200 would put the missile above the room, so the spawn height has to be cut down
    // in all three modes.
    mobj_t* th = Fire(Shooter(true, 110 * U), params);
    ASSERT_NE(th, nullptr) << params;
    // 116 plus the ball's height of 8 plus the gap of 4 makes 128, the ceiling.
    EXPECT_EQ(th->z, 116 * U) << params;
  }
}

// The room lies deep: floor -512, ceiling -400.
class DeepMissiles : public MissileActions {
 protected:
  // Replaces the room of the fixture. The square still covers (64, 64) and (200, 64), where
  // Shooter puts the actor and its target.
  TMapBuilder Map() override {
    TMapBuilder map;
    TMapSector deep;
    deep.floor = -512;
    deep.ceiling = -400;
    map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, deep);
    return map;
  }
};

TEST_F(DeepMissiles, CeilingIsMeasuredFromTheActorNotFromZero) {
  for (const char* params : {"(Ball, 32, 0, 0, 0)", "(Ball, 32, 0, 0, 1)", "(Ball, 32, 0, 0, 2)"}) {
    mobj_t* th = Fire(Shooter(true, -484 * U), params);
    ASSERT_NE(th, nullptr) << params;
    // Floor -512 plus 32 is -480. The highest place allowed would be -400 - 8 - 4 = -412, so no
    // cut may happen here, though both heights are negative.
    EXPECT_EQ(th->z, -480 * U) << params;
  }
}

TEST_F(MissileActions, MissileFiredByAMissileBelongsToTheFirstNonMissile) {
  mobj_t* owner = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
  mobj_t* first = Spawn(ball, 40 * U);
  mobj_t* second = Spawn(ball, 40 * U, 100 * U);
  first->target = owner;
  second->target = first;
  // The walk goes from the second ball to the first and on to the monster, the first one in the
  // chain that is no missile.
  mobj_t* th = Fire(second, "(Ball, 0, 0, 0, 2)");
  ASSERT_NE(th, nullptr);
  EXPECT_EQ(th->target, owner);
}

TEST_F(MissileActions, OwnerWalkEndsOnMissilesTargetingEachOther) {
  mobjinfo[ball].Flags |= MF_SHOOTABLE;
  mobj_t* a = Spawn(ball, 40 * U);
  mobj_t* b = Spawn(ball, 40 * U, 100 * U);
  a->target = b;
  // A ring of two missiles has no owner at its end, so a walk that looked only for a non-missile
  // would not finish.
  b->target = a;
  mobj_t* th = Fire(a, "(Ball, 0, 0, 0, 2)");
  ASSERT_NE(th, nullptr);
  // The walk stops at b, since b's own target leads back to the ball that fires.
  EXPECT_EQ(th->target, b);
}

TEST_F(MissileActions, SeekersTakeTheirTracer) {
  mobjinfo[ball].Flags_ex |= MF_EX_SEEKERMISSILE;
  mobj_t* mo = Shooter();
  mobj_t* th = Fire(mo, "(Ball, 20, 0, 0, 1)");
  ASSERT_NE(th, nullptr);
  EXPECT_EQ(th->tracer, mo->target) << "a monster's seeker chases its target";
  // Differs from the first target, so that the child's tracer shows whether it came from the
  // parent's tracer or from the shooter's target.
  mobj_t* prey = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
  th->tracer = prey;
  mobj_t* child = Fire(th, "(Ball, 0, 0, 0, 2)");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->tracer, prey) << "a seeker from a seeker chases the same";
  // The tracer comes from the parent missile but the owner doesn't: ownership passes through to
  // the monster.
  EXPECT_EQ(child->target, mo);
}

TEST_F(MissileActions, RandomMissileDrawsBeforeItsTargetTest) {
  const int32_t other = NewType("Other");
  mobjinfo[other] = mobjinfo[ball];
  // Set after the whole record was copied, so that this type answers to its own name.
  Info_SetMobjName(other, "Other");
  mobj_t* alone = Shooter(false);
  AdvanceTo(P_ExtRandom, 3);
  const int32_t before = P_ExtRandomIndex();
  Fire(alone, "(Ball, Other)", A_RandomMissile);
  // The draw is spent even though nothing is fired. Moving it behind the target test would shift
  // the later picks of the shared random sequence.
  EXPECT_EQ(P_ExtRandomIndex() - before, 1);
  EXPECT_TRUE(OfType(other).empty() && OfType(ball).empty());

  mobj_t* mo = Shooter();
  AdvanceTo(P_ExtRandom, 3);
  // Enters the state directly, because Fire would look for balls and the pick is the other type: 3
  // mod 2 is 1.
  P_SetMobjState(mo, ActionState(A_RandomMissile, "(Ball, Other)", -1));
  ASSERT_EQ(OfType(other).size(), 1u) << "draw 3 picks entry 1";
  EXPECT_EQ(OfType(other)[0]->z, mo->z) << "it leaves at the actor's own height";

  // Draw 0 picks entry 0, the unknown name; the valid second entry is not used in its place.
  AdvanceTo(P_ExtRandom, 0);
  Fire(mo, "(Nothing, Ball)", A_RandomMissile);
  EXPECT_EQ(print.Text(), "I_Warning: A_RandomMissile(): Unknown missile Nothing\r\n");
}

TEST_F(MissileActions, MissileAttackTakesTheListOrTheTypesMissile) {
  mobj_t* mo = Shooter();
  // Without a list the type's own missile is wanted, and none is set yet, so the warning has no
  // name to give.
  Fire(mo, nullptr, A_MissileAttack);
  EXPECT_EQ(print.Text(), "I_Warning: A_MissileAttack(): Unknown missile\r\n");
  print.Clear();
  Fire(mo, "(Nothing)", A_MissileAttack);
  EXPECT_EQ(print.Text(), "I_Warning: A_MissileAttack(): Unknown missile Nothing\r\n");

  mobjinfo[monster].MissileType = ball;
  // 255 is the highest speed this action promotes, giving 255 * 65536.
  mobjinfo[ball].Speed = 255;
  mobjinfo[ball].Flags_ex |= MF_EX_SEEKERMISSILE;
  mobj_t* th = Fire(mo, nullptr, A_MissileAttack);
  ASSERT_NE(th, nullptr);
  EXPECT_EQ(mobjinfo[ball].Speed, 255 * U);
  EXPECT_EQ(th->tracer, mo->target);
  // A_CustomMissile would promote 300, its limit being 2048; this action must leave it alone.
  mobjinfo[ball].Speed = 300;
  Fire(mo, "(Ball)", A_MissileAttack);
  EXPECT_EQ(mobjinfo[ball].Speed, 300) << "the attack's threshold is 256";
}

TEST_F(MissileActions, StartUpPromotesWhatTheStatesFire) {
  const int32_t slow[5] = {NewType("Slow0"), NewType("Slow1"), NewType("Slow2"), NewType("Slow3"), NewType("Slow4")};
  // 300 lies between the two limits, 256 and 2048, so the results tell which rule was applied to
  // each type.
  for (int32_t t : slow) mobjinfo[t].Speed = 300;
  ActionState(A_CustomMissile, "(Slow0, 32)");
  ActionState(A_RandomMissile, "(Slow0, Slow1)");
  ActionState(A_MissileAttack, "(Slow2)");
  const int32_t shooter = NewType("Shooter");
  mobjinfo[shooter].MissileType = slow[3];
  // A state without a list names no missile. Recording the type as its owner is what lets the
  // start-up pass find the type's MissileType.
  Info_AddStateOwner(ActionState(A_ComboAttack, nullptr), shooter);
  const int32_t other = NewType("OtherShooter");
  mobjinfo[other].MissileType = slow[4];
  Info_AddStateOwner(ActionState(A_MissileAttack, nullptr), other);
  // Below 256, so that the missile found through the owner is promoted, in contrast to the 300 of
  // the one before.
  mobjinfo[slow[4]].Speed = 10;
  // No actor has entered these states: the pass works from the state table alone.
  P_PromoteStateMissiles();
  EXPECT_EQ(mobjinfo[slow[0]].Speed, 300 * U) << "promoted once although two states fire it";
  EXPECT_EQ(mobjinfo[slow[1]].Speed, 300 * U);
  EXPECT_EQ(mobjinfo[slow[2]].Speed, 300) << "below 256 only";
  EXPECT_EQ(mobjinfo[slow[3]].Speed, 300);
  EXPECT_EQ(mobjinfo[slow[4]].Speed, 10 * U);
}

TEST_F(MissileActions, SeekerMissileTurnsByWholeDegrees) {
  mobj_t* th = Spawn(ball, 40 * U);
  th->momx = 10 * U;
  // Straight north of a missile flying east, a difference of 90 degrees. The turn is held to the
  // list's second entry, 5 degrees.
  th->tracer = Spawn(monster, ONFLOORZ, 64 * U, 200 * U);
  P_SetMobjState(th, ActionState(A_SeekerMissile, "(10, 5)", -1));
  EXPECT_EQ(th->angle, 5u * 11930464u);
}

TEST_F(MissileActions, SlitherWeavesSidewaysAlongTheBobTable) {
  mobj_t* mo = Spawn(ball, 40 * U);
  const fixed_t x = mo->x, y = mo->y;
  const int32_t slither = ActionState(A_CStaffMissileSlither, nullptr, -1);
  P_SetMobjState(mo, slither);
  // The weave goes along y; x moves only because the table cosine of the right angle is -25 and
  // not 0: 152189 * -25 / 65536 rounds down to -59.
  EXPECT_EQ(mo->x - x, -59);
  EXPECT_EQ(mo->y - y, 152189);
  EXPECT_EQ(mo->bobphase, 3);
  // Each run moves the phase on by 3, so 62 leads to 65, which wraps to 1.
  mo->bobphase = 62;
  P_SetMobjState(mo, slither);
  EXPECT_EQ(mo->bobphase, 1) << "the index wraps at 64";
  // A step adds the new table entry less the old one, so the sideways shift follows the table and
  // doesn't pile up. The slack of 2 covers the table sine's shortfall and rounding.
  EXPECT_NEAR(mo->y - y - 152189, FloatBobOffsets[1] - FloatBobOffsets[62], 2);
}

}  // namespace
