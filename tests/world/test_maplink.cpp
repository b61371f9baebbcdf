// Linking map objects into their sector, touching-sector nodes and blockmap
// cell, and the scans of one cell's lines and objects.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "two_rooms.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_sectornodes.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// Runs on two rooms that meet at x = 256, sector 0 to the west and sector 1 to the east. Linking
// records an object in up to three places: the sector's thing list, a node for each sector its box
// touches, and one blockmap cell. The helpers read these back, so a test can compare whole lists,
// order included.
class MapLink : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    // Sector nodes are kept in globals that outlive a single test, so they are reset before the
    // level loads and again before the base class tears down.
    P_InitSectorNodes();
    LoadGeometry(TwoRoomsWithNode());
  }
  void TearDown() override {
    P_InitSectorNodes();
    TWorldTest::TearDown();
  }

  // A zeroed object at (x, y) units, linked.
  static mobj_t* Spawn(int32_t x, int32_t y, int32_t radius = 16, uint32_t flags = 0) {
    auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
    // The link code reads and writes the object's list pointers, so they must start out null.
    std::memset(mo, 0, sizeof(*mo));
    mo->x = x * U;
    mo->y = y * U;
    mo->radius = radius * U;
    // Position, radius and flags must be in place before the link, which chooses sector, touched
    // sectors and cell from them.
    mo->flags = flags;
    P_LinkMobjToMap(mo);
    return mo;
  }

  // The unlink has to come before the new position is written, and the link after it. The unlink
  // also sets the object's nodes aside, so that the link can use them again.
  static void MoveTo(mobj_t* mo, int32_t x, int32_t y) {
    P_UnlinkMobjFromMap(mo);
    mo->x = x * U;
    mo->y = y * U;
    P_LinkMobjToMap(mo);
  }

  static std::vector<mobj_t*> ThingList(const sector_t& sector) {
    std::vector<mobj_t*> list;
    for (auto* mo = static_cast<mobj_t*>(sector.thinglist); mo; mo = mo->sectornext) list.push_back(mo);
    return list;
  }

  // Follows the object's own thread through its nodes; TouchingMobjs follows the sector's thread
  // through the same nodes. Each also checks that every node names the owner it was reached from.
  static std::vector<sector_t*> TouchedSectors(const mobj_t* mo) {
    std::vector<sector_t*> list;
    for (const sectornode_t* n = mo->touchingsectors; n; n = n->mobjnext) {
      EXPECT_EQ(n->mobj, mo);
      list.push_back(n->sector);
    }
    return list;
  }

  static std::vector<mobj_t*> TouchingMobjs(const sector_t& sector) {
    std::vector<mobj_t*> list;
    for (const sectornode_t* n = sector.touchingnodes; n; n = n->sectornext) {
      EXPECT_EQ(n->sector, &sector);
      list.push_back(n->mobj);
    }
    return list;
  }

  // Every object the cell scan offers.
  static std::vector<mobj_t*> Scan(int32_t column, int32_t row) {
    // The list is shared by all scans, so it is emptied first; the caller gets a copy that later
    // scans do not change.
    seen.clear();
    EXPECT_TRUE(P_IterateBlockThings(column, row, [](mobj_t* mo) {
      seen.push_back(mo);
      return true;
    }));
    return seen;
  }

  // Static so that callbacks without captures can reach it.
  static inline std::vector<mobj_t*> seen;
};

TEST_F(MapLink, ObjectsGoToTheHeadOfTheirSectorListAndLeaveItFromAnyPlace) {
  mobj_t* a = Spawn(64, 64);
  mobj_t* b = Spawn(100, 64);
  mobj_t* c = Spawn(150, 64);
  mobj_t* east = Spawn(400, 64);
  EXPECT_EQ(a->subsector, &Subsectors[0]);
  EXPECT_EQ(east->subsector, &Subsectors[1]);
  // Newest first, because each link inserts at the head.
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{c, b, a}));
  EXPECT_EQ(ThingList(Sectors[1]), (std::vector<mobj_t*>{east}));
  EXPECT_EQ(c->sectorprev, nullptr);
  EXPECT_EQ(a->sectorprev, b);

  // Taken from the middle, then c from the head: both the neighbours' pointers and the sector's
  // own head pointer have to be mended.
  P_UnlinkMobjFromMap(b);
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{c, a}));
  EXPECT_EQ(a->sectorprev, c);
  P_UnlinkMobjFromMap(c);
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{a}));
  EXPECT_EQ(a->sectorprev, nullptr);
  MoveTo(a, 300, 64);
  EXPECT_TRUE(ThingList(Sectors[0]).empty());
  EXPECT_EQ(ThingList(Sectors[1]), (std::vector<mobj_t*>{a, east}));
}

