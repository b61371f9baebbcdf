// What objects do to each other when a move brings them together: flying
// skulls and missiles deal damage, touching hurts and picks up, teleporting
// kills what it lands on; and the refit, the standing search and the
// sloped-sector step of the move.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mobj_fixture.h"
#include "world/p_interaction.h"
#include "world/p_maplink.h"
#include "world/p_sectornodes.h"
#include "world/r_interpolation.h"

namespace {

// The defaulted comparison lets a test compare whole lists, which checks the number and order of
// the hits as well as their fields.
struct hit_t {
  mobj_t* target;
  mobj_t* inflictor;
  mobj_t* source;
  int32_t damage;
  bool operator==(const hit_t&) const = default;
};
// The recording lambdas capture nothing, so what they record lives at namespace scope and has to
// be emptied for each test.
std::vector<hit_t> Hits;
std::vector<std::pair<mobj_t*, mobj_t*>> Touches;  // special, toucher
std::vector<int32_t> InterpolationSkips;
mobj_t* RemoveOnDamage = nullptr;  // removed by the first damage dealt

// Puts recorders on the damage, touch and interpolation hooks and makes two object types, one to
// move and one to be run into. A test places objects, makes a single move, check or teleport, and
// compares the recorded calls with the expected ones.
class MobjContact : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    P_InitSectorNodes();
    Hits.clear();
    Touches.clear();
    InterpolationSkips.clear();
    RemoveOnDamage = nullptr;
    P_DamageMobjWatch = [](mobj_t* t, mobj_t* i, mobj_t* s, int32_t d) {
      Hits.push_back({t, i, s, d});
      // The pointer is cleared before the removal runs, so later damage finds null and the object
      // is removed once only.
      if (RemoveOnDamage) A_RemoveSelf(std::exchange(RemoveOnDamage, nullptr), nullptr, nullptr);
    };
    P_TouchSpecialThingWatch = [](mobj_t* special, mobj_t* toucher) { Touches.emplace_back(special, toucher); };
    R_SetInterpolationSkip = [](int32_t tics) { InterpolationSkips.push_back(tics); };
    gamemap = 1;
    mover = NewType("Mover");
    // The base for skull and missile hits, which multiply it by a random factor from 1 to 8.
    mobjinfo[mover].Damage = 3;
    target = NewType("Target");
    mobjinfo[target].Flags = MF_SOLID | MF_SHOOTABLE;
  }
  void TearDown() override {
    // The hooks are globals; left set, they would go on recording for tests outside this fixture.
    P_DamageMobjWatch = nullptr;
    P_TouchSpecialThingWatch = nullptr;
    R_SetInterpolationSkip = nullptr;
    P_InitSectorNodes();  // the released nodes go with the level
    TMobjTest::TearDown();
  }

  // Takes whole units and puts x first, whereas Spawn wants fixed-point values with the height
  // first.
  static mobj_t* At(int32_t type, int32_t x, int32_t y = 64, int32_t z = 0) {
    return Spawn(type, z * U, x * U, y * U);
  }
  // Player and object must point at each other. The view height of 41 is what the eye limit in the
  // height table is worked out from.
  static void MakePlayer(mobj_t* mo, int32_t slot = 0) {
    players[slot].mo = mo;
    mo->player = &players[slot];
    players[slot].viewheight = 41 * U;
  }

  int32_t mover = 0;
  int32_t target = 0;
};

TEST_F(MobjContact, AFlyingSkullHitsOnceAndComesToRest) {
  // Read before the skull is put into another state, so that its return to the spawn state can be
  // seen.
  const int32_t rest = mobjinfo[mover].SpawnState;
  mobj_t* skull = At(mover, 64);
  skull->flags |= MF_SKULLFLY;
  skull->momx = 12 * U;
  skull->momz = 2 * U;
  P_SetMobjState(skull, NewState(5, 0));
  mobj_t* victim = At(target, 100);
  AdvanceTo(P_Random, 109);  // 109 mod 8 + 1 = 6
  // The hit happens inside the refused move: the skull deals 3 * 6 = 18, loses its flight flag and
  // all momentum, and stays at its old x.
  EXPECT_FALSE(P_TryMoveMobj(skull, 80 * U, 64 * U));
  EXPECT_EQ(Hits, (std::vector<hit_t>{{victim, skull, skull, 3 * 6}}));
  EXPECT_FALSE(skull->flags & MF_SKULLFLY);
  EXPECT_EQ(skull->momx, 0);
  EXPECT_EQ(skull->momz, 0);
  EXPECT_EQ(skull->state, rest);
  EXPECT_EQ(skull->x, 64 * U);
}

