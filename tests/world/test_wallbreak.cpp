// Shot walls: hit points, breaking, the wall's trigger, the sector changes of
// specials 286 to 290, and the bands of explosions along a broken wall.
#include <gtest/gtest.h>

#include <set>

#include "Base/tables.h"
#include "strip_map.h"
#include "trigger_fixture.h"
#include "two_rooms.h"
#include "world/p_sectors.h"
#include "world/tz_walls.h"

namespace {

constexpr uint32_t WF_FIRESTRIGGER = 0x400;
constexpr uint32_t WF_SPECIALEFFECT = 0x8000000;

class WallDamage : public TTriggerTest {
 protected:
  TMapBuilder Map() override { return Square(256); }
  line_t& Wall(uint32_t flags, int32_t hitpoints) {
    line_t& line = Lines[0];
    line.wallflags = flags;
    line.wallhitpoints = hitpoints;
    return line;
  }
};

TEST_F(WallDamage, HitPointsFallByTheDamageAndADraw) {
  const struct {
    uint32_t flags;
    int32_t hitpoints, damage;
    int32_t want;
    uint32_t wantflags;
  } cases[] = {
      {WF_GAMEWALL, 100, 60, 100, WF_GAMEWALL},
      {WF_DESTRUCTIBLE, 100, 60, 40, WF_DESTRUCTIBLE},
      {WF_SPECIALEFFECT, 100, 60, 40, WF_SPECIALEFFECT},
      {WF_FIRESTRIGGER, 100, 60, 40, WF_FIRESTRIGGER},
      {WF_DESTRUCTIBLE, 61, 60, 1, WF_DESTRUCTIBLE},
      {WF_DESTRUCTIBLE | WF_GAMEWALL, 60, 60, 0, WF_GAMEWALL},
      {WF_SPECIALEFFECT | WF_DESTRUCTIBLE, 10, 60, -50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hitpoints);
    AdvanceTo(P_Random, 0);
    line_t& line = Wall(c.flags, c.hitpoints);
    TZ_DamageWall(&line, c.damage);
    EXPECT_EQ(line.wallhitpoints, c.want);
    EXPECT_EQ(line.wallflags, c.wantflags);
  }
}

TEST_F(WallDamage, TheDrawAddsToTheDamageUntilTheWallBreaks) {
  M_ResetRandom();  // draws 8, then 109
  line_t& line = Wall(WF_DESTRUCTIBLE, 100);
  TZ_DamageWall(&line, 60);
  EXPECT_EQ(line.wallhitpoints, 37);
  TZ_DamageWall(&line, 60);
  EXPECT_EQ(line.wallhitpoints, 37 - 111);
  EXPECT_EQ(line.wallflags, 0u);
  const int32_t cursor = P_RandomIndex();
  TZ_DamageWall(&line, 60);  // broken: no more damage, no draw
  EXPECT_EQ(line.wallhitpoints, 37 - 111);
  EXPECT_EQ(P_RandomIndex(), cursor);
}

TEST_F(WallDamage, BreakingFiresTheWallTriggerOnceEvenWhenDisabled) {
  LoadLumps({}, {TarnoAction(40, 0, 1)}, {TarnoTrigger({{0, TZ_REF_TOGGLE}}, 1)});
  line_t& line = Wall(WF_FIRESTRIGGER, 10);
  line.walltrigger = 0;
  WatchRuns();
  TZ_DamageWall(&line, 20);
  EXPECT_EQ(line.wallflags, 0u);
  EXPECT_EQ(TZ_TriggerDisabled(TarnoTriggers[0]), 0);
  TZ_DamageWall(&line, 20);
  TZ_RunActions();
  EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int16_t>>{{0, 40}}));
}

