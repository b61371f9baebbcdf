// Map things becoming objects: starts, filters, unknown numbers, music
// changers, random monsters, helper drones, heights, angles, options, counts.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "resources/w_wad.h"
#include "slab_map.h"
#include "spawn_fixture.h"
#include "world/info_random.h"
#include "world/p_customparams.h"
#include "world/p_level.h"
#include "world/p_setup.h"

namespace {

// Spawns single things through P_SpawnMapThing. Thing() takes the editor number, then the options,
// x and y, and tests set further fields on the result where they need them.
class MapThingSpawn : public TSpawnTest {
 protected:
  // A fixture type with an editor number.
  static int32_t NewEdType(int32_t ednum, const char* name = "Fixture", uint32_t flags = 0) {
    const int32_t type = NewType(name);
    mobjinfo[type].KurnEdNum = ednum;
    mobjinfo[type].Flags = flags;
    return type;
  }
};

TEST_F(MapThingSpawn, DeathmatchStartsAreKeptUpToTen) {
  // x carries the loop number, so deathmatchstarts[9].x being 9 shows that the first ten are kept
  // and the last two are dropped, not written over earlier ones.
  for (int16_t i = 0; i < 12; i++) EXPECT_EQ(P_SpawnMapThing(Thing(11, 7, i, 5)), nullptr);
  EXPECT_EQ(deathmatchstartcount, MAXDEATHMATCHSTARTS);
  EXPECT_EQ(deathmatchstarts[9].x, 9);
  EXPECT_EQ(deathmatchstarts[0].y, 5);
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(MapThingSpawn, ReservedNumbersSpawnNothing) {
  NewEdType(4002);  // even a type of that number is not spawned
  for (int16_t type : {0, 4001, 4002, 4003, 4004}) EXPECT_EQ(P_SpawnMapThing(Thing(type)), nullptr) << type;
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(MapThingSpawn, UnknownNumberWarnsAndFallsBackToUnknown) {
  {
    // The capture sits in its own block so that it ends before the second one starts.
    TCapturePrint print;
    EXPECT_EQ(P_SpawnMapThing(Thing(7777, 7, -12, 30)), nullptr) << "no \"UNKNOWN\" type yet";
    EXPECT_EQ(print.Text(), "I_Warning: P_SpawnMapThing(): Unknown type 7777 at (-12, 30)\r\n");
  }
  const int32_t unknown = NewType("UNKNOWN");
  TCapturePrint print;
  mobj_t* mo = P_SpawnMapThing(Thing(7777));
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->type, unknown);
  // The object has the fallback type, but its spawn point keeps the number from the map.
  EXPECT_EQ(mo->spawnpoint.type, 7777);
}

// Two sets of rules apply. With 0x2000 set, minskill is compared with the game's skill, and the
// mode bits are ignored. Without it, option bits 1, 2 and 4 pick the skills, and 0x10, 0x20 and
// 0x40 keep a thing out of single player, deathmatch and cooperative play. A minskill of 4 is
// special: it spawns in a network game even at sk_medium.
TEST_F(MapThingSpawn, FiltersBySkillModeAndMonsters) {
  NewEdType(5001);
  NewEdType(5002, "NotInDeathmatch", MF_NOTDMATCH);
  NewEdType(5003, "Monster", MF_COUNTKILL | MF_SHOOTABLE);
  mobjinfo[MT_SKULL].KurnEdNum = 5004;
  struct Case {
    const char* name;
    int16_t ednum, options, minskill;
    int32_t skill;
    bool netgame;
    int32_t deathmatch;
    bool nomonsters, spawns;
  } cases[] = {
      {"game thing above the skill", 5001, 0x2000, 3, sk_medium, false, 0, false, false},
      {"game thing at the skill", 5001, 0x2000, 2, sk_medium, false, 0, false, true},
      {"game thing of skill 4 alone", 5001, 0x2000, 4, sk_medium, false, 0, false, false},
      {"game thing of skill 4 in a network game", 5001, 0x2000, 4, sk_medium, true, 0, false, true},
      {"game thing of skill 5 in a network game", 5001, 0x2000, 5, sk_medium, true, 0, false, false},
      {"game thing ignores the mode bits", 5001, 0x2000 | 0x10, 0, sk_medium, false, 0, false, true},
      {"skill bit 1 at sk_baby", 5001, 1, -1, sk_baby, false, 0, false, true},
      {"skill bit 1 at sk_easy", 5001, 1, -1, sk_easy, false, 0, false, true},
      {"skill bit 1 at sk_medium", 5001, 1, -1, sk_medium, false, 0, false, false},
      {"skill bit 2 at sk_medium", 5001, 2, -1, sk_medium, false, 0, false, true},
      {"skill bit 2 at sk_hard", 5001, 2, -1, sk_hard, false, 0, false, false},
      {"skill bit 4 at sk_hard", 5001, 4, -1, sk_hard, false, 0, false, true},
      {"skill bit 4 at sk_nightmare", 5001, 4, -1, sk_nightmare, false, 0, false, true},
      {"not in single player", 5001, 7 | 0x10, -1, sk_medium, false, 0, false, false},
      {"not in single player, network game", 5001, 7 | 0x10, -1, sk_medium, true, 0, false, true},
      {"not in deathmatch", 5001, 7 | 0x20, -1, sk_medium, true, 1, false, false},
      {"not in deathmatch, cooperative", 5001, 7 | 0x20, -1, sk_medium, true, 0, false, true},
      {"not in cooperative", 5001, 7 | 0x40, -1, sk_medium, true, 0, false, false},
      {"not in cooperative, deathmatch", 5001, 7 | 0x40, -1, sk_medium, true, 1, false, true},
      {"MF_NOTDMATCH in deathmatch", 5002, 7, -1, sk_medium, true, 1, false, false},
      {"MF_NOTDMATCH cooperative", 5002, 7, -1, sk_medium, true, 0, false, true},
      {"counted monster, no monsters", 5003, 7, -1, sk_medium, false, 0, true, false},
      {"MT_SKULL, no monsters", 5004, 7, -1, sk_medium, false, 0, true, false},
      {"MT_SKULL with monsters", 5004, 7, -1, sk_medium, false, 0, false, true},
      {"plain thing, no monsters", 5001, 7, -1, sk_medium, false, 0, true, true},
  };
  // All four game settings are assigned on every pass, so no case inherits anything from the one
  // before it.
  for (const Case& c : cases) {
    gameskill = c.skill;
    config_netgame = c.netgame;
    deathmatch = c.deathmatch;
    nomonsters = c.nomonsters;
    mapthing_t thing = Thing(c.ednum, c.options);
    thing.minskill = c.minskill;
    thing.height = 0;
    mobj_t* mo = P_SpawnMapThing(thing);
    EXPECT_EQ(mo != nullptr, c.spawns) << c.name;
  }
}

TEST_F(MapThingSpawn, MusicChangersCarryTheirMusicNumber) {
  const int32_t changer = NewEdType(14165, "MusicChanger");
  // The music number is the distance from 14100, so 14103 carries 3. All of them become the one
  // type numbered 14165, and the spawn point's number is rewritten to match.
  for (auto [ednum, id] : {std::pair<int16_t, int32_t>{14100, 0}, {14103, 3}, {14164, 64}}) {
    mobj_t* mo = P_SpawnMapThing(Thing(ednum));
    ASSERT_NE(mo, nullptr) << ednum;
    EXPECT_EQ(mo->type, changer);
    EXPECT_EQ(mo->spawnpoint.type, 14165);
    EXPECT_EQ(P_GetMobjCustomParamValue(mo, "MUSINFOPARAM", -1), id) << ednum;
  }
  mobj_t* plain = P_SpawnMapThing(Thing(14165));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(P_GetMobjCustomParam(plain, "MUSINFOPARAM"), nullptr) << "only the numbered changers have one";
}

// The expected type is found by making the same choice from the same random state. The generator
// is reset before both the prediction and the spawn, so any extra draw made ahead of the choice
// would break the match.
TEST_F(MapThingSpawn, RandomMonstersReplaceCandidatesButNeverFriends) {
  const int32_t first = NewEdType(6001, "First", MF_SHOOTABLE | MF_COUNTKILL);
  for (int32_t ed = 6002; ed < 6010; ed++) NewEdType(ed, "Other", MF_SHOOTABLE | MF_COUNTKILL);
  const int32_t friendtype = NewEdType(6010, "Friend", MF_SHOOTABLE | MF_COUNTKILL);
  mobjinfo[friendtype].Flags2_ex = MF2_EX_FRIEND;
  Info_InitRandom();
  spawnrandommonsters = true;

  int32_t replaced = 0;
  // Each pass skips a different number of draws, so the choice is tested at eight positions of the
  // random sequence.
  for (int32_t skip = 0; skip < 8; skip++) {
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    const int32_t want = Info_SelectRandomMonster(first);
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    mobj_t* mo = P_SpawnMapThing(Thing(6001));
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->type, want) << skip;
    if (mo->type != first) replaced++;

    M_ResetRandom();
    // The friend checks start from the position at which the plain thing was just spawned. A
    // replacement made there would have to be blocked by the friend option or the type's friend
    // flag.
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    EXPECT_EQ(P_SpawnMapThing(Thing(6001, 7 | 0x200))->type, first) << "friend by option";
    EXPECT_EQ(P_SpawnMapThing(Thing(6010))->type, friendtype) << "friend by type";
  }
  // Without this, the loop would also pass if every draw happened to choose the original type.
  EXPECT_GT(replaced, 0) << "the draws chose another type at least once";
}

// Player 1 is present and two drones are allowed. Start 1 therefore spawns the player, starts 2
// and 3 become drones, and start 4 is stored as usual because the allowance is used up.
TEST_F(MapThingSpawn, HelperDronesTakeTheStartsOfAbsentPlayers) {
  const int32_t drone = NewEdType(9990, "MT_HELPERDRONE");
  helperdrones = 2;
  playeringame[0] = true;
  mapthing_t starts[4];
  for (int16_t n = 1; n <= 4; n++) {
    // x is 32 times the start number, so the drones at 64 and 96 can be traced back to starts 2
    // and 3.
    starts[n - 1] = Thing(n, 7, static_cast<int16_t>(32 * n), 64);
    P_SpawnMapThing(starts[n - 1]);
  }
  const std::vector<mobj_t*> drones = OfType(drone);
  ASSERT_EQ(drones.size(), 2u);
  for (mobj_t* mo : drones) {
    EXPECT_TRUE(mo->flags2_ex & MF2_EX_FRIEND);
    EXPECT_EQ(mo->spawnpoint.type, 9990);
    EXPECT_TRUE(mo->spawnpoint.options & 0x200);
  }
  EXPECT_EQ(drones[0]->x, 64 * U);
  EXPECT_EQ(drones[1]->x, 96 * U);
  // For absent players, secretcount marks a start that has been given to a drone: it is 1 for
  // players 2 and 3 and stays 0 for the others.
  EXPECT_EQ(players[0].secretcount, 0);
  EXPECT_EQ(players[1].secretcount, 1);
  EXPECT_EQ(players[2].secretcount, 1);
  EXPECT_EQ(players[3].secretcount, 0);
  EXPECT_EQ(playerstarts[3].x, 128) << "the player-4 start stays a start";
  EXPECT_EQ(playerstarts[1].type, 0) << "a drone's start is no start";
  EXPECT_EQ(OfType(MT_PLAYER).size(), 1u) << "player 1 spawned at its start";
}

TEST_F(MapThingSpawn, HelperDronesNeedTheirTypeAndSinglePlayer) {
  helperdrones = 3;
  EXPECT_EQ(P_SpawnMapThing(Thing(2)), nullptr) << "no MT_HELPERDRONE";
  // The start is marked as taken even though no drone could be made for lack of the type.
  EXPECT_EQ(players[1].secretcount, 1);
  EXPECT_EQ(RingCount(), 0);

  NewEdType(9990, "MT_HELPERDRONE");
  // In a network game drones are off even though the type now exists, so the start is stored for
  // player 3 and nothing is marked.
  config_netgame = true;
  EXPECT_EQ(P_SpawnMapThing(Thing(3, 7, 10)), nullptr) << "player 3 is absent";
  EXPECT_EQ(playerstarts[2].x, 10);
  EXPECT_EQ(players[2].secretcount, 0);
}

TEST_F(MapThingSpawn, PlayerStartsSpawnTheirPlayerOutsideDeathmatch) {
  playeringame[1] = true;
  mobj_t* mo = P_SpawnMapThing(Thing(2, 7, 40));
  ASSERT_NE(mo, nullptr);
  EXPECT_EQ(mo->player, &players[1]);
  EXPECT_EQ(playerstarts[1].x, 40);

  // In deathmatch the start is still recorded, replacing x 40 with 50, but no player is spawned at
  // it.
  deathmatch = 1;
  config_netgame = true;
  EXPECT_EQ(P_SpawnMapThing(Thing(2, 7, 50)), nullptr);
  EXPECT_EQ(playerstarts[1].x, 50);
}

TEST_F(MapThingSpawn, AnglesOptionsAndCounts) {
  NewEdType(5001);
  const int32_t precise = NewEdType(5002);
  mobjinfo[precise].Flags2_ex = MF2_EX_PRECISESPAWNANGLE;
  // By default an angle is cut down to a multiple of 45 degrees: 100 / 45 is 2, and 2 * 0x20000000
  // is 0x40000000, while 44 gives 0. The precise flag multiplies the degrees by 11930464, a 360th
  // of the full circle rounded down, so 90 gives 1073741760, slightly less than ANG90. Negative
  // degrees wrap around as unsigned values.
  struct Case {
    int16_t ednum, angle;
    angle_t want;
  } cases[] = {{5001, 90, 0x40000000u}, {5001, 100, 0x40000000u}, {5001, 44, 0}, {5001, 315, 0xE0000000u},
               {5002, 90, 1073741760u}, {5002, -90, 0u - 1073741760u}};
  for (const Case& c : cases) {
    mapthing_t thing = Thing(c.ednum);
    thing.angle = c.angle;
    EXPECT_EQ(P_SpawnMapThing(thing)->angle, c.want) << c.ednum << " " << c.angle;
  }

  // Option 8 sets ambush, 0x200 friend and 0x400 inactive. The second spawn, without these bits,
  // shows that none of the flags is set by default.
  mobj_t* mo = P_SpawnMapThing(Thing(5001, 7 | 8 | 0x200 | 0x400));
  EXPECT_TRUE(mo->flags & MF_AMBUSH);
  EXPECT_TRUE(mo->flags2_ex & MF2_EX_FRIEND);
  EXPECT_TRUE(mo->flags3_ex & MF3_EX_INACTIVE);
  mo = P_SpawnMapThing(Thing(5001));
  EXPECT_FALSE(mo->flags & MF_AMBUSH);
  EXPECT_FALSE(mo->flags2_ex & MF2_EX_FRIEND);
  EXPECT_FALSE(mo->flags3_ex & MF3_EX_INACTIVE);

  NewEdType(5003, "Monster", MF_COUNTKILL);
  NewEdType(5004, "Item", MF_COUNTITEM);
  P_SpawnMapThing(Thing(5003));
  mapthing_t game = Thing(5003, 0x2000);
  // Set to 0 so that the skill filter for game things lets this one through.
  game.minskill = 0;
  game.height = 0;
  P_SpawnMapThing(game);
  P_SpawnMapThing(Thing(5004));
  // A game monster adds to both kill counters, so two monsters give totalkills 2 but
  // totalgamekills 1.
  EXPECT_EQ(totalkills, 2);
  EXPECT_EQ(totalgamekills, 1);
  EXPECT_EQ(totalitems, 1);
}

TEST_F(MapThingSpawn, SpawnTicsAreDrawn) {
  const int32_t type = NewType("Ticking", NewState(5, 0));
  mobjinfo[type].KurnEdNum = 5005;
  const int32_t forever = NewType("Forever", NewState(-1, 0));
  mobjinfo[forever].KurnEdNum = 5006;

  M_ResetRandom();
  // The order of draws matters: the first value goes to another field, and the second gives the
  // starting tics, from 1 to 5 for a state of five tics. An extra P_Random in the spawn path would
  // shift this result.
  P_Random();  // the spawn's last-look draw
  const int32_t want = P_Random() % 5 + 1;
  M_ResetRandom();
  EXPECT_EQ(P_SpawnMapThing(Thing(5005))->tics, want);
  // A state of -1 tics lasts forever and must not be given a random length.
  EXPECT_EQ(P_SpawnMapThing(Thing(5006))->tics, -1);
}

// A room with its floor at 32 and its ceiling at 160. With a floor above zero, heights relative to
// the floor differ from absolute ones.
class MapThingHeights : public MapThingSpawn {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    TMapSector room;
    room.floor = 32;
    room.ceiling = 160;
    map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, room);
    return map;
  }
};

