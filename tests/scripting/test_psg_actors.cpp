// The actor functions of PS_GAME: keys, defaults of keys that name nothing,
// flags, motion, health, states, spawning, removal and sounds by name.
#include <gtest/gtest.h>

#include <vector>

#include "gameapi_fixture.h"
#include "world/p_interaction.h"

namespace {

using ActorKeys = GameApiTest;

// Key 0 stands for whatever ps_currentactor points to when the call is made. While that is null,
// key 0 behaves like a key that names nothing, and Actor itself reads 2147483647, which is
// 0x7FFFFFFF.
TEST_F(ActorKeys, KeyZeroIsTheCurrentActorAndNothingWithoutOne) {
  EXPECT_EQ(Int("Actor"), 2147483647);
  EXPECT_EQ(Int("Ord(IsValidActor(0))"), 0);
  EXPECT_EQ(Int("GetActorX(0)"), 0);
  EXPECT_EQ(Int("TActor(0).key"), 2147483647);
  ps_currentactor = monster;
  EXPECT_EQ(Int("Actor"), monster->key);
  // The object made from key 0 reports the real key of the monster, not the 0 it was made from.
  EXPECT_EQ(Int("TActor(0).key"), monster->key);
  EXPECT_EQ(Int("GetActorX(0)"), 320 * U);
  EXPECT_EQ(Int("Actors[0].key"), monster->key);
}

TEST_F(ActorKeys, TargetsResolveKeysAfresh) {
  ps_currentactor = monster;
  // The 0 in the second place is resolved too, so the corpse gets the current actor, the monster,
  // as its target.
  Do("SetActorTarget(" + K(corpse) + ", 0);");
  EXPECT_EQ(corpse->target, monster);
  EXPECT_EQ(Int("GetActorTarget(" + K(corpse) + ")"), monster->key);
  for (const std::string& none : {std::string("ACTOR_INVALID"), std::string("123456")}) {
    // The target is set again on each pass. Without this the second pass would start from null and
    // could not show that its call cleared anything.
    corpse->target = monster;
    Do("SetActorTarget(" + K(corpse) + ", " + none + ");");
    EXPECT_EQ(corpse->target, nullptr) << none;
  }
  // A null target reads back as ACTOR_INVALID, so the result can be handed on to other functions
  // as a key that names nothing.
  EXPECT_EQ(Int("GetActorTarget(" + K(corpse) + ")"), 2147483647);
  Do("SetActorTracer(" + K(missile) + ", " + K(monster) + "); SetActorMaster(" + K(missile) + ", " + K(ship) + ");");
  EXPECT_EQ(missile->tracer, monster);
  EXPECT_EQ(missile->master, ship);
  EXPECT_EQ(Int("TActor(" + K(missile) + ").Tracer.key"), monster->key);
  // The property takes an actor value where SetActorMaster takes a key; both end up in the same
  // pointer.
  Do("TActor(" + K(missile) + ").Master := TActor(" + K(corpse) + ");");
  EXPECT_EQ(missile->master, corpse);
}

TEST_F(ActorKeys, ARemovedActorNoLongerResolves) {
  // The key text is taken while the corpse still exists. After RemoveActor the pointer must not be
  // read, and only the key can be used to ask about it.
  const std::string k = K(corpse);
  Do("RemoveActor(" + k + ");");
  EXPECT_EQ(Int("Ord(IsValidActor(" + k + "))"), 0);
  EXPECT_EQ(Int("GetActorX(" + k + ")"), 0);
  EXPECT_EQ(Int("Actors[" + k + "].key"), 2147483647);
  // The default here is 0, which is also the index of a real sector. A script has to ask
  // IsValidActor to tell the two apart.
  EXPECT_EQ(Int("GetActorSector(" + k + ")"), 0);
  // The sector object of index 0 (its value is index + 1).
  EXPECT_EQ(Int("LongWord(TActor(" + k + ").Sector)"), 1);
  // The monster stands in sector 1, so its sector value is 1 + 1 = 2.
  EXPECT_EQ(Int("LongWord(TActor(" + K(monster) + ").Sector)"), 2);
}

// A script that removed the actor it runs for cannot touch it again.
TEST_F(ActorKeys, TheCurrentActorIsGoneOnceRemoved) {
  ps_currentactor = corpse;
  // The second argument holds statements that run before the expression is read. SetActorHealth(0,
  // 5) therefore comes after the removal and has to find no actor behind key 0.
  EXPECT_EQ(Int("Ord(IsValidActor(0))", "RemoveActor(0); SetActorHealth(0, 5);"), 0);
  // This is a separate script run, so the current actor stays cleared beyond the script that
  // removed it.
  EXPECT_EQ(Int("Actor"), 2147483647);
}

// Removing a ship would leave its player record with a freed object.
TEST_F(ActorKeys, RemovingAPlayersShipDoesNothing) {
  // The function and the method are both tried, since each is a way for a script to remove an
  // actor.
  Do("RemoveActor(" + K(ship) + "); TActor(" + K(ship) + ").Remove;");
  EXPECT_EQ(Int("Ord(IsValidActor(" + K(ship) + "))"), 1);
  EXPECT_EQ(players[0].mo, ship);
}

TEST_F(ActorKeys, InvalidKeysGiveTheDefaults) {
  // The default depends on the kind of answer. Numbers that identify something, such as a type,
  // state, player or target, give 0x7FFFFFFF; amounts such as health, mass or distance give 0; and
  // yes-or-no questions give false.
  ExpectInts({{"GetActorMobjType(ACTOR_INVALID)", 0x7FFFFFFF},  {"GetActorEditorNumber(ACTOR_INVALID)", 0x7FFFFFFF},
              {"GetActorState(ACTOR_INVALID)", 0x7FFFFFFF},     {"Ord(CheckActorFlag(ACTOR_INVALID, 2))", 0},
              {"GetActorPlayer(ACTOR_INVALID)", 0x7FFFFFFF},    {"GetActorTarget(ACTOR_INVALID)", 0x7FFFFFFF},
              {"GetActorHealth(ACTOR_INVALID)", 0},             {"Actors[ACTOR_INVALID].Health", 0},
              {"GetActorDistanceXY(ACTOR_INVALID, 0)", 0},      {"Ord(CheckActorSight(ACTOR_INVALID, 0))", 0},
              {"GetActorSpeed(ACTOR_INVALID)", 0},              {"GetActorCustomParam(ACTOR_INVALID, 'A')", 0},
              {"GetActorMass(ACTOR_INVALID)", 0},               {"TActor(ACTOR_INVALID).SpawnHealth", 0}});
  std::vector<TStrCase> texts;
  // The getters that return text give the empty string for a key that names nothing.
  for (const char* getter : {"GetActorName", "GetActorSeeSound", "GetActorAttackSound", "GetActorPainSound",
                             "GetActorDeathSound", "GetActorActiveSound", "GetActorCustomSound1",
                             "GetActorCustomSound2", "GetActorCustomSound3", "GetActorMeleeSound"})
    texts.push_back({std::string(getter) + "(ACTOR_INVALID)", ""});
  ExpectStrs(texts);
  // Nothing is compared after these writes. The point is that writing through a key that names
  // nothing lets the script run on to its end.
  Do("TActor(ACTOR_INVALID).Health := 5; SetActorX(ACTOR_INVALID, 5); SetActorFlag(ACTOR_INVALID, 2);");
}

TEST_F(ActorKeys, RecordsAndTypeRecords) {
  const std::string k = K(monster);
  EXPECT_EQ(Str("GetActorName(" + k + ")"), "Grunt");
  EXPECT_EQ(Int("GetActorEditorNumber(" + k + ")"), 3001);
  EXPECT_EQ(Int("GetActorMobjType(" + k + ")"), monstertype);
  EXPECT_EQ(Int("GetActorMass(" + k + ")"), 250);
  EXPECT_EQ(Int("GetActorSpawnHealth(" + k + ")"), 100);
  EXPECT_EQ(Int("GetActorPlayer(" + K(ship) + ")"), 0);
  // Player numbers start at 0, as the ship shows, so an actor without a player needs a different
  // answer and gives 0x7FFFFFFF.
  EXPECT_EQ(Int("GetActorPlayer(" + k + ")"), 0x7FFFFFFF);
  // One parameter is written by function and one by property, then each is read the other way
  // round and in other letter case. The sum is 12 + 3 = 15.
  Do("SetActorCustomParam(" + k + ", 'rage', 12); TActor(" + k + ").CustomParams['calm'] := 3;");
  EXPECT_EQ(Int("GetActorCustomParam(" + k + ", 'RAGE') + TActor(" + k + ").CustomParams['Calm']"), 15);
  // The sound is set in the type record and not on the monster, so the getters must go through the
  // actor's type. The name comes back in upper case.
  mobjinfo[monstertype].SeeSound = S_GetSoundNumForName("posit1");
  ExpectStrs({{"GetActorSeeSound(" + k + ")", "POSIT1"}, {"TActor(" + k + ").SeeSound", "POSIT1"}});
}

TEST_F(ActorKeys, FlagNumbersAddressTheFiveWords) {
  // One flag number with the word and bit it should reach. The word is a pointer to member, so one
  // loop can check all five words.
  struct row_t {
    uint32_t number;
    uint32_t mobj_t::*word;  // nil: none
    uint32_t mask;
  };
  // A number is a base plus a bit. The bases are 0 for flags, 64 for flags_ex, 96 for flags2_ex,
  // 128 for flags3_ex and 160 for flags4_ex, so 113 = 96 + 17 is bit 17 of flags2_ex. The numbers
  // 40, 192 and 0xFFFFFFFF reach no word.
  const row_t rows[] = {
      {2, &mobj_t::flags, 1u << 2},         {31, &mobj_t::flags, 1u << 31},
      {40, nullptr, 0},                     {64, &mobj_t::flags_ex, 1},
      {113, &mobj_t::flags2_ex, 1u << 17},  {130, &mobj_t::flags3_ex, 1u << 2},
      {160, &mobj_t::flags4_ex, 1},         {192, nullptr, 0},
      {0xFFFFFFFF, nullptr, 0},
  };
  const std::string k = K(missile);
  for (const row_t& row : rows) {
    const std::string n = std::to_string(row.number);
    // A copy of the whole object, so that a number with no word can be shown to change nothing
    // anywhere in it.
    const mobj_t before = *missile;
    // The function sets the flag first, then the property reads it. For a number without a word
    // the write is ignored and the read gives false.
    EXPECT_EQ(Int("Ord(TActor(" + k + ").Flag[" + n + "])", "SetActorFlag(" + k + ", " + n + ");"), row.word ? 1 : 0) << n;
    if (!row.word) {
      EXPECT_EQ(std::memcmp(&before, missile, sizeof before), 0) << n;
      continue;
    }
    // The whole word is compared, so a write that disturbed a neighbouring bit would fail too.
    EXPECT_EQ(missile->*row.word, before.*row.word | row.mask) << n;
    EXPECT_EQ(Int("Ord(CheckActorFlag(" + k + ", " + n + "))", "TActor(" + k + ").Flag[" + n + "] := false;"), 0) << n;
    EXPECT_EQ(missile->*row.word, before.*row.word & ~row.mask) << n;
    // The property has just cleared the bit. It is set again so that UnSetActorFlag has something
    // to clear.
    missile->*row.word |= row.mask;
    Do("UnSetActorFlag(" + k + ", " + n + ");");
    EXPECT_EQ(missile->*row.word, before.*row.word & ~row.mask) << n;
  }
}

TEST_F(ActorKeys, CustomDropItemsCarryTheirFlag) {
  const std::string k = K(monster);
  // Setting the item also raises bit 17 of flags2_ex (0x20000), which scripts know as
  // MF2_EX_CUSTOMDROPITEM, number 96 + 17 = 113. The item and the flag have to change together.
  Do("SetActorCustomDropItem(" + k + ", 7);");
  EXPECT_EQ(monster->customdropitem, 7);
  EXPECT_NE(monster->flags2_ex & 0x20000, 0u);
  // Going back to the default clears both the item number and the flag.
  Do("SetActorDefaultDropItem(" + k + ");");
  EXPECT_EQ(monster->customdropitem, 0);
  EXPECT_EQ(monster->flags2_ex & 0x20000, 0u);
  Do("TActor(" + k + ").CustomDropItem := 9;");
  EXPECT_EQ(Int("GetActorCustomDropItem(" + k + ")"), 9);
  EXPECT_NE(monster->flags2_ex & 0x20000, 0u);
}

using ActorMotion = GameApiTest;

TEST_F(ActorMotion, SpeedIsTheMomentumsLength) {
  const std::string k = K(missile);
  missile->momx = 3 * U;
  missile->momy = 4 * U;
  // With momz at 0 the expected length comes from x and y alone: 3 and 4 units give 5, and 5 *
  // 65536 = 327680.
  missile->momz = 0;
  EXPECT_EQ(Int("GetActorSpeed(" + k + ")"), 327680);
  // The momentum is scaled and keeps its direction. Going from 5 units to 10 doubles both parts,
  // so 3 becomes 6 (393216) and 4 becomes 8 (524288).
  Do("SetActorSpeed(" + k + ", 655360);");
  EXPECT_EQ(missile->momx, 393216);
  EXPECT_EQ(missile->momy, 524288);
  EXPECT_EQ(Int("TActor(" + k + ").Speed"), 655360);
  Do("SetActorSpeed(" + k + ", 0);");
  EXPECT_EQ(missile->momx, 0);
  EXPECT_EQ(missile->momy, 0);
  // Speed 0 wiped out the direction, and a zero momentum has nothing to scale. The actor stays at
  // rest whatever speed is asked for.
  Do("SetActorSpeed(" + k + ", 655360);");
  EXPECT_EQ(missile->momx, 0);
  EXPECT_EQ(missile->momy, 0);
}

TEST_F(ActorMotion, DistancesInThePlaneAndInSpace) {
  struct row_t {
    fixed_t ax, ay, az, bx, by, bz;
    int64_t xy, xyz;
  };
  // The second row is 300 and 400 units in the plane, which gives 500 (32768000), and with 1200 in
  // height 1300 (85196800). In the last row the root of 2 comes out as 1.
  const row_t rows[] = {
      {0, 0, 0, 1000 * U, 0, 0, 65536000, 65536000},
      {0, 0, 0, 300 * U, 400 * U, 1200 * U, 32768000, 85196800},
      // Far corners: the squares overflow 64 bits, the root saturates.
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {0, 0, 0, 1, 1, 0, 1, 1},
  };
  for (const row_t& row : rows) {
    // The coordinates are written straight into the objects without relinking them, which is
    // enough because the distances depend on the positions alone.
    monster->x = row.ax, monster->y = row.ay, monster->z = row.az;
    corpse->x = row.bx, corpse->y = row.by, corpse->z = row.bz;
    const std::string keys = "(" + K(monster) + ", " + K(corpse) + ")";
    EXPECT_EQ(Int("GetActorDistanceXY" + keys), row.xy) << row.bx;
    EXPECT_EQ(Int("GetActorDistanceXYZ" + keys), row.xyz) << row.bx;
  }
}

TEST_F(ActorMotion, MovingRelinksWithoutTouchingFloorZ) {
  const std::string k = K(monster);
  // A floor height that fits neither room, so that any recalculation during the move would show.
  monster->floorz = 5 * U;
  // The move from x 320 to x 100 crosses from sector 1 into sector 0. The subsector and the
  // sector's thing list must follow, or the sector arrays would still find the monster in the old
  // room.
  Do("SetActorX(" + k + ", 100 * FRACUNIT);");
  EXPECT_EQ(monster->x, 100 * U);
  EXPECT_EQ(monster->subsector->Sector->index, 0);
  EXPECT_EQ(Int("GetActorSector(" + k + ")"), 0);
  EXPECT_EQ(monster->floorz, 5 * U);
  // Linking puts the object at the head of its sector's thing list.
  EXPECT_EQ(Keys("Actors.AllAtSector(0)"), k + " " + K(missile) + " " + K(ship));
  // All three coordinates change in one call, which takes the monster back into sector 1.
  Do("TActor(" + k + ").SetPosition(300 * FRACUNIT, 200 * FRACUNIT, 9 * FRACUNIT);");
  EXPECT_EQ(monster->x, 300 * U);
  EXPECT_EQ(monster->y, 200 * U);
  EXPECT_EQ(monster->z, 9 * U);
  EXPECT_EQ(Int("GetActorSector(" + k + ")"), 1);
  // These are raw fixed-point values, so 3 and 4 are tiny fractions of a unit and show that the
  // numbers are stored without scaling.
  Do("SetActorZ(" + k + ", 3); SetActorMOMZ(" + k + ", 4); TActor(" + k + ").Angle := ANG90;");
  EXPECT_EQ(monster->z, 3);
  EXPECT_EQ(monster->momz, 4);
  EXPECT_EQ(Int("GetActorAngle(" + k + ")"), 0x40000000);
}

using ActorHealth = GameApiTest;

// The arguments of one damage call, kept so that a test can compare them after the script has run.
struct damage_t {
  mobj_t* target;
  mobj_t* inflictor;
  mobj_t* source;
  int32_t damage;
  // Compares all four fields, which lets one EXPECT_EQ check a whole call.
  bool operator==(const damage_t&) const = default;
};
// The watching lambda captures nothing, so the calls it sees are collected here. Each use has to
// clear the list first.
std::vector<damage_t> damages;

TEST_F(ActorHealth, ZeroOrLessDamagesInsteadOfWriting) {
  damages.clear();
  // From here until it is set back to null, the watch records the damage calls that scripts cause.
  P_DamageMobjWatch = [](mobj_t* t, mobj_t* i, mobj_t* s, int32_t d) { damages.push_back({t, i, s, d}); };
  for (const char* h : {"0", "-5"}) {
    // A health of 0 or less becomes 10000 points of damage with no inflictor and no source, so the
    // ship goes through the damage code and does not just get a number written.
    Do("SetActorHealth(" + K(ship) + ", " + h + ");");
    EXPECT_EQ(damages.back(), (damage_t{ship, nullptr, nullptr, 10000})) << h;
  }
  damages.clear();
  const int32_t state = corpse->state;
  // A positive value is simply written, even for a corpse: there is no damage call and no change
  // of state, so the health alone does not bring it back to life.
  Do("SetActorHealth(" + K(corpse) + ", 1);");
  EXPECT_TRUE(damages.empty());
  EXPECT_EQ(corpse->health, 1);
  EXPECT_EQ(corpse->state, state);
  // The watch outlives this test, so it is taken off here. Otherwise later tests would go on
  // adding to the list.
  P_DamageMobjWatch = nullptr;
}

TEST_F(ActorHealth, AShipsHealthIsThePlayersToo) {
  // The player record keeps its own copy of the health, and both have to be written or they would
  // disagree.
  Do("SetActorHealth(" + K(ship) + ", 50);");
  EXPECT_EQ(ship->health, 50);
  EXPECT_EQ(players[0].health, 50);
  Do("TActor(" + K(monster) + ").Health := 70;");
  EXPECT_EQ(monster->health, 70);
}

using ActorStates = GameApiTest;

TEST_F(ActorStates, StatesOutOfRangeAreIgnoredAndStateZeroRemoves) {
  const std::string k = K(monster);
  const int32_t state = monster->state;
  // The value numstates is one past the last state, so the two calls try both ends just outside
  // the range.
  Do("SetActorState(" + k + ", " + std::to_string(numstates) + "); SetActorState(" + k + ", -1);");
  EXPECT_EQ(monster->state, state);
  EXPECT_EQ(Int("GetActorState(" + k + ")"), state);
  // State 0 removes the actor, so the monster pointer must not be used after this line; the check
  // goes through the saved key.
  Do("SetActorState(" + k + ", 0);");
  EXPECT_EQ(Int("Ord(IsValidActor(" + k + "))"), 0);
}

TEST_F(ActorStates, SpawningByTypeEditorNumberAndName) {
  const int64_t key = Int("SpawnActorType(100 * FRACUNIT, 100 * FRACUNIT, ONFLOORZ, " + std::to_string(monstertype) + ")");
  // The script returns a key, which is turned back into the object so that its fields can be
  // checked.
  mobj_t* mo = P_FindMobjFromKey(static_cast<uint32_t>(key));
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->type, monstertype);
  // ONFLOORZ is a marker and not a height: the new actor ends up standing on its floor.
  EXPECT_EQ(mo->z, mo->floorz);
  // Spawning hands back the key but does not make the new actor the current one.
  EXPECT_EQ(Int("Actor"), 2147483647);
  const int64_t byednum = Int("SpawnActorEditorNumber(100 * FRACUNIT, 50 * FRACUNIT, 0, 3100)");
  EXPECT_EQ(P_FindMobjFromKey(static_cast<uint32_t>(byednum))->type, missiletype);
  const int64_t byname = Int("SpawnActorName(50 * FRACUNIT, 50 * FRACUNIT, 0, 'Grunt')");
  EXPECT_EQ(P_FindMobjFromKey(static_cast<uint32_t>(byname))->type, monstertype);
  // The ring is counted around the refused spawns, to show that a type, name or editor number that
  // does not exist leaves no half-made object behind.
  const int32_t count = RingCount();
  for (const std::string& spawn : {"SpawnActorType(0, 0, 0, " + std::to_string(nummobjtypes) + ")",
                                   std::string("SpawnActorType(0, 0, 0, -1)"), std::string("SpawnActorName(0, 0, 0, 'NOSUCH')"),
                                   std::string("SpawnActorEditorNumber(0, 0, 0, 77777)")})
    EXPECT_EQ(Int(spawn), 2147483647) << spawn;
  EXPECT_EQ(RingCount(), count);
}

