#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/m_sha1.h"
#include "mobj_fixture.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_mobjsave.h"
#include "world/p_mobjspawn.h"
#include "world/p_plats.h"
#include "world/p_switch.h"
#include "world/p_worldhash.h"
#include "world/tz_triggers.h"

namespace {

// The bytes of a world without a level, thinkers or players are fixed: the
// level time, the cursors, RandomSeed, the thinker count, sixteen free
// buttons, the empty ceiling and platform slots, the stopped level timer, the
// secret total, four absent players and the boss brain's empty state,
// little-endian.
TEST(WorldHash, AnEmptyWorldDumpsItsCountersInFixedOrder) {
  P_ClearLevelArrays();
  P_InitThinkers();
  for (bool& present : playeringame) present = false;
  leveltime = 0x01020304;
  M_ResetRandom();
  RandomSeed = 5;
  for (int32_t i = 0; i < 3; i++) P_Random();
  P_ExtRandom();
  P_SeededRandom();
  P_ClearButtons();
  P_ClearActivePlats();
  levelTimer = false;
  levelTimeCount = 0;
  totalsecret = 0;
  TZ_ResetTriggerLogic();

  TWorldDump dump;
  P_DumpWorld(dump);
  std::string expected("\x04\x03\x02\x01\x03\0\0\0\x01\0\0\0\x06\0\0\0\x05\0\0\0\0\0\0\0", 24);
  for (int32_t i = 0; i < 16; i++) expected += std::string("\xFF\xFF\xFF\xFF", 4) + std::string(9, '\0');
  for (int32_t i = 0; i < 30; i++) expected += std::string("\xFF\xFF\xFF\xFF", 4);  // empty ceiling slots
  for (int32_t i = 0; i < 512; i++) expected += std::string("\xFF\xFF\xFF\xFF", 4);  // empty platform slots
  expected += std::string(9, '\0');  // timer flag and count, secret total
  expected += std::string(4, '\0');
  expected += std::string(4, '\0');  // the trigger check's current player; no action or trigger records
  expected += std::string(9, '\0');  // the boss brain: no targets, the first next, the toggle off
  EXPECT_EQ(dump.Bytes(), expected);
  EXPECT_EQ(P_WorldHash(), "c12ae4fc6130d8809ff5f1e6b4899d434e89fa6f");

  leveltime = 0;
  RandomSeed = 0;
  M_ResetRandom();
}

// A thinker of a kind the world hash does not know.
struct countingthinker_t {
  thinker_t thinker;
  int32_t counter;
};
void CountingThink(thinker_t*) {}
void DumpCounting(const thinker_t* t, TWorldDump& dump) {
  dump.Put32("counter", reinterpret_cast<const countingthinker_t*>(t)->counter);
}

class WorldHashTest : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    type = NewType();
    other = NewState(5, 0);
    a = Spawn(type, ONFLOORZ, 64 * U, 64 * U);
    b = Spawn(type, ONFLOORZ, 128 * U, 96 * U);
    a->target = b;
    playeringame[0] = true;
    players[0].mo = a;
    a->player = &players[0];
  }
  void TearDown() override {
    for (bool& present : playeringame) present = false;
    RandomSeed = 0;
    TMobjTest::TearDown();
  }

  static TWorldDump Dump() {
    TWorldDump dump(true);
    P_DumpWorld(dump);
    return dump;
  }

  int32_t type = 0;
  int32_t other = 0;
  mobj_t* a = nullptr;
  mobj_t* b = nullptr;
};

struct namedchange_t {
  const char* field;  // where the dumps part
  std::function<void()> change;
};

