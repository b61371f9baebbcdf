// The world's savegame blocks: their byte layouts, a save and load of a level
// that ran for a while, and damaged or hostile blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "harness/wt_stoppedmovers.h"
#include "resources/m_lebytes.h"
#include "support/test_support.h"
#include "world_fixture.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/m_rle.h"
#include "world/p_ceilings.h"
#include "world/p_customparams.h"
#include "world/p_doorplatsave.h"
#include "world/p_gamelumps.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"
#include "world/p_mobjspawn.h"
#include "world/p_moversave.h"
#include "world/p_plats.h"
#include "world/p_player.h"
#include "world/p_playerbytes.h"
#include "world/p_saveg.h"
#include "world/p_scrollsave.h"
#include "world/p_setup.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/p_worldhash.h"
#include "world/tz_grid.h"
#include "world/tz_trail.h"

namespace {

using bytes_t = std::vector<uint8_t>;

// Writes one block by itself, so an offset used in the tests counts from the start of that block
// and not from the start of a whole save.
bytes_t Block(saveblock_t block) {
  TSaveWriter out;
  P_ArchiveBlock(block, out);
  return out.Bytes();
}

// Walks the ring from its head until it comes round again and keeps the thinkers that run
// P_MobjThinker. The list is in ring order, which the tests rely on to find an object's record in
// the object block. The pointers are stale once a load has replaced the objects, so the list must
// then be built again.
std::vector<mobj_t*> Mobjs() {
  std::vector<mobj_t*> list;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker) list.push_back(P_ThinkerMobj(t));
  return list;
}

// Counts the nodes by walking the chain to its null end; an object without parameters gives 0.
int32_t ParamCount(const mobj_t* mo) {
  int32_t n = 0;
  for (const mobjcustomparam_t* p = mo->customparams; p; p = p->next) n++;
  return n;
}

// The savegame scene with a crowd that brings it to 200 objects, and
// references across the ring.
void CrowdObjects() {
  WT_FindScenario("savegame")->populate();
  const int32_t type = Info_GetMobjNumForName("Swarm Homer");
  // The ring is counted afresh each time round, so the loop ends only because each spawn adds one
  // object to it. Objects the scene placed itself count towards the 200.
  while (Mobjs().size() < 200) {
    // The current count picks the place: 16 columns and 18 rows, 12 units apart. With i = 37 the
    // column is 5 and the row 2, which gives x = 360, y = 44 and z = 67.
    const auto i = static_cast<int32_t>(Mobjs().size());
    mobj_t* mo = P_SpawnMobj((300 + 12 * (i % 16)) * FRACUNIT, (20 + 12 * (i / 16 % 18)) * FRACUNIT,
                             (30 + i % 50) * FRACUNIT, nullptr, type);
    // The number of parameters follows i % 4: remainders 0, 1, 2 and 3 give 0, 1, 1 and 3 nodes.
    // The crowd so mixes objects with no list, a single node and a longer chain;
    // AnObjectWritesItsNodesInListOrder does not use the crowd and needs a three-node object from
    // the scene itself.
    for (int32_t k = 0; k < i % 4 - (i % 4 == 2); k++) P_SetMobjCustomParam(mo, "CROWD" + std::to_string(k), i + k);
  }
  // The first objects name ones later in the ring.
  const std::vector<mobj_t*> all = Mobjs();
  // Index 199 exists because the loop above does not stop below 200 objects. A load meets these
  // references before it has read the objects they name, so it cannot resolve them record by
  // record.
  all[1]->target = all[199];
  all[2]->tracer = all[150];
  all[3]->master = all[120];
  players[0].locktarget = all[180];
}

// Counts entries of both lists whose function is the stopped one. Slots may be null and are passed
// over, and movers that still run are not counted.
int32_t StoppedInLists() {
  int32_t stopped = 0;
  for (const ceiling_t* c : activeceilings) stopped += c && c->thinker.function == P_CeilingMoverStopped;
  for (const plat_t* p : activeplats) stopped += p && p->thinker.function == P_PlatformStopped;
  return stopped;
}

