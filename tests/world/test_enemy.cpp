// Monsters' shared rules: the sound flood, the attack ranges, walking in
// eight directions, new chase directions, the searches and wandering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "strip_map.h"
#include "Base/m_config.h"
#include "world/info_enums.h"
#include "world/p_doors.h"
#include "world/p_enemy.h"
#include "world/p_level.h"
#include "world/p_uselines.h"

namespace {

// Checks the rules monsters share by calling them directly on small square or strip maps. A test
// spawns an actor, sets its direction, target or flags, often moves the random sequence to a
// chosen draw, then calls one function and reads the actor, the sectors or the random index. The
// functions build on one another: a new chase direction or a wander goes through the walk test,
// which goes through the single move. Fixtures with an empty SetUp need their Start called first,
// since it builds the map.
TEST(EnemyTables, StepsAndOpposites) {
  // Directions run counterclockwise from east = 0. A diagonal step is 47000 on both axes, slightly
  // more than the exact 65536 * 0.7071 = 46341.
  const fixed_t xs[8] = {65536, 47000, 0, -47000, -65536, -47000, 0, 47000};
  const fixed_t ys[8] = {0, 47000, 65536, 47000, 0, -47000, -65536, -47000};
  // The opposite is (d + 4) mod 8; the ninth entry, no direction, maps to itself.
  const int32_t opposites[9] = {4, 5, 6, 7, 0, 1, 2, 3, 8};
  for (int32_t d = 0; d < 8; d++) {
    EXPECT_EQ(DirStepX[d], xs[d]) << d;
    EXPECT_EQ(DirStepY[d], ys[d]) << d;
  }
  for (int32_t d = 0; d < 9; d++) EXPECT_EQ(OppositeDir[d], opposites[d]) << d;
}

// --- walking ---

using EnemyMove = TEnemyTest;

TEST_F(EnemyMove, NoDirectionFailsAndABadOneIsFatal) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  mo->movedir = DI_NODIR;
  EXPECT_FALSE(P_Move(mo));
  // One past DI_NODIR, the first value that is neither a direction nor none.
  mo->movedir = 9;
  EXPECT_EQ(FatalText([mo] { P_Move(mo); }), "P_Move(): Weird actor->movedir = 9");
}

TEST_F(EnemyMove, AWalkerStepsBySpeedAndLandsOnTheFloor) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  // Lifted and marked as floating, so that the test can tell that a completed step puts a walker
  // back on the floor and clears the mark.
  mo->z = 10 * U;
  mo->flags |= MF_INFLOAT;
  mo->movedir = DI_NORTHEAST;
  ASSERT_TRUE(P_Move(mo));
  EXPECT_EQ(mo->x, 128 * U + 8 * 47000);
  EXPECT_EQ(mo->y, 128 * U + 8 * 47000);
  EXPECT_EQ(mo->z, 0);
  EXPECT_FALSE(mo->flags & MF_INFLOAT);
}

TEST_F(EnemyMove, TryWalkDrawsTheMoveCount) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  mo->movedir = DI_EAST;
  // The move must not draw before the count does, or another number would be used; 0x5B & 15 is
  // 11.
  AdvanceTo(P_Random, 0x5B);
  ASSERT_TRUE(P_TryWalk(mo));
  EXPECT_EQ(mo->movecount, 0x5B & 15);
}

// Two rooms joined by line 2, whose special and flags each test sets before
// the map is built.
class TEnemyAtALine : public TEnemyTest {
 protected:
  virtual std::vector<TStripRoom> Rooms() const = 0;
  TMapBuilder Map() override {
    TMapBuilder map = StripMap(Rooms());
    map.lines[2].special = special;
    map.lines[2].flags |= flags;
    return map;
  }
  void SetUp() override {}
  void Start(int16_t linespecial, int16_t lineflags) {
    special = linespecial;
    flags = lineflags;
    TEnemyTest::SetUp();
  }
  mobj_t* Walker(fixed_t x, int32_t dir) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, x, 128 * U);
    mo->movedir = dir;
    return mo;
  }
  int16_t special = 0;
  int16_t flags = 0;
};

