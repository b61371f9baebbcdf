// The three line-special entry points: who may set a special off, which
// movers it starts, and whether the line keeps its special and turns its
// switch.
#include <gtest/gtest.h>

#include <string>

#include "Base/m_argv.h"
#include "line_fixture.h"
#include "support/test_support.h"
#include "world/info_enums.h"
#include "world/p_ceilings.h"
#include "world/p_floor.h"
#include "world/p_genmovers.h"
#include "world/p_linetriggers.h"
#include "world/p_mapeffects.h"
#include "world/p_mobjmove.h"

namespace {

// Negative, so that they cannot collide with the type numbers Who() hands on to Spawn.
constexpr int32_t SHIP = -1, RED_SHIP = -2;  // else a type of the built-in table
constexpr int16_t ML_SECRET = 0x0020;
// The low three bits of a generalised special are its trigger: 0 and 1 walk, 2 and 3 switch, 4 and
// 5 gun, 6 and 7 manual, the even one working once and the odd one again and again. The tests OR a
// trigger onto this base, whose 1 << 6 asks for the red card.
constexpr int32_t LOCKED_RED = GENLOCKEDBASE | (1 << 6);

// One row of a table test. The defaults let a row end after left when it has tag 1 and a two-sided
// line and expects neither a turned switch nor a taken use.
struct case_t {
  const char* what;
  int32_t special;
  int32_t who;
  bool moves;        // room 1 gets a mover
  // A once-only line that worked is left with 0; a refused or repeatable one keeps its number.
  int32_t left;      // the special afterwards
  int16_t tag = 1;
  int16_t flags = ML_TWOSIDED;
  bool switched = false;  // the switch turned on
  bool taken = false;     // the use answer
};

class LineSpecials : public TLineTest {
 protected:
  mobj_t* Who(int32_t who) {
    if (who == SHIP) return Player(600 * U);
    if (who == RED_SHIP) return Player(600 * U, {it_redcard});
    return Spawn(who, ONFLOORZ, 600 * U, 128 * U);
  }
  // Each case on a fresh room 1.
  template <class F>
  void RunCases(const std::vector<case_t>& cases, F&& act) {
    // The room is cleared before line and object are set up, act sets the line off, and the
    // results are read at once, without running a tic.
    for (const case_t& c : cases) {
      ClearRoom();
      line_t* line = Line(c.special, c.tag, c.flags);
      mobj_t* mo = Who(c.who);
      act(c, line, mo);
      EXPECT_EQ(Busy(), c.moves) << c.what;
      EXPECT_EQ(line->Special, static_cast<int16_t>(c.left)) << c.what;
      EXPECT_EQ(SwitchOn(), c.switched) << c.what;
      // ClearRoom spares the objects, so without this they would pile up in the map from case to
      // case.
      A_RemoveSelf(mo, nullptr, nullptr);
    }
  }
  void ClearRoom() {
    // The loop reads t->next after P_RemoveThinker(t), so it depends on a removed thinker keeping
    // its link. Objects are passed over; movers and other effects go.
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function != P_MobjThinker) P_RemoveThinker(t);
    // A removed mover no longer runs to the end of its move, so the slots are emptied by hand. A
    // pointer left here would make room 1 look busy to the next case.
    Sectors[1].floordata = Sectors[1].ceilingdata = nullptr;
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    P_ClearButtons();
    // Takes the red card away again; otherwise a later ship without a card would open the locked
    // door.
    players[0] = {};
  }
};