// Every field (numbers of records left out) where two named dumps differ.
std::set<std::string> Differences(const TWorldDump& a, const TWorldDump& b) {
  std::set<std::string> names;
  // Offsets are compared pairwise, which means nothing once the lengths differ, so one made-up
  // name stands for the whole result. It is on no list of allowed fields and so fails the caller's
  // check.
  if (a.Bytes().size() != b.Bytes().size()) return {"(sizes differ)"};
  for (size_t i = 0; i < a.Bytes().size(); i++) {
    if (a.Bytes()[i] == b.Bytes()[i]) continue;
    // The name is cut down in two steps so that all bytes and records of one field fall together
    // in the set. A name of the form "sector 3.thinglist +2" first loses " +2" and then the record
    // number, leaving "sector.thinglist". A name without a space before its last dot, such as
    // "random.play", stays whole.
    std::string name = a.FieldAt(i);
    const size_t plus = name.find(" +");
    if (plus != std::string::npos) name.resize(plus);
    const size_t dot = name.rfind('.'), space = name.find(' ');
    names.insert(dot == std::string::npos || space == std::string::npos || space > dot
                     ? name
                     : name.substr(0, space) + name.substr(dot));
  }
  return names;
}

// Runs the savegame scene for each test and puts the global world back afterwards. The tests
// change sectors, counts and players directly, so they depend on TearDown to keep one test's state
// out of the next.
class SaveGame : public TWorldTest {
 protected:
  // Runs the savegame scene for the tics with the populate step given.
  void RunScene(int32_t tics, void (*populate)() = nullptr) {
    // The scenario's own populate step stays unless the caller passes another. With 0 tics the
    // scene is set up but not played. A failed ASSERT in here leaves only this helper, and the
    // test that called it goes on.
    traceoptions_t options;
    std::string error;
    ASSERT_TRUE(WT_ScenarioOptions(*WT_FindScenario("savegame"), dir.Path(), options, error)) << error;
    options.tics = tics;
    if (populate) options.populate = populate;
    traceresult_t result;
    ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
    // A load clears the messages: a save to compare holds none.
    for (player_t& p : players) p.message[0] = '\0';
  }
  // The world, the player flags and the screen state are globals that outlive the fixture, so they
  // are reset before the base class takes down its own part.
  void TearDown() override {
    WT_ResetWorld({});
    for (bool& present : playeringame) present = false;
    gamescreen = GS_TITLEPAGE;
    TWorldTest::TearDown();
  }
};

TEST_F(SaveGame, BlocksHoldTheirSizes) {
  RunScene(0);
  ASSERT_TRUE(playeringame[0]);
  int32_t present = 0;
  for (bool in : playeringame) present += in;
  // 16392 is 8 + 1024 * 16: it fits a trail's count and newest index followed by 1024 points of
  // four 32-bit values. The space is taken in full however few points the trail holds.
  EXPECT_EQ(Block(SB_PLAYERS).size(), static_cast<size_t>(present) * (1613 + 16392));

  // Two sectors, six one-sided walls and the shared two-sided line.
  ASSERT_EQ(NumSectors, 2);
  // A line takes 22 bytes and each of its sides 32 more, so a one-sided line comes to 54 and the
  // two-sided one to 86, 410 in all.
  const size_t lines = 6 * (22 + 32) + (22 + 64);
  // Affectee lists are the part of a sector record that varies: 4 bytes for each entry on top of
  // the fixed 126.
  const size_t affectees = 4 * static_cast<size_t>(Sectors[0].numaffectees + Sectors[1].numaffectees);
  EXPECT_EQ(Block(SB_WORLD).size(), 20u + 2 * 126 + affectees + lines);
  // The list names sector 1 twice, and three entries are more than the level has sectors. The
  // writer goes by the count alone, so sector 0 must grow to exactly 12 bytes of affectees.
  int32_t three[3] = {1, 0, 1};
  const TKeep keep(Sectors[0].affectees, Sectors[0].numaffectees);
  Sectors[0].affectees = three;
  Sectors[0].numaffectees = 3;
  EXPECT_EQ(Block(SB_WORLD).size(), 20u + 2 * 126 + 12 + 4 * static_cast<size_t>(Sectors[1].numaffectees) + lines);

  // Each object its class byte, record and nodes; then 0.
  size_t size = 1;
  // An object with three parameters takes 1 + 412 + 3 * 76 = 641 bytes. The sum starts at 1 for
  // the closing 0.
  for (const mobj_t* mo : Mobjs()) size += 1 + 412 + 76 * static_cast<size_t>(ParamCount(mo));
  const bytes_t objects = Block(SB_THINKERS);
  EXPECT_EQ(objects.size(), size);
  EXPECT_EQ(objects.back(), 0);
  EXPECT_EQ(Block(SB_SPECIALS), bytes_t({TC_ENDSPECIALS}));

  // The grid: width, height, coded size and the coded cells.
  const bytes_t grid = Block(SB_GRID);
  // The reads below need the 12 bytes of header, so a shorter block has to end the test here.
  ASSERT_GT(grid.size(), 12u);
  EXPECT_EQ(GetLE32(grid.data()), 320);
  EXPECT_EQ(GetLE32(grid.data() + 4), 128);
  EXPECT_EQ(static_cast<size_t>(GetLE32(grid.data() + 8)), grid.size() - 12);
  // Without a grid the block is just the two zero sizes, with no coded size after them. This drops
  // the level's grid, so it has to come after the checks that need it.
  TZ_SetGridSize(0, 0, nullptr);
  EXPECT_EQ(Block(SB_GRID), bytes_t(8, 0));

  // The block is the count, the coded size and then the coded records. Three records of 168 bytes
  // must unpack to 504 bytes equal to the array in memory.
  const bytes_t actions = Block(SB_TARNOACTIONS);
  EXPECT_EQ(GetLE32(actions.data()), 3);
  bytes_t decoded(3 * 168);
  EXPECT_EQ(M_RLEDecompress(actions.data() + 8, decoded.data(), GetLE32(actions.data() + 4), 3 * 168), 3 * 168);
  EXPECT_EQ(std::memcmp(decoded.data(), TarnoActions, decoded.size()), 0);
  // A count of 0 ends the block at once: no coded size follows, which leaves 4 bytes.
  NumTarnoActions = 0;
  EXPECT_EQ(Block(SB_TARNOACTIONS), bytes_t(4, 0));
  EXPECT_EQ(GetLE32(Block(SB_TARNOTRIGGERS).data()), 4);
  EXPECT_EQ(Block(SB_OVERLAY), bytes_t(4, 0));
}

