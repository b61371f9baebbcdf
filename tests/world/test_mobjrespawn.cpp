/*
 * Tests how things come back into the map: pickups through a queue, and dead monsters through
 * their own thinker. A_RemoveSelf puts a pickup's spawn point in the queue, and
 * P_RespawnQueuedItems later takes entries from the tail once they have waited long enough. The
 * tests set the level time and game mode by hand, and place the random sequence with AdvanceTo so
 * that the outcome of a draw is known.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/m_random.h"
#include "mobj_fixture.h"

namespace {

class MobjRespawn : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    pickup = NewType("Pickup");
    mobjinfo[pickup].Flags = MF_SPECIAL;
    // A returning pickup finds its type by this number, so it must match the default ednum in
    // Pickup.
    mobjinfo[pickup].KurnEdNum = 7001;
  }
  // A pickup spawned for its map thing.
  mobj_t* Pickup(int16_t x, int16_t y, int16_t angle = 90, int16_t ednum = 7001) {
    mapthing_t thing{};
    thing.x = x;
    thing.y = y;
    thing.angle = angle;
    thing.type = ednum;
    thing.options = 7;
    mobj_t* mo = Spawn(pickup, ONFLOORZ, x * U, y * U, &thing);
    // The respawn works from the object's spawn point, so it is stored here in full. A test can
    // pass an ednum that differs from the type's own.
    mo->spawnpoint = thing;
    return mo;
  }
  int32_t pickup = 0;
};

TEST_F(MobjRespawn, RemovedPickupReturnsAfter1050Tics) {
  deathmatch = 2;
  leveltime = 100;
  A_RemoveSelf(Pickup(30, 40), nullptr, nullptr);
  ASSERT_EQ(ItemRespawnHead, 1);
  // Removed at 100, the pickup has waited 1049 tics here and is not due. One tic later, at 1150,
  // it is.
  leveltime = 100 + 1049;
  P_RespawnQueuedItems();
  EXPECT_TRUE(OfType(pickup).empty());
  EXPECT_TRUE(OfType(MT_IFOG).empty());
  leveltime = 100 + 1050;
  P_RespawnQueuedItems();
  ASSERT_EQ(OfType(pickup).size(), 1u);
  const mobj_t* back = OfType(pickup)[0];
  EXPECT_EQ(back->x, 30 * U);
  EXPECT_EQ(back->y, 40 * U);
  EXPECT_EQ(back->angle, 0x40000000u);
  EXPECT_EQ(back->spawnpoint.type, 7001);
  EXPECT_EQ(back->spawnpoint.angle, 90);
  ASSERT_EQ(OfType(MT_IFOG).size(), 1u);
  EXPECT_EQ(OfType(MT_IFOG)[0]->x, 30 * U);
  EXPECT_EQ(ItemRespawnTail, 1);
}

TEST_F(MobjRespawn, PreciseAngleAndAngleRules) {
  struct Case {
    int32_t degrees;
    bool precise;
    angle_t want;
  };
  // Without precision, degrees are cut down to a multiple of 45, so 100 gives the angle of 90.
  // With it, each degree counts as 11930464, the whole part of 2^32 / 360: 90 gives 1073741760,
  // and 360 gives 4294967040, which is 256 short of a full turn.
  for (const Case c : {Case{90, true, 1073741760u}, Case{90, false, 0x40000000u}, Case{100, false, 0x40000000u},
                       Case{315, false, 0xE0000000u}, Case{-90, true, 0u - 1073741760u}, Case{360, true, 4294967040u}})
    EXPECT_EQ(P_SpawnAngle(c.degrees, c.precise), c.want) << c.degrees << " " << c.precise;

  deathmatch = 2;
  mobjinfo[pickup].Flags2_ex = MF2_EX_PRECISESPAWNANGLE;
  A_RemoveSelf(Pickup(30, 40), nullptr, nullptr);
  leveltime = 1050;
  P_RespawnQueuedItems();
  ASSERT_EQ(OfType(pickup).size(), 1u);
  EXPECT_EQ(OfType(pickup)[0]->angle, 1073741760u);
}

TEST_F(MobjRespawn, OnlyInDeathmatchTwoAndOnePerTic) {
  for (int16_t i = 0; i < 3; i++) A_RemoveSelf(Pickup(10 + i, 10), nullptr, nullptr);
  // By now all three entries are overdue, so only the mode and the limit of one per call can hold
  // them back.
  leveltime = 5000;
  for (const int32_t mode : {0, 1}) {
    deathmatch = mode;
    P_RespawnQueuedItems();
    EXPECT_TRUE(OfType(pickup).empty()) << mode;
  }
  deathmatch = 2;
  P_RespawnQueuedItems();
  EXPECT_EQ(OfType(pickup).size(), 1u);
  P_RespawnQueuedItems();
  EXPECT_EQ(OfType(pickup).size(), 2u);
}

TEST_F(MobjRespawn, WhatIsNotQueued) {
  struct Case {
    int32_t type;
    uint32_t flags;
    bool queued;
  };
  const int32_t plain = NewType("Plain");
  for (const Case c : {Case{pickup, MF_SPECIAL, true}, Case{pickup, MF_SPECIAL | MF_DROPPED, false},
                       Case{MT_INV, MF_SPECIAL, false}, Case{MT_INS, MF_SPECIAL, false}, Case{plain, 0, false}}) {
    SCOPED_TRACE(c.type);
    // Empties the queue so that a head of 1 means this row's object was queued. An object that
    // isn't queued must still be removed.
    P_ClearItemRespawnQueue();
    mobj_t* mo = Spawn(c.type);
    mo->flags = c.flags;
    A_RemoveSelf(mo, nullptr, nullptr);
    EXPECT_EQ(ItemRespawnHead, c.queued ? 1 : 0);
    EXPECT_TRUE(P_MobjRemoved(mo));
  }
}

// The queue is a ring of 128 places that holds at most 127 entries, since equal head and tail mean
// it is empty. The 128th entry wraps the head from 127 to 0, where it meets the tail, so the tail
// moves on to 1 and the entry with x 0 is lost.
TEST_F(MobjRespawn, The128thQueuedPickupDropsTheOldest) {
  for (int16_t i = 0; i < 127; i++) A_RemoveSelf(Pickup(i, 0), nullptr, nullptr);
  EXPECT_EQ(ItemRespawnHead, 127);
  EXPECT_EQ(ItemRespawnTail, 0);
  A_RemoveSelf(Pickup(127, 0), nullptr, nullptr);
  EXPECT_EQ(ItemRespawnHead, 0);
  EXPECT_EQ(ItemRespawnTail, 1);
  deathmatch = 2;
  leveltime = 2000;
  P_RespawnQueuedItems();
  ASSERT_EQ(OfType(pickup).size(), 1u);
  EXPECT_EQ(OfType(pickup)[0]->x, 1 * U) << "the entry of x 0 was lost";
}

TEST_F(MobjRespawn, EntryOfNoEditorNumberIsDropped) {
  deathmatch = 2;
  // No type has the number 9999. The first call uses up this entry without spawning anything, and
  // the good entry behind it waits for the next call.
  A_RemoveSelf(Pickup(30, 40, 0, 9999), nullptr, nullptr);
  A_RemoveSelf(Pickup(50, 60), nullptr, nullptr);
  leveltime = 1050;
  P_RespawnQueuedItems();
  EXPECT_TRUE(OfType(pickup).empty());
  EXPECT_EQ(ItemRespawnTail, 1);
  P_RespawnQueuedItems();
  ASSERT_EQ(OfType(pickup).size(), 1u);
  EXPECT_EQ(OfType(pickup)[0]->x, 50 * U);
}

// A dead monster that waited long enough: forever state, move count 419, a
// level time that is a multiple of 32.
class NightmareRespawn : public TMobjTest {
 protected:
  // The corpse lies at 200, 200, far from its spawn point at 40, 50, so the tests can tell old and
  // new places apart. Clearing MF_UNUSED2 puts it past its spawn tic, and the thinker's next tic
  // raises the move count from 419 to 420.
  void SetUp() override {
    TMobjTest::SetUp();
    respawnmonsters = true;
    monster = NewType("Monster");
    mobjinfo[monster].Flags = MF_COUNTKILL | MF_SOLID;
    dead = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
    dead->spawnpoint = {};
    dead->spawnpoint.x = 40;
    dead->spawnpoint.y = 50;
    dead->spawnpoint.angle = 180;
    dead->spawnpoint.options = 8 | 0x400;
    dead->flags2_ex |= MF2_EX_FRIEND;
    dead->flags &= ~MF_UNUSED2;
    dead->movecount = 419;
    leveltime = 64;
  }
  int32_t monster = 0;
  mobj_t* dead = nullptr;
};

TEST_F(NightmareRespawn, MonsterReturnsAtItsSpawnPoint) {
  // A draw of 4 lets the respawn go ahead, while the later tests use 200, which refuses it.
  AdvanceTo(P_Random, 4);
  P_MobjThinker(&dead->thinker);
  EXPECT_TRUE(P_MobjRemoved(dead));
  const auto born = OfType(monster);
  ASSERT_EQ(born.size(), 1u);
  EXPECT_EQ(born[0]->x, 40 * U);
  EXPECT_EQ(born[0]->y, 50 * U);
  EXPECT_EQ(born[0]->angle, 0x80000000u);
  EXPECT_EQ(born[0]->reactiontime, 18);
  // These two flags come from the spawn point's options, 8 | 0x400. The friend flag is carried
  // over from the dead monster, whose options don't change.
  EXPECT_TRUE(born[0]->flags & MF_AMBUSH);
  EXPECT_TRUE(born[0]->flags3_ex & MF3_EX_INACTIVE);
  EXPECT_TRUE(born[0]->flags2_ex & MF2_EX_FRIEND);
  EXPECT_EQ(born[0]->spawnpoint.options, 8 | 0x400);
  const auto fogs = OfType(MT_TFOG);
  // One fog appears where the corpse lay and one at the spawn point, in that order.
  ASSERT_EQ(fogs.size(), 2u);
  EXPECT_EQ(fogs[0]->x, 200 * U);
  EXPECT_EQ(fogs[1]->x, 40 * U);
}

TEST_F(NightmareRespawn, OnlyWhenTheSpawnPointIsFree) {
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t x;
    bool respawned;
  };
  // The monster would return at x 40. A solid object 10 units away blocks it, one 41 units away
  // doesn't, and a pickup is no obstacle.
  for (const Case c : {Case{"a solid object on the spot", MF_SOLID, 50, false},
                       Case{"a pickup on the spot", MF_SPECIAL, 50, true},
                       Case{"a solid object beside it", MF_SOLID, 81, true}}) {
    SCOPED_TRACE(c.what);
    mobj_t* corpse = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
    corpse->spawnpoint = dead->spawnpoint;
    mobj_t* occupant = Spawn(NewType("Occupant"), ONFLOORZ, c.x * U, 50 * U);
    occupant->flags = c.flags;
    // Called directly, so the waiting time and the random draw play no part.
    P_NightmareRespawn(corpse);
    EXPECT_EQ(P_MobjRemoved(corpse), c.respawned);
    const auto monsters = OfType(monster);
    // The monster from SetUp, and a corpse that was refused, are still at x 200, so only those at
    // x 40 are counted.
    EXPECT_EQ(std::count_if(monsters.begin(), monsters.end(), [](const mobj_t* mo) { return mo->x == 40 * U; }),
              c.respawned ? 1 : 0);
    EXPECT_EQ(OfType(MT_TFOG).empty(), !c.respawned);
    // Removes what this row left behind, apart from the monster from SetUp, so the next row finds
    // the spot free and no fog.
    for (mobj_t* mo : OfType(MT_TFOG)) A_RemoveSelf(mo, nullptr, nullptr);
    A_RemoveSelf(occupant, nullptr, nullptr);
    for (mobj_t* mo : OfType(monster))
      if (mo != dead) A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(NightmareRespawn, ConditionsDrawOnlyWhenTheEarlierOnesHold) {
  struct Case {
    int32_t movecount;
    int32_t leveltime;
    bool respawnmonsters;
    bool draws;
  };
  // Each of the first three rows breaks one condition: a move count that only reaches 419, a level
  // time that is no multiple of 32, and respawning turned off.
  for (const Case c : {Case{418, 64, true, false}, Case{419, 65, true, false}, Case{419, 64, false, false},
                       Case{419, 64, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.movecount << " " << c.leveltime << " " << c.respawnmonsters);
    AdvanceTo(P_Random, 200);  // a draw that refuses
    dead->movecount = c.movecount;
    leveltime = c.leveltime;
    respawnmonsters = c.respawnmonsters;
    P_MobjThinker(&dead->thinker);
    // The next draw is set to be 200. If the thinker drew nothing, this call gets it; if it did
    // draw, this call gets the value after it. An extra or missing draw would shift every later
    // random result.
    EXPECT_EQ(P_Random() == 200, !c.draws);
    EXPECT_FALSE(P_MobjRemoved(dead));
  }
}

TEST_F(NightmareRespawn, HighDrawKeepsTheMonsterDead) {
  AdvanceTo(P_Random, 200);
  P_MobjThinker(&dead->thinker);
  EXPECT_FALSE(P_MobjRemoved(dead));
  // The count still goes up when the draw refuses.
  EXPECT_EQ(dead->movecount, 420);
}

}  // namespace