// The same kind of height field is read in two ways. A game thing stands at 32 + 10 = 42, while a
// drone with 50 stands at 50, not at 82.
TEST_F(MapThingHeights, GameThingsStandAboveTheStoredFloorDronesAbsolute) {
  NewEdType(5001);
  mapthing_t thing = Thing(5001, 0x2000);
  thing.height = 10;
  thing.minskill = 0;
  EXPECT_EQ(P_SpawnMapThing(thing)->z, 42 * U);

  NewEdType(9990, "MT_HELPERDRONE");
  helperdrones = 1;
  mapthing_t start = Thing(2, 0x2000);
  start.height = 50;
  start.minskill = 0;
  EXPECT_EQ(P_SpawnMapThing(start)->z, 50 * U);
}

TEST_F(MapThingHeights, PlainThingsByZCode) {
  NewEdType(5001);
  NewEdType(5002, "Hanging", MF_SPAWNCEILING);
  // The ceiling case is 160 - 16 = 144, where 16 is the object's height. The middle is (32 + 160)
  // / 2 = 96 with no height taken off, and option 0x800 overrides the type's hanging flag.
  struct Case {
    int16_t ednum, options;
    fixed_t want;
  } cases[] = {
      {5001, 7, 32 * U},          // floor
      {5002, 7, 144 * U},         // ceiling less the height
      {5001, 7 | 0x800, 96 * U},  // the middle between floor and ceiling
      {5002, 7 | 0x800, 96 * U},
  };
  for (const Case& c : cases) EXPECT_EQ(P_SpawnMapThing(Thing(c.ednum, c.options))->z, c.want) << c.options;
}

