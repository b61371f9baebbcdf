// Puffs, the three bloods and the splashes of landings by terrain.
#include <gtest/gtest.h>

#include "Base/m_random.h"
#include "spawn_fixture.h"
#include "world/p_level.h"
#include "world/p_spawneffects.h"
#include "world/p_terrain.h"

namespace {

using SpawnEffects = TSpawnTest;

// Two draws spread the height: P_SpawnPuff adds their difference, shifted left by 10, to the given
// z, so one point of difference is 1/64 unit. The type is looked up by name at each call, and
// until it is registered the call spawns nothing.
TEST_F(SpawnEffects, PuffSpreadsAroundZAndRises) {
  M_ResetRandom();
  P_SpawnPuff(64 * U, 64 * U, 80 * U);
  EXPECT_EQ(RingCount(), 0) << "no MT_TARNOFIREBALLPUFF yet";

  const int32_t puff = NewType("MT_TARNOFIREBALLPUFF");
  mobjinfo[puff].Flags = MF_NOGRAVITY;
  // Rewinds again after the first call, so the spread comes from the table's first two draws, 8
  // and 109.
  M_ResetRandom();
  P_SpawnPuff(64 * U, 64 * U, 80 * U);
  const std::vector<mobj_t*> puffs = OfType(puff);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0]->z, 80 * U - 103424);  // (8 - 109) << 10
  EXPECT_EQ(puffs[0]->momz, U);
}

TEST_F(SpawnEffects, BloodStateByDamage) {
  // Both sides of each threshold: above 12 the type's own spawn state stays, 9 to 12 gives the
  // medium state, and 8 or less the small one, negative damage included.
  struct Case {
    int32_t damage, state;
  } cases[] = {{13, mobjinfo[MT_BLOOD].SpawnState}, {12, S_BLOOD2}, {9, S_BLOOD2}, {8, S_BLOOD3}, {-4, S_BLOOD3}};
  for (const Case& c : cases) {
    P_SpawnBlood(64 * U, 64 * U, 40 * U, c.damage);
    // Earlier drops are not removed, so the last of the type is the one just spawned.
    const mobj_t* mo = OfType(MT_BLOOD).back();
    EXPECT_EQ(mo->state, c.state) << c.damage;
    EXPECT_EQ(mo->momz, 2 * U);
  }
  // The coloured bloods take the same damage bands: 10 falls in the medium one, 1 in the small
  // one.
  struct Kind {
    void (*spawn)(fixed_t, fixed_t, fixed_t, int32_t);
    int32_t type, medium, small;
  } kinds[] = {{P_SpawnGreenBlood, MT_GREENBLOOD, S_GREENBLOOD2, S_GREENBLOOD3},
               {P_SpawnBlueBlood, MT_BLUEBLOOD, S_BLUEBLOOD2, S_BLUEBLOOD3}};
  for (const Kind& k : kinds) {
    k.spawn(64 * U, 64 * U, 40 * U, 10);
    EXPECT_EQ(OfType(k.type).back()->state, k.medium);
    k.spawn(64 * U, 64 * U, 40 * U, 1);
    EXPECT_EQ(OfType(k.type).back()->state, k.small);
  }
}

// Damage 20 is above both thresholds, so the drop keeps its spawn state and the tics differ from
// that state's only by the random cut.
TEST_F(SpawnEffects, BloodTicsShrinkButStayPositive) {
  const int32_t spawn = mobjinfo[MT_BLOOD].SpawnState;
  M_ResetRandom();
  P_Random(), P_Random(), P_Random();  // the spread and the last look
  const int32_t cut = P_Random() & 3;
  M_ResetRandom();
  P_SpawnBlood(64 * U, 64 * U, 40 * U, 20);
  // The cut is 0 to 3 tics with a floor of 1: a state of 2 tics cut by 3 ends at 1, not at -1.
  EXPECT_EQ(OfType(MT_BLOOD).back()->tics, std::max(states[spawn].tics - cut, 1));
}