// All nine objects stand between (10, 10) and (18, 18), in cell 0.
TEST_F(MapLink, CellArraysGrowByEightAndSwapTheLastObjectIntoAFreedSlot) {
  std::vector<mobj_t*> mobjs;
  const blockthings_t& cell = BlockThings[0];
  for (int32_t i = 0; i < 9; i++) {
    mobjs.push_back(Spawn(10 + i, 10 + i));
    // The eighth object fills the first array; the ninth, i = 8, makes it grow to 16.
    EXPECT_EQ(cell.capacity, i < 8 ? 8 : 16) << i;
    EXPECT_EQ(mobjs.back()->blockcell, 0);
    EXPECT_EQ(mobjs.back()->blockslot, i);
  }
  EXPECT_EQ(cell.count, 9);

  // Slot 2 falls free and the object from the last slot, 8, moves into it. Its blockslot must
  // follow, or its own unlink would later clear the wrong slot.
  P_UnlinkMobjFromMap(mobjs[2]);
  EXPECT_EQ(mobjs[2]->blockcell, -1);
  EXPECT_EQ(mobjs[2]->blockslot, -1);
  EXPECT_EQ(cell.count, 8);
  EXPECT_EQ(cell.items[2], mobjs[8]);
  EXPECT_EQ(mobjs[8]->blockslot, 2);
  // The array keeps its size while the cell holds anything; it is given up only when the last
  // object leaves, as the end of the test shows.
  EXPECT_EQ(cell.capacity, 16);

  // The last object leaves without moving anything.
  P_UnlinkMobjFromMap(mobjs[7]);
  EXPECT_EQ(cell.count, 7);
  EXPECT_EQ(cell.items[2], mobjs[8]);
  for (mobj_t* mo : {mobjs[0], mobjs[1], mobjs[3], mobjs[4], mobjs[5], mobjs[6], mobjs[8]}) P_UnlinkMobjFromMap(mo);
  EXPECT_EQ(cell.count, 0);
  EXPECT_EQ(cell.capacity, 0);
  EXPECT_EQ(cell.items, nullptr);
}

TEST_F(MapLink, TheCellIsColumnPlusRowTimesWidth) {
  // 5 x 3 cells from (0, 0).
  EXPECT_EQ(BlockMapWidth, 5);
  EXPECT_EQ(BlockMapHeight, 3);
  // Cells are 128 units wide: x = 300 is column 2 and y = 200 is row 1, which gives cell 7.
  EXPECT_EQ(Spawn(300, 200)->blockcell, 2 + 1 * 5);
  EXPECT_EQ(Spawn(511, 255)->blockcell, 3 + 1 * 5);
  EXPECT_EQ(Scan(2, 1).size(), 1u);
}

TEST_F(MapLink, ObjectsOutsideTheBlockmapAreInTheirSectorButInNoCell) {
  mobj_t* inside = Spawn(64, 64);
  // West of column 0, while the next object, at y = 1000, would be in row 7 of a map with rows 0
  // to 2. Both are still west of the shared line, so they belong to sector 0.
  mobj_t* west = Spawn(-200, 64);
  mobj_t* north = Spawn(64, 1000);
  for (mobj_t* mo : {west, north}) {
    EXPECT_EQ(mo->blockcell, -1);
    EXPECT_EQ(mo->blockslot, -1);
  }
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{north, west, inside}));
  std::set<mobj_t*> found;
  // The range takes in the cells these positions would have, column -2 and row 7, so an object
  // filed there would be found.
  for (int32_t column = -2; column < 8; column++)
    for (int32_t row = -2; row < 12; row++)
      for (mobj_t* mo : Scan(column, row)) found.insert(mo);
  EXPECT_EQ(found, (std::set<mobj_t*>{inside}));
  // Unlinking must also work for an object that has no cell.
  P_UnlinkMobjFromMap(west);
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{north, inside}));
}