TEST_F(SaveGame, AnObjectWritesItsNodesInListOrder) {
  RunScene(0);
  mobj_t* mo = nullptr;
  // The loop does not stop at a match, so the last object with three nodes is the one tested, with
  // as many records as possible before it.
  for (mobj_t* m : Mobjs())
    if (ParamCount(m) == 3) mo = m;
  ASSERT_NE(mo, nullptr);
  const bytes_t objects = Block(SB_THINKERS);
  // Records vary in length, so the start of this one is found by adding up the sizes of the
  // objects before it in the ring.
  size_t at = 0;
  for (const mobj_t* m : Mobjs()) {
    if (m == mo) break;
    at += 1 + 412 + 76 * static_cast<size_t>(ParamCount(m));
  }
  EXPECT_EQ(objects[at], 1);
  EXPECT_EQ(static_cast<uint32_t>(GetLE32(&objects[at + 1 + MRO_KEY])), mo->key);
  // The saved list field is not a usable pointer; what counts is that it is nonzero when nodes
  // follow the record.
  EXPECT_NE(GetLE32(&objects[at + 1 + MRO_CUSTOMPARAMS]), 0);
  const mobjcustomparam_t* p = mo->customparams;
  for (int32_t k = 0; k < 3; k++, p = p->next) {
    // A node is 76 bytes: the name's length in byte 0, the name from byte 1, the value at 68 and
    // at 72 a field that is nonzero while another node follows. The last node must hold 0 there,
    // hence k < 2.
    const uint8_t* node = &objects[at + 413 + 76 * static_cast<size_t>(k)];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(node + 1), node[0]), std::string(p->name, p->namelength));
    EXPECT_EQ(GetLE32(node + 68), p->value);
    EXPECT_EQ(GetLE32(node + 72) != 0, k < 2);
  }
}