TEST_F(WallDamage, ExplosionsAlongAOneSidedWallFaceItsFront) {
  const int32_t type = NewType("MT_TARNOBIGEXPLOSION", NewState(10, 0));
  const int32_t sound = NewType("AMBIENTSOUND");
  // The draws by hand: the damage, then per explosion the three seeded bytes,
  // the spawn's own draws and the tics draw.
  struct want_t {
    int32_t a, b, c, tics;
  };
  std::vector<want_t> want;
  M_ResetRandom();
  P_Random();
  for (int32_t i = 0; i < 16; i++) {
    want_t w{P_SeededRandom(), P_SeededRandom(), P_SeededRandom(), 0};
    Spawn(type);
    w.tics = 10 + (P_Random() & 63);
    want.push_back(w);
  }
  M_ResetRandom();
  // Line 0 runs east from (0, 0) to (256, 0); the room is 128 high.
  TZ_DamageWall(&Wall(WF_DESTRUCTIBLE, 1), 5);
  const std::vector<mobj_t*> all = OfType(type);
  ASSERT_EQ(all.size(), 32u);
  const fixed_t offx = 24 * FineCosineTable[(0u - ANG90) >> ANGLETOFINESHIFT];
  for (int32_t i = 0; i < 16; i++) {
    SCOPED_TRACE(i);
    const mobj_t* mo = all[16 + i];
    EXPECT_EQ(mo->x, want[i].a * U + offx);
    EXPECT_EQ(mo->y, -1572840);
    EXPECT_EQ(mo->z, 128 * U * want[i].c / 256);
    EXPECT_TRUE(mo->flags3_ex & MF3_EX_NOSOUND);
    EXPECT_EQ(mo->tics, want[i].tics);
  }
  const std::vector<mobj_t*> sources = OfType(sound);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->x, 128 * U);
  EXPECT_EQ(sources[0]->y, 0);
}

TEST_F(WallDamage, KindOneCutsTheFirstStateShort) {
  const int32_t type = NewType("MT_TARNOBIGEXPLOSION", NewState(3, 0));
  // Special 286 explodes with kind 1: tics = draw mod 3, 0 becoming 1.
  line_t& line = Wall(WF_SPECIALEFFECT, 1);
  line.Special = 286;
  TZ_DamageWall(&line, 5);
  const std::vector<mobj_t*> all = OfType(type);
  ASSERT_EQ(all.size(), 16u);
  std::set<int32_t> tics;
  for (const mobj_t* mo : all) tics.insert(mo->tics);
  EXPECT_EQ(tics, (std::set<int32_t>{1, 2}));
}

TEST(WallExplosions, CountByBandAreaAtDensityTwo) {
  const struct {
    int32_t length;
    int64_t height;
    int32_t count;
  } cases[] = {{16, 1, 1}, {64, 64, 2}, {256, 128, 16}, {0, 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TZ_WallExplosionCount(0, 0, c.length * U, 0, 0x20000, c.height), c.count) << c.length;
  // A diagonal of 3 x 4 x 16 is 80 units long.
  EXPECT_EQ(TZ_WallExplosionCount(0, 0, 48 * U, 64 * U, 0x20000, 256), 10);
}

// Two rooms: the left 0..128 high, the right 32..96; the shared line runs
// south with the left room in front.
class TwoSidedWallBreak : public TTriggerTest {
 protected:
  TMapBuilder Map() override {
    TMapSector left;
    TMapSector right;
    right.floor = 32;
    right.ceiling = 96;
    return TwoRoomsWithNode(left, right);
  }
};

TEST_F(TwoSidedWallBreak, CeilingBandThenFloorBandBothTowardTheFront) {
  const int32_t type = NewType("MT_TARNOBIGEXPLOSION", NewState(10, 0));
  const int32_t sound = NewType("AMBIENTSOUND");
  line_t& line = Lines[TWO_ROOMS_SHARED_LINE];
  line.wallflags = WF_DESTRUCTIBLE;
  line.wallhitpoints = 1;
  TZ_DamageWall(&line, 5);
  const std::vector<mobj_t*> all = OfType(type);
  ASSERT_EQ(all.size(), 8u);  // 32 x 256 each: 2 x 2
  for (size_t i = 0; i < all.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_LT(all[i]->x, 256 * U - 23 * U);  // 24 units west, in the front room
    const fixed_t bottom = i < 4 ? 96 * U : 0;
    EXPECT_GE(all[i]->z, bottom);
    EXPECT_LT(all[i]->z, bottom + 32 * U);
  }
  const std::vector<mobj_t*> sources = OfType(sound);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1]->x, 256 * U);
  EXPECT_EQ(sources[1]->y, 128 * U);
}