// The two flags act separately: MF_NOSECTOR leaves out the thing list and the touching nodes but
// keeps the cell, and MF_NOBLOCKMAP does the reverse.
TEST_F(MapLink, NoSectorAndNoBlockmapFlagsKeepTheObjectOutOfThatPart) {
  mobj_t* nosector = Spawn(64, 64, 16, MF_NOSECTOR);
  mobj_t* noblockmap = Spawn(70, 64, 16, MF_NOBLOCKMAP);
  EXPECT_EQ(ThingList(Sectors[0]), (std::vector<mobj_t*>{noblockmap}));
  EXPECT_EQ(nosector->touchingsectors, nullptr);
  EXPECT_EQ(nosector->blockcell, 0);
  EXPECT_EQ(Scan(0, 0), (std::vector<mobj_t*>{nosector}));
  EXPECT_EQ(TouchedSectors(noblockmap), (std::vector<sector_t*>{&Sectors[0]}));
  P_UnlinkMobjFromMap(nosector);
  P_UnlinkMobjFromMap(noblockmap);
  EXPECT_TRUE(Scan(0, 0).empty());
  EXPECT_TRUE(ThingList(Sectors[0]).empty());
}

TEST_F(MapLink, AnObjectAcrossTheSharedLineTouchesBothSectorsUntilItIsWhollyInOne) {
  // With radius 16 the box runs from x = 234 to 266, across the line at 256.
  mobj_t* mo = Spawn(250, 64);
  const std::vector<sector_t*> both = TouchedSectors(mo);
  // Compared as a set because the order is not fixed here; the size check then rules out a sector
  // listed twice.
  EXPECT_EQ(std::set<sector_t*>(both.begin(), both.end()), (std::set<sector_t*>{&Sectors[0], &Sectors[1]}));
  EXPECT_EQ(both.size(), 2u);
  EXPECT_EQ(TouchingMobjs(Sectors[0]), (std::vector<mobj_t*>{mo}));
  EXPECT_EQ(TouchingMobjs(Sectors[1]), (std::vector<mobj_t*>{mo}));
  sectornode_t* bnode = nullptr;
  for (sectornode_t* n = mo->touchingsectors; n; n = n->mobjnext)
    if (n->sector == &Sectors[1]) bnode = n;

  // Now the box runs from 284 to 316, wholly in sector 1. The node for sector 1 is kept and the
  // one for sector 0 is dropped.
  MoveTo(mo, 300, 64);
  EXPECT_EQ(TouchedSectors(mo), (std::vector<sector_t*>{&Sectors[1]}));
  EXPECT_EQ(mo->touchingsectors, bnode);  // reused, not made anew
  EXPECT_EQ(Sectors[0].touchingnodes, nullptr);
  EXPECT_EQ(TouchingMobjs(Sectors[1]), (std::vector<mobj_t*>{mo}));
  // The link has taken back the whole chain that the unlink had set aside.
  EXPECT_EQ(SharedSectorNodes, nullptr);

  // A second object across the line sits at the front of both sector lists.
  mobj_t* other = Spawn(260, 100);
  EXPECT_EQ(TouchingMobjs(Sectors[1]), (std::vector<mobj_t*>{other, mo}));
  EXPECT_EQ(TouchingMobjs(Sectors[0]), (std::vector<mobj_t*>{other}));
}