class MapThingSlab : public MapThingSpawn {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
  // The base setup has to come first, because P_Setup3dFloors works on the loaded level. The
  // result of 1 confirms that the slab was found.
  void SetUp() override {
    MapThingSpawn::SetUp();
    ASSERT_EQ(P_Setup3dFloors(), 1);
  }
};

// The room runs from 0 to 256 units, the slab from 64 to 96.
TEST_F(MapThingSlab, ZCodesBecomeHeightsBesideTheSlab) {
  NewEdType(5001);
  NewEdType(5002, "Hanging", MF_SPAWNCEILING);
  const int32_t floater = NewEdType(5003, "Floater");
  mobjinfo[floater].Flags_ex = MF_EX_SPAWNFLOAT;
  // Option 0x80 picks the space above the slab, from 96 to 256, and without it the space from 0 to
  // 64 is used. The middle is then (96 + 256) / 2 = 176 or 64 / 2 = 32. Hanging things end at 256
  // - 16 = 240 or 64 - 16 = 48. The float flag and option 0x1000 give the same height as the
  // middle option.
  struct Case {
    const char* name;
    int16_t ednum, options;
    fixed_t want;
  } cases[] = {
      {"floor, on the slab", 5001, 7 | 0x80, 96 * U},
      {"middle, on the slab", 5001, 7 | 0x80 | 0x800, 176 * U},
      {"float flag, on the slab", 5003, 7 | 0x80, 176 * U},
      {"float option, on the slab", 5001, 7 | 0x80 | 0x1000, 176 * U},
      {"ceiling, on the slab", 5002, 7 | 0x80, 240 * U},
      {"floor, under the slab", 5001, 7, 0},
      {"middle, under the slab", 5001, 7 | 0x800, 32 * U},
      {"float flag, under the slab", 5003, 7, 32 * U},
      {"ceiling, under the slab", 5002, 7, 48 * U},  // the slab bottom less the height
  };
  for (const Case& c : cases) EXPECT_EQ(P_SpawnMapThing(Thing(c.ednum, c.options))->z, c.want) << c.name;
}