TEST_F(SpawnEffects, GreenAndBlueBloodDrawFromTheNewerCursor) {
  for (auto spawn : {P_SpawnGreenBlood, P_SpawnBlueBlood}) {
    M_ResetRandom();
    P_Random();  // the spawn's own last-look draw is the only play draw
    // The value that must still come next after the spawn. Had the spread used the play cursor
    // too, the check below would read a later one.
    const uint8_t next = P_Random();
    // The reset rewinds both cursors, so the two newer draws read here are the ones the spawn will
    // use.
    M_ResetRandom();
    const int32_t a = P_ExtRandom(), b = P_ExtRandom();
    M_ResetRandom();
    spawn(64 * U, 64 * U, 40 * U, 20);
    EXPECT_EQ(P_Random(), next);
    const int32_t type = spawn == P_SpawnGreenBlood ? MT_GREENBLOOD : MT_BLUEBLOOD;
    EXPECT_EQ(OfType(type).back()->z, 40 * U + (a - b) * 1024);
  }
}

// Landings on each terrain: the flats of the room's floor are chosen per case.
class HitFloor : public TSpawnTest {
 protected:
  // The flats must be in the list before SetFloorFlat can find them by name. The slots of
  // gamesplash match the index column of the game cases below.
  void SetUp() override {
    TSpawnTest::SetUp();
    for (const char* flat : {"FWATER1", "LAVA1", "SLIME01", "NUKAGE1", "TZXF0088", "TZXF0120", "TZXF0123"})
      textures.flats.push_back(flat);
    lander = NewType("Lander");
    gamesplash[0] = NewType("MT_TARNOLAVASPLASH");
    gamesplash[1] = NewType("MT_TARNOMUDSPLASH");
    gamesplash[2] = NewType("MT_TARNOWATERSPLASH");
  }
  void SetFloorFlat(const char* name) { Sectors[0].FloorPicture = static_cast<int16_t>(R_FlatNumForName(name)); }
  mobj_t* Land() {
    mobj_t* mo = Spawn(lander);
    P_HitFloor(mo);
    return mo;
  }
  int32_t lander = 0;
  int32_t gamesplash[3] = {};
};

TEST_F(HitFloor, TerrainOfTheFloorAndCeilingFlats) {
  // Lower case on purpose: the flat was added in upper case, and the lookup ignores case.
  SetFloorFlat("tzxf0123");
  Sectors[0].CeilingPicture = static_cast<int16_t>(R_FlatNumForName("LAVA1"));
  const mobj_t* mo = Spawn(lander);
  EXPECT_EQ(P_MobjFloorTerrain(mo), TT_GAMEPOOL3);
  EXPECT_EQ(P_MobjCeilingTerrain(mo), TT_LAVA);
  // The terrain is read from the sector at each call, so an object already standing there sees the
  // new flat.
  SetFloorFlat("FLOOR");
  EXPECT_EQ(P_MobjFloorTerrain(mo), TT_NONE);
}