// Unlinking moves the node chain from the object to SharedSectorNodes but leaves the nodes in the
// sector lists. P_FreeSharedSectorNodes takes them out, so it must follow when no new link does.
TEST_F(MapLink, AnUnlinkedObjectsNodesAreFreedWhenItIsRemoved) {
  mobj_t* mo = Spawn(250, 64);
  P_UnlinkMobjFromMap(mo);
  EXPECT_EQ(mo->touchingsectors, nullptr);
  ASSERT_NE(SharedSectorNodes, nullptr);
  P_FreeSharedSectorNodes();
  EXPECT_EQ(SharedSectorNodes, nullptr);
  EXPECT_EQ(Sectors[0].touchingnodes, nullptr);
  EXPECT_EQ(Sectors[1].touchingnodes, nullptr);
}

TEST_F(MapLink, AnUnlinkLeavesNoNodesOfAnEarlierUnlinkBehind) {
  // Two unlinks without a link between: the first object's nodes must not
  // stay in the sector lists naming an object that moved on.
  mobj_t* first = Spawn(250, 64);
  mobj_t* second = Spawn(64, 64);
  P_UnlinkMobjFromMap(first);
  P_UnlinkMobjFromMap(second);
  EXPECT_TRUE(TouchingMobjs(Sectors[1]).empty());
  // The second unlink freed the first object's nodes and set aside its own, which stays in the
  // sector list until the chain is freed.
  EXPECT_EQ(TouchingMobjs(Sectors[0]), (std::vector<mobj_t*>{second}));
  P_FreeSharedSectorNodes();
  EXPECT_EQ(Sectors[0].touchingnodes, nullptr);
}

TEST_F(MapLink, AddSectorNodeSetsTheObjectOfAnExistingNodeAndDeleteReturnsTheNext) {
  // The spawn gives mo its own node in sector 0, apart from the list built by hand below; it must
  // still be there at the end.
  mobj_t* mo = Spawn(64, 64);
  sectornode_t* list = P_AddSectorNode(&Sectors[0], nullptr, nullptr);
  list = P_AddSectorNode(&Sectors[1], nullptr, list);
  // Sector 0 is already in the list, so no node is added: the one found gets mo as its object, and
  // the head comes back unchanged.
  sectornode_t* again = P_AddSectorNode(&Sectors[0], mo, list);
  EXPECT_EQ(again, list);
  EXPECT_EQ(list->sector, &Sectors[1]);
  EXPECT_EQ(list->mobjnext->sector, &Sectors[0]);
  EXPECT_EQ(list->mobjnext->mobj, mo);
  EXPECT_EQ(list->mobjnext->mobjprev, list);
  sectornode_t* second = list->mobjnext;
  // Deleting takes the node out of both threads and returns the next one, so a caller can free a
  // list by looping until null.
  EXPECT_EQ(P_DeleteSectorNode(list), second);
  EXPECT_EQ(second->mobjprev, nullptr);
  EXPECT_EQ(Sectors[1].touchingnodes, nullptr);
  EXPECT_EQ(P_DeleteSectorNode(second), nullptr);
  EXPECT_EQ(TouchingMobjs(Sectors[0]), (std::vector<mobj_t*>{mo}));
  EXPECT_EQ(P_DeleteSectorNode(nullptr), nullptr);
}

// Objects move every tic: a deleted node comes back, as new, with the next
// add, and no tic allocates once the level has run a while.
TEST_F(MapLink, TheNextAddReusesTheLastDeletedNodeAsANewOne) {
  mobj_t* mo = Spawn(64, 64);
  sectornode_t* first = P_AddSectorNode(&Sectors[0], nullptr, nullptr);
  sectornode_t* second = P_AddSectorNode(&Sectors[0], nullptr, nullptr);
  // Marks both nodes, so that a reused one can be told from one that was properly reset.
  first->visited = second->visited = 7;
  P_DeleteSectorNode(first);
  // Deleted last, so handed out first: the next add returns second, and the one after it returns
  // first.
  P_DeleteSectorNode(second);
  sectornode_t* const head = Sectors[1].touchingnodes;
  sectornode_t* list = P_AddSectorNode(&Sectors[1], mo, nullptr);
  EXPECT_EQ(list, second);
  EXPECT_EQ(list->sector, &Sectors[1]);
  EXPECT_EQ(list->mobj, mo);
  EXPECT_EQ(list->visited, 0);
  EXPECT_EQ(list->mobjprev, nullptr);
  EXPECT_EQ(list->mobjnext, nullptr);
  EXPECT_EQ(list->sectorprev, nullptr);
  EXPECT_EQ(list->sectornext, head);
  EXPECT_EQ(Sectors[1].touchingnodes, list);
  list = P_AddSectorNode(&Sectors[0], mo, list);
  EXPECT_EQ(list, first);
  EXPECT_EQ(list->mobjnext, second);
  EXPECT_EQ(second->mobjprev, first);
  while (list) list = P_DeleteSectorNode(list);
  // Freeing the list leaves sector 1 as it was before the adds.
  EXPECT_EQ(Sectors[1].touchingnodes, head);
}