TEST_F(WorldHashTest, EveryComputedFieldChangesTheHashAndIsNamed) {
  static mobjcustomparam_t param = {5, "SPEED", 3, nullptr};
  const namedchange_t cases[] = {
      {"mobj 0 (key 1).x", [this] { a->x += 1; }},
      {"mobj 0 (key 1).momz", [this] { a->momz = -FRACUNIT; }},
      {"mobj 0 (key 1).tics", [this] { a->tics = 3; }},
      {"mobj 0 (key 1).state", [this] { a->state = other; }},
      {"mobj 0 (key 1).flags", [this] { a->flags ^= 1; }},
      {"mobj 0 (key 1).target", [this] { a->target = nullptr; }},
      {"mobj 0 (key 1).player", [this] { a->player = &players[1]; }},
      {"mobj 0 (key 1).customparams", [this] { a->customparams = &param; }},
      {"mobj 1 (key 2).health", [this] { b->health = 7; }},
      {"mobj 1 (key 2).tracer", [this] { b->tracer = a; }},
      {"thinkers.count", [] {
         static countingthinker_t extra = {{nullptr, nullptr, CountingThink}, 0};
         P_AddThinker(&extra.thinker);
       }},
      {"sector 0.FloorHeight", [] { Sectors[0].FloorHeight += 1; }},
      {"sector 0.Special", [] { Sectors[0].Special = 9; }},
      {"sector 0.floorplane.d", [] { Sectors[0].floorplane.d = -0.0f; }},
      {"sector 0.thinglist", [] { Sectors[0].thinglist = nullptr; }},
      {"line 2.Special", [] { Lines[2].Special = 11; }},
      {"line 2.flags", [] { Lines[2].flags ^= 0x200; }},
      {"line 1.wallhitpoints", [] { Lines[1].wallhitpoints = 40; }},
      {"side 3.RowOffset", [] { Sides[3].RowOffset = FRACUNIT; }},
      {"player 0.mo", [this] { players[0].mo = b; }},
      {"player 0.viewz", [] { players[0].viewz = 41 * FRACUNIT; }},
      {"player 0.psprites", [] { players[0].psprites[ps_weapon].state = &states[1]; }},
      {"player 0.missionhistory", [] { players[0].missionhistory[0][0].episode = 3; }},
      {"player 0.cmd", [] { players[0].cmd.forwardmove = 50; }},
      {"player 2.ingame", [] { playeringame[2] = true; }},
      {"leveltime", [] { leveltime = 1; }},
      {"random.play", [] { P_Random(); }},
      {"random.ext", [] { P_ExtRandom(); }},
      {"random.seeded", [] { P_SeededRandom(); }},
      {"RandomSeed", [] { RandomSeed = 77; }},
  };
  for (const namedchange_t& c : cases) {
    TearDown();
    SetUp();
    const TWorldDump before = Dump();
    const std::string hash = P_WorldHash();
    c.change();
    EXPECT_NE(P_WorldHash(), hash) << c.field;
    EXPECT_EQ(P_WorldDifference(before, Dump()), c.field);
  }
  a->customparams = nullptr;
}

// What only the renderer, the walks' stamps or memory alone write leaves the
// hash as it is: a savegame load would not bring it back either.
TEST_F(WorldHashTest, RendererFieldsStampsAndAbsentPlayersDoNotCount) {
  const std::function<void(mobj_t*)> cases[] = {
      [](mobj_t* a) { a->lightframe = 99; },
      [](mobj_t* a) { a->spriteframe = 99; },
      [](mobj_t* a) { a->interpolationthis.x = 5; },
      [](mobj_t* a) { a->interpolationprev.angle = 5; },
      [](mobj_t* a) { a->interpolationreset = 1; },
      [](mobj_t* a) { a->statestamp = 12; },
      [](mobj_t* a) { a->refitstamp = 12; },
      [](mobj_t* a) { a->visitmark = 12; },
      [](mobj_t*) { Sectors[0].validcount = 3; },
      [](mobj_t*) { Lines[0].validcount = 3; },
      // The seen mark: the two programs' walks reach the view's edge apart.
      [](mobj_t*) { Lines[0].flags |= 0x100; },
      [](mobj_t*) { players[3].health = 50; },
      // Each node's own: the pilot name, and the message its HUD empties.
      [](mobj_t*) { std::strcpy(players[0].playername, "Maverick"); },
      [](mobj_t*) { std::strcpy(players[0].message, "Hi"); },
      [](mobj_t*) { M_MiscRandom(); },
  };
  for (const auto& change : cases) {
    const std::string hash = P_WorldHash();
    change(a);
    EXPECT_EQ(P_WorldHash(), hash);
  }
}

TEST_F(WorldHashTest, RemovedObjectsLeaveTheDumpAtOnce) {
  const size_t size = Dump().Bytes().size();
  P_RemoveThinker(&a->thinker);
  const TWorldDump after = Dump();
  EXPECT_EQ(after.Bytes().size(), size - 1 - MOBJ_RECORD_SIZE);
  EXPECT_EQ(after.FieldAt(4 * 5 + 1 + MRO_X), "mobj 0 (key 2).x");
}

TEST_F(WorldHashTest, OtherThinkersWriteAMarkUntilTheirKindRegistersADumper) {
  countingthinker_t counting = {{nullptr, nullptr, CountingThink}, 1};
  P_AddThinker(&counting.thinker);
  const std::string unregistered = P_WorldHash();
  counting.counter = 2;
  EXPECT_EQ(P_WorldHash(), unregistered);

  P_AddThinkerDumper(CountingThink, DumpCounting);
  const TWorldDump before = Dump();
  counting.counter = 3;
  EXPECT_EQ(P_WorldDifference(before, Dump()), "thinker 2.counter");
  P_AddThinkerDumper(CountingThink, nullptr);
  P_InitThinkers();
}

TEST(WorldHash, DumpsOfDifferentLengthsSayWhereTheyEndApart) {
  TWorldDump a(true), b(true);
  for (TWorldDump* d : {&a, &b}) d->Put32("first", 1);
  b.Put8("extra", 2);
  EXPECT_EQ(P_WorldDifference(a, a), "");
  EXPECT_EQ(P_WorldDifference(a, b), "extra (the dumps end apart: 4 and 5 bytes)");
  TWorldDump plain1, plain2;
  plain1.Put32("x", 1);
  plain2.Put32("x", 0x100);
  EXPECT_EQ(P_WorldDifference(plain1, plain2), "byte 0");
}

}  // namespace
