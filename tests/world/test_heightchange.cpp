// A plane moved: what no longer fits is crushed every fourth tic, corpses
// become gibs, dropped items vanish.
#include <gtest/gtest.h>

#include "Base/m_defaults.h"
#include "Base/tables.h"
#include "shot_fixture.h"
#include "world/p_heightchange.h"
#include "world/p_level.h"
#include "world/p_ticker.h"

namespace {

// Shares a too-tall object and a level clock that each test sets by hand. The clock matters
// because damage falls on tics divisible by four; a test that leaves it alone runs at 0, which is
// such a tic.
class HeightChange : public TShotTest {
 protected:
  void TearDown() override {
    // The clock is global, so a test that stops at tic 5 would otherwise hand a harmless tic to
    // the next one, which may count on damage.
    leveltime = 0;
    TShotTest::TearDown();
  }
  // A shootable object 56 units high in the room; the ceiling then comes
  // down to 40 units.
  mobj_t* Squeezed(uint32_t flags = MF_SHOOTABLE | MF_SOLID) {
    // With 56 units of height under a 40-unit ceiling the object is 16 units too tall. It has to
    // be solid or shootable as the caller's flags say, because those flags decide whether it
    // blocks the plane.
    mobj_t* mo = Target(300 * U, 56 * U, 0, flags);
    Sectors[0].CeilingHeight = 40 * U;
    return mo;
  }
};

TEST_F(HeightChange, ACrushingPlaneHurtsOnlyAtEveryFourthTic) {
  mobj_t* mo = Squeezed();
  for (int32_t time : {0, 1, 2, 3, 4, 5, 8}) {
    leveltime = time;
    // The fixture's record grows with each call, so it is emptied to count this tic alone.
    DamageSeen.clear();
    // The result tells that something does not fit, and it stays true on tics 1, 2, 3 and 5, when
    // nobody is hurt.
    EXPECT_TRUE(P_SectorHeightChanged(&Sectors[0], true)) << time;
    const bool hurt = time % 4 == 0;
    ASSERT_EQ(DamageSeen.size(), hurt ? 1u : 0u) << time;
    if (!hurt) continue;
    EXPECT_EQ(DamageSeen[0].target, mo);
    // Nobody is to blame for a crush, so both the inflictor and the source are null.
    EXPECT_EQ(DamageSeen[0].inflictor, nullptr);
    EXPECT_EQ(DamageSeen[0].source, nullptr);
    EXPECT_EQ(DamageSeen[0].damage, 10);
  }
  DamageSeen.clear();
  // Tic 4 would hurt if crushing were on, so the empty record below comes from the flag and not
  // from the clock.
  leveltime = 4;
  EXPECT_TRUE(P_SectorHeightChanged(&Sectors[0], false)) << "no crush: still no fit";
  EXPECT_TRUE(DamageSeen.empty());
}

TEST_F(HeightChange, TheCrushedBleedAtMidHeightWithTwoDrawnPairs) {
  mobj_t* mo = Squeezed();
  // The reset follows the spawning of the target, so that draws made there cannot shift the table
  // positions expected below.
  M_ResetRandom();
  P_SectorHeightChanged(&Sectors[0], true);
  const std::vector<mobj_t*> blood = OfType(MT_BLOOD);
  ASSERT_EQ(blood.size(), 1u);
  // Draw 1 is the pain chance, draw 2 the blood's spawn; x takes 3 and 4,
  // y 5 and 6.
  EXPECT_EQ(blood[0]->momx, (RandomTable[3] - RandomTable[4]) * 4096);
  // Each step of the difference is 4096, a sixteenth of a unit, so the speed stays just under 16
  // units either way. Swapping the two draws would turn the sign.
  EXPECT_EQ(blood[0]->momy, (RandomTable[5] - RandomTable[6]) * 4096);
  EXPECT_EQ(blood[0]->x, mo->x);
  // For the 56-unit object this is 28 units above its feet.
  EXPECT_EQ(blood[0]->z, mo->z + mo->height / 2);
}

TEST_F(HeightChange, NoBloodFromTheBloodlessTheInvulnerableOrAProtectedPlayer) {
  struct Case {
    const char* what;
    uint32_t flags, flagsex;
    uint8_t cheats;
    int32_t invulnerable;
    int32_t bloodtype;  // -1: none
  } cases[] = {
      {"red", 0, 0, 0, 0, MT_BLOOD},
      {"no blood", MF_NOBLOOD, 0, 0, 0, -1},
      {"invulnerable", 0, MF_EX_INVULNERABLE, 0, 0, -1},
      {"god mode", 0, 0, CF_GODMODE, 0, -1},
      {"invulnerability power", 0, 0, 0, 30, -1},
  };
  for (const Case& c : cases) {
    mobj_t* mo = Squeezed(MF_SHOOTABLE | c.flags);
    mo->flags_ex = c.flagsex;
    // A player is attached in every case, also in the red one, which shows that being a player
    // does not by itself stop the blood.
    mo->player = &players[0];
    players[0].cheats = c.cheats;
    players[0].powers[pw_invulnerability] = c.invulnerable;
    // Counted after the target is placed, so the difference is what the crush itself added.
    const int32_t before = RingCount();
    P_SectorHeightChanged(&Sectors[0], true);
    EXPECT_EQ(RingCount(), before + (c.bloodtype < 0 ? 0 : 1)) << c.what;
    for (mobj_t* b : OfType(MT_BLOOD)) A_RemoveSelf(b, nullptr, nullptr);
    mo->player = nullptr;
    A_RemoveSelf(mo, nullptr, nullptr);
    // The thinkers run once after the removals, so the next case does not start among this one's
    // leftovers.
    P_RunThinkers();
  }
  // Cheats and powers live in a global slot and would protect the player of a later test.
  players[0] = {};
}

TEST_F(HeightChange, BlueAndGreenBloodByFlag) {
  mobj_t* mo = Squeezed();
  // With both flags set blue wins. The green count of one further down also proves that this first
  // crush made no green blood.
  mo->flags2_ex = MF2_EX_BLUEBLOOD | MF2_EX_GREENBLOOD;
  P_SectorHeightChanged(&Sectors[0], true);
  EXPECT_EQ(OfType(MT_BLUEBLOOD).size(), 1u);
  mo->flags2_ex = MF2_EX_GREENBLOOD;
  P_SectorHeightChanged(&Sectors[0], true);
  EXPECT_EQ(OfType(MT_GREENBLOOD).size(), 1u);
}

// The objects pile up in one room and each call checks those placed before as well, so a false
// result means that none of them blocks the plane.
TEST_F(HeightChange, WhatFitsOrMayNotCrashIsLeftAndCorpsesTurnToGibs) {
  mobj_t* fits = Target(300 * U, 30 * U);
  Sectors[0].CeilingHeight = 40 * U;
  EXPECT_FALSE(P_SectorHeightChanged(&Sectors[0], true));
  mobj_t* nocrash = Target(200 * U, 56 * U);
  nocrash->flags3_ex |= MF3_EX_NOCRASH;
  EXPECT_FALSE(P_SectorHeightChanged(&Sectors[0], true));
  mobj_t* ghost = Target(250 * U, 56 * U, 0, MF_SOLID);  // not shootable
  EXPECT_FALSE(P_SectorHeightChanged(&Sectors[0], true));
  EXPECT_FALSE(P_MobjRemoved(ghost));
  EXPECT_TRUE(DamageSeen.empty());

  mobj_t* corpse = Target(350 * U, 56 * U, 0, MF_SOLID | MF_CORPSE);
  corpse->health = 0;
  EXPECT_FALSE(P_SectorHeightChanged(&Sectors[0], true));
  EXPECT_EQ(corpse->state, S_GIBS);
  EXPECT_FALSE(corpse->flags & MF_SOLID);
  // With no height left the gibs fit under any ceiling, and later calls in this test pass over
  // them.
  EXPECT_EQ(corpse->height, 0);
  EXPECT_EQ(corpse->radius, 0);

  // It is shootable too, so the empty damage record shows that a dropped item is removed instead
  // of being hurt.
  mobj_t* dropped = Target(400 * U, 56 * U, 0, MF_SPECIAL | MF_DROPPED | MF_SHOOTABLE);
  EXPECT_FALSE(P_SectorHeightChanged(&Sectors[0], true));
  EXPECT_TRUE(P_MobjRemoved(dropped));
  EXPECT_TRUE(DamageSeen.empty());
  (void)fits;
}

TEST_F(HeightChange, CompatibilityModeFindsTheObjectsByTheSectorsCells) {
  Squeezed();
  compatibilitymode = true;
  leveltime = 8;
  EXPECT_TRUE(P_SectorHeightChanged(&Sectors[0], true));
  // Exactly one hit also means that the object is not handled twice when it is looked up through
  // cells.
  EXPECT_EQ(DamageSeen.size(), 1u);
}

class HeightChangeAffectees : public HeightChange {
 protected:
  // The rooms meet at x 256, so the object at 100 stands in sector 0 and the one at 300 in sector
  // 1.
  std::vector<TStripRoom> Rooms() override { return {{256}, {512}}; }
};

TEST_F(HeightChangeAffectees, ASectorWithAffecteesChecksThemInsteadOfItself) {
  mobj_t* inzero = Target(100 * U, 56 * U);
  mobj_t* inone = Target(300 * U, 56 * U);
  // Both objects are too tall now, so the list alone decides which one is hurt.
  Sectors[0].CeilingHeight = Sectors[1].CeilingHeight = 40 * U;
  int32_t affectees[] = {1};
  Sectors[0].affectees = affectees;
  Sectors[0].numaffectees = 1;
  EXPECT_TRUE(P_SectorHeightChanged(&Sectors[0], true));
  // The list is a local array. The sector lets go of it before the assertion below, which can
  // leave the function early and would keep a dangling pointer in the sector.
  Sectors[0].numaffectees = 0;
  Sectors[0].affectees = nullptr;
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, inone);
  (void)inzero;
}

}  // namespace