// The things lump of the room read through the loader.
class MapThingLoad : public MapThingSpawn {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map = Square();
    // A player start, a monster, a deathmatch start and an unknown number, one for each path
    // through the spawner.
    map.things = {{32, 48, 90, 1, 7}, {100, 100, 0, 3004, 7}, {120, 120, 0, 11, 7}, {10, 10, 0, 7777, 7}};
    return map;
  }
};

TEST_F(MapThingLoad, TheLoaderFillsTheLevel) {
  playeringame[0] = true;
  TCapturePrint print;
  // The second argument is the RTHINGS lump number, and -1 means that the map has none.
  P_LoadThings(W_CheckNumForName("E1M1") + ML_THINGS, -1);
  ASSERT_NE(players[0].mo, nullptr);
  EXPECT_EQ(players[0].mo->x, 32 * U);
  EXPECT_EQ(players[0].mo->angle, ANG90);
  EXPECT_EQ(playerstarts[0].y, 48);
  ASSERT_EQ(OfType(MT_POSSESSED).size(), 1u);
  EXPECT_EQ(OfType(MT_POSSESSED)[0]->spawnpoint.x, 100);
  EXPECT_EQ(deathmatchstartcount, 1);
  EXPECT_EQ(print.Text(), "I_Warning: P_SpawnMapThing(): Unknown type 7777 at (10, 10)\r\n");
  // Only the player and the monster become objects. The deathmatch start is just stored, and
  // number 7777 yields nothing because this test adds no "UNKNOWN" type.
  EXPECT_EQ(RingCount(), 2);
}

}  // namespace