// Blocking and damage are separate results. A missile passes through its own shooter and through
// objects that are neither solid nor shootable. It is stopped without harm by its shooter's kind,
// unless it carries the flag to hurt its species or both are players, and by solid objects that
// cannot be shot.
TEST_F(MobjContact, MissileDamageByTheShootersKind) {
  struct Case {
    const char* what;
    int32_t shootertype, othertype;
    bool othershooter, hurtspecies;
    uint32_t otherflags;
    bool fits, damaged;
  };
  const Case cases[] = {
      {"passes its shooter", MT_KNIGHT, MT_KNIGHT, true, false, MF_SOLID | MF_SHOOTABLE, true, false},
      {"knight and bruiser are one kind", MT_KNIGHT, MT_BRUISER, false, false, MF_SOLID | MF_SHOOTABLE, false, false},
      {"hurting its species", MT_BRUISER, MT_KNIGHT, false, true, MF_SOLID | MF_SHOOTABLE, false, true},
      {"players always hurt players", 0, 0, false, false, MF_SOLID | MF_SHOOTABLE, false, true},
      {"another kind", MT_KNIGHT, MT_HEAD, false, false, MF_SHOOTABLE, false, true},
      {"solid, not shootable", MT_KNIGHT, MT_HEAD, false, false, MF_SOLID, false, false},
      {"only special", MT_KNIGHT, MT_HEAD, false, false, MF_SPECIAL, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hits.clear();
    // The shooter either stands in the missile's path or well away from it at (20, 200), where the
    // missile cannot meet it.
    mobj_t* shooter = c.othershooter ? At(target, 100) : At(target, 20, 200);
    // The type is changed after the spawn, so both objects are still set up as Target and only the
    // comparison of kinds sees the new type.
    shooter->type = c.shootertype;
    mobj_t* other = c.othershooter ? shooter : At(target, 100);
    other->flags = c.otherflags;
    other->type = c.othertype;
    mobj_t* missile = At(mover, 64, 64, 4);
    missile->flags = MF_MISSILE | MF_NOGRAVITY;
    // A missile's target field holds its shooter, which is who the damage is credited to.
    missile->target = shooter;
    if (c.hurtspecies) missile->flags2_ex = MF2_EX_MISSILEHURTSPECIES;
    // Set again for every case, because a case that deals damage draws a number and moves the
    // sequence on.
    AdvanceTo(P_Random, 75);  // 75 mod 8 + 1 = 4
    EXPECT_EQ(P_CheckMobjPosition(missile, 90 * U, 64 * U), c.fits);
    if (c.damaged) EXPECT_EQ(Hits, (std::vector<hit_t>{{other, missile, shooter, 3 * 4}}));
    else EXPECT_TRUE(Hits.empty());
    // Objects left linked would be met by the next case's missile. In the first case other and
    // shooter are the same object, so it is unlinked twice.
    for (mobj_t* mo : {missile, other, shooter}) P_UnlinkMobjFromMap(mo);
  }
}

// The object that is hurt supplies both the flag and the amount: it takes the TouchDamage of its
// own type. A player as the mover hurts what it touches even without the flag. Health of 0 or a
// missing shootable flag prevents the damage.
TEST_F(MobjContact, TouchDamageBothWays) {
  struct Case {
    const char* what;
    bool player;
    uint32_t otherflags3, moverflags3;
    int32_t othertouch, movertouch;
    uint32_t otherflags;
    int32_t otherhealth;
    int32_t hurtother, hurtmover;  // damage taken, 0 for none
  };
  const uint32_t DWT = MF3_EX_DAMAGEWHENTOUCHED;
  const uint32_t SHOT = MF_SOLID | MF_SHOOTABLE;
  const Case cases[] = {
      {"damaged when touched", false, DWT, 0, 5, 0, SHOT, 100, 5, 0},
      {"touched by a player", true, 0, 0, 5, 0, SHOT, 100, 5, 0},
      {"neither flag nor player", false, 0, 0, 5, 0, SHOT, 100, 0, 0},
      {"no touch damage", false, DWT, 0, 0, 0, SHOT, 100, 0, 0},
      {"already dead", false, DWT, 0, 5, 0, SHOT, 0, 0, 0},
      {"not shootable", false, DWT, 0, 5, 0, MF_SOLID, 100, 0, 0},
      {"the mover is hurt", false, 0, DWT, 0, 7, SHOT, 100, 0, 7},
      {"both are hurt", false, DWT, DWT, 5, 7, SHOT, 100, 5, 7},
  };
  mobjinfo[mover].Flags = MF_SHOOTABLE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hits.clear();
    mobjinfo[target].TouchDamage = c.othertouch;
    mobjinfo[mover].TouchDamage = c.movertouch;
    mobj_t* other = At(target, 100);
    other->flags = c.otherflags;
    other->flags3_ex = c.otherflags3;
    other->health = c.otherhealth;
    // Each side has a target of its own, placed out of the way, because the expected source of a
    // hit is the target of whoever inflicted it. With different objects a mix-up of the two would
    // show.
    other->target = At(target, 200, 200);
    mobj_t* mo = At(mover, 40);
    mo->flags3_ex = c.moverflags3;
    mo->target = At(target, 200, 100);
    if (c.player) MakePlayer(mo);
    // The other object is solid in every row, so the check fails whether or not anyone is hurt.
    EXPECT_FALSE(P_CheckMobjPosition(mo, 90 * U, 64 * U));
    std::vector<hit_t> want;
    // When both are hurt, the object that was run into comes first and the mover second.
    if (c.hurtother) want.push_back({other, mo, mo->target, c.hurtother});
    if (c.hurtmover) want.push_back({mo, other, other->target, c.hurtmover});
    EXPECT_EQ(Hits, want);
    for (mobj_t* m : {mo, other, mo->target, other->target}) P_UnlinkMobjFromMap(m);
    // Slot 0 would otherwise keep pointing at this case's object.
    players[0] = {};
  }
}

