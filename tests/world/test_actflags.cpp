// The flag actions, the gravity actions and the actions on an object's own
// push, scale, bounce, patrol and floor-clip values.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/r_texturenames.h"

namespace {

using word_t = uint32_t mobj_t::*;

// The flag words that are filled and compared as a set, so that a bit switched in the wrong word
// is noticed. A word left out of this list would go unchecked.
constexpr word_t WORDS[] = {&mobj_t::flags, &mobj_t::flags_ex, &mobj_t::flags2_ex, &mobj_t::flags3_ex,
                            &mobj_t::flags4_ex};

// One row of the flag table: the action must switch the bits on or off in the one word named and
// touch nothing else. The name only labels failures.
struct flagcase_t {
  actionf_t action;
  const char* name;
  word_t word;
  uint32_t bits;
  bool set;
};

// A_UnSetFloat clears MF_INFLOAT too, although A_SetFloat sets MF_FLOAT alone. The clearing
// actions for floor clip, patrol range and wall bounce factor have no partner in this table,
// because their setting actions also write a value and are tested further down.
const flagcase_t FLAGCASES[] = {
    {A_SetSolid, "SetSolid", &mobj_t::flags, MF_SOLID, true},
    {A_Blocking, "Blocking", &mobj_t::flags, MF_SOLID, true},
    {A_UnSetSolid, "UnSetSolid", &mobj_t::flags, MF_SOLID, false},
    {A_NoBlocking, "NoBlocking", &mobj_t::flags, MF_SOLID, false},
    {A_SetShootable, "SetShootable", &mobj_t::flags, MF_SHOOTABLE, true},
    {A_UnSetShootable, "UnSetShootable", &mobj_t::flags, MF_SHOOTABLE, false},
    {A_SetFloat, "SetFloat", &mobj_t::flags, MF_FLOAT, true},
    {A_UnSetFloat, "UnSetFloat", &mobj_t::flags, MF_FLOAT | MF_INFLOAT, false},
    {A_Missile, "Missile", &mobj_t::flags, MF_MISSILE, true},
    {A_NoMissile, "NoMissile", &mobj_t::flags, MF_MISSILE, false},
    {A_GhostOn, "GhostOn", &mobj_t::flags, MF_SHADOW, true},
    {A_GhostOff, "GhostOff", &mobj_t::flags, MF_SHADOW, false},
    {A_SetInvulnerable, "SetInvulnerable", &mobj_t::flags_ex, MF_EX_INVULNERABLE, true},
    {A_UnSetInvulnerable, "UnSetInvulnerable", &mobj_t::flags_ex, MF_EX_INVULNERABLE, false},
    {A_FloatBob, "FloatBob", &mobj_t::flags_ex, MF_EX_FLOATBOB, true},
    {A_NoFloatBob, "NoFloatBob", &mobj_t::flags_ex, MF_EX_FLOATBOB, false},
    {A_HideThing, "HideThing", &mobj_t::flags2_ex, MF2_EX_DONTDRAW, true},
    {A_UnHideThing, "UnHideThing", &mobj_t::flags2_ex, MF2_EX_DONTDRAW, false},
    {A_SetInteractive, "SetInteractive", &mobj_t::flags2_ex, MF2_EX_INTERACTIVE, true},
    {A_UnSetInteractive, "UnSetInteractive", &mobj_t::flags2_ex, MF2_EX_INTERACTIVE, false},
    {A_SetMonsterInfight, "SetMonsterInfight", &mobj_t::flags2_ex, MF2_EX_DONTINFIGHTMONSTERS, true},
    {A_UnSetMonsterInfight, "UnSetMonsterInfight", &mobj_t::flags2_ex, MF2_EX_DONTINFIGHTMONSTERS, false},
    {A_SetFrightened, "SetFrightened", &mobj_t::flags2_ex, MF2_EX_FRIGHTENED, true},
    {A_UnSetFrightened, "UnSetFrightened", &mobj_t::flags2_ex, MF2_EX_FRIGHTENED, false},
    {A_SetNoDamage, "SetNoDamage", &mobj_t::flags2_ex, MF2_EX_NODAMAGE, true},
    {A_UnSetNoDamage, "UnSetNoDamage", &mobj_t::flags2_ex, MF2_EX_NODAMAGE, false},
    {A_DoNotRunScripts, "DoNotRunScripts", &mobj_t::flags2_ex, MF2_EX_DONTRUNSCRIPTS, true},
    {A_DoRunScripts, "DoRunScripts", &mobj_t::flags2_ex, MF2_EX_DONTRUNSCRIPTS, false},
    {A_UnSetFloorClip, "UnSetFloorClip", &mobj_t::flags2_ex, MF2_EX_FLOORCLIP, false},
    {A_SetFloorBounce, "SetFloorBounce", &mobj_t::flags3_ex, MF3_EX_FLOORBOUNCE, true},
    {A_UnSetFloorBounce, "UnSetFloorBounce", &mobj_t::flags3_ex, MF3_EX_FLOORBOUNCE, false},
    {A_SetCeilingBounce, "SetCeilingBounce", &mobj_t::flags3_ex, MF3_EX_CEILINGBOUNCE, true},
    {A_UnSetCeilingBounce, "UnSetCeilingBounce", &mobj_t::flags3_ex, MF3_EX_CEILINGBOUNCE, false},
    {A_SetWallBounce, "SetWallBounce", &mobj_t::flags3_ex, MF3_EX_WALLBOUNCE, true},
    {A_UnSetWallBounce, "UnSetWallBounce", &mobj_t::flags3_ex, MF3_EX_WALLBOUNCE, false},
    {A_FlipSprite, "FlipSprite", &mobj_t::flags3_ex, MF3_EX_FLIPSPRITE, true},
    {A_NoFlipSprite, "NoFlipSprite", &mobj_t::flags3_ex, MF3_EX_FLIPSPRITE, false},
    {A_Bobing, "Bobing", &mobj_t::flags3_ex, MF3_EX_BOBING, true},
    {A_NoBobing, "NoBobing", &mobj_t::flags3_ex, MF3_EX_BOBING, false},
    {A_CanSpawnChildren, "CanSpawnChildren", &mobj_t::flags3_ex, MF3_EX_CANSPAWNCHILDREN, true},
    {A_NoCanSpawnChildren, "NoCanSpawnChildren", &mobj_t::flags3_ex, MF3_EX_CANSPAWNCHILDREN, false},
    {A_UnSetPatrolRange, "UnSetPatrolRange", &mobj_t::flags3_ex, MF3_EX_LIMITPATROLRANGE, false},
    {A_DefWallBounceFactor, "DefWallBounceFactor", &mobj_t::flags3_ex, MF3_EX_WALLBOUNCEFACTOR, false},
};

class FlagActions : public TActionTest {
 protected:
  // A spawned monster whose five words are the pattern.
  mobj_t* WithWords(uint32_t pattern) {
    mobj_t* mo = Spawn(monster);
    // All words get the same pattern, replacing whatever flags the type gave the object.
    for (word_t w : WORDS) mo->*w = pattern;
    return mo;
  }
};

TEST_F(FlagActions, EachSwitchesExactlyItsBits) {
  for (const flagcase_t& c : FLAGCASES) {
    // From the opposite pattern, so a wrong bit or word shows.
    const uint32_t before = c.set ? 0x24924924u : 0xDB6DB6DBu | c.bits;
    // The two patterns are complements of each other. For a clearing row its bits are added to the
    // pattern, so there is something to clear in each case.
    mobj_t* mo = WithWords(before);
    // These actions take no parameters, so they are called directly with null for the other
    // arguments instead of through a state.
    c.action(mo, nullptr, nullptr);
    for (word_t w : WORDS) {
      // A word other than the row's own must come back exactly as it was; the row's word may
      // differ in the named bits alone.
      const uint32_t want = w != c.word ? before : c.set ? before | c.bits : before & ~c.bits;
      EXPECT_EQ(mo->*w, want) << c.name;
    }
    // Once more changes nothing.
    c.action(mo, nullptr, nullptr);
    EXPECT_EQ(mo->*c.word & c.bits, c.set ? c.bits : 0u) << c.name;
  }
  // Pins the number of rows, so adding or dropping an action means changing this number as well.
  EXPECT_EQ(std::size(FLAGCASES), 43u);
}

TEST_F(FlagActions, GravityLeavesExactlyOneOfTheThree) {
  const struct {
    actionf_t action;
    uint32_t flags, flagsex, flags2ex;
  } cases[] = {
      {A_NoGravity, MF_NOGRAVITY, 0, 0},
      {A_LowGravity, 0, MF_EX_LOWGRAVITY, 0},
      {A_MediumGravity, 0, 0, MF2_EX_MEDIUMGRAVITY},
      {A_Gravity, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting from all zeros shows that the action sets its own bit; starting from all ones shows
    // that it clears the other two. The remaining bits of each word must survive in both.
    for (uint32_t start : {0u, ~0u}) {
      mobj_t* mo = WithWords(start);
      P_SetMobjState(mo, ActionState(c.action, nullptr, -1));
      EXPECT_EQ(mo->flags, (start & ~MF_NOGRAVITY) | c.flags);
      EXPECT_EQ(mo->flags_ex, (start & ~MF_EX_LOWGRAVITY) | c.flagsex);
      EXPECT_EQ(mo->flags2_ex, (start & ~MF2_EX_MEDIUMGRAVITY) | c.flags2ex);
      EXPECT_EQ(mo->flags3_ex, start);
    }
  }
}

TEST_F(FlagActions, GravityTakesTheFactorOnlyFromAnEntry) {
  mobj_t* plain = Run(ActionState(A_Gravity, nullptr, -1));
  EXPECT_EQ(plain->gravity, mobjinfo[monster].Gravity);
  // An empty pair of brackets counts as no entry, so the object keeps its type's gravity. With
  // (0.25) the value becomes fixed point, a quarter of FRACUNIT.
  EXPECT_EQ(Run(ActionState(A_Gravity, "()", -1))->gravity, mobjinfo[monster].Gravity);
  EXPECT_EQ(Run(ActionState(A_Gravity, "(0.25)", -1))->gravity, U / 4);
}

TEST_F(FlagActions, OwnValues) {
  const struct {
    actionf_t action;
    const char* params;
    // A pointer to the field lets one loop check four actions that differ only in where they store
    // their single entry.
    fixed_t mobj_t::*field;
    fixed_t value;
  } cases[] = {
      {A_SetPushFactor, "(0.5)", &mobj_t::pushfactor, U / 2},
      {A_SetScale, "(2.0)", &mobj_t::scale, 2 * U},
      {A_SetGravity, "(0.125)", &mobj_t::gravity, U / 8},
      {A_WallBounceFactor, "(0.75)", &mobj_t::wallbouncefactor, 3 * U / 4},
  };
  for (const auto& c : cases) {
    mobj_t* mo = Run(ActionState(c.action, c.params, -1));
    EXPECT_EQ(mo->*c.field, c.value) << c.params;
    // Two entries are a wrong count: nothing changes.
    mobj_t* wrong = Spawn(monster);
    // The old value is kept for comparison because the fields start with different values. Neither
    // 3.0 nor 4.0 may be stored.
    const fixed_t before = wrong->*c.field;
    P_SetMobjState(wrong, ActionState(c.action, "(3.0, 4.0)", -1));
    EXPECT_EQ(wrong->*c.field, before) << c.params;
  }
  EXPECT_TRUE(Run(ActionState(A_WallBounceFactor, "(0.75)", -1))->flags3_ex & MF3_EX_WALLBOUNCEFACTOR);
  // The flag goes with the value: when the count of entries is wrong, the factor is not stored and
  // the flag stays off too.
  EXPECT_FALSE(Run(ActionState(A_WallBounceFactor, "(0.75, 1)", -1))->flags3_ex & MF3_EX_WALLBOUNCEFACTOR);
}

TEST_F(FlagActions, LimitBounceControlSetsFlagAndCount) {
  mobj_t* mo = Run(ActionState(A_LimitBounceControl, "(3)", -1));
  EXPECT_TRUE(mo->flags3_ex & MF3_EX_LIMITBOUNCECONTROL);
  EXPECT_EQ(mo->bouncecount, 3);
  // Without an entry there is no count to limit by, so the flag is not set either.
  EXPECT_FALSE(Run(ActionState(A_LimitBounceControl, nullptr, -1))->flags3_ex & MF3_EX_LIMITBOUNCECONTROL);
}

TEST_F(FlagActions, PatrolRange) {
  const struct {
    const char* params;
    bool flag;
    int32_t range;
  } cases[] = {{"(64)", true, 64 * U}, {"(0)", false, 0}, {"(-5)", false, 0}, {nullptr, true, 77}, {"()", true, 77}};
  for (const auto& c : cases) {
    mobj_t* mo = Spawn(monster);
    // 77 is a raw mark that no entry in the table produces, so finding it afterwards proves that
    // the range was not written.
    mo->patrolrange = 77;
    P_SetMobjState(mo, ActionState(A_SetPatrolRange, c.params, -1));
    EXPECT_EQ((mo->flags3_ex & MF3_EX_LIMITPATROLRANGE) != 0, c.flag) << (c.params ? c.params : "none");
    EXPECT_EQ(mo->patrolrange, c.range) << (c.params ? c.params : "none");
  }
}

// A floor of water or of stone: the clip needs both the liquid and the floor.
class FloorClip : public FlagActions {
 protected:
  void SetUp() override {
    FlagActions::SetUp();
    // The names must be known before SetFloorFlat looks one up, and they are added after the base
    // set-up has run.
    for (const char* flat : {"FWATER1", "SKY1", "FLOOR"}) textures.flats.push_back(flat);
  }
  void SetFloorFlat(const char* name) { Sectors[0].FloorPicture = static_cast<int16_t>(R_FlatNumForName(name)); }
};

TEST_F(FloorClip, TenUnitsOnlyOnALiquidFloor) {
  const struct {
    const char* flat;
    fixed_t z;
    fixed_t clip;
  } cases[] = {{"FWATER1", 0, 10 * U}, {"FWATER1", 1, 0}, {"FWATER1", 8 * U, 0}, {"SKY1", 0, 0}, {"FLOOR", 0, 0}};
  for (const auto& c : cases) {
    SetFloorFlat(c.flat);
    mobj_t* mo = Spawn(monster, c.z);
    // Starting from 3 units shows that the action writes 0 when there is nothing to clip, instead
    // of leaving the old value.
    mo->floorclip = 3 * U;
    P_SetMobjState(mo, ActionState(A_SetFloorClip, nullptr, -1));
    // The flag is set in each case, on dry floor as well; only the clip depth depends on the floor
    // and the height.
    EXPECT_TRUE(mo->flags2_ex & MF2_EX_FLOORCLIP) << c.flat << " " << c.z;
    EXPECT_EQ(mo->floorclip, c.clip) << c.flat << " " << c.z;
  }
}

}  // namespace