TEST_F(LineSpecials, CrossingStartsWhatTheCrosserMayStart) {
  RunCases(
      {
          {"a rocket over door 2", 2, MT_ROCKET, false, 2},
          {"a plasma ball over door 2", 2, MT_PLASMA, false, 2},
          {"an imp over door 2", 2, MT_TROOP, false, 2},
          {"an imp lowers lift 88", 88, MT_TROOP, true, 88},
          {"a ship opens W1 door 2", 2, SHIP, true, 0},
          {"WR 86 is kept", 86, SHIP, true, 86},
          {"W1 38 lowers the floor", 38, SHIP, true, 0},
          {"a tag naming no sector", 38, SHIP, false, 38, 9},
          {"tag 0 of a tagged special", 38, SHIP, false, 38, 0},
          {"a special nothing crosses", 102, SHIP, false, 102},
          {"a ship at the monsters' 126", 126, SHIP, false, 126},
          {"generalised walk once", GENFLOORBASE, SHIP, true, 0},
          {"generalised walk again", GENFLOORBASE | 1, SHIP, true, GENFLOORBASE | 1},
          {"generalised switch trigger", GENFLOORBASE | 2, SHIP, false, GENFLOORBASE | 2},
          {"generalised tag 0", GENFLOORBASE | 1, SHIP, false, GENFLOORBASE | 1, 0},
          {"an imp, no monster bit", GENFLOORBASE | 1, MT_TROOP, false, GENFLOORBASE | 1},
          {"an imp, monster bit", GENFLOORBASE | 0x21, MT_TROOP, true, GENFLOORBASE | 0x21},
          {"an imp, floor with a model", GENFLOORBASE | 0xC21, MT_TROOP, false, GENFLOORBASE | 0xC21},
          {"an imp, ceiling with a model", GENCEILINGBASE | 0x421, MT_TROOP, false, GENCEILINGBASE | 0x421},
          {"an imp, lift with the bit", GENLIFTBASE | 0x21, MT_TROOP, true, GENLIFTBASE | 0x21},
          {"an imp, crusher without it", GENCRUSHERBASE | 1, MT_TROOP, false, GENCRUSHERBASE | 1},
          {"a ship starts a crusher", GENCRUSHERBASE | 1, SHIP, true, GENCRUSHERBASE | 1},
          {"an imp, door with 0x80", GENDOORBASE | 0x81, MT_TROOP, true, GENDOORBASE | 0x81},
          {"an imp, door without", GENDOORBASE | 1, MT_TROOP, false, GENDOORBASE | 1},
          {"an imp, door on a secret line", GENDOORBASE | 0x81, MT_TROOP, false, GENDOORBASE | 0x81, 1,
           ML_TWOSIDED | ML_SECRET},
          {"a locked door, card held", LOCKED_RED, RED_SHIP, true, 0},
          {"a locked door, tag 0", LOCKED_RED, RED_SHIP, false, LOCKED_RED, 0},
          {"a locked door, no card", LOCKED_RED, SHIP, false, LOCKED_RED},
          {"a locked door's switch trigger", LOCKED_RED | 2, RED_SHIP, false, LOCKED_RED | 2},
          {"an imp at a locked door", LOCKED_RED, MT_TROOP, false, LOCKED_RED},
      },
      [](const case_t&, line_t*, mobj_t* mo) { P_CrossSpecialLine(5, 0, mo); });
}

TEST_F(LineSpecials, NoProjectileSetsOffAWalkLine) {
  for (int32_t type : {MT_BRUISERSHOT, MT_TROOPSHOT, MT_HEADSHOT, MT_ROCKET, MT_PLASMA, MT_BFG}) {
    // An imp may start special 88, as the crossing table shows, so a refusal here comes from the
    // type of the object and not from the line.
    line_t* line = Line(88);
    P_CrossSpecialLine(5, 0, Spawn(type, ONFLOORZ, 600 * U, 128 * U));
    EXPECT_FALSE(Busy()) << mobjinfo[type].Name;
    EXPECT_EQ(line->Special, 88);
  }
}