TEST_F(SaveGame, ALoadGivesTheSavedBytesBackAndOnlyWhatTheFileLeavesOut) {
  RunScene(140, CrowdObjects);
  const std::vector<mobj_t*> before = Mobjs();
  ASSERT_GE(before.size(), 200u);
  // Each object's key and its references' keys; how many name an object
  // later in the ring.
  auto keyof = [](const mobj_t* mo) { return mo ? mo->key : 0u; };
  // Loading makes new objects, so pointers from before and after cannot be compared. Keys survive
  // the save and stand in for them, with 0 for no reference.
  auto references = [&](const std::vector<mobj_t*>& list) {
    std::vector<std::vector<uint32_t>> refs;
    for (const mobj_t* mo : list) refs.push_back({mo->key, keyof(mo->target), keyof(mo->tracer), keyof(mo->master)});
    return refs;
  };
  const auto savedrefs = references(before);
  int32_t forward = 0;
  uint32_t lastkey = 0;
  for (size_t i = 0; i < before.size(); i++) {
    lastkey = std::max(lastkey, before[i]->key);
    // A reference counts as forward when it is not found among the objects before this one and is
    // not the object itself. The crowd sets up three of them, and they must still be there after
    // 140 tics or the test would prove little.
    for (const mobj_t* ref : {before[i]->target, before[i]->tracer, before[i]->master})
      forward += ref && std::find(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(i), ref) ==
                            before.begin() + static_cast<std::ptrdiff_t>(i) && ref != before[i];
  }
  EXPECT_GE(forward, 3);
  const uint32_t lock = keyof(players[0].locktarget), engine = keyof(players[0].enginesound);
  // The file does not carry the attacker, so one is set on purpose. It must be gone after the load
  // and must show up among the differences, which also proves that the comparison notices a lost
  // field.
  players[0].attacker = before[50];
  // One dump is taken before the save and one after it, so that a writer that alters the world
  // while writing is caught here and not blamed on the load.
  TWorldDump saving(true);
  P_DumpWorld(saving);
  const bytes_t first = WT_SaveWorld();
  TWorldDump saved(true);
  P_DumpWorld(saved);
  EXPECT_EQ(P_WorldDifference(saving, saved), "") << "writing changed the world";
  // The set-up draws random numbers and keys: the load must not care.
  P_SetMobjKeyCounter(5);
  WT_LoadWorld(first, false);

  const std::vector<mobj_t*> after = Mobjs();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(references(after), savedrefs);
  EXPECT_EQ(keyof(players[0].locktarget), lock);
  EXPECT_EQ(keyof(players[0].enginesound), engine);
  EXPECT_EQ(players[0].mo->player, &players[0]);
  EXPECT_EQ(players[0].attacker, nullptr);
  // The counter was set to 5 before the load. If it stayed below the highest loaded key, an object
  // spawned later could get a key that is already in use, and references saved by key would become
  // ambiguous.
  EXPECT_GT(P_MobjKeyCounter(), lastkey);

  TWorldDump loaded(true);
  P_DumpWorld(loaded);
  // Only what the file does not carry may differ.
  const std::set<std::string> allowed = {"random.play", "random.ext", "random.seeded", "RandomSeed",
                                         "sector.soundtraversed", "sector.soundtarget", "sector.thinglist",
                                         "player.attacker", "player.message"};
  // The loaded world is held against the one from before the save. Fields outside the allowed set
  // are reported by name; apart from the attacker, an allowed field need not differ.
  const std::set<std::string> found = Differences(saving, loaded);
  for (const std::string& name : found) EXPECT_TRUE(allowed.count(name)) << name;
  EXPECT_TRUE(found.count("player.attacker"));
  const bytes_t second = WT_SaveWorld();
  EXPECT_EQ(second.size(), first.size());
  // Both ends are passed, so the comparison stays within bounds even if the size check just above
  // has failed.
  const auto part = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  EXPECT_TRUE(part.first == first.end()) << "the second save parts at byte " << part.first - first.begin();
}

TEST_F(SaveGame, StoppedMoversStayStoppedInTheirLists) {
  RunScene(2, WT_StoppedMovers);
  ASSERT_EQ(StoppedInLists(), 2);
  const bytes_t specials = Block(SB_SPECIALS);
  // The block is a ceiling record of 60 bytes and a platform record of 48, each behind its class
  // byte, and the end marker: 111 bytes. The platform's class byte is therefore at 61 and its
  // record starts at 62.
  ASSERT_EQ(specials.size(), 1 + 60 + 1 + 48 + 1u);
  EXPECT_EQ(specials[0], 0);
  // In memory the function is P_CeilingMoverStopped, but the record holds 0. The load has to turn
  // that 0 back into the stopped function, or the count after loading would fall short of 2.
  EXPECT_EQ(GetLE32(&specials[1 + 8]), 0) << "a stopped ceiling saves no function";
  EXPECT_EQ(GetLE32(&specials[1 + 16]), 1) << "its sector";
  EXPECT_EQ(specials[61], 3);
  EXPECT_EQ(GetLE32(&specials[62 + 8]), 0);
  EXPECT_EQ(GetLE32(&specials[62 + 12]), 0);
  EXPECT_EQ(specials.back(), TC_ENDSPECIALS);
  WT_LoadWorld(WT_SaveWorld());
  EXPECT_EQ(StoppedInLists(), 2);
  // Being in the list is not enough: the sector must point to its mover again too, the ceiling's
  // on sector 1 and the platform's on sector 0.
  EXPECT_NE(Sectors[1].ceilingdata, nullptr);
  EXPECT_NE(Sectors[0].floordata, nullptr);
  EXPECT_EQ(Block(SB_SPECIALS), specials);
}