// Being picked up and blocking the way are independent: a solid pickup is touched and still stops
// the mover, and a pickup that is refused lets it through.
TEST_F(MobjContact, PickupsNeedALivingPickerUpper) {
  struct Case {
    const char* what;
    uint32_t moverflags;
    int32_t moverhealth;
    uint32_t otherflags, otherflags3;
    bool touched, fits;
  };
  const Case cases[] = {
      {"picked up", MF_PICKUP, 100, MF_SPECIAL, 0, true, true},
      {"a solid pickup still blocks", MF_PICKUP, 100, MF_SPECIAL | MF_SOLID, 0, true, false},
      {"no pickup flag", 0, 100, MF_SPECIAL, 0, false, true},
      {"dead mover", MF_PICKUP, 0, MF_SPECIAL, 0, false, true},
      {"inactive pickup", MF_PICKUP, 100, MF_SPECIAL, MF3_EX_INACTIVE, false, true},
      {"not special", MF_PICKUP, 100, MF_SHOOTABLE, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Touches.clear();
    mobj_t* item = At(target, 100);
    item->flags = c.otherflags;
    item->flags3_ex = c.otherflags3;
    mobj_t* mo = At(mover, 40);
    mo->flags = c.moverflags;
    mo->health = c.moverhealth;
    EXPECT_EQ(P_CheckMobjPosition(mo, 90 * U, 64 * U), c.fits);
    if (c.touched) EXPECT_EQ(Touches, (std::vector<std::pair<mobj_t*, mobj_t*>>{{item, mo}}));
    else EXPECT_TRUE(Touches.empty());
    for (mobj_t* m : {mo, item}) P_UnlinkMobjFromMap(m);
  }
}

TEST_F(MobjContact, TheFlagsAtTheStartOfTheCheckDecideThePickup) {
  // The first contact takes the mover's pickup flag away; the second object
  // is still picked up because the check began with it.
  mobjinfo[target].Flags = MF_SHOOTABLE;
  // The thorn is shootable but not solid, so it takes its touch damage and the check goes on to
  // other objects.
  mobj_t* thorn = At(target, 100, 64);
  thorn->flags3_ex = MF3_EX_DAMAGEWHENTOUCHED;
  mobjinfo[target].TouchDamage = 1;
  mobj_t* item = At(target, 100, 70);
  item->flags = MF_SPECIAL;
  mobj_t* mo = At(mover, 40);
  mo->flags = MF_PICKUP;
  // Static, because the lambda below captures nothing and still has to reach the mover.
  static mobj_t* picker;
  picker = mo;
  // Replaces the fixture's recorder, so Hits stays empty in this test. The lost flag matters only
  // if the thorn is met before the item; in the other order the result is the same.
  P_DamageMobjWatch = [](mobj_t*, mobj_t*, mobj_t*, int32_t) { picker->flags &= ~MF_PICKUP; };
  EXPECT_TRUE(P_CheckMobjPosition(mo, 90 * U, 64 * U));
  EXPECT_EQ(Touches, (std::vector<std::pair<mobj_t*, mobj_t*>>{{item, mo}}));
}

// Damage dealt during the check can remove the very object being moved. The move must then fail
// without writing a new position, touching further objects or linking the record back into the
// map.
TEST_F(MobjContact, AMoverRemovedDuringTheCheckIsLeftAlone) {
  struct Case {
    const char* what;
    uint32_t flags;
    uint32_t otherflags;
  };
  // A missile removed by the damage it deals, and a mover removed by the
  // touch damage it takes before it reaches a pickup.
  mobjinfo[mover].TouchDamage = 4;
  for (const Case c : {Case{"missile", MF_MISSILE | MF_NOGRAVITY, MF_SOLID | MF_SHOOTABLE},
                       Case{"toucher", MF_PICKUP | MF_SHOOTABLE, MF_SPECIAL}}) {
    SCOPED_TRACE(c.what);
    Hits.clear();
    Touches.clear();
    mobj_t* other = At(target, 100);
    other->flags = c.otherflags;
    mobj_t* mo = At(mover, 64, 64, 4);
    mo->flags = c.flags;
    // Only the second case depends on this: the mover takes its own 4 points from the contact and
    // is removed before the pickup is handled. The missile is removed by the hit it deals.
    mo->flags3_ex = MF3_EX_DAMAGEWHENTOUCHED;
    RemoveOnDamage = mo;
    EXPECT_FALSE(P_TryMoveMobj(mo, 90 * U, 64 * U));
    EXPECT_TRUE(P_MobjRemoved(mo));
    EXPECT_EQ(Hits.size(), 1u);
    EXPECT_TRUE(Touches.empty());
    // The record can still be read after the removal, and it keeps the position from before the
    // move.
    EXPECT_EQ(mo->x, 64 * U);
    EXPECT_EQ(mo->blockcell, -1) << "not linked back";
    // The sector's list is walked as well, since an object is linked there separately from the
    // block cells.
    for (auto* m = static_cast<mobj_t*>(mo->subsector->Sector->thinglist); m; m = m->sectornext) EXPECT_NE(m, mo);
    P_UnlinkMobjFromMap(other);
  }
}

// Moving and teleporting both refuse a removed object. It was the only one in the room, so the
// sector's list must stay empty.
TEST_F(MobjContact, ARemovedObjectIsNeverLinkedAgain) {
  mobj_t* mo = At(mover, 64);
  A_RemoveSelf(mo, nullptr, nullptr);
  EXPECT_FALSE(P_TryMoveMobj(mo, 80 * U, 64 * U));
  EXPECT_FALSE(P_TeleportMobjTo(mo, 120 * U, 64 * U));
  EXPECT_EQ(mo->x, 64 * U);
  EXPECT_EQ(mo->blockcell, -1);
  EXPECT_EQ(Sectors[0].thinglist, nullptr);
}

TEST_F(MobjContact, DontBlockSpeciesCountsTheRootType) {
  const int32_t parent = NewType("Parent");
  const int32_t child = NewType("Child");
  const int32_t stranger = NewType("Stranger");
  // Child now resolves to Parent as its root, so the two pass through each other in either role.
  // Stranger has a root of its own and blocks, although both objects carry the flag.
  mobjinfo[child].InheritsFrom = parent;
  struct Case {
    int32_t a, b;
    bool fits;
  };
  for (const Case c : {Case{child, child, true}, Case{child, parent, true}, Case{parent, child, true},
                       Case{child, stranger, false}}) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    mobj_t* other = At(target, 100);
    other->type = c.b;
    other->flags3_ex = MF3_EX_DONTBLOCKSPECIES;
    mobj_t* mo = At(mover, 40);
    mo->type = c.a;
    mo->flags3_ex = MF3_EX_DONTBLOCKSPECIES;
    EXPECT_EQ(P_CheckMobjPosition(mo, 90 * U, 64 * U), c.fits);
    for (mobj_t* m : {mo, other}) P_UnlinkMobjFromMap(m);
  }
}