// A room and a ledge 64 units up east of it.
class EnemyLedge : public TEnemyAtALine {
 protected:
  // The values are the room's east edge, floor and ceiling. The ledge is too high to step onto,
  // but its gap of 136 leaves room for a floater.
  std::vector<TStripRoom> Rooms() const override { return {{256, 0, 200}, {512, 64, 200}}; }
  mobj_t* AtTheLedge() { return Walker(240 * U, DI_EAST); }
};

TEST_F(EnemyLedge, AFloaterRisesTowardTheFloorItCannotStepOnto) {
  Start(0, 0);
  mobj_t* mo = AtTheLedge();
  mo->flags |= MF_FLOAT;
  // True although x stays: rising 4 units toward the ledge counts as progress.
  ASSERT_TRUE(P_Move(mo));
  EXPECT_EQ(mo->x, 240 * U);
  EXPECT_EQ(mo->z, 4 * U);
  EXPECT_TRUE(mo->flags & MF_INFLOAT);
  EXPECT_FALSE(P_Move(Spawn(monster, ONFLOORZ, 240 * U, 60 * U)));  // no direction
}

TEST_F(EnemyLedge, AWalkerBlockedByASpecialLineTriesToUseIt) {
  Start(0, ML_SCRIPTTRIGGER);
  // Static, so that the hook below reaches it without a capture.
  static std::vector<int32_t> events;
  events.clear();
  PS_EventUseLine = [](mobj_t*, int32_t line, int32_t side) { events.push_back(line * 10 + side); };
  mobj_t* mo = AtTheLedge();
  EXPECT_FALSE(P_Move(mo));  // the line carries no use
  EXPECT_EQ(mo->movedir, DI_NODIR);
  EXPECT_EQ(events, std::vector<int32_t>{21});  // line 2, from its back
  // The blocked move cleared the direction; without a new one the next call would fail before it
  // reached the line.
  mo->movedir = DI_EAST;
  mo->flags2_ex |= MF2_EX_DONTRUNSCRIPTS;
  P_Move(mo);
  EXPECT_EQ(events.size(), 1u);
  PS_EventUseLine = nullptr;
}

TEST_F(EnemyLedge, AWalkerBlockedByAUsableLineAnswersTrue) {
  Start(1, 0);  // a manual door: the ledge's ceiling rises
  mobj_t* mo = AtTheLedge();
  // True here means that a line was used, not that the actor moved. The direction is cleared all
  // the same, so a caller can't take the answer as a step made.
  EXPECT_TRUE(P_Move(mo));
  EXPECT_EQ(mo->movedir, DI_NODIR);
  EXPECT_EQ(mo->x, 240 * U);
}

// A shut door (room 0, floor and ceiling 0) west of the monster's room,
// the back sector of line 2.
class EnemyDoor : public TEnemyAtALine {
 protected:
  std::vector<TStripRoom> Rooms() const override { return {{256, 0, 0}, {512, 0, 128}}; }
  mobj_t* AtTheDoor() { return Walker(272 * U, DI_WEST); }
};

TEST_F(EnemyDoor, AWalkerBumpingIntoAShutDoorOpensIt) {
  Start(1, 0);
  mobj_t* mo = AtTheDoor();
  EXPECT_TRUE(P_Move(mo));
  EXPECT_EQ(mo->x, 272 * U) << "the door is still shut this tic";
  ASSERT_NE(Sectors[0].ceilingdata, nullptr);
  EXPECT_EQ(static_cast<thinker_t*>(Sectors[0].ceilingdata)->function, P_DoorThink);
}

TEST_F(EnemyDoor, ALineThatBlocksMonstersKeepsItsDoorShut) {
  Start(1, 0x0002);  // blocks monsters
  // The special is still on the line, but a line that refuses the monster is not used, so the move
  // simply fails.
  EXPECT_FALSE(P_Move(AtTheDoor()));
  EXPECT_EQ(Sectors[0].ceilingdata, nullptr);
}

TEST_F(EnemyDoor, AnImpassableLineKeepsItsDoorShut) {
  Start(1, 0x0001);  // impassable
  EXPECT_FALSE(P_Move(AtTheDoor()));
  EXPECT_EQ(Sectors[0].ceilingdata, nullptr);
}