// Movement wraps and a ship without clipping flies anywhere, so a save may
// hold any position fixed point has: a ship and its trail far to one side and
// an object far to the other, further apart than fixed point holds, load and
// play on, the trail's distances wrapping as on the 32-bit machine.
TEST_F(SaveGame, PositionsAnywhereInFixedPointLoadAndPlay) {
  RunScene(3);
  // 32000 units still fit in 16.16 fixed point, but the 64000 between the two objects do not: the
  // difference wraps to 64000 - 65536 = -1536 units.
  constexpr fixed_t FAR = 32000 * FRACUNIT;
  mobj_t* ship = players[0].mo;
  ASSERT_NE(ship, nullptr);
  mobj_t* other = nullptr;
  for (mobj_t* mo : Mobjs())
    if (mo != ship && !other) other = mo;
  ASSERT_NE(other, nullptr);
  for (auto [mo, at] : {std::pair{ship, -FAR}, std::pair{other, FAR}}) {
    // The map's lists depend on the position, so the object is taken out at its old place before x
    // and y change and put in again at the new one.
    P_UnlinkMobjFromMap(mo);
    mo->x = mo->y = at;
    P_LinkMobjToMap(mo);
  }
  playertrail_t* trail = TZ_PlayerTrail(&players[0]);
  trail->count = 3;
  trail->newest = 2;
  // Three points 64 units apart, at x = -32000, -31936 and -31872, with rising times. The newest
  // is index 2, in step with the count of 3.
  for (int32_t k = 0; k < 3; k++) trail->points[k] = {-FAR + k * 64 * FRACUNIT, -FAR, 40 * FRACUNIT, leveltime - 3 + k};
  // The load replaces the objects, so the other one is found again by its key and the ship through
  // its player.
  const uint32_t otherkey = other->key;
  WT_LoadWorld(WT_SaveWorld());
  ship = players[0].mo;
  other = P_FindMobjFromKey(otherkey);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ship->x, -FAR);
  EXPECT_EQ(other->x, FAR);
  EXPECT_EQ(TZ_PlayerTrail(&players[0])->count, 3);
  other->traillasttime = -1;
  TZ_ChaseByTrail(other, ship);
  EXPECT_EQ(TZ_NearestPlayer(other), &players[0]);
  for (int32_t tic = 0; tic < 35; tic++) P_Ticker();
}

TEST_F(SaveGame, AKeyOfNoObjectGivesNone) {
  RunScene(5);
  // The three blocks are taken before anything is read back, since reading replaces the state they
  // are written from. The local name players hides the global array in this test.
  const bytes_t players = Block(SB_PLAYERS), world = Block(SB_WORLD);
  bytes_t objects = Block(SB_THINKERS);
  // The first object's target, tracer and master name a key nobody has.
  for (int32_t offset : {MRO_TARGET, MRO_TRACER, MRO_MASTER}) PutLE32(&objects[1 + offset], 0x7FFFFFF0);
  TSaveReader pin(players.data(), players.size()), win(world.data(), world.size()),
      oin(objects.data(), objects.size());
  P_UnArchivePlayers(pin);
  P_UnArchiveWorld(win);
  P_UnArchiveThinkers(oin);
  // Objects come back in file order, so the first in the ring is the one whose record was altered.
  const mobj_t* first = Mobjs().front();
  EXPECT_EQ(first->target, nullptr);
  EXPECT_EQ(first->tracer, nullptr);
  EXPECT_EQ(first->master, nullptr);
  // Unknown keys must not throw the reader off: the block is still read to its last byte.
  EXPECT_EQ(oin.Left(), 0u);
}

// One case: a sound block of this kind is written, damage alters or replaces its bytes, and
// reading the result must end with the message.
struct hostile_t {
  const char* name;
  saveblock_t block;
  void (*damage)(bytes_t& bytes);
  const char* message;  // a prefix when it ends in '@'
};

