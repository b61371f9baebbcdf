// Death: the corpse's flags, kills and frags, death states, the events and
// the dropped item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/tables.h"
#include "player_fixture.h"
#include "slab_map.h"
#include "world/p_3dfloors.h"
#include "world/p_interaction.h"

namespace {

// The hooks set in SetUp capture nothing and so cannot reach the fixture. They record here
// instead, and SetUp empties both variables for each test.
std::vector<std::string> Events;
int32_t AutomapCloses = 0;

class Death : public TPlayerTest {
 protected:
  void SetUp() override {
    TPlayerTest::SetUp();
    Events.clear();
    AutomapCloses = 0;
    // The texts keep the order of the calls and whether there was a killer, so a single comparison
    // checks both.
    PS_EventPlayerDied = [](int32_t n, mobj_t* killer) { Events.push_back("player " + std::to_string(n) + (killer ? " by" : "")); };
    PS_EventActorDied = [](mobj_t* actor, mobj_t* killer) {
      Events.push_back(std::string("actor") + (actor->player ? " ship" : "") + (killer ? " by" : ""));
    };
    P_AutomapClose = [] { AutomapCloses++; };
    death = NewState(10, 0);
    xdeath = NewState(10, 0);
  }
  // The hooks and the compatibility switch are global and would otherwise stay set for later
  // tests.
  void TearDown() override {
    PS_EventPlayerDied = nullptr;
    PS_EventActorDied = nullptr;
    P_AutomapClose = nullptr;
    compatibilitymode = false;
    TPlayerTest::TearDown();
  }
  // Every monster gets the shared death state, which lasts 10 tics unless a test changes it. The
  // extreme death state is left to the tests that need one.
  mobj_t* Monster(uint32_t flags = MF_SHOOTABLE | MF_SOLID) {
    const int32_t type = NewType("Monster");
    mobjinfo[type].SpawnHealth = 50;
    mobjinfo[type].DeathState = death;
    mobjinfo[type].Flags = flags;
    return Spawn(type, 0, 160 * U, 64 * U);
  }