TEST_F(EnemyDoor, AShutScriptLineStillTellsTheScripts) {
  Start(0, ML_SCRIPTTRIGGER);
  static std::vector<int32_t> events;
  events.clear();
  PS_EventUseLine = [](mobj_t*, int32_t line, int32_t) { events.push_back(line); };
  // Telling the scripts does not count as a use: without a special that works the answer stays
  // false.
  EXPECT_FALSE(P_Move(AtTheDoor()));
  EXPECT_EQ(events, std::vector<int32_t>{2});
  PS_EventUseLine = nullptr;
}

// --- chase directions ---

using EnemyChaseDir = TEnemyTest;

TEST_F(EnemyChaseDir, NeedsATarget) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  EXPECT_EQ(FatalText([mo] { P_NewChaseDir(mo); }), "P_NewChaseDir(): called with no target");
}

// An axis counts once the target is more than 10 units off along it: at exactly 10 the actor goes
// straight, one fixed-point step more makes it a diagonal. A frightened actor takes the reverse,
// so a target to the north-east sends it south-west.
TEST_F(EnemyChaseDir, TheDeadZoneAndTheDiagonals) {
  const struct {
    fixed_t dx, dy;
    bool frightened;
    int32_t dir;
  } cases[] = {
      {10 * U, 100 * U, false, DI_NORTH},       {10 * U + 1, 100 * U, false, DI_NORTHEAST},
      {-10 * U, 100 * U, false, DI_NORTH},      {-10 * U - 1, 100 * U, false, DI_NORTHWEST},
      {100 * U, -10 * U, false, DI_EAST},       {100 * U, -10 * U - 1, false, DI_SOUTHEAST},
      {10 * U + 1, 100 * U, true, DI_SOUTHWEST}, {-100 * U, 0, true, DI_EAST},
  };
  for (const auto& c : cases) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
    mo->target = Spawn(monster, ONFLOORZ, 128 * U + c.dx, 128 * U + c.dy);
    // Not solid, so that the target cannot block the step toward it.
    mo->target->flags &= ~MF_SOLID;
    if (c.frightened) mo->flags2_ex |= MF2_EX_FRIGHTENED;
    // With no old direction, no turn is ruled out as a way straight back.
    mo->movedir = DI_NODIR;
    P_NewChaseDir(mo);
    EXPECT_EQ(mo->movedir, c.dir) << c.dx << "," << c.dy << (c.frightened ? " frightened" : "");
    // Both go, as the next case spawns its actor on the same spot.
    A_RemoveSelf(mo->target, nullptr, nullptr);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(EnemyChaseDir, TheSweepOrderFollowsTheDraw) {
  // A target straight ahead within the dead zone leaves only the sweep: an
  // odd draw starts east, an even one south-east.
  for (const uint8_t draw : {uint8_t{7}, uint8_t{8}}) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
    mo->target = Spawn(monster, ONFLOORZ, 130 * U, 130 * U);
    mo->target->flags &= ~MF_SOLID;
    mo->movedir = DI_NODIR;
    // The swap draw comes first, then the sweep's.
    int32_t skip = 0;
    // Looks for a place in the sequence where the second draw has the wanted parity and the first
    // is at most 200. The values 7 and 8 matter just as odd and even.
    for (;; skip++) {
      M_ResetRandom();
      for (int32_t i = 0; i < skip; i++) P_Random();
      const uint8_t swap = P_Random();
      const uint8_t sweep = P_Random();
      if ((sweep & 1) == (draw & 1) && swap <= 200) break;
    }
    // The search used up the two draws, so the sequence is wound to the same place again.
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_Random();
    P_NewChaseDir(mo);
    EXPECT_EQ(mo->movedir, (draw & 1) ? DI_EAST : DI_SOUTHEAST) << int(draw);
    A_RemoveSelf(mo->target, nullptr, nullptr);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// --- the missile range ---

class EnemyMissileRange : public TEnemyTest {
 protected:
  // Wide enough for the farthest target, at 40 + 1000 = 1040.
  TMapBuilder Map() override { return Square(1100); }
  // The actor of the type with its target the distance east.
  mobj_t* Pair(int32_t type, fixed_t distance) {
    mobj_t* mo = Spawn(type, ONFLOORZ, 40 * U, 128 * U);
    mo->reactiontime = 0;
    mo->target = Spawn(monster, ONFLOORZ, 40 * U + distance, 128 * U);
    return mo;
  }
};

// The least draw is the distance less 64, and less another 128 for a type without a melee attack,
// capped at 200: 264 gives 200 or 72. MT_CYBORG halves it and caps it at 160: (300 - 64) / 2 =
// 118. MT_UNDEAD also halves it but holds fire below 196: 259 - 64 = 195 is too near, 260 gives
// 98. MT_VILE holds fire beyond 896, so 960 is its last distance. At 50 the result is below 0 and
// every draw fires.
TEST_F(EnemyMissileRange, DistanceAgainstTheDraw) {
  const int32_t nomelee = NewType("Shooter");
  mobjinfo[nomelee].Flags = mobjinfo[monster].Flags;
  for (const int32_t type : {int32_t{MT_VILE}, int32_t{MT_UNDEAD}, int32_t{MT_CYBORG}}) Author(type);
  // Above 255, so no draw reaches it.
  constexpr int32_t NEVER = 1000;
  const struct {
    int32_t type;
    int32_t units;
    int32_t least;  // the smallest draw that fires
  } cases[] = {
      {monster, 264, 200},   {monster, 200, 136},   {monster, 1000, 200},   {nomelee, 264, 72},
      {MT_CYBORG, 384, 160}, {MT_CYBORG, 1000, 160}, {MT_CYBORG, 300, 118}, {MT_UNDEAD, 259, NEVER},
      {MT_UNDEAD, 260, 98},  {MT_UNDEAD, 464, 200},  {MT_VILE, 961, NEVER},  {MT_VILE, 960, 200},
      {monster, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.units);
    mobj_t* mo = Pair(c.type, c.units * U);
    AtEveryDraw([mo] { return P_CheckMissileRange(mo); }, [&c](uint8_t draw) { return draw >= c.least; });
    A_RemoveSelf(mo->target, nullptr, nullptr);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// These answers come before the draw. A fresh hit fires back even with reaction time left and uses
// up its flag, so the second call is held back; two friends do not fire at each other.
TEST_F(EnemyMissileRange, HitReactionAndAllies) {
  mobj_t* mo = Pair(monster, 900 * U);
  mo->flags |= MF_JUSTHIT;
  mo->reactiontime = 5;
  const int32_t before = P_RandomIndex();
  EXPECT_TRUE(P_CheckMissileRange(mo));
  EXPECT_FALSE(mo->flags & MF_JUSTHIT);
  EXPECT_FALSE(P_CheckMissileRange(mo));  // the reaction time holds it back
  mo->reactiontime = 0;
  mo->flags2_ex |= MF2_EX_FRIEND;
  mo->target->flags2_ex |= MF2_EX_FRIEND;
  EXPECT_FALSE(P_CheckMissileRange(mo));
  EXPECT_EQ(P_RandomIndex(), before);  // none of these drew
}

// --- the sound flood ---

// Four rooms in a row, the lines between them by room: 2, 5, 8.
class EnemyNoise : public TEnemyTest {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map = StripMap(rooms);
    for (const int32_t line : blocking) map.lines[static_cast<size_t>(line)].flags |= 0x0040;
    return map;
  }
  void SetUp() override {}
  void Start(std::vector<TStripRoom> strip, std::vector<int32_t> soundblocks) {
    rooms = std::move(strip);
    blocking = std::move(soundblocks);
    TEnemyTest::SetUp();
  }
  // The traversal count of each room the last alert reached, 0 elsewhere.
  static std::vector<int32_t> Heard() {
    // Counts of earlier floods stay in the sectors; the stamp tells which ones belong to the last
    // alert.
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < NumSectors; i++)
      counts.push_back(Sectors[i].validcount == checkstamp ? Sectors[i].soundtraversed : 0);
    return counts;
  }
  std::vector<TStripRoom> rooms;
  std::vector<int32_t> blocking;
};

TEST_F(EnemyNoise, OneSoundBlockLinePassesTheSecondStops) {
  Start({{256}, {512}, {768}, {1024}}, {2, 8});
  mobj_t* ship = Spawn(monster, ONFLOORZ, 100 * U, 128 * U);
  P_NoiseAlert(ship, ship);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{1, 2, 2, 0}));
  for (int32_t i = 0; i < 3; i++) EXPECT_EQ(P_SectorSoundTarget(&Sectors[i]), ship) << i;
  EXPECT_EQ(P_SectorSoundTarget(&Sectors[3]), nullptr);
}