void ReadBlock(saveblock_t block, const bytes_t& bytes) {
  TSaveReader in(bytes.data(), bytes.size());
  P_UnArchiveBlock(block, in, 205);
}

// Packs size bytes of value 7 behind their coded size, the layout the grid, action and trigger
// blocks share. The coding itself is valid, so a reader gets past it and has to notice that the
// unpacked size is wrong.
bytes_t Coded(size_t size) {
  bytes_t plain(size, 7), coded(static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(size))));
  coded.resize(static_cast<size_t>(M_RLECompress(plain.data(), coded.data(), static_cast<int32_t>(size))));
  bytes_t out(4);
  PutLE32(out.data(), static_cast<int32_t>(coded.size()));
  out.insert(out.end(), coded.begin(), coded.end());
  return out;
}

// A block of one special record of that class and size, the fields given
// (offsets after the class byte) set and the rest 0.
bytes_t Special(uint8_t tclass, size_t size, std::initializer_list<std::pair<size_t, int32_t>> fields) {
  // Special(TC_DOOR, 44, {{16, 9}, {20, -1}}) gives 46 bytes, with 9 at byte 17 and -1 at byte 21,
  // since the class byte shifts each field by one.
  bytes_t b(1 + size + 1, 0);
  b.front() = tclass;
  for (const auto& [at, value] : fields) PutLE32(&b[1 + at], value);
  b.back() = TC_ENDSPECIALS;
  return b;
}

