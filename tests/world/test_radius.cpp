// Radius attacks: what sees the spot takes the damage less the distance of
// its box.
#include <gtest/gtest.h>

#include "shot_fixture.h"
#include "world/p_radius.h"

namespace {

// Puts a spot at (200, 100) as the centre of the blast and a source that stands for whoever caused
// it. At() then places victims by the distance of their box from the spot, the measure the damage
// depends on.
class Radius : public TShotTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the two objects are spawned into the world it
    // prepares.
    TShotTest::SetUp();
    spot = Spawn(NewType("Spot"), 0, 200 * U, 100 * U);
    source = Spawn(NewType("Source"), 0, 40 * U, 200 * U);
  }
  // A shootable object of radius 20 whose box edge lies `edge` units east
  // of the spot.
  mobj_t* At(fixed_t edge) { return Target(200 * U + edge + 20 * U, 16 * U); }

  mobj_t* spot = nullptr;
  mobj_t* source = nullptr;
};

TEST_F(Radius, TheDamageFallsWithTheDistanceOfTheBoxToNothingAtTheRange) {
  struct Case {
    fixed_t edge;
    // The damage is 128 less the distance in whole units: 100 leaves 28, and 127.5 counts as 127
    // and leaves 1. At 128 nothing is dealt. A spot inside the box, edge -10, counts as distance 0
    // and gives the full 128.
    int32_t damage;  // -1: none
  } cases[] = {{100 * U, 28}, {127 * U, 1}, {128 * U, -1}, {-10 * U, 128}, {127 * U + U / 2, 1}};
  for (const Case& c : cases) {
    mobj_t* mo = At(c.edge);
    DamageSeen.clear();
    P_DamageInRadius(spot, source, 128);
    if (c.damage < 0) {
      EXPECT_TRUE(DamageSeen.empty()) << c.edge;
    } else {
      ASSERT_EQ(DamageSeen.size(), 1u) << c.edge;
      EXPECT_EQ(DamageSeen[0].damage, c.damage) << c.edge;
      EXPECT_EQ(DamageSeen[0].inflictor, spot);
      EXPECT_EQ(DamageSeen[0].source, source);
    }
    // Takes the victim away, so that the next case has one object in range.
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(Radius, TheExtendedFormReachesItsOwnRange) {
  mobj_t* mo = At(150 * U);
  P_DamageInRadiusEx(spot, source, 128, 160);
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, mo);
  // The range alone decides who is hit. The damage is not held at zero: 128 - 150 is passed on as
  // -22.
  EXPECT_EQ(DamageSeen[0].damage, 128 - 150);
  DamageSeen.clear();
  // An object exactly at the range is already out of it.
  P_DamageInRadiusEx(spot, source, 128, 150);
  EXPECT_TRUE(DamageSeen.empty());
}

TEST_F(Radius, BossesSpecialTypesAndTheSourcesKinAreSpared) {
  const int32_t kin = NewType("Kin");
  // The species rule needs an editor number, which a fixture type lacks.
  mobjinfo[kin].KurnEdNum = 3001;
  source->type = kin;
  struct Case {
    const char* what;
    int32_t type;  // -1: the target's own
    uint32_t flags, flagsex;
    bool hurtsspecies, player, hurt;
  } cases[] = {
      {"plain", -1, MF_SHOOTABLE, 0, true, false, true},
      {"not shootable", -1, 0, 0, false, false, false},
      {"the cyberdemon", MT_CYBORG, MF_SHOOTABLE, 0, false, false, false},
      {"the spider", MT_SPIDER, MF_SHOOTABLE, 0, false, false, false},
      {"a boss", -1, MF_SHOOTABLE, MF_EX_BOSS, false, false, false},
      {"no radius damage", -1, MF_SHOOTABLE, MF_EX_NORADIUSDMG, false, false, false},
      {"kin of a source sparing its species", kin, MF_SHOOTABLE, 0, false, false, false},
      {"kin of a source hurting its species", kin, MF_SHOOTABLE, 0, true, false, true},
      {"a player of the kin", kin, MF_SHOOTABLE, 0, false, true, true},
  };
  for (const Case& c : cases) {
    // At 10 units a victim is well within reach, so the filters alone decide the outcome.
    mobj_t* mo = At(10 * U);
    if (c.type >= 0) mo->type = c.type;
    mo->flags = c.flags;
    mo->flags_ex = c.flagsex;
    mo->player = c.player ? &players[1] : nullptr;
    source->flags_ex = c.hurtsspecies ? 0 : MF_EX_DONTHURTSPECIES;
    DamageSeen.clear();
    P_DamageInRadius(spot, source, 128);
    EXPECT_EQ(DamageSeen.size(), c.hurt ? 1u : 0u) << c.what;
    // The borrowed player is unlinked before the object is removed.
    mo->player = nullptr;
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(Radius, TheSpeciesRuleNeedsASourceWithAnEditorNumber) {
  source->flags_ex = MF_EX_DONTHURTSPECIES;
  mobj_t* mo = At(10 * U);
  mo->type = source->type;  // a fixture type: no editor number
  P_DamageInRadius(spot, source, 128);
  EXPECT_EQ(DamageSeen.size(), 1u);
}

TEST_F(Radius, ThePlayersFormHurtsOnlyPlayersAndSparesNone) {
  mobj_t* monster = At(10 * U);
  mobj_t* ship = At(20 * U);
  // Type and flag would each spare this object from the ordinary form, but the players' form
  // ignores both.
  ship->type = MT_CYBORG;
  ship->flags_ex = MF_EX_BOSS;
  ship->player = &players[1];
  P_DamageInRadiusPlayers(spot, source, 50, 128);
  ship->player = nullptr;
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, ship);
  // Here damage and range are separate: 50 less the distance of 20.
  EXPECT_EQ(DamageSeen[0].damage, 30);
  (void)monster;
}

class RadiusBehindWall : public Radius {
 protected:
  // A closed room between x 256 and 264.
  std::vector<TStripRoom> Rooms() override { return {{256}, {264, 0, 0}, {512}}; }
};

TEST_F(RadiusBehindWall, WhatCannotSeeTheSpotIsSpared) {
  At(40 * U);  // x 260: in the wall's room
  // Its centre is at x 300, beyond the wall, and its box is 80 units from the spot. Without the
  // check of sight it would take 48.
  mobj_t* behind = At(80 * U);
  mobj_t* near = At(20 * U);
  P_DamageInRadius(spot, source, 128);
  ASSERT_EQ(DamageSeen.size(), 1u);
  EXPECT_EQ(DamageSeen[0].target, near);
  (void)behind;
}

}  // namespace