TEST_F(LineSpecials, AOneShotWalkLineWaitsForABusySector) {
  // A once-only line must not be spent while the sector cannot take its mover. A row names the
  // slot concerned, floor or ceiling, and a starter that fills it beforehand.
  struct {
    const char* what;
    int32_t special;
    bool ceiling;  // the slot the line's mover needs
    bool (*occupy)(line_t*);
  } cases[] = {
      {"W1 38 floor", 38, false, [](line_t* tag) { return P_StartFloorMovers(tag, 0); }},
      {"W1 2 door", 2, true, [](line_t* tag) { return P_StartCeilingMovers(tag, CEILING_LOWERTOFLOOR); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRoom();
    ASSERT_TRUE(c.occupy(TagLine(1)));
    line_t* line = Line(c.special);
    mobj_t* ship = Player(600 * U);
    P_CrossSpecialLine(5, 0, ship);
    EXPECT_EQ(line->Special, c.special);
    // Gives the first mover up to 400 tics to finish. With the slot still taken the second
    // crossing would be refused again and say nothing about the line, hence the ASSERT.
    ASSERT_GT(RunUntilFree(&Sectors[1], c.ceiling, 400), 0);
    P_CrossSpecialLine(5, 0, ship);
    EXPECT_EQ(line->Special, 0);
    EXPECT_NE(c.ceiling ? Sectors[1].ceilingdata : Sectors[1].floordata, nullptr);
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

// Every room but room 1 has tag 0: an untagged locked door line must leave
// them all be, whichever way it is set off.
TEST_F(LineSpecials, AnUntaggedLockedDoorLineOpensNoRoom) {
  // The walk, switch and gun triggers. The manual ones, 6 and 7, are left out because they work
  // without a tag, as the use table expects.
  for (int32_t trigger : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(trigger);
    ClearRoom();
    line_t* line = Line(LOCKED_RED | trigger, 0);
    mobj_t* ship = Player(600 * U, {it_redcard});
    // The line goes through all three entry points: those that do not match the trigger must
    // ignore it, and the matching one must refuse it for its tag of 0.
    P_CrossSpecialLine(5, 0, ship);
    P_UseSpecialLine(ship, line, 0);
    P_ShootSpecialLine(ship, line);
    for (int32_t s = 0; s < 3; s++) EXPECT_FALSE(Busy(s)) << "room " << s;
    EXPECT_EQ(line->Special, LOCKED_RED | trigger);
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

TEST_F(LineSpecials, UsingTakesSwitchesManualDoorsAndGeneralisedSwitches) {
  // The answer tells whether the use was taken, not whether something moved: 102 with tag 9
  // answers true although no mover starts, the special stays and the switch does not turn. The
  // manual rows work with tag 0 and leave the switch alone. ML_SECRET keeps an imp, which may open
  // manual door 1, from opening it.
  RunCases(
      {
          {"S1 102 switches and is spent", 102, SHIP, true, 0, 1, ML_TWOSIDED, true, true},
          {"SR 45 switches and is kept", 45, SHIP, true, 45, 1, ML_TWOSIDED, true, true},
          {"S1 102, no sector of its tag", 102, SHIP, false, 102, 9, ML_TWOSIDED, false, true},
          {"an untagged S1 102", 102, SHIP, false, 102, 0, ML_TWOSIDED, false, false},
          {"a walk line", 88, SHIP, false, 88, 1, ML_TWOSIDED, false, false},
          {"an imp at S1 102", 102, MT_TROOP, false, 102, 1, ML_TWOSIDED, false, false},
          {"a manual door", 1, SHIP, true, 1, 0, ML_TWOSIDED, false, true},
          {"an imp at a manual door", 1, MT_TROOP, true, 1, 0, ML_TWOSIDED, false, true},
          {"an imp at a secret door", 1, MT_TROOP, false, 1, 0, ML_TWOSIDED | ML_SECRET, false, false},
          {"generalised switch once", GENFLOORBASE | 2, SHIP, true, 0, 1, ML_TWOSIDED, true, true},
          {"generalised switch again", GENFLOORBASE | 3, SHIP, true, GENFLOORBASE | 3, 1, ML_TWOSIDED, true, true},
          {"generalised manual once", GENFLOORBASE | 6, SHIP, true, 0, 0, ML_TWOSIDED, false, true},
          {"generalised manual again", GENFLOORBASE | 7, SHIP, true, GENFLOORBASE | 7, 0, ML_TWOSIDED, false, true},
          {"generalised walk trigger", GENFLOORBASE, SHIP, false, GENFLOORBASE, 1, ML_TWOSIDED, false, false},
          {"generalised switch, tag 0", GENFLOORBASE | 2, SHIP, false, GENFLOORBASE | 2, 0, ML_TWOSIDED, false,
           false},
          {"a locked door's switch", LOCKED_RED | 2, RED_SHIP, true, 0, 1, ML_TWOSIDED, true, true},
          {"a locked door's switch, tag 0", LOCKED_RED | 2, RED_SHIP, false, LOCKED_RED | 2, 0, ML_TWOSIDED, false,
           false},
          {"a locked door's manual trigger, tag 0", LOCKED_RED | 6, RED_SHIP, true, 0, 0, ML_TWOSIDED, false, true},
      },
      [](const case_t& c, line_t* line, mobj_t* mo) { EXPECT_EQ(P_UseSpecialLine(mo, line, 0), c.taken) << c.what; });
}

TEST_F(LineSpecials, FromTheBackSideOnlyTheSecretExitIsLetThroughAndItHasNoUse) {
  // The first three answer true from side 0 in the table above, so here the side alone makes the
  // difference.
  for (int32_t special : {102, 1, GENFLOORBASE | 2, 124}) {
    line_t* line = Line(special);
    EXPECT_FALSE(P_UseSpecialLine(Player(600 * U), line, 1)) << special;
    EXPECT_FALSE(Busy()) << special;
    EXPECT_EQ(linecompletions + linesecretcompletions, 0);
  }
}

TEST_F(LineSpecials, ExitSwitchesTurnBeforeTheLevelEnds) {
  // The hook below is a lambda without captures, so what it needs is static: the switch's texture
  // field, the number that means on, and the finding.
  static bool turnedfirst = false;
  static int16_t* side = nullptr;
  static int32_t on = -1;
  side = SwitchSide();
  on = switchon;
  G_FlowHooks.CompleteLevel = [] {
    linecompletions++;
    // Compared inside the hook, because once the use has returned nothing tells whether the switch
    // turned before or after the level ended.
    turnedfirst = *side == on;
  };
  line_t* line = Line(11);
  EXPECT_TRUE(P_UseSpecialLine(Player(600 * U), line, 0));
  EXPECT_EQ(linecompletions, 1);
  EXPECT_TRUE(turnedfirst);
  EXPECT_EQ(line->Special, 0);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{24});

  line = Line(51);
  EXPECT_TRUE(P_UseSpecialLine(Player(600 * U), line, 0));
  EXPECT_EQ(linesecretcompletions, 1);
  EXPECT_TRUE(SwitchOn());
  EXPECT_EQ(Sounds(), std::vector<int32_t>{23});
}

TEST_F(LineSpecials, ShootingTakesGunLines) {
  // An imp is refused at 24 but may shoot 46, which stays on the line. 0x25 is the monster bit
  // 0x20 with trigger 5. In these rows the switch turns exactly when a mover starts; door 46 on a
  // busy room, tested further down, differs.
  RunCases(
      {
          {"G1 24 raises the floor", 24, SHIP, true, 0, 1, ML_TWOSIDED, true},
          {"an imp at 24", 24, MT_TROOP, false, 24},
          {"an imp opens door 46", 46, MT_TROOP, true, 46, 1, ML_TWOSIDED, true},
          {"G1 47 platform", 47, SHIP, true, 0, 1, ML_TWOSIDED, true},
          {"a walk line shot", 88, SHIP, false, 88},
          {"24, tag 0", 24, SHIP, false, 24, 0},
          {"generalised gun once", GENFLOORBASE | 4, SHIP, true, 0, 1, ML_TWOSIDED, true},
          {"generalised gun again", GENFLOORBASE | 5, SHIP, true, GENFLOORBASE | 5, 1, ML_TWOSIDED, true},
          {"generalised gun, tag 0", GENFLOORBASE | 4, SHIP, false, GENFLOORBASE | 4, 0},
          {"generalised walk shot", GENFLOORBASE | 1, SHIP, false, GENFLOORBASE | 1},
          {"an imp, gun floor with the bit", GENFLOORBASE | 0x25, MT_TROOP, true, GENFLOORBASE | 0x25, 1,
           ML_TWOSIDED, true},
          {"a locked door shot, card held", LOCKED_RED | 4, RED_SHIP, true, 0, 1, ML_TWOSIDED, true},
          {"a locked door shot by an imp", LOCKED_RED | 4, MT_TROOP, false, LOCKED_RED | 4},
          {"a locked door shot, tag 0", LOCKED_RED | 4, RED_SHIP, false, LOCKED_RED | 4, 0},
      },
      [](const case_t&, line_t* line, mobj_t* mo) { P_ShootSpecialLine(mo, line); });
}

TEST_F(LineSpecials, AnUntaggedShotLiftStillRuns) {
  // The generalised gun floor with tag 0 is refused in the table above, while a lift with tag 0
  // goes ahead: its line is spent and its switch turns.
  line_t* line = Line(GENLIFTBASE | 4, 0);
  P_ShootSpecialLine(Player(600 * U), line);
  EXPECT_EQ(line->Special, 0);
  EXPECT_TRUE(SwitchOn());
}

TEST_F(LineSpecials, Door46SwitchesEvenWhenTheDoorCannotMove) {
  // Fills the ceiling slot of room 1, so the door finds no place for its mover. The pointer kept
  // in busy shows afterwards that the first mover was not replaced.
  ASSERT_TRUE(P_StartCeilingMovers(TagLine(1), 4));
  const void* busy = Sectors[1].ceilingdata;
  line_t* line = Line(46);
  P_ShootSpecialLine(Imp(), line);
  EXPECT_EQ(Sectors[1].ceilingdata, busy);
  EXPECT_TRUE(SwitchOn());
  EXPECT_EQ(line->Special, 46);
}

TEST_F(LineSpecials, GunExitsSwitchThenEndTheLevel) {
  P_ShootSpecialLine(Player(600 * U), Line(197));
  EXPECT_EQ(linecompletions, 1);
  EXPECT_TRUE(SwitchOn());
  P_ShootSpecialLine(Player(600 * U), Line(198));
  EXPECT_EQ(linesecretcompletions, 1);
  P_CrossSpecialLine(5, 0, Player(600 * U));
  EXPECT_EQ(linecompletions + linesecretcompletions, 2);
}

TEST_F(LineSpecials, WalkExitsEndTheLevel) {
  line_t* line = Line(52);
  P_CrossSpecialLine(5, 0, Player(600 * U));
  EXPECT_EQ(linecompletions, 1);
  EXPECT_EQ(line->Special, 0);
  // The secret walk exit keeps its special after the crossing, unlike 52, which is cleared.
  line = Line(124);
  P_CrossSpecialLine(5, 0, Player(600 * U));
  EXPECT_EQ(linesecretcompletions, 1);
  EXPECT_EQ(line->Special, 124);
}

TEST_F(LineSpecials, KnownSpecialsAreThoseOfATableARangeOrTheLevelStart) {
  // 0 counts as known, so plain lines raise no warning at level start. GENCRUSHERBASE is the lower
  // edge of the generalised numbers: the one just below it is unknown.
  for (int32_t special : {0, 1, 2, 24, 46, 88, 124, 197, 223, 226, 242, 250, 255, 281, 289, 386, GENCRUSHERBASE,
                          GENFLOORBASE | 0x1FFF})
    EXPECT_TRUE(P_IsKnownLineSpecial(special)) << special;
  for (int32_t special : {270, 293, 300, 1000, GENCRUSHERBASE - 1})
    EXPECT_FALSE(P_IsKnownLineSpecial(special)) << special;
}

TEST_F(LineSpecials, LevelStartUnderDevparmWarnsOfEachLineWithAnUnknownSpecial) {
  Lines[2].Special = 88;
  Lines[3].Special = 293;
  Line(270);
  {
    // The inner block ends this capture before the second one starts; without devparm nothing may
    // be printed.
    TCapturePrint print;
    P_SpawnSpecials();
    EXPECT_EQ(print.Text(), "");
  }
  devparm = true;
  TCapturePrint print;
  P_SpawnSpecials();
  // The flag is global, so it is put back right after the call and before the checks, leaving
  // later tests without warnings.
  devparm = false;
  EXPECT_EQ(print.Text(),
            "I_Warning: P_SpawnSpecials(): Line 3 has unknown special 293\r\n"
            "I_Warning: P_SpawnSpecials(): Line 5 has unknown special 270\r\n");
  // At run time such a line does nothing.
  P_CrossSpecialLine(5, 0, Player(600 * U));
  EXPECT_FALSE(P_UseSpecialLine(Player(600 * U), &Lines[5], 0));
  EXPECT_FALSE(Busy());
}

}  // namespace