// Positions in the messages count from the start of the block. The world and trail cases name the
// bad field itself, as in 20 + 122 = 142, while object and special cases name the start of the
// record, which is byte 1 right after the first class byte.
const hostile_t HOSTILE[] = {
    {"class 7 in the object block", SB_THINKERS, [](bytes_t& b) { b[0] = 7; },
     "P_UnArchiveThinkers(): Unknown tclass 7 in savegame"},
    {"class 13 in the special block", SB_SPECIALS, [](bytes_t& b) { b = {13}; },
     "P_UnarchiveSpecials(): Unknown tclass 13 in savegame"},
    {"a grid of another width", SB_GRID, [](bytes_t& b) { PutLE32(b.data(), 300); },
     "P_UnArchiveGrid(): Invalid grid x size 300"},
    {"a grid of another height", SB_GRID, [](bytes_t& b) { PutLE32(b.data() + 4, 64); },
     "P_UnArchiveGrid(): Invalid grid y size 64"},
    {"a coded grid of the wrong size", SB_GRID,
     [](bytes_t& b) {
       // Width and height stay valid so that the size check is reached. The expected 81920 is 320
       // * 128 cells of 2 bytes.
       b.resize(8);
       const bytes_t coded = Coded(100);
       b.insert(b.end(), coded.begin(), coded.end());
     },
     "P_UnArchiveGrid(): Grid compression consistency error, got grid size 100, should be 81920 "},
    {"another action count", SB_TARNOACTIONS, [](bytes_t& b) { PutLE32(b.data(), 5); },
     "P_UnArchiveTarnoActions(): Invalid actions number 5"},
    {"coded actions of the wrong size", SB_TARNOACTIONS,
     [](bytes_t& b) {
       // The count of 3 stays in place, and one record's worth of data is given where 3 * 168 =
       // 504 bytes are due.
       b.resize(4);
       const bytes_t coded = Coded(168);
       b.insert(b.end(), coded.begin(), coded.end());
     },
     "P_UnArchiveTarnoActions(): Action compression consistency error, got size 168, should be 504 "},
    {"another trigger count", SB_TARNOTRIGGERS, [](bytes_t& b) { PutLE32(b.data(), 9); },
     "P_UnArchiveTarnoTriggers(): Invalid triggers number 9"},
    {"coded triggers of the wrong size", SB_TARNOTRIGGERS,
     [](bytes_t& b) {
       // The count of 4 stays in place; 7336 is 4 records of 1834 bytes.
       b.resize(4);
       const bytes_t coded = Coded(10);
       b.insert(b.end(), coded.begin(), coded.end());
     },
     "P_UnArchiveTarnoTriggers(): Trigger compression consistency error, got size 10, should be 7336 "},
    {"a coded size past the file", SB_GRID, [](bytes_t& b) { PutLE32(b.data() + 8, 1 << 30); },
     "G_DoLoadGame(): Bad savegame"},
    {"a negative coded size", SB_TARNOACTIONS, [](bytes_t& b) { PutLE32(b.data() + 4, -5); },
     "P_UnArchiveTarnoActions(): Savegame damaged at byte 4"},
    {"an affectee count above the sectors", SB_WORLD, [](bytes_t& b) { PutLE32(&b[20 + 122], 3); },
     "P_UnArchiveWorld(): Savegame damaged at byte 142"},
    {"a negative affectee count", SB_WORLD, [](bytes_t& b) { PutLE32(&b[20 + 122], -1); },
     "P_UnArchiveWorld(): Savegame damaged at byte 142"},
    {"a control sector of no sector", SB_WORLD, [](bytes_t& b) { PutLE32(&b[20 + 54], 2); },
     "P_UnArchiveWorld(): Savegame damaged at byte 74"},
    {"a state outside the table", SB_THINKERS, [](bytes_t& b) { PutLE32(&b[1 + MRO_STATE], 1 << 20); },
     "P_UnArchiveThinkers(): Savegame damaged at byte 1"},
    {"a player number past the players", SB_THINKERS, [](bytes_t& b) { PutLE32(&b[1 + MRO_PLAYER], 5); },
     "P_UnArchiveThinkers(): Savegame damaged at byte 1"},
    {"a trail count past its points", SB_PLAYERS, [](bytes_t& b) { PutLE32(&b[1613], 1025); },
     "P_UnArchivePlayers(): Savegame damaged at byte 1613"},
    {"an overlay without a drawer", SB_OVERLAY, [](bytes_t& b) { PutLE32(b.data(), 2); },
     "P_UnArchiveOverlay(): Savegame damaged at byte 0"},
    {"a door's sector of no sector", SB_SPECIALS, [](bytes_t& b) { b = Special(TC_DOOR, 44, {{16, 9}, {20, -1}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    {"a door's line of no line", SB_SPECIALS, [](bytes_t& b) { b = Special(TC_DOOR, 44, {{16, 1}, {20, 7}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    {"a wall scroller's side of no side", SB_SPECIALS,
     [](bytes_t& b) { b = Special(TC_SCROLL, 48, {{20, 8}, {24, -1}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    {"a scroller's control of no sector", SB_SPECIALS,
     [](bytes_t& b) { b = Special(TC_SCROLL, 48, {{20, 0}, {24, 2}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    {"a light's sector of no sector", SB_SPECIALS, [](bytes_t& b) { b = Special(TC_GLOW, 28, {{12, -1}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    {"a pusher's sector of no sector", SB_SPECIALS, [](bytes_t& b) { b = Special(TC_PUSHER, 48, {{44, 2}}); },
     "P_UnarchiveSpecials(): Savegame damaged at byte 1"},
    // The platform list holds 512; one more would end the game on loading.
    {"a platform past the list's room", SB_SPECIALS,
     [](bytes_t& b) {
       b.clear();
       // The loop runs once more than the list has room. Each record is valid by itself, its
       // sector being 0 or 1, so only the number of them is at fault. A record takes 49 bytes with
       // its class byte, so the last one starts at 512 * 49 + 1 = 25089.
       for (int32_t i = 0; i <= MAXPLATS; i++) {
         bytes_t one = Special(TC_PLAT, 48, {{12, i % 2}});
         // Each single record comes with its own end marker, which is left off here; otherwise
         // reading would stop after the first platform.
         b.insert(b.end(), one.begin(), one.end() - 1);
       }
       b.push_back(TC_ENDSPECIALS);
     },
     "P_UnarchiveSpecials(): Savegame damaged at byte 25089"},
};

TEST_F(SaveGame, HostileBlocksStopBeforeTheyChangeTheWorld) {
  RunScene(3);
  TWorldDump before;
  P_DumpWorld(before);
  for (const hostile_t& c : HOSTILE) {
    // A fresh block is written for each case. That works because the case before it must have left
    // the world unchanged.
    bytes_t bytes = Block(c.block);
    c.damage(bytes);
    EXPECT_EQ(FatalText([&] { ReadBlock(c.block, bytes); }), c.message) << c.name;
    TWorldDump after;
    P_DumpWorld(after);
    EXPECT_EQ(P_WorldDifference(before, after), "") << c.name;
    // The checker refuses the same bytes without a word.
    savecounts_t counts = P_SaveCountsOfLevel();
    TSaveReader in(bytes.data(), bytes.size());
    // The last branch serves SB_TARNOTRIGGERS and anything not named above it, so a case for a
    // further kind of block needs a branch of its own.
    const bool whole = c.block == SB_PLAYERS     ? P_CheckPlayersBlock(in, counts)
                       : c.block == SB_WORLD     ? P_CheckWorldBlock(in, counts)
                       : c.block == SB_THINKERS  ? P_CheckThinkersBlock(in)
                       : c.block == SB_SPECIALS  ? P_CheckSpecialsBlock(in, counts)
                       : c.block == SB_GRID      ? P_CheckGridBlock(in, counts)
                       : c.block == SB_TARNOACTIONS ? P_CheckActionsBlock(in, counts)
                       : c.block == SB_OVERLAY   ? P_CheckOverlayBlock(in)
                                                 : P_CheckTriggersBlock(in, counts);
    EXPECT_FALSE(whole) << c.name;
  }
}

// A load checks the file before the running level gives way to the saved
// map's: the records' numbers must fit the map, whatever the level has.
TEST_F(SaveGame, SpecialRecordsAreCheckedAgainstTheSavedMap) {
  RunScene(0);
  // The door names the last sector, 1 of 2, and the last line, 6 of 7. Taking away a single sector
  // or line is therefore enough to make the record invalid.
  const bytes_t door = Special(TC_DOOR, 44, {{16, 1}, {20, 6}});
  auto fits = [&](const savecounts_t& counts) {
    TSaveReader in(door.data(), door.size());
    return P_CheckSpecialsBlock(in, counts);
  };
  const savecounts_t level = P_SaveCountsOfLevel();
  EXPECT_TRUE(fits(level));
  savecounts_t fewersectors = level, fewerlines = level;
  fewersectors.sectors = 1;
  fewerlines.linesides.resize(6);
  EXPECT_FALSE(fits(fewersectors));
  EXPECT_FALSE(fits(fewerlines));
  // Through the registry the counts are the named map's lumps'.
  for (const auto& [map, whole] : {std::pair{P_GetMapName(gameepisode, gamemap), true}, {std::string("E9M9"), false}}) {
    TSaveReader in(door.data(), door.size());
    // The same bytes pass for the running map and fail for E9M9, whose counts cannot be had, as
    // the last test shows.
    EXPECT_EQ(P_CheckBlock(SB_SPECIALS, in, 205, map), whole) << map;
  }
}

TEST_F(SaveGame, EveryBlockCutShortIsABadSavegame) {
  RunScene(3);
  for (saveblock_t block :
       {SB_PLAYERS, SB_WORLD, SB_THINKERS, SB_SPECIALS, SB_GRID, SB_TARNOACTIONS, SB_TARNOTRIGGERS, SB_OVERLAY}) {
    const int32_t b = block;
    bytes_t bytes = Block(block);
    // An empty block cannot be cut, and size() - 1 would wrap round to a huge number.
    if (bytes.empty()) continue;
    // The cuts are nothing at all, the middle and just the last byte missing. A one-byte block,
    // such as specials with only the end marker, gives a cut of 0 three times.
    for (size_t cut : {size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
      const bytes_t shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      // Running out of bytes has the same message for each block, unlike a wrong value, which is
      // reported with the reader's name and a byte position.
      EXPECT_EQ(FatalText([&] { ReadBlock(block, shortened); }), "G_DoLoadGame(): Bad savegame")
          << b << " cut at " << cut;
    }
  }
}

TEST_F(SaveGame, ChecksTakeTheLevelsCountsFromTheMapsLumps) {
  RunScene(0);
  const savecounts_t level = P_SaveCountsOfLevel();
  savecounts_t map;
  // These counts are what a save is checked against before its map is loaded, so they must equal
  // those of the level once set up. A difference would refuse good saves or let bad numbers
  // through.
  ASSERT_TRUE(P_SaveCountsOfMap(P_GetMapName(gameepisode, gamemap), map));
  EXPECT_EQ(map.sectors, level.sectors);
  // The whole vectors are compared, so the number of lines, their order and the entry for each
  // must agree.
  EXPECT_EQ(map.linesides, level.linesides);
  EXPECT_EQ(map.sides, level.sides);
  EXPECT_EQ(map.gridwidth, level.gridwidth);
  EXPECT_EQ(map.gridheight, level.gridheight);
  EXPECT_EQ(map.actions, level.actions);
  EXPECT_EQ(map.triggers, level.triggers);
  // A map that does not exist is reported by the return value and not by a fatal error.
  EXPECT_FALSE(P_SaveCountsOfMap("E9M9", map));
}

}  // namespace
