// The spawning actions: items at offsets with momentum and chance, children,
// items at a distance, debris, smoke and drop items.
#include <gtest/gtest.h>

#include <string>

#include "action_fixture.h"
#include "world/p_actspawn.h"

namespace {

// Each test puts an actor into a state built by ActionState from one action and its parameter
// string, then reads what appeared or changed. The item type is registered in SetUp, because its
// mobjinfo entry can only be filled once its number is known.
class SpawnActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    item = NewType("Item");
    mobjinfo[item].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
  }
  // The actor at (128, 128) facing the angle; the items it spawned.
  mobj_t* Actor(angle_t angle = 0) {
    mobj_t* mo = Spawn(monster, 40 * U, 128 * U, 128 * U);
    mo->angle = angle;
    return mo;
  }
  // The items of the whole test so far, not only of the last action: a later spawn is read at a
  // higher index, or the count is compared with the one before.
  std::vector<mobj_t*> Items() { return OfType(item); }
  int32_t item = 0;
};

// The expected values are 16.16 numbers: dx, dy and dz are measured from the actor, while angle is
// the item's own absolute angle.
struct itemexcase_t {
  const char* params;
  angle_t actorangle;
  fixed_t dx, dy, dz;
  fixed_t momx, momy, momz;
  angle_t angle;
};

class SpawnItemEx : public SpawnActions, public ::testing::WithParamInterface<itemexcase_t> {};

TEST_P(SpawnItemEx, OffsetsAndMomentumTurnWithTheAngle) {
  const itemexcase_t& c = GetParam();
  mobj_t* mo = Actor(c.actorangle);
  P_SetMobjState(mo, ActionState(A_SpawnItemEx, c.params, -1));
  ASSERT_EQ(Items().size(), 1u) << c.params;
  const mobj_t* it = Items()[0];
  EXPECT_EQ(it->x - mo->x, c.dx) << c.params;
  EXPECT_EQ(it->y - mo->y, c.dy) << c.params;
  EXPECT_EQ(it->z - mo->z, c.dz) << c.params;
  EXPECT_EQ(it->momx, c.momx) << c.params;
  EXPECT_EQ(it->momy, c.momy) << c.params;
  EXPECT_EQ(it->momz, c.momz) << c.params;
  EXPECT_EQ(it->angle, c.angle) << c.params;
}

// Entries after the item: forward, side, height, the same three for momentum, angle, flags. The
// fine tables give angle 0 a cosine of 65535 and a sine of 25, so 64 units forward become 64 *
// 65535 = 4194240 and 64 * 25 = 1600. A positive side entry points right: momentum 2, 1 gives x =
// 2 * 65535 + 25 and y = 2 * 25 - 65535. Flag 2 leaves the offsets unturned, flag 8 the momentum,
// and flag 4 leaves out the actor's angle.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnItemEx,
    ::testing::Values(itemexcase_t{"(Item, 64)", 0, 4194240, 1600, 0, 0, 0, 0, 0},
                      itemexcase_t{"(Item, 64, 0, 0, 0, 0, 0, 1073741824)", 0, -1600, 4194240, 0, 0, 0, 0, ANG90},
                      itemexcase_t{"(Item, 64, 0, 0, 0, 0, 0, 0, 0)", ANG90, -1600, 4194240, 0, 0, 0, 0, ANG90},
                      itemexcase_t{"(Item, 64, 0, 0, 0, 0, 0, 0, 4)", ANG90, 4194240, 1600, 0, 0, 0, 0, 0},
                      itemexcase_t{"(Item, 64, 16, 8, 0, 0, 0, 1073741824, 2)", 0, 64 * U, 16 * U, 8 * U, 0, 0,
                                   0, ANG90},
                      itemexcase_t{"(Item, 0, 0, 0, 2, 1, 3)", 0, 0, 0, 0, 131070 + 25, 50 - 65535, 3 * U, 0},
                      itemexcase_t{"(Item, 0, 0, 0, 2, 1, 3, 0, 8)", ANG90, 0, 0, 0, 2 * U, U, 3 * U, ANG90}));