// Whether the mover may kill is decided by its being a player or by the map number. If it may not,
// a shootable object at the destination refuses the teleport, while one that is merely solid does
// not hinder it.
TEST_F(MobjContact, TeleportKillsOnlyForPlayersAndOnMap30) {
  struct Case {
    const char* what;
    bool player;
    int32_t map;
    uint32_t otherflags;
    bool moved, killed;
  };
  const Case cases[] = {
      {"a monster onto a player", false, 1, MF_SOLID | MF_SHOOTABLE, false, false},
      {"a monster onto a solid", false, 1, MF_SOLID, true, false},
      {"a player kills", true, 1, MF_SOLID | MF_SHOOTABLE, true, true},
      {"anything kills on map 30", false, 30, MF_SHOOTABLE, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hits.clear();
    InterpolationSkips.clear();
    gamemap = c.map;
    mobj_t* other = At(target, 150, 150);
    other->flags = c.otherflags;
    MakePlayer(other, 2);  // a monster does not land on a player
    // Both objects are 10 units from the landing point on each axis, so one landing has to deal
    // with the two of them, not just the first.
    mobj_t* second = At(target, 170, 130);
    second->flags = c.otherflags;
    mobj_t* mo = At(mover, 40);
    // Cleared so that the old position can equal the new one only if the teleport sets it.
    // Otherwise the object would be drawn sliding across the map.
    mo->oldx = mo->oldy = 0;
    if (c.player) MakePlayer(mo);
    EXPECT_EQ(P_TeleportMobjTo(mo, 160 * U, 140 * U), c.moved);
    EXPECT_EQ(mo->x, (c.moved ? 160 : 40) * U);
    // The mover is both inflictor and source of each 10000 point hit.
    if (c.killed) EXPECT_EQ(Hits, (std::vector<hit_t>{{other, mo, mo, 10000}, {second, mo, mo, 10000}}));
    else EXPECT_TRUE(Hits.empty());
    if (c.moved) {
      EXPECT_EQ(mo->oldx, mo->x);
      EXPECT_EQ(mo->oldy, mo->y);
      EXPECT_TRUE(mo->flags & MF_UNUSED2);
      EXPECT_EQ(InterpolationSkips, c.player ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    }
    for (mobj_t* m : {mo, other, second}) P_UnlinkMobjFromMap(m);
    players[0] = players[2] = {};
  }
}

// The skip depends on whether the teleported player is the displayed one; being the console player
// makes no difference. The object's own interpolation reset is cleared in every case.
TEST_F(MobjContact, TeleportIgnoresHeightsAndWatchesOnlyTheViewedPlayer) {
  Sectors[0].CeilingHeight = 10 * U;  // far too low to move into
  struct Case {
    const char* what;
    int32_t slot, console, display;
    bool reset;
  } cases[] = {
      {"the viewed console player", 0, 0, 0, true},
      {"the console player while another is viewed", 0, 0, 2, false},
      {"another player, viewed", 2, 0, 2, true},
      {"another player, not viewed", 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InterpolationSkips.clear();
    consoleplayer = c.console;
    displayplayer = c.display;
    mobj_t* mo = At(mover, 40);
    MakePlayer(mo, c.slot);
    mo->interpolationreset = 5;
    ASSERT_TRUE(P_TeleportMobjTo(mo, 120 * U, 64 * U));
    // The ceiling height is still taken from the destination, although the teleport did not test
    // whether the object fits under it.
    EXPECT_EQ(mo->ceilingz, 10 * U);
    EXPECT_EQ(mo->interpolationreset, 0);
    EXPECT_EQ(InterpolationSkips, c.reset ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    P_UnlinkMobjFromMap(mo);
    players[c.slot] = {};
  }
}

// An object standing on its recorded floor follows the sector's floor; any other is only pushed
// down from the ceiling. Players keep 4 units free above the head and above the eye, whichever is
// lower: under a ceiling of 128 a height of 56 allows 128 - 4 - 56 = 68, while a height of 16 is
// limited by the eye to 128 - 4 - 41 = 83.
TEST_F(MobjContact, FitHeightTable) {
  struct Case {
    const char* what;
    bool player;
    int32_t z, floorz, ceiling, height;
    int32_t wantz;
    bool fits;
  };
  const Case cases[] = {
      {"on the floor, exactly", false, 0, 0, 16, 16, 0, true},
      {"on the floor, too low", false, 0, 0, 15, 16, 0, false},
      {"a lowered floor takes it along", false, 20, 20, 128, 16, 0, true},
      {"stuck out of the ceiling", false, 100, 0, 110, 16, 94, true},
      {"below the ceiling stays", false, 50, 0, 110, 16, 50, true},
      {"a player's top keeps 4 units", true, 80, 0, 128, 56, 68, true},
      {"a player's eye keeps 4 units", true, 100, 0, 128, 16, 83, true},
      {"a player on the floor", true, 0, 0, 60, 56, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sectors[0].CeilingHeight = c.ceiling * U;
    mobj_t* mo = At(mover, 64, 64, c.z);
    mo->z = c.z * U;
    // This is the floor from before the refit. In the lowered floor case it is 20 like z, so the
    // object counts as standing and goes down to the sector's 0.
    mo->floorz = c.floorz * U;
    mo->height = c.height * U;
    if (c.player) MakePlayer(mo);
    EXPECT_EQ(P_FitMobjHeight(mo), c.fits);
    EXPECT_EQ(mo->z, c.wantz * U);
    EXPECT_EQ(mo->ceilingz, c.ceiling * U);
    P_UnlinkMobjFromMap(mo);
    players[0] = {};
  }
}

// The search looks where the object is about to be, not where it is. At 20 with momentum -8 it
// tries 12 and finds the solid below; resting at 16 with no momentum it finds nothing.
TEST_F(MobjContact, StandingSearchTable) {
  struct Case {
    const char* what;
    int32_t z, momz;
    uint32_t flags;
    uint32_t belowflags;
    int32_t belowx;
    bool found;
  };
  const Case cases[] = {
      {"falling onto a solid", 20, -8, 0, MF_SOLID, 64, true},
      {"resting above it", 16, 0, 0, MF_SOLID, 64, false},
      {"shootable but not solid", 20, -8, 0, MF_SHOOTABLE, 64, false},
      {"out of reach", 20, -8, 0, MF_SOLID, 104, false},
      {"noclip finds nothing", 20, -8, MF_NOCLIP, MF_SOLID, 64, false},
      {"a floater sinks toward its target", 19, 0, MF_FLOAT, MF_SOLID, 64, true},
      {"in float it does not", 19, 0, MF_FLOAT | MF_INFLOAT, MF_SOLID, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* below = At(target, c.belowx);
    below->flags = c.belowflags;
    mobj_t* mo = At(mover, 64, 64, c.z);
    mo->z = c.z * U;
    mo->momz = c.momz * U;
    mo->flags = c.flags;
    // The target lies lower and close by, which makes a floater sink. Its flags are cleared so
    // that the search cannot return the target itself.
    mo->target = At(target, 84, 64);
    mo->target->flags = 0;
    EXPECT_EQ(P_FindStandingMobj(mo), c.found ? below : nullptr);
    EXPECT_EQ(mo->z, c.z * U) << "the record is restored";
    EXPECT_EQ(mo->momz, c.momz * U);
    for (mobj_t* m : {mo, below, mo->target}) P_UnlinkMobjFromMap(m);
  }
}

// The floor of the room rises by a quarter unit per unit eastward.
class SlopedMove : public MobjContact {
 protected:
  void SetUp() override {
    MobjContact::SetUp();
    // The flag marks the floor as sloped and the plane gives its height as x / 4: 16 at x = 64 and
    // 10 at x = 40, the heights the table below is built on.
    Sectors[0].flags |= SECF_SLOPEDFLOOR;
    Sectors[0].floorplane = {-0.25f, 0.0f, 0.0f, 1.0f};
  }
};

// A player going downhill keeps its z and gets the difference as momentum: from 16 to a floor of
// 10 that is -6. Uphill, the move leaves a player's z at 10, while a monster is set on the new
// floor at 16 at once.
TEST_F(SlopedMove, PlayersFollowTheSlopeDownAndMonstersStandOnIt) {
  struct Case {
    const char* what;
    bool player;
    int32_t x, z, tox;
    int32_t wantz, wantmomz, wantsmooth;
  };
  const Case cases[] = {
      {"a player on the floor runs downhill", true, 64, 16, 40, 16, -6, 4},
      {"a player in the air keeps its momentum", true, 64, 30, 40, 30, 0, 4},
      {"a player uphill", true, 40, 10, 64, 10, 0, 4},
      {"a monster uphill is put on the floor", false, 40, 10, 64, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* mo = At(mover, c.x, 64, c.z);
    mo->z = c.z * U;
    // Lets the mover step over ledges, so the drop in the floor cannot refuse the move.
    mo->flags |= MF_DROPOFF;
    if (c.player) MakePlayer(mo);
    ASSERT_TRUE(P_TryMoveMobj(mo, c.tox * U, 64 * U));
    EXPECT_EQ(mo->z, c.wantz * U);
    EXPECT_EQ(mo->momz, c.wantmomz * U);
    // The monster's row also reads slot 0, which expects 0 because the previous row emptied the
    // slot.
    EXPECT_EQ(players[0].smoothcount, c.wantsmooth);
    P_UnlinkMobjFromMap(mo);
    players[0] = {};
  }
}

// The flag alone is not enough: a clip of 10 left from before is reset by a move over a floor that
// is not liquid.
TEST_F(MobjContact, FloorClipNeedsALiquidFloor) {
  mobj_t* mo = At(mover, 64);
  mo->flags2_ex = MF2_EX_FLOORCLIP;
  mo->floorclip = 10 * U;
  ASSERT_TRUE(P_TryMoveMobj(mo, 70 * U, 64 * U));
  EXPECT_EQ(mo->floorclip, 0) << "solid ground";
}

// A room with its north-west corner cut off by a diagonal wall from (64, 256)
// to (0, 192).
class CornerRule : public MobjContact {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {64, 256}, {0, 192}});
    return map;
  }
};

TEST_F(CornerRule, AWallOnlyUnderTheBoxCornerIsIgnoredForMonsters) {
  // Walls follow the order of the polygon's points, so index 3 runs from the fourth point to the
  // fifth. The assertion below stops the test if that order changes.
  line_t& diagonal = Lines[3];
  ASSERT_EQ(diagonal.Vertex1->x, 64 * U);
  struct Case {
    const char* what;
    int32_t x, y;
    bool player;
    int16_t lineflags;
    bool fits;
  };
  // At (40, 205) the box corner crosses the wall but the centre is 19 units
  // away from it, more than the radius of 16; at (30, 205) only 12.
  const Case cases[] = {
      {"a monster passes", 40, 205, false, 0, true},
      {"a player does not", 40, 205, true, 0, false},
      {"nor at a line with flag 0x1000", 40, 205, false, 0x1000, false},
      {"too close to the wall", 30, 205, false, 0, false},
  };
  // The wall lies on y = x + 192. For the centre (40, 205) the box corner at (24, 221) is 5 units
  // above that, outside the room, while the centre is 27 below it, or 27 / 1.414 = 19 measured
  // straight to the wall.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The line is shared by all cases, so its flags are written each time and the 0x1000 of one
    // case does not carry over.
    diagonal.flags = c.lineflags;
    mobj_t* mo = At(mover, 128, 128);
    mo->radius = 16 * U;
    if (c.player) MakePlayer(mo);
    EXPECT_EQ(P_CheckMobjPosition(mo, c.x * U, c.y * U), c.fits);
    P_UnlinkMobjFromMap(mo);
    players[0] = {};
  }
}

}  // namespace
