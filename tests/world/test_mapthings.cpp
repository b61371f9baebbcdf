/*
 * Checks which map things the loader hands to the spawner, in what order and with which extension
 * values. P_MapThingSpawner is replaced by a recorder that copies every thing it gets into a
 * shared vector, so no real objects are made. Each test loads a map and then reads that vector,
 * where slope markers (types 1250 to 1257) come before all other things. The recorder's return
 * value decides whether a marker counts as spawned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world_fixture.h"

namespace {

// File-level state, because the spawner hook is a plain function and cannot reach the fixture.
std::vector<mapthing_t> spawned;
bool spawnMarkers = false;

// Records every thing that reaches the spawner; markers "spawn" on request.
mobj_t* RecordSpawn(const mapthing_t& thing) {
  spawned.push_back(thing);
  // Only the address of this integer is used, as a non-null result standing for a spawned object.
  static int object;
  return spawnMarkers ? reinterpret_cast<mobj_t*>(&object) : nullptr;
}

class MapThings : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    spawned.clear();
    spawnMarkers = false;
    P_MapThingSpawner = RecordSpawn;
  }

  // Things of types 1, 1250, 32000, 3004 with one RTHINGS record each
  // (or the given count).
  void Load(int32_t rthingsrecords) {
    TMapBuilder map = Square();
    map.things = {{10, 20, 90, 1, 7}, {30, 40, 0, 1250, 1}, {1, 2, 3, 32000, 4}, {50, 60, 180, 3004, 0x0600}};
    std::string rthings;
    for (int16_t i = 0; i < rthingsrecords; i++)
      TMapBuilder::Put16(rthings, {100 + i, 200 + i, 300 + i, 400 + i, 500 + i});
    map.SetLump(ML_RTHINGS, "RTHINGS", rthings);
    LoadMap(map);
  }
};

TEST_F(MapThings, MarkersFirstWithDefaultsThenTheRestWithTheirExtensionWords) {
  Load(4);
  ASSERT_EQ(spawned.size(), 3u);
  const mapthing_t& marker = spawned[0];
  EXPECT_EQ(marker.type, 1250);
  EXPECT_EQ(marker.x, 30);
  EXPECT_EQ(marker.y, 40);
  EXPECT_EQ(marker.height, -1);
  EXPECT_EQ(marker.word2, 0);
  EXPECT_EQ(marker.minskill, -1);
  EXPECT_EQ(marker.word4, -1);
  EXPECT_EQ(marker.options, 1);
  // Things keep their lump order and take the RTHINGS record of their index.
  const struct {
    int16_t type, x, y, angle, options;
    int16_t index;
  } expected[] = {{1, 10, 20, 90, 7 | 0x2000, 0}, {3004, 50, 60, 180, 0x2600, 3}};
  // The thing of type 32000 never reaches the spawner, yet it still uses up record 2. The last
  // thing therefore takes record 3, with height 103, and its options 0x0600 gain 0x2000.
  for (int i = 0; i < 2; i++) {
    const mapthing_t& t = spawned[static_cast<size_t>(i) + 1];
    const auto& e = expected[i];
    EXPECT_EQ(t.type, e.type);
    EXPECT_EQ(t.x, e.x);
    EXPECT_EQ(t.y, e.y);
    EXPECT_EQ(t.angle, e.angle);
    EXPECT_EQ(t.options, e.options);
    EXPECT_EQ(t.height, 100 + e.index);
    EXPECT_EQ(t.word2, 300 + e.index);
    EXPECT_EQ(t.minskill, 400 + e.index);
    EXPECT_EQ(t.word4, 500 + e.index);
  }
  EXPECT_EQ(SlopeMarkerCount, 0);  // the spawner gave no object
}

TEST_F(MapThings, AnRThingsLumpOfTheWrongLengthIsIgnoredWhole) {
  // One record too few and one too many for four things. Even with three, the first things do not
  // get their words: the whole lump is dropped and 0x2000 stays clear.
  for (int32_t records : {3, 5}) {
    spawned.clear();
    Load(records);
    ASSERT_EQ(spawned.size(), 3u);
    for (const mapthing_t& t : spawned) {
      EXPECT_EQ(t.height, -1);
      EXPECT_EQ(t.word2, 0);
      EXPECT_EQ(t.minskill, -1);
      EXPECT_EQ(t.word4, -1);
      EXPECT_EQ(t.options & 0x2000, 0);
    }
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

TEST_F(MapThings, SpawnedMarkersAreCounted) {
  spawnMarkers = true;
  TMapBuilder map = Square();
  // The types reach one past each end of the marker range. All ten things "spawn", but only the
  // eight from 1250 to 1257 are counted and moved to the front.
  for (int16_t type = 1249; type <= 1258; type++) map.things.push_back({0, 0, 0, type, 7});
  LoadMap(map);
  EXPECT_EQ(SlopeMarkerCount, 8);
  ASSERT_EQ(spawned.size(), 10u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(spawned[static_cast<size_t>(i)].type, 1250 + i);
  EXPECT_EQ(spawned[8].type, 1249);
  EXPECT_EQ(spawned[9].type, 1258);
}

}  // namespace