// With a chance of 200, draws of 0 and 200 spawn the item and 202 does not. A chance of 0 spawns
// it without touching the random index, so such a call does not shift later draws.
TEST_F(SpawnActions, ChanceDrawsOnlyWhenPositive) {
  const struct {
    const char* params;
    int32_t draw;  // -1: none
    bool spawns;
  } cases[] = {{"(Item, 0, 0, 0, 0, 0, 0, 0, 0, 0)", -1, true},
               {"(Item, 0, 0, 0, 0, 0, 0, 0, 0, 200)", 200, true},
               {"(Item, 0, 0, 0, 0, 0, 0, 0, 0, 200)", 202, false},
               {"(Item, 0, 0, 0, 0, 0, 0, 0, 0, 200)", 0, true}};
  for (const auto& c : cases) {
    const size_t before = Items().size();
    mobj_t* mo = Actor();
    AdvanceTo(P_ExtRandom, c.draw < 0 ? 0 : static_cast<uint8_t>(c.draw));
    // Read after AdvanceTo, so that the difference below counts only the draws of the action
    // itself.
    const int32_t index = P_ExtRandomIndex();
    P_SetMobjState(mo, ActionState(A_SpawnItemEx, c.params, -1));
    EXPECT_EQ(Items().size() - before, c.spawns ? 1u : 0u) << c.params << " draw " << c.draw;
    EXPECT_EQ(P_ExtRandomIndex() - index, c.draw < 0 ? 0 : 1);
  }
}

TEST_F(SpawnActions, AmbushPassesOnWithFlag0x100) {
  mobj_t* mo = Actor();
  mo->flags |= MF_AMBUSH;
  P_SetMobjState(mo, ActionState(A_SpawnItemEx, "(Item, 0, 0, 0, 0, 0, 0, 0, 0)", -1));
  // The flags are the ninth entry and written in decimal: 256 is 0x100.
  P_SetMobjState(mo, ActionState(A_SpawnItemEx, "(Item, 0, 0, 0, 0, 0, 0, 0, 256)", -1));
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_FALSE(Items()[0]->flags & MF_AMBUSH);
  EXPECT_TRUE(Items()[1]->flags & MF_AMBUSH);
}

// A_SpawnItemEx is the odd one: its warning carries the P_ name, while the other three name the
// action.
TEST_F(SpawnActions, UnknownItemsWarnWithTheirActionsName) {
  const struct {
    actionf_t action;
    const char* warning;
  } cases[] = {{A_SpawnItemEx, "I_Warning: P_SpawnItemEx(): Unknown item Nothing\r\n"},
               {A_SpawnItem, "I_Warning: A_SpawnItem(): Unknown item Nothing\r\n"},
               {A_SetDropItem, "I_Warning: A_SetDropItem(): Unknown item Nothing\r\n"},
               {A_TargetDropItem, "I_Warning: A_TargetDropItem(): Unknown item Nothing\r\n"}};
  for (const auto& c : cases) {
    mobj_t* mo = Actor();
    // A_TargetDropItem does nothing without a target, so its warning would never come.
    mo->target = Spawn(monster);
    print.Clear();
    P_SetMobjState(mo, ActionState(c.action, "(Nothing)", -1));
    EXPECT_EQ(print.Text(), c.warning);
  }
  EXPECT_TRUE(Items().empty());
}

// The same state is entered twice, so the parent's flag is the only difference between no child
// and one.
TEST_F(SpawnActions, ChildrenOnlyFromParentsThatMayHaveThem) {
  mobj_t* mo = Actor();
  const int32_t state = ActionState(A_SpawnChildEx, "(Item, 32)", -1);
  P_SetMobjState(mo, state);
  EXPECT_TRUE(Items().empty());
  mo->flags3_ex |= MF3_EX_CANSPAWNCHILDREN;
  P_SetMobjState(mo, state);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0]->master, mo);
  EXPECT_EQ(Items()[0]->x - mo->x, FixedMul(32 * U, 65535));
}

