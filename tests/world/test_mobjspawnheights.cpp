// Spawn heights in rooms with a 3D floor and with a sloped floor, and the
// spawned object's place in the map.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "mobj_fixture.h"
#include "slab_map.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"

namespace {

// Sector 0, the square (0,0)-(256,256) from 0 to 256 units, holds the slab of
// sector 1 (64 to 96 units): 64 units below it, 160 above.
class SlabSpawn : public TMobjTest {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
  void SetUp() override {
    TMobjTest::SetUp();
    // The slab has to be set up before anything spawns, or sector 0 would be one open room.
    // Exactly one is expected from this map.
    ASSERT_EQ(P_Setup3dFloors(), 1);
    type = NewType();
  }
  // Only the options matter to these tests; the other fields stay zero.
  static mapthing_t Thing(int16_t options) {
    mapthing_t thing{};
    thing.options = options;
    return thing;
  }
  int32_t type = 0;
};

// Option 0x80 decides first and puts the object on top. Otherwise the floor and ceiling codes mean
// the room under the slab, and an absolute height is compared with the slab's bottom at 64. The
// object is then fitted into its side: at 62 a 16 unit object would reach 78, so it drops to 64 -
// 16 = 48, while 65 counts as above and rises to 96.
TEST_F(SlabSpawn, SideOfTheSlabByThingCodeAndHeight) {
  const mapthing_t ontop = Thing(0x80), plain = Thing(7);
  struct Case {
    const char* name;
    fixed_t z;
    const mapthing_t* thing;
    fixed_t floorz, ceilingz, wantz;
  };
  for (const Case c : {
           Case{"option 0x80", ONFLOORZ, &ontop, 96 * U, 256 * U, 96 * U},
           Case{"option 0x80 beats the ceiling code", ONCEILINGZ, &ontop, 96 * U, 256 * U, 240 * U},
           Case{"floor code", ONFLOORZ, &plain, 0, 64 * U, 0},
           Case{"ceiling code hangs under the slab", ONCEILINGZ, nullptr, 0, 64 * U, 48 * U},
           Case{"absolute z above the slab bottom", 100 * U, nullptr, 96 * U, 256 * U, 100 * U},
           Case{"absolute z below it", 30 * U, nullptr, 0, 64 * U, 30 * U},
           Case{"absolute z clamped under the slab", 62 * U, nullptr, 0, 64 * U, 48 * U},
           Case{"absolute z clamped onto the slab", 65 * U, &plain, 96 * U, 256 * U, 96 * U},
       }) {
    SCOPED_TRACE(c.name);
    mobj_t* mo = Spawn(type, c.z, 64 * U, 64 * U, c.thing);
    EXPECT_EQ(mo->floorz, c.floorz);
    EXPECT_EQ(mo->ceilingz, c.ceilingz);
    EXPECT_EQ(mo->z, c.wantz);
  }
}

TEST_F(SlabSpawn, FloatCodeGoesWhereTheTypeFits) {
  mobjinfo[type].Height = 70 * U;  // taller than the 64 units below
  mobj_t* mo = Spawn(type, ONFLOATZ);
  EXPECT_EQ(mo->floorz, 96 * U);
  EXPECT_EQ(mo->ceilingz, 256 * U);
  // A slab from 150 to 200: 56 units above, 150 below.
  Sectors[1].FloorHeight = 150 * U;
  // The spawn reads the slab's heights from sector 1 each time, so moving it needs no new setup. A
  // 60 unit type no longer fits in the 56 units above.
  Sectors[1].CeilingHeight = 200 * U;
  mobjinfo[type].Height = 60 * U;
  mo = Spawn(type, ONFLOATZ);
  EXPECT_EQ(mo->floorz, 0);
  EXPECT_EQ(mo->ceilingz, 150 * U);
}

TEST_F(SlabSpawn, FloatCodeDrawsTheSideByTheSpaces) {
  // Round(64 / 224 x 255) = 73: draws below it put the object under the slab.
  bool under = false, over = false;
  // Each round starts one draw further along, which tries 40 positions of the generator.
  for (int32_t skip = 0; skip < 40; skip++) {
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    const uint8_t draw = P_ExtRandom();
    M_ResetRandom();
    // Skips the same number again, so that the spawn's first draw is the one just read.
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    const mobj_t* mo = Spawn(type, ONFLOATZ);
    // Each side gets a share of the draws according to its space: 72 still goes under the slab, 73
    // goes over it.
    if (draw < 73) {
      under = true;
      EXPECT_EQ(mo->ceilingz, 64 * U) << int(draw);
      EXPECT_EQ(mo->floorz, 0);
    } else {
      over = true;
      EXPECT_EQ(mo->floorz, 96 * U) << int(draw);
      EXPECT_EQ(mo->ceilingz, 256 * U);
    }
  }
  // Without both sides seen, the loop would have checked only one branch.
  EXPECT_TRUE(under && over);
}

// With a map thing the float code ignores the slab, and the object gets the whole room from 0 to
// 256. P_SpawnMobjXYZ takes no map thing, so it picks a side.
TEST_F(SlabSpawn, FloatCodeWithAMapThingDrawsNoSide) {
  const mapthing_t plain = Thing(7);
  mobj_t* mo = Spawn(type, ONFLOATZ, 64 * U, 64 * U, &plain);
  EXPECT_EQ(mo->floorz, 0);
  EXPECT_EQ(mo->ceilingz, 256 * U);
  mo = P_SpawnMobjXYZ(64 * U, 64 * U, ONFLOATZ, type);
  EXPECT_TRUE(mo->floorz == 96 * U || mo->ceilingz == 64 * U) << "the variant always draws";
}

TEST_F(SlabSpawn, NoSpaceOnEitherSideStandsOnTheSlab) {
  // The slab fills the room, so both spaces are zero and there is no total to divide by when
  // sharing out the draws. A type of height 0 is used, and the top of the slab is the answer.
  Sectors[1].FloorHeight = 0;
  Sectors[1].CeilingHeight = 256 * U;
  mobjinfo[type].Height = 0;
  mobj_t* mo = Spawn(type, ONFLOATZ);
  EXPECT_EQ(mo->floorz, 256 * U);
}

// At 62 units the object sticks into the slab and stays there, where Spawn would lower it to 48.
TEST_F(SlabSpawn, VariantSkipsTheClamp) {
  EXPECT_EQ(P_SpawnMobjXYZ(64 * U, 64 * U, 62 * U, type)->z, 62 * U);
}

// A floor plane 10 units up everywhere, the stored height still 0.
class SlopedSpawn : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    Sectors[0].flags |= SECF_SLOPEDFLOOR;
    // The first two terms are zero, so the plane is level, and -10 with 1 puts it at 10. The
    // numbers are whole map units, not fixed point.
    Sectors[0].floorplane = {0.0f, 0.0f, -10.0f, 1.0f};
  }
};