TEST_F(EnemyNoise, AClosedDoorStopsTheSound) {
  Start({{256}, {512, 0, 0}, {768}}, {});
  mobj_t* ship = Spawn(monster, ONFLOORZ, 100 * U, 128 * U);
  P_NoiseAlert(ship, ship);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{1, 0, 0}));
}

// The first alert left room 0 at 1, lower than the 2 the second brings. The older count must not
// turn the newer sound away.
TEST_F(EnemyNoise, ALaterAlertFromTheFarSideTakesOver) {
  Start({{256}, {512}}, {2});
  mobj_t* first = Spawn(monster, ONFLOORZ, 100 * U, 128 * U);
  mobj_t* second = Spawn(monster, ONFLOORZ, 400 * U, 128 * U);
  P_NoiseAlert(first, first);
  P_NoiseAlert(second, second);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(P_SectorSoundTarget(&Sectors[0]), second);
  A_RemoveSelf(second, nullptr, nullptr);
  EXPECT_EQ(P_SectorSoundTarget(&Sectors[0]), nullptr);  // a removed target is gone
}

// --- looking for players ---

class EnemyLook : public TEnemyTest {
 protected:
  TMapBuilder Map() override { return Square(512); }
};

TEST_F(EnemyLook, WithoutPlayersTheSearchEnds) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  continueafterplayerdeath = false;
  EXPECT_FALSE(P_LookForPlayers(mo, true));
  continueafterplayerdeath = true;
}