// With no distance entry the gap is the sum of the radii, 20 + 20 = 40 units: 40 * 65535 = 2621400
// ahead and 40 * 25 = 1000 aside. The second call adds its 10 units to make 50. Its -90 cancels
// the actor's ANG90 for the position only, which puts the item to the east while it still faces
// north.
TEST_F(SpawnActions, SpawnItemStandsClearOfBothRadii) {
  mobjinfo[item].Radius = 20 * U;
  mobj_t* mo = Actor();
  P_SetMobjState(mo, ActionState(A_SpawnItem, "(Item)", -1));
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0]->x - mo->x, 2621400);
  EXPECT_EQ(Items()[0]->y - mo->y, 1000);
  EXPECT_EQ(Items()[0]->z, mo->z);

  mo->angle = ANG90;
  P_SetMobjState(mo, ActionState(A_SpawnItem, "(Item, 10, 4, -90)", -1));
  ASSERT_EQ(Items().size(), 2u);
  const mobj_t* it = Items()[1];
  EXPECT_NEAR(it->x - mo->x, 50 * U, 2 * U);
  EXPECT_NEAR(it->y - mo->y, 0, 2 * U) << "turned back by the angle entry";
  EXPECT_EQ(it->z - mo->z, 4 * U);
  EXPECT_EQ(it->angle, ANG90) << "it takes the actor's angle";
}

TEST_F(SpawnActions, DebrisLandsOnTheActorOrSixteenUnitsOnThePositiveSide) {
  mobj_t* mo = Actor();
  AdvanceTo(P_ExtRandom, 0);
  uint8_t draws[8];
  // The draws are read ahead, then the generator is put back to the same place so that the action
  // meets the same eight values. Their order matters: height, y, x, upward speed, then two each
  // for momx and momy.
  for (uint8_t& d : draws) d = P_ExtRandom();
  AdvanceTo(P_ExtRandom, 0);
  const int32_t start = P_ExtRandomIndex();
  P_SetMobjState(mo, ActionState(A_SpawnDebris, "(Item, 0, 0, -1)", -1));
  ASSERT_EQ(Items().size(), 1u) << "a count below 1 is one piece";
  const mobj_t* it = Items()[0];
  EXPECT_EQ(it->z - mo->z, draws[0] * mo->height / 256);
  // 1048575 is one fraction short of 16 units. A draw of 128 or more leaves the piece on the
  // actor's own coordinate.
  EXPECT_EQ(it->y - mo->y, draws[1] >= 128 ? 0 : 1048575);
  EXPECT_EQ(it->x - mo->x, draws[2] >= 128 ? 0 : 1048575);
  EXPECT_EQ(it->momz, ((draws[3] & 7) + 5) * U) << "factors of 0 or less are 1.0";
  EXPECT_EQ(it->momx, (draws[4] - draws[5]) * 1024);
  EXPECT_EQ(it->momy, (draws[6] - draws[7]) * 1024);
  const int32_t perpiece = P_ExtRandomIndex() - start;
  EXPECT_EQ(perpiece, 8);

  P_SetMobjState(mo, ActionState(A_SpawnDebris, "(Item, 3, 0.5, 2)", -1));
  ASSERT_EQ(Items().size(), 4u);
  // One piece from the first call and three from this one, each at the same eight draws.
  EXPECT_EQ(P_ExtRandomIndex() - start, 4 * perpiece);
  for (size_t i = 1; i < 4; i++) {
    EXPECT_TRUE(Items()[i]->x - mo->x == 0 || Items()[i]->x - mo->x == 1048575);
    EXPECT_EQ(Items()[i]->momz % (2 * U), 0) << "the vertical factor 2 doubles whole units";
  }
}

// The debris count is cut to 1024 pieces. The two extreme parameter strings must still give one
// item for each of the two actions, hence the 4.
TEST_F(SpawnActions, HugeCountsAndOffsetsStayBounded) {
  mobj_t* mo = Actor();
  P_SetMobjState(mo, ActionState(A_SpawnDebris, "(Item, 2000000000)", -1));
  EXPECT_EQ(Items().size(), 1024u);
  for (const char* params : {"(Item, 2000000000, 2000000000, 2000000000, 2000000000, 2000000000)",
                             "(Item, 32767.99, -32768, 32767.99, 0, 0, 0, 0, 2)"}) {
    P_SetMobjState(mo, ActionState(A_SpawnItemEx, params, -1));
    P_SetMobjState(mo, ActionState(A_SpawnItem, params, -1));
  }
  EXPECT_EQ(Items().size(), 1024u + 4u);
}