TEST_F(SlopedSpawn, HeightsFromThePlaneAndTheClamp) {
  const int32_t type = NewType();
  mobj_t* mo = Spawn(type);
  EXPECT_EQ(mo->floorz, 10 * U);
  EXPECT_EQ(mo->z, 10 * U);
  EXPECT_EQ(Spawn(type, 5 * U)->z, 10 * U) << "clamped onto the sloped floor";
  // P_SpawnMobjXYZ leaves the object 5 units below the plane.
  EXPECT_EQ(P_SpawnMobjXYZ(64 * U, 64 * U, 5 * U, type)->z, 5 * U);
}

using MobjLinks = TMobjTest;

TEST_F(MobjLinks, SpawnLinksAndRemovalUnlinks) {
  const int32_t type = NewType();
  mobj_t* first = Spawn(type);
  mobj_t* second = Spawn(type);
  // New objects go to the front of the sector's list, so the second one is the head.
  EXPECT_EQ(Sectors[0].thinglist, second);
  EXPECT_EQ(second->sectornext, first);
  EXPECT_NE(first->touchingsectors, nullptr);
  // Removing the head must also clear the back link of the object behind it, or first would still
  // point at a removed object.
  A_RemoveSelf(second, nullptr, nullptr);
  EXPECT_EQ(Sectors[0].thinglist, first);
  EXPECT_EQ(first->sectorprev, nullptr);
  A_RemoveSelf(first, nullptr, nullptr);
  EXPECT_EQ(Sectors[0].thinglist, nullptr);
  EXPECT_EQ(Sectors[0].touchingnodes, nullptr) << "the removed objects' nodes are freed";
}

}  // namespace