TEST_F(HitFloor, SplashesByTerrain) {
  struct Case {
    const char* flat;
    int32_t base, thrown;
    fixed_t lift;  // the thrown object's momz without the draw
    bool spreads;  // thrown with x and y momentum at the lander
  } cases[] = {
      {"FWATER1", MT_SPLASHBASE, MT_SPLASH, 2 * U, true},
      {"LAVA1", MT_LAVASPLASH, MT_LAVASMOKE, U, false},
      {"SLIME01", MT_SLUDGESPLASH, MT_SLUDGECHUNK, U, true},
      {"NUKAGE1", MT_NUKAGESPLASH, MT_NUKAGECHUNK, U, true},
  };
  for (const Case& c : cases) {
    SetFloorFlat(c.flat);
    // Spawned before the reset, so the lander's own last-look draw stays out of the sequence.
    mobj_t* mo = Spawn(lander);
    M_ResetRandom();
    P_Random(), P_Random();  // the last looks of the two spawns
    // Separate declarators run left to right, which fixes the order: x pair, y pair, then the
    // rise. Lava throws straight up, so its rise is already the first of these, a.
    const int32_t a = P_Random(), b = P_Random(), d = P_Random(), e = P_Random();
    const int32_t up = c.spreads ? P_Random() : a;
    M_ResetRandom();
    P_HitFloor(mo);
    ASSERT_EQ(OfType(c.base).size(), 1u) << c.flat;
    ASSERT_EQ(OfType(c.thrown).size(), 1u) << c.flat;
    const mobj_t* thrown = OfType(c.thrown)[0];
    if (c.spreads) {
      EXPECT_EQ(thrown->target, mo) << c.flat;
      EXPECT_EQ(thrown->momx, (a - b) * 256) << c.flat;
      EXPECT_EQ(thrown->momy, (d - e) * 256) << c.flat;
      // A draw adds at most 255 x 256 = 65280, just under a unit, so water throws at 2 to almost 3
      // units. Lava's factor of 128 keeps its smoke below 1.5.
      EXPECT_EQ(thrown->momz, up * 256 + c.lift) << c.flat;
    } else {
      EXPECT_EQ(thrown->momz, up * 128 + c.lift) << c.flat;
    }
    for (const mobj_t* left : OfType(c.base)) A_RemoveSelf(const_cast<mobj_t*>(left), nullptr, nullptr);
    A_RemoveSelf(const_cast<mobj_t*>(thrown), nullptr, nullptr);
  }
  struct GameCase {
    const char* flat;
    int32_t index;
  } games[] = {{"TZXF0088", 0}, {"TZXF0120", 1}, {"TZXF0123", 2}};
  for (const GameCase& g : games) {
    SetFloorFlat(g.flat);
    Land();
    EXPECT_EQ(OfType(gamesplash[g.index]).size(), 1u) << g.flat;
  }
}

// Each case breaks one condition on a water floor that would otherwise splash.
TEST_F(HitFloor, NoSplashWhereItCannotLand) {
  SetFloorFlat("FWATER1");
  struct Case {
    const char* name;
    void (*prepare)(mobj_t* mo);
  } cases[] = {
      {"MF2_EX_NOHITFLOOR", [](mobj_t* mo) { mo->flags2_ex |= MF2_EX_NOHITFLOOR; }},
      {"compatibility mode", [](mobj_t*) { compatibilitymode = true; }},
      {"bridge subsector", [](mobj_t* mo) { mo->subsector->flags |= 2; }},
      {"above the stored floor", [](mobj_t* mo) { mo->z = U; }},
      {"mid sector", [](mobj_t* mo) { mo->subsector->Sector->MidSector = 0; }},
  };
  for (const Case& c : cases) {
    mobj_t* mo = Spawn(lander);
    c.prepare(mo);
    P_HitFloor(mo);
    EXPECT_TRUE(OfType(MT_SPLASH).empty()) << c.name;
    // These three outlive the object and would silence the following cases. The flag and the z
    // need no undoing, since each case spawns a new lander.
    compatibilitymode = false;
    Subsectors[0].flags = 0;
    Sectors[0].MidSector = -1;
  }
  SetFloorFlat("FLOOR");
  Land();
  // Five landers from the cases and one from Land make 6. Any splash object, bases included, would
  // raise the count.
  EXPECT_EQ(RingCount(), static_cast<int32_t>(std::size(cases)) + 1) << "solid ground throws nothing";
}

TEST_F(HitFloor, PlayersCountTheImpactEvenWithoutSplashes) {
  SetFloorFlat("FWATER1");
  allowterrainsplashes = false;
  mobj_t* mo = Spawn(lander);
  mo->player = &players[0];
  players[0].impactcount = 5;
  P_HitFloor(mo);
  EXPECT_EQ(players[0].impactcount, 40);
  EXPECT_TRUE(OfType(MT_SPLASH).empty());

  // The setting is still off here, and these landers have no player: either demo flag alone is
  // enough to bring the splash back, one per pass.
  for (bool* demo : {&demoplayback, &demorecording}) {
    *demo = true;
    P_HitFloor(Spawn(lander));
    *demo = false;
  }
  EXPECT_EQ(OfType(MT_SPLASH).size(), 2u) << "demos splash whatever the setting";
}

}  // namespace