// Three rooms in a row (sectors 0, 1, 2; line 2 between 0 and 1, line 5
// between 1 and 2); room 1 carries tag 7.
class SpecialWallBreak : public TTriggerTest {
 protected:
  TMapBuilder Map() override { return StripMap({{256, 0, 128}, {512, 64, 96}, {768, 32, 160}}); }
  void SetUp() override {
    TTriggerTest::SetUp();
    Sectors[1].Tag = 7;
  }
  line_t& Breaker(int32_t index, int16_t special) {
    line_t& line = Lines[index];
    line.Special = special;
    line.Tag = 7;
    line.wallflags = WF_SPECIALEFFECT;
    line.wallhitpoints = 1;
    return line;
  }
  static void SetSideTextures(int32_t side, int16_t first) {
    Sides[side].TopTexture = first;
    Sides[side].BottomTexture = static_cast<int16_t>(first + 1);
    Sides[side].MiddleTexture = static_cast<int16_t>(first + 2);
  }
};

TEST_F(SpecialWallBreak, FloorDropsToTheLowestNeighbourAndObjectsFollow) {
  mobj_t* barrel = Spawn(NewType(), ONFLOORZ, 384 * U, 128 * U);
  ASSERT_EQ(barrel->z, 64 * U);
  TZ_DamageWall(&Breaker(2, 286), 5);
  EXPECT_EQ(Sectors[1].FloorHeight, 0);
  EXPECT_EQ(barrel->floorz, 0);
  EXPECT_EQ(barrel->z, 0);
  EXPECT_EQ(Lines[2].wallflags, 0u);
}

TEST_F(SpecialWallBreak, CeilingOnlyRisesToTheHighestNeighbour) {
  TZ_DamageWall(&Breaker(2, 287), 5);
  EXPECT_EQ(Sectors[1].CeilingHeight, 160 * U);
  // A tagged sector lower than its neighbours' ceilings cannot drop either.
  Sectors[1].CeilingHeight = 200 * U;
  TZ_DamageWall(&Breaker(5, 287), 5);
  EXPECT_EQ(Sectors[1].CeilingHeight, 200 * U);
}

TEST_F(SpecialWallBreak, ForceFieldBitGoesAndOtherSpecialsOnlyExplode) {
  Sectors[1].Special = 0x0401;
  Sectors[0].Special = 0x0400;
  TZ_DamageWall(&Breaker(2, 290), 5);
  EXPECT_EQ(Sectors[1].Special, 0x0001);
  EXPECT_EQ(Sectors[0].Special, 0x0400);
  Sectors[1].Special = 0x0400;
  for (int16_t special : {288, 0, 123}) TZ_DamageWall(&Breaker(5, special), 5);
  EXPECT_EQ(Sectors[1].Special, 0x0400);
  EXPECT_EQ(Sectors[1].FloorHeight, 64 * U);
}

TEST_F(SpecialWallBreak, TheFirst289LineOfTheTagLendsItsSidesTextures) {
  // Line 5 (two-sided) is the source; line 0's side is side 0, the map's first.
  Lines[5].Special = 289;
  Lines[5].Tag = 7;
  SetSideTextures(Lines[5].sidenum[0], 1);
  SetSideTextures(Lines[5].sidenum[1], 11);
  line_t& two = Breaker(2, 288);
  TZ_DamageWall(&two, 5);
  EXPECT_EQ(Sides[two.sidenum[0]].TopTexture, 1);
  EXPECT_EQ(Sides[two.sidenum[0]].MiddleTexture, 3);
  EXPECT_EQ(Sides[two.sidenum[1]].BottomTexture, 12);
  // A one-sided breaker takes only the front; a one-sided source gives only
  // its front, from side 0 as well.
  Lines[5].Special = 0;
  Lines[0].Special = 289;
  Lines[0].Tag = 7;
  ASSERT_EQ(Lines[0].sidenum[0], 0);
  SetSideTextures(0, 21);
  line_t& one = Breaker(3, 286);
  TZ_DamageWall(&one, 5);
  EXPECT_EQ(Sides[one.sidenum[0]].TopTexture, 21);
  EXPECT_EQ(Sides[one.sidenum[0]].BottomTexture, 22);
  // Special 123 takes nothing.
  SetSideTextures(0, 31);
  line_t& other = Breaker(4, 123);
  TZ_DamageWall(&other, 5);
  EXPECT_NE(Sides[other.sidenum[0]].TopTexture, 31);
}

}  // namespace