// A search examines two players in the game and stops at the third, leaving lastlook there. From 1
// it sees the dead slots 1 and 2 and stops at 3, where the next call begins and finds a living
// one.
TEST_F(EnemyLook, TwoPlayersAtATimeFromTheLastLook) {
  for (int32_t n = 0; n < 4; n++) LivingShip(n, (100 + 60 * n) * U, 400 * U);
  players[1].health = players[2].health = 0;
  mobj_t* mo = Spawn(monster, ONFLOORZ, 256 * U, 100 * U);
  mo->lastlook = 1;
  EXPECT_FALSE(P_LookForPlayers(mo, true));  // slots 1 and 2 are dead
  EXPECT_EQ(mo->lastlook, 3);
  EXPECT_TRUE(P_LookForPlayers(mo, true));
  EXPECT_EQ(mo->target, players[3].mo);
}

// Melee range is 64 units inclusive, so one fixed-point step more hides a ship behind the actor.
// Looking all around lifts that limit, but not the patrol range.
TEST_F(EnemyLook, BehindOnlyWithinMeleeRangeAndInsideThePatrolRange) {
  const struct {
    fixed_t behind;  // units west of an actor facing east
    bool allaround;
    uint32_t patrol;  // 0: no patrol range
    bool found;
  } cases[] = {
      {64 * U, false, 0, true},  {64 * U + 1, false, 0, false}, {200 * U, true, 0, true},
      {200 * U, true, 150, false}, {100 * U, true, 150, true},
  };
  for (const auto& c : cases) {
    mobj_t* ship = LivingShip(0, 300 * U - c.behind, 256 * U);
    mobj_t* mo = Spawn(monster, ONFLOORZ, 300 * U, 256 * U);
    mo->angle = 0;
    mo->lastlook = 0;  // slot 0 is not the stop slot
    if (c.patrol) {
      mo->flags3_ex |= MF3_EX_LIMITPATROLRANGE;
      mo->patrolrange = static_cast<int32_t>(c.patrol) * U;
    }
    EXPECT_EQ(P_LookForPlayers(mo, c.allaround), c.found) << c.behind << " " << c.allaround << " " << c.patrol;
    A_RemoveSelf(mo, nullptr, nullptr);
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

// The actor of the same kind is nearer, 44 units against 144, so picking the rival shows that kind
// goes before distance.
TEST_F(EnemyLook, AfterThePlayersDeathMonstersFightEachOther) {
  mobj_t* ship = LivingShip(0, 60 * U, 60 * U);
  players[0].health = 0;
  ship->flags &= ~MF_SHOOTABLE;
  mobj_t* mo = Spawn(monster, ONFLOORZ, 256 * U, 256 * U);
  const int32_t other = NewType("Other");
  mobjinfo[other].Flags = mobjinfo[monster].Flags;
  mobj_t* same = Spawn(monster, ONFLOORZ, 300 * U, 256 * U);
  mobj_t* rival = Spawn(other, ONFLOORZ, 400 * U, 256 * U);
  AdvanceTo(P_Random, 101);  // the rival is not skipped
  ASSERT_TRUE(P_LookForPlayers(mo, false));
  EXPECT_EQ(mo->target, rival);  // its own kind is spared
  (void)same;
  // A demo or a network game carries no such setting: nobody fights on.
  for (bool* flag : {&demoplayback, &demorecording, &config_netgame}) {
    // Cleared so that a target left from the search before can't hide a failure.
    mo->target = nullptr;
    *flag = true;
    AdvanceTo(P_Random, 101);
    EXPECT_FALSE(P_LookForPlayers(mo, false));
    *flag = false;
    EXPECT_EQ(mo->target, nullptr);
  }
}

// The actors differ in type as well as in side, so sparing one's own kind does not decide the
// outcome.
TEST_F(EnemyLook, FriendsLookForMonstersAndOthersForFriends) {
  LivingShip(0, 60 * U, 60 * U);
  mobj_t* buddy = Spawn(monster, ONFLOORZ, 256 * U, 256 * U);
  buddy->flags2_ex |= MF2_EX_FRIEND;
  const int32_t other = NewType("Other");
  mobjinfo[other].Flags = mobjinfo[monster].Flags;
  mobj_t* foe = Spawn(other, ONFLOORZ, 400 * U, 256 * U);
  AdvanceTo(P_Random, 101);  // the foe is not skipped
  ASSERT_TRUE(P_LookForTargets(buddy, true));
  EXPECT_EQ(buddy->target, foe);  // the ship is its ally
  AdvanceTo(P_Random, 8);  // below 20: friends first
  ASSERT_TRUE(P_LookForTargets(foe, true));
  EXPECT_EQ(foe->target, buddy);
}

// --- wandering ---

using EnemyWander = TEnemyTest;

TEST_F(EnemyWander, InactiveDoesNothing) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  mo->flags3_ex |= MF3_EX_INACTIVE;
  mo->movedir = DI_EAST;
  mo->movecount = 3;
  A_Wander(mo, nullptr, nullptr);
  EXPECT_EQ(mo->movecount, 3);
  EXPECT_EQ(mo->x, 128 * U);
}

// The angle first snaps down to a multiple of 45 degrees, ANG90, then turns one step of 45 toward
// the move direction, east, giving ANG45. The count goes from 3 to 2, so the direction is kept and
// the actor walks 8 units.
TEST_F(EnemyWander, SnapsTurnsAndSteps) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  mo->angle = ANG90 + 12345;  // north, a little off
  mo->movedir = DI_EAST;
  mo->movecount = 3;
  mo->threshold = 2;
  A_Wander(mo, nullptr, nullptr);
  EXPECT_EQ(mo->angle, ANG45);
  EXPECT_EQ(mo->movecount, 2);
  EXPECT_EQ(mo->threshold, 1);
  EXPECT_EQ(mo->x, 136 * U);
}

TEST_F(EnemyWander, ARandomDirectionWhenTheCountRunsOut) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 128 * U, 128 * U);
  mo->movedir = DI_EAST;
  mo->movecount = 0;
  // A single play draw is allowed for the whole call, so the direction itself must not come from
  // P_Random. The count's range of 5 to 20 is 5 plus a draw of 0 to 15.
  const int32_t play = P_RandomIndex();
  A_Wander(mo, nullptr, nullptr);
  EXPECT_NE(mo->movedir, DI_NODIR);
  EXPECT_GE(mo->movecount, 5);
  EXPECT_LE(mo->movecount, 20);
  // The walk test that found it drew the count from the play cursor.
  EXPECT_EQ(P_RandomIndex(), play + 1);
}

}  // namespace