TEST_F(ActorStates, TypeLookups) {
  EXPECT_EQ(Int("ActorTypeFromEditorNumber(3001)"), monstertype);
  // A failed lookup gives -1, not ACTOR_INVALID. SpawnActorType refuses -1 as well, so the result
  // can be passed straight on to it.
  EXPECT_EQ(Int("ActorTypeFromEditorNumber(77777)"), -1);
  EXPECT_EQ(Int("ActorTypeFromName('bolt')"), missiletype);
  EXPECT_EQ(Int("ActorTypeFromName('NOSUCH')"), -1);
}

TEST_F(ActorStates, SightBetweenActors) {
  EXPECT_EQ(Int("Ord(CheckActorSight(" + K(ship) + ", " + K(monster) + "))"), 1);
  // No current actor is set, so key 0 names nothing and there is no sight.
  EXPECT_EQ(Int("Ord(CheckActorSight(" + K(ship) + ", 0))"), 0);
}

using ActorSounds = GameApiTest;

TEST_F(ActorSounds, NamesAreTrimmedAndUpperCased) {
  const int32_t pistol = S_GetSoundNumForName("DSPISTOL");
  Do("ActorPlaySound(" + K(monster) + ", ' dspistol ');");
  EXPECT_EQ(heard, (std::vector<heard_t>{{monster, pistol}}));
  heard.clear();
  // The plain PlaySound has no origin and is heard with a null object, while the method plays from
  // the actor it is called on.
  Do("PlaySound('DSPISTOL'); TActor(" + K(ship) + ").PlaySound('dspistol');");
  EXPECT_EQ(heard, (std::vector<heard_t>{{nullptr, pistol}, {ship, pistol}}));
  heard.clear();
  // Empty and blank names, the bare prefix DS and a key that names nothing all stay silent.
  Do("PlaySound(''); PlaySound('  '); ActorPlaySound(" + K(monster) + ", 'DS'); ActorPlaySound(ACTOR_INVALID, 'DSPISTOL');");
  EXPECT_TRUE(heard.empty());
}

TEST_F(ActorSounds, ARandomListPlaysOneEntryByTheExtendedDraw) {
  const int32_t sound = S_GetSoundNumForName("DSGRUNT1");
  auto* list = new TDNumberList;
  for (int32_t s : {31, 32, 33}) list->Add(s);
  S_SfxTable[sound].randomlist = list;
  // The generator is reset before the draw made here and again before the script, so both take the
  // same first number. Without the second reset the script would get the next one.
  M_ResetRandom();
  // The list holds 31, 32 and 33, so the entry at position n is 31 + n; a draw with remainder 2
  // would play 33.
  const int32_t expected = 31 + P_ExtRandom() % 3;
  M_ResetRandom();
  Do("PlaySound('dsgrunt1');");
  EXPECT_EQ(heard, (std::vector<heard_t>{{nullptr, expected}}));
}

}  // namespace