TEST_F(MapLink, ThingScansSurviveACallbackThatUnlinksEachObject) {
  std::vector<mobj_t*> mobjs;
  for (int32_t i = 0; i < 5; i++) mobjs.push_back(Spawn(10 + i, 10));
  seen.clear();
  // Unlinking swaps the last object into the visited slot; none is skipped,
  // and the freed array is not read once the last one left.
  EXPECT_TRUE(P_IterateBlockThings(0, 0, [](mobj_t* mo) {
    seen.push_back(mo);
    P_UnlinkMobjFromMap(mo);
    return true;
  }));
  // The scan looks at a slot again after its object has left. Slots 0 1 2 3 4 become 4 1 2 3, then
  // 3 1 2, then 2 1, then 1, which gives the order 0, 4, 3, 2, 1.
  EXPECT_EQ(seen, (std::vector<mobj_t*>{mobjs[0], mobjs[4], mobjs[3], mobjs[2], mobjs[1]}));
  EXPECT_EQ(BlockThings[0].items, nullptr);

  for (mobj_t* mo : mobjs) MoveTo(mo, 20, 20);
  seen.clear();
  // Stopping early gives false.
  EXPECT_FALSE(P_IterateBlockThings(0, 0, [](mobj_t* mo) {
    seen.push_back(mo);
    // True after the first object and false after the second, so the scan ends with three not
    // visited.
    return seen.size() < 2;
  }));
  EXPECT_EQ(seen.size(), 2u);
  // Column -1 and row 3 lie off the map. The callback would return false, so a true result shows
  // it was not called.
  EXPECT_TRUE(P_IterateBlockThings(-1, 0, [](mobj_t*) { return false; }));
  EXPECT_TRUE(P_IterateBlockThings(0, 3, [](mobj_t*) { return false; }));
}

TEST_F(MapLink, LineScansOfferEachLineOncePerStampAndLineZeroToo) {
  // Static, so that the lambda can use it without a capture.
  static std::vector<int32_t> offered;
  auto collect = [](line_t* line) {
    offered.push_back(static_cast<int32_t>(line - Lines));
    return true;
  };
  // Line 0 runs (256, 0) to (0, 0) through cells 0, 1 and 2 of row 0.
  checkstamp++;
  offered.clear();
  for (int32_t column = 0; column < 3; column++) EXPECT_TRUE(P_IterateBlockLines(column, 0, collect));
  EXPECT_EQ(std::count(offered.begin(), offered.end(), 0), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), TWO_ROOMS_SHARED_LINE), 1);
  const size_t first = offered.size();
  // The same stamp offers nothing again; a new one offers it all.
  for (int32_t column = 0; column < 3; column++) EXPECT_TRUE(P_IterateBlockLines(column, 0, collect));
  EXPECT_EQ(offered.size(), first);
  checkstamp++;
  for (int32_t column = 0; column < 3; column++) EXPECT_TRUE(P_IterateBlockLines(column, 0, collect));
  EXPECT_EQ(offered.size(), 2 * first);

  checkstamp++;
  // Needs the new stamp: with the old one the lines would be passed over, the callback would not
  // run and the scan would return true.
  EXPECT_FALSE(P_IterateBlockLines(1, 0, [](line_t*) { return false; }));
  // One step outside each edge of the 5 x 3 cells; such a cell counts as empty.
  for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 3}})
    EXPECT_TRUE(P_IterateBlockLines(column, row, [](line_t*) { return false; })) << column << ", " << row;
}

}  // namespace