  int32_t death = -1, xdeath = -1;
};

TEST_F(Death, TheCorpseFallsFlatAndStopsFlying) {
  mobj_t* mo = Monster(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY | MF_NOGRAVITY | MF_SOLID);
  mo->flags3_ex = MF3_EX_FLOORBOUNCE | MF3_EX_CEILINGBOUNCE | MF3_EX_WALLBOUNCE | MF3_EX_NOCRASH;
  mo->flags2_ex = MF2_EX_PASSMOBJ | MF2_EX_FLOORCLIP;
  P_KillMapObject(nullptr, mo);
  // Restricts the comparison to the flags that death is expected to change or keep. A monster's
  // corpse stays solid, unlike a player's.
  const uint32_t watched = MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY | MF_NOGRAVITY | MF_SOLID | MF_CORPSE | MF_DROPOFF;
  EXPECT_EQ(mo->flags & watched, MF_SOLID | MF_CORPSE | MF_DROPOFF);
  // The three bounce flags go, but the fourth flag of the word stays, so death must clear single
  // bits and not the whole word.
  EXPECT_EQ(mo->flags3_ex, MF3_EX_NOCRASH);
  EXPECT_EQ(mo->flags2_ex, MF2_EX_FLOORCLIP);
  EXPECT_EQ(mo->height, 4 * U);

  mobj_t* skull = Monster(MF_SHOOTABLE | MF_NOGRAVITY);
  // The kill looks up the state by the present type, so the skull's entry needs the death state as
  // well.
  skull->type = MT_SKULL;
  mobjinfo[MT_SKULL].DeathState = death;
  P_KillMapObject(nullptr, skull);
  EXPECT_TRUE(skull->flags & MF_NOGRAVITY) << "the lost soul keeps floating";
}

TEST_F(Death, KillsAndFragsGoToThePlayerOfTheSource) {
  players[1].mo = nullptr;
  mobj_t* killer = Spawn(MT_PLAYER, ONFLOORZ, 200 * U, 200 * U);
  killer->player = &players[1];
  mobj_t* counted = Monster();
  counted->flags |= MF_COUNTKILL;
  P_KillMapObject(killer, counted);
  EXPECT_EQ(players[1].killcount, 1);
  EXPECT_EQ(players[0].killcount, 0);
  P_KillMapObject(killer, Monster());
  EXPECT_EQ(players[1].killcount, 1) << "not a counted kill";
  P_KillMapObject(killer, mo);
  // Frags stand in the killer's row under the victim's number: player 1 killed player 0.
  EXPECT_EQ(players[1].frags[0], 1);
  EXPECT_EQ(players[0].frags[0], 0);
  killer->player = nullptr;
}

TEST_F(Death, WithoutAPlayersSourceThePlayerOneCountsInSinglePlayerAndAPlayerFragsItself) {
  mobj_t* monster = Monster();
  mobj_t* counted = Monster();
  counted->flags |= MF_COUNTKILL;
  // The killer is a monster, so no player is named by the source, and in single player the kill
  // goes to player 0.
  P_KillMapObject(monster, counted);
  EXPECT_EQ(players[0].killcount, 1);
  config_netgame = true;
  mobj_t* other = Monster();
  other->flags |= MF_COUNTKILL;
  P_KillMapObject(nullptr, other);
  EXPECT_EQ(players[0].killcount, 1) << "a network game counts none";
  config_netgame = false;
  P_KillMapObject(nullptr, mo);
  // A death with no source counts as a frag of the player on itself, under its own number.
  EXPECT_EQ(player->frags[0], 1);
}

TEST_F(Death, ADyingPlayerLosesItsSolidityWatchesItsKillerAndClosesTheAutomap) {
  mobj_t* killer = Monster();
  // The view position is taken from the player's recorded attacker, so this has to be set before
  // the kill.
  player->attacker = killer;
  P_KillMapObject(killer, mo);
  EXPECT_EQ(player->playerstate, PST_DEAD);
  EXPECT_FALSE(mo->flags & MF_SOLID);
  EXPECT_EQ(player->deathviewx, killer->x);
  EXPECT_EQ(player->deathviewy, killer->y);
  EXPECT_EQ(AutomapCloses, 1);
  // The player's event comes before the actor's, and a dying player raises both.
  EXPECT_EQ(Events, (std::vector<std::string>{"player 0 by", "actor ship by"}));

  mobj_t* other = Spawn(MT_PLAYER, ONFLOORZ, 200 * U, 100 * U);
  other->player = &players[2];
  players[2].mo = other;
  P_KillMapObject(nullptr, other);
  EXPECT_EQ(players[2].deathviewx, other->x) << "no attacker: its own place";
  EXPECT_EQ(AutomapCloses, 1) << "only the console player's automap";
  other->player = nullptr;
  // The player table outlives the test, so the entry must not keep a pointer to this test's
  // object.
  players[2] = {};
}

TEST_F(Death, AnOverkillChoosesTheExtremeStateAndTheTicsLoseADraw) {
  // The extreme state needs health below minus the spawn health of 50: -51 qualifies and -50 does
  // not. The tics lose the draw's low two bits but never fall below 1: 10 - (109 & 3) is 9, and 2
  // - (255 & 3) would be -1 and becomes 1. An endless state of -1 tics therefore becomes 1 too.
  struct Case {
    const char* what;
    int32_t health;
    bool hasxdeath;
    int32_t tics;
    uint8_t draw;
    int32_t state, ticsleft;
  } cases[] = {
      {"by the spawn health", -51, true, 10, 109, 1, 9},   // 109 & 3 = 1
      {"just the spawn health", -50, true, 10, 109, 0, 9},
      {"no extreme state", -51, false, 10, 220, 0, 10},  // 220 & 3 = 0
      {"down to one tic", -1, true, 2, 255, 0, 1},
      {"for ever", -1, true, -1, 8, 0, 1},
  };
  for (const Case& c : cases) {
    mobj_t* mo = Monster();
    mobjinfo[mo->type].XdeathState = c.hasxdeath ? xdeath : 0;
    // This changes the plain death state alone. The extreme one keeps the 10 tics from SetUp, so
    // the first row has to say 10.
    states[death].tics = c.tics;
    mo->health = c.health;
    AdvanceTo(P_Random, c.draw);
    P_KillMapObject(nullptr, mo);
    EXPECT_EQ(mo->state, c.state ? xdeath : death) << c.what;
    EXPECT_EQ(mo->tics, c.ticsleft) << c.what;
  }
}

TEST_F(Death, TheDropIsTossedUpFromTheFloorUnlessInCompatibilityMode) {
  const int32_t item = NewType("Item");
  mobjinfo[item].Flags = MF_SPECIAL;
  mobj_t* mo = Monster();
  mobjinfo[mo->type].DropItem = item;
  M_ResetRandom();
  // Taken before the kill, because the toss draws from the separate extended sequence. The next
  // two entries then give the sideways push, x first.
  const int32_t ext = P_ExtRandomIndex();
  P_KillMapObject(nullptr, mo);
  std::vector<mobj_t*> drops = OfType(item);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_TRUE(drops[0]->flags & MF_DROPPED);
  EXPECT_EQ(drops[0]->x, mo->x);
  // The floor is at 0, so the item starts 32 units up and rises at 4 units a tic.
  EXPECT_EQ(drops[0]->z, 32 * U);
  EXPECT_EQ(drops[0]->momz, 4 * U);
  EXPECT_EQ(drops[0]->momx, RandomTable[ext + 1] * 64);
  EXPECT_EQ(drops[0]->momy, RandomTable[ext + 2] * 64);
  EXPECT_EQ(Events, std::vector<std::string>{"actor"});

  compatibilitymode = true;
  mobj_t* other = Monster();
  mobjinfo[other->type].DropItem = item;
  P_KillMapObject(nullptr, other);
  drops = OfType(item);
  ASSERT_EQ(drops.size(), 2u);
  // In compatibility mode the item lies on the floor and does not move, but it still carries the
  // dropped flag.
  EXPECT_EQ(drops[1]->z, 0);
  EXPECT_EQ(drops[1]->momz, 0);
  EXPECT_TRUE(drops[1]->flags & MF_DROPPED);
}

TEST_F(Death, AnObjectsOwnDropWinsWithItsFlagAndTypeZeroDropsNothing) {
  const int32_t own = NewType("Own");
  const int32_t typed = NewType("Typed");
  mobj_t* mo = Monster();
  mobjinfo[mo->type].DropItem = typed;
  mo->customdropitem = own;
  // The flag goes with the object's own item, and the type's item is then not dropped as well.
  mo->flags2_ex |= MF2_EX_CUSTOMDROPITEM;
  P_KillMapObject(nullptr, mo);
  EXPECT_EQ(OfType(own).size(), 1u);
  EXPECT_TRUE(OfType(typed).empty());
  mobj_t* none = Monster();
  mobjinfo[none->type].DropItem = 0;
  // Counted after the monster is spawned, so an unwanted item would be the one thing to raise the
  // number.
  const int32_t before = RingCount();
  P_KillMapObject(nullptr, none);
  EXPECT_EQ(RingCount(), before);
}

class DeathOverSlab : public Death {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
};

TEST_F(DeathOverSlab, OverASlabTheDropStartsAtTheCorpse) {
  // The slabs have to be set up before the kill, as the drop's height depends on them.
  P_Setup3dFloors();
  const int32_t item = NewType("Item");
  mobj_t* mo = Monster();
  mobjinfo[mo->type].DropItem = item;
  mo->z = 96 * U;  // standing on the slab
  P_KillMapObject(nullptr, mo);
  const std::vector<mobj_t*> drops = OfType(item);
  ASSERT_EQ(drops.size(), 1u);
  // The toss starts 32 units above the corpse, at 128. Measured from the sector's floor, it would
  // start inside or below the slab.
  EXPECT_EQ(drops[0]->z, 96 * U + 32 * U);
}

}  // namespace