TEST_F(SpawnActions, SmokeRisesFromTheFloorOrHangsFromTheCeiling) {
  mobj_t* mo = Actor();
  // Each spawn draws once (its look index) before the smoke's own draw.
  M_ResetRandom();
  // The values thrown away stand for the look draws of the two spawns. The actor is spawned before
  // the reset and so takes none of them, and the upward smoke has to go first to get the first
  // value.
  P_Random();
  const int32_t first = P_Random();
  P_Random();
  const int32_t second = P_Random();
  M_ResetRandom();
  P_SetMobjState(mo, ActionState(A_SpawnSmokeUp, nullptr, -1));
  P_SetMobjState(mo, ActionState(A_SpawnSmokeDown, nullptr, -1));
  const auto smoke = OfType(MT_LAVASMOKE);
  ASSERT_EQ(smoke.size(), 2u);
  EXPECT_EQ(smoke[0]->z, smoke[0]->floorz);
  // The rise lies between 1 and just under 1.5 units a tic, as 255 * 128 is 32640; the fall below
  // starts at 2 units and loses as much.
  EXPECT_EQ(smoke[0]->momz, first * 128 + U);
  EXPECT_EQ(smoke[1]->z, smoke[1]->ceilingz - smoke[1]->height);
  EXPECT_EQ(smoke[1]->momz, second * 128 - 2 * U);
}

TEST_F(SpawnActions, SideSmokeDriftsAlongTheActorsAngle) {
  mobj_t* mo = Actor(ANG90);
  AdvanceTo(P_ExtRandom, 2);
  P_SetMobjState(mo, ActionState(A_SpawnSmokeHorz, "(10)", -1));
  const auto smoke = OfType(MT_LAVASMOKE);
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_EQ(smoke[0]->z, mo->z + 10 * U);
  EXPECT_EQ(smoke[0]->momy, 196605) << "5 - 2 mod 3 units a tic, north (sine 65535)";
  // The cosine entry at ANG90 is not quite 0 but about -25, so 3 units a tic leave a sideways
  // drift of some -75.
  EXPECT_LT(std::abs(smoke[0]->momx), 100);
}

TEST_F(SpawnActions, DropItemsAreSetAndReset) {
  mobj_t* mo = Actor();
  mobj_t* other = Spawn(monster);
  P_SetMobjState(mo, ActionState(A_SetDropItem, "(Item)", -1));
  EXPECT_EQ(mo->customdropitem, item);
  EXPECT_TRUE(mo->flags2_ex & MF2_EX_CUSTOMDROPITEM);
  P_SetMobjState(mo, ActionState(A_SetDefaultDropItem, nullptr, -1));
  EXPECT_EQ(mo->customdropitem, 0);
  EXPECT_FALSE(mo->flags2_ex & MF2_EX_CUSTOMDROPITEM);

  P_SetMobjState(mo, ActionState(A_TargetDropItem, "(Item)", -1));
  EXPECT_EQ(print.Text(), "") << "nothing without a target";
  mo->target = other;
  P_SetMobjState(mo, ActionState(A_TargetDropItem, "(Item)", -1));
  EXPECT_EQ(other->customdropitem, item);
  EXPECT_TRUE(other->flags2_ex & MF2_EX_CUSTOMDROPITEM);
  P_SetMobjState(mo, ActionState(A_DefaultTargetDropItem, nullptr, -1));
  EXPECT_EQ(other->customdropitem, 0);
  EXPECT_FALSE(other->flags2_ex & MF2_EX_CUSTOMDROPITEM);
  // The target actions change the target's drop item and leave the actor's own alone.
  EXPECT_EQ(mo->customdropitem, 0);
}

}  // namespace
