// Doors over a strip of rooms: room 0 (ceiling 128), the door (sector 1,
// floor 0, ceiling 0, tag 1) and room 2 (ceiling 160), so that doors open to
// 124. Line 5 has the door behind it and room 2 in front.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "strip_mover_fixture.h"
#include "support/test_support.h"
#include "world/p_doors.h"
#include "world/p_genmovers.h"
#include "world/p_mapeffects.h"
#include "world/p_player.h"

namespace {

// Four units below the lower of the two neighbouring ceilings, 128 and 160.
constexpr fixed_t TOP = 124 * U;

// A keyed line, the card and skull that open it, and what a player without
// either is told.
struct keyed_t {
  int16_t special;
  int32_t card, skull;
  const char* refusal;
};

class Doors : public TStripMoverTest {
 protected:
  // Each room gives its right edge, floor and ceiling, so the door covers x from 256 to 320 and
  // room 2 goes on to 576. The things placed at 288 stand in the doorway and the players at 400 in
  // room 2.
  std::vector<TStripRoom> Rooms() override { return {{256, 0, 128}, {320, 0, 0}, {576, 0, 160}}; }
  void SetUp() override {
    TStripMoverTest::SetUp();
    door = &Sectors[1];
    door->Tag = 1;
  }
  // The cast holds while a door has the ceiling slot. The result is null when the slot is free,
  // and the tests that put something else there do not use it.
  vldoor_t* Door() const { return static_cast<vldoor_t*>(door->ceilingdata); }
  line_t* Manual(int16_t special) {
    Lines[5].Special = special;
    return &Lines[5];
  }

  sector_t* door = nullptr;
};

// At 2 units a tic the 124 units take 62 runs. The door lands exactly on its top, so it takes one
// more run to notice the arrival. The wait of 150 ends at 63 + 150 = 213, and closing takes 63
// again, which makes 276.
TEST_F(Doors, AnOpenWaitCloseDoorKeepsItsTimetable) {
  ASSERT_TRUE(P_StartDoors(TagLine(1), DOOR_NORMAL));
  ASSERT_EQ(stripsounds.size(), 1u);
  EXPECT_EQ(stripsounds[0].first, &door->soundorg);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DOROPN});
  int32_t reached = 0, arrived = 0, closing = 0;
  const vldoor_t* d = Door();
  // The loop ends with the door, whose pointer must not be read after that. The arrival check
  // below tests the slot first for the same reason.
  for (int32_t run = 1; run <= 300 && door->ceilingdata; run++) {
    Run(1);
    if (!reached && door->CeilingHeight == TOP) reached = run;
    if (!arrived && door->ceilingdata && d->direction == 0) arrived = run;
    // Sounds() above emptied the list, so the next entry is the closing sound.
    if (!closing && !stripsounds.empty()) {
      closing = run;
      EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DORCLS});
    }
    if (!door->ceilingdata) {
      EXPECT_EQ(run, 276);
      EXPECT_EQ(door->CeilingHeight, 0);
    }
  }
  EXPECT_EQ(reached, 62);
  EXPECT_EQ(arrived, 63);
  EXPECT_EQ(closing, 213);
  EXPECT_EQ(door->ceilingdata, nullptr);
}

TEST_F(Doors, EachKindStartsMovesAndEndsAsItShould) {
  struct kind_t {
    int32_t kind;
    fixed_t ceiling;  // at the start
    int32_t direction;
    fixed_t top, speed;
    std::vector<int32_t> sounds;  // start to end
    int32_t endrun;
    fixed_t endceiling;
  };
  // A run count includes the tic that notices the arrival. Slow doors need 62 + 1 runs. Fast ones
  // cover 120 units in 15 runs and overshoot on the 16th, which therefore also ends the move. The
  // wait is 150 runs for the raising kinds and 1050 for the door that closes first.
  const kind_t kinds[] = {
      {DOOR_NORMAL, 0, 1, TOP, 2 * U, {SOUND_DOROPN, SOUND_DORCLS}, 276, 0},
      {DOOR_CLOSE30THENOPEN, TOP, -1, TOP, 2 * U, {SOUND_DORCLS, SOUND_DOROPN}, 63 + 1050 + 63, TOP},
      {DOOR_CLOSE, TOP, -1, TOP, 2 * U, {SOUND_DORCLS}, 63, 0},
      {DOOR_OPEN, 0, 1, TOP, 2 * U, {SOUND_DOROPN}, 63, TOP},
      {DOOR_BLAZERAISE, 0, 1, TOP, 8 * U, {SOUND_BDOPN, SOUND_BDCLS}, 16 + 150 + 16, 0},
      {DOOR_BLAZEOPEN, 0, 1, TOP, 8 * U, {SOUND_BDOPN}, 16, TOP},
      {DOOR_BLAZECLOSE, TOP, -1, TOP, 8 * U, {SOUND_BDCLS}, 16, 0},
  };
  for (const kind_t& k : kinds) {
    SCOPED_TRACE(k.kind);
    door->CeilingHeight = k.ceiling;
    ASSERT_TRUE(P_StartDoors(TagLine(1), k.kind));
    const vldoor_t* d = Door();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, k.kind);
    EXPECT_EQ(d->direction, k.direction);
    EXPECT_EQ(d->topheight, k.top);
    EXPECT_EQ(d->speed, k.speed);
    EXPECT_EQ(d->topwait, 150);
    EXPECT_EQ(d->line, nullptr);
    // The limit of 2000 leaves room for the longest row, 1176 runs.
    EXPECT_EQ(RunUntilFree(door, true, 2000), k.endrun);
    EXPECT_EQ(Sounds(), k.sounds);
    EXPECT_EQ(door->CeilingHeight, k.endceiling);
  }
}

TEST_F(Doors, KindsOutsideTheRemoteSetAndBusyCeilingsStartNoDoor) {
  // These are a sector special's kind, a generalised kind and two numbers outside the remote set.
  // None of them may leave anything in the slot.
  for (int32_t kind : {int32_t{DOOR_RAISEIN5MINS}, int32_t{DOOR_GENRAISE}, 16, -1}) {
    EXPECT_FALSE(P_StartDoors(TagLine(1), kind)) << kind;
    EXPECT_EQ(door->ceilingdata, nullptr) << kind;
  }
  // Only a door made counts: a walk-once line waits for the busy sector.
  int32_t busy = 0;
  // Any pointer that is not null marks the ceiling as busy. This one is no mover, so starting a
  // door must neither read it nor replace it.
  door->ceilingdata = &busy;
  EXPECT_FALSE(P_StartDoors(TagLine(1), DOOR_NORMAL));
  EXPECT_EQ(door->ceilingdata, &busy);
  door->ceilingdata = nullptr;
  // No sector has tag 2, so nothing starts.
  EXPECT_FALSE(P_StartDoors(TagLine(2), DOOR_NORMAL));
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Doors, ADoorAlreadyAtItsTopStartsSilently) {
  for (int32_t kind : {DOOR_NORMAL, DOOR_OPEN, DOOR_BLAZERAISE, DOOR_BLAZEOPEN}) {
    door->CeilingHeight = TOP;
    ASSERT_TRUE(P_StartDoors(TagLine(1), kind));
    EXPECT_TRUE(Sounds().empty()) << kind;
    // The door is taken away while it is still open, and the slot is cleared by hand so that the
    // next kind can start.
    P_RemoveThinker(&Door()->thinker);
    door->ceilingdata = nullptr;
  }
}

TEST_F(Doors, AClosingDoorMeetingAThingGoesBackUpUnlessItOnlyCloses) {
  // The kinds that merely close keep pushing down, while those that also open again turn back.
  struct meet_t {
    uint8_t kind;
    bool reverses;
  };
  const meet_t kinds[] = {{DOOR_NORMAL, true},    {DOOR_CLOSE30THENOPEN, true}, {DOOR_BLAZERAISE, true},
                          {DOOR_GENRAISE, true},  {DOOR_GENCDO, true},          {DOOR_CLOSE, false},
                          {DOOR_BLAZECLOSE, false}, {DOOR_GENCLOSE, false},     {DOOR_GENBLAZECLOSE, false}};
  mobj_t* thing = Target(288 * U, 56 * U, 0, MF_SHOOTABLE | MF_SOLID);
  // Without this the thing would not block the door and the test would prove nothing.
  ASSERT_EQ(thing->subsector->Sector, door);
  for (const meet_t& m : kinds) {
    SCOPED_TRACE(int(m.kind));
    door->CeilingHeight = TOP;
    // A door made directly makes no starting sound, so what is heard later comes from the turn.
    vldoor_t* d = P_NewDoor(door, m.kind, -1, VDOORSPEED);
    // From 124 down to the thing's 56 units takes 34 runs at 2 a tic, so 40 runs are enough to
    // meet it. Unblocked, the ceiling would be at 44.
    Run(40);
    EXPECT_GE(door->CeilingHeight, 56 * U);
    EXPECT_EQ(d->direction, m.reverses ? 1 : -1);
    // A door that turns back sounds its opening once. One that stays blocked makes no sound,
    // however many tics it tries.
    const std::vector<int32_t> heard = Sounds();
    if (m.reverses) EXPECT_EQ(heard, std::vector<int32_t>{SOUND_DOROPN});
    else EXPECT_TRUE(heard.empty());
    P_RemoveThinker(&d->thinker);
    door->ceilingdata = nullptr;
  }
}

TEST_F(Doors, TheTwoSectorSpecialsWaitBeforeTheyMove) {
  door->CeilingHeight = TOP;
  door->Special = 10;
  P_SpawnDoorCloseIn30(door);
  // The special is used up when the door is made, so the sector does not keep it.
  EXPECT_EQ(door->Special, 0);
  ASSERT_NE(Door(), nullptr);
  EXPECT_EQ(Door()->type, DOOR_NORMAL);
  EXPECT_EQ(Door()->direction, 0);
  // One run short of the wait of 1050. The next run starts the closing and its sound.
  Run(1049);
  EXPECT_TRUE(Sounds().empty());
  Run(1);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DORCLS});
  EXPECT_EQ(Door()->direction, -1);
  EXPECT_EQ(RunUntilFree(door, true, 100), 63);

  door->CeilingHeight = 0;
  door->Special = 14;
  P_SpawnDoorRaiseIn5Mins(door);
  EXPECT_EQ(door->Special, 0);
  EXPECT_EQ(Door()->type, DOOR_RAISEIN5MINS);
  // Direction 2 is the first wait of this kind, apart from the 0 of a door waiting at its top.
  // When it ends after 10500 runs, the door turns into a normal one and opens.
  EXPECT_EQ(Door()->direction, 2);
  EXPECT_EQ(Door()->topheight, TOP);
  Run(10499);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(door->CeilingHeight, 0);
  Run(1);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DOROPN});
  EXPECT_EQ(Door()->type, DOOR_NORMAL);
  EXPECT_EQ(Door()->direction, 1);
}

// Blocked while it closes, the door goes back to the height it started at,
// waits as a door does and closes again.
TEST_F(Doors, ABlockedCloseIn30DoorReopensToItsStartAndClosesAgain) {
  // Below the usual top of 124, to show that the door returns to the height it had and not to the
  // one found from its neighbours.
  door->CeilingHeight = 96 * U;
  door->Special = 10;
  P_SpawnDoorCloseIn30(door);
  vldoor_t* d = Door();
  EXPECT_EQ(d->topheight, 96 * U);
  EXPECT_EQ(d->topwait, VDOORWAIT);
  Run(1050);
  ASSERT_EQ(d->direction, -1);
  // The thing is placed after the long wait, when the door is about to come down on it.
  mobj_t* thing = Target(288 * U, 56 * U, 0, MF_SHOOTABLE | MF_SOLID);
  // The ceiling needs 20 runs from 96 to 56 and turns at the next, so after 30 it is on its way
  // up.
  Run(30);
  EXPECT_EQ(d->direction, 1) << "turned back at the thing";
  Run(30);
  EXPECT_EQ(door->CeilingHeight, 96 * U);
  EXPECT_EQ(d->direction, 0);
  // Back at the top the door starts a full wait of 150, of which fewer than 50 runs have passed.
  EXPECT_GT(d->topcountdown, 100);
  // With the thing still there the door would turn back again and never free its sector.
  A_RemoveSelf(thing, nullptr, nullptr);
  EXPECT_GT(RunUntilFree(door, true, 300), 150);
  EXPECT_EQ(door->CeilingHeight, 0);
}

TEST_F(Doors, AWaitWithNoTimeLeftIsOverAtTheNextTic) {
  door->CeilingHeight = TOP;
  vldoor_t* d = P_NewDoor(door, DOOR_NORMAL, 0, VDOORSPEED);
  // A counter that is lowered first and then compared with 0 would pass to -1 and keep the door
  // open. Zero must count as over.
  d->topcountdown = 0;
  Run(1);
  EXPECT_EQ(d->direction, -1);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DORCLS});
}

// A door that lost the sector's slot to a later one leaves it to that one.
TEST_F(Doors, AnEndingDoorFreesTheSlotOnlyWhenItHoldsIt) {
  // Both doors are made directly, with no check for a busy slot, so the second takes the slot
  // while the first still runs.
  P_NewDoor(door, DOOR_BLAZEOPEN, 1, 8 * U);
  vldoor_t* waiting = P_NewDoor(door, DOOR_NORMAL, 0, VDOORSPEED);
  waiting->topcountdown = 1000;
  // The fast door needs 16 runs to open and end. Had it cleared the slot on leaving, the sector
  // would look free although the waiting door still works on it.
  Run(20);
  EXPECT_EQ(door->CeilingHeight, TOP) << "the fast one arrived and ended";
  EXPECT_EQ(door->ceilingdata, waiting);
}

TEST_F(Doors, TheLevelsStartSpawnsTheDoorSpecials) {
  struct special_t {
    int16_t special;
    uint8_t kind;
    int32_t direction, countdown;
  };
  for (const special_t& s : {special_t{10, DOOR_NORMAL, 0, 1050}, special_t{14, DOOR_RAISEIN5MINS, 2, 10500}}) {
    SCOPED_TRACE(s.special);
    door->Special = s.special;
    // Goes through the level's own start, so this covers the choice of door by special as well as
    // the door itself.
    P_SpawnSpecials();
    ASSERT_NE(Door(), nullptr);
    EXPECT_EQ(Door()->thinker.function, P_DoorThink);
    EXPECT_EQ(Door()->type, s.kind);
    EXPECT_EQ(Door()->direction, s.direction);
    EXPECT_EQ(Door()->topcountdown, s.countdown);
    EXPECT_EQ(door->Special, 0);
    P_RemoveThinker(&Door()->thinker);
    door->ceilingdata = nullptr;
  }
}

TEST_F(Doors, RemoteKeyedDoorsAskForTheirColour) {
  const keyed_t lines[] = {
      {99, it_bluecard, it_blueskull, "You need a blue key to activate this object"},
      {133, it_bluecard, it_blueskull, "You need a blue key to activate this object"},
      {134, it_redcard, it_redskull, "You need a red key to activate this object"},
      {135, it_redcard, it_redskull, "You need a red key to activate this object"},
      {136, it_yellowcard, it_yellowskull, "You need a yellow key to activate this object"},
      {137, it_yellowcard, it_yellowskull, "You need a yellow key to activate this object"},
  };
  for (const keyed_t& k : lines) {
    SCOPED_TRACE(k.special);
    // The player holds a key of another colour, so a check for just any key would fail here.
    mobj_t* ship = Player(400 * U, {it_redcard == k.card ? it_bluecard : it_redcard});
    stripsounds.clear();
    EXPECT_FALSE(P_StartLockedDoor(TagLine(1, k.special), DOOR_BLAZERAISE, ship));
    EXPECT_EQ(std::string(players[0].message), k.refusal);
    ASSERT_EQ(stripsounds.size(), 1u);
    // The refusal sound has no origin, unlike a door's sound, which comes from its sector.
    EXPECT_EQ(stripsounds[0].first, nullptr);
    EXPECT_EQ(stripsounds[0].second, 34);
    EXPECT_EQ(door->ceilingdata, nullptr);
    // The card and the skull are tried one at a time, as either is enough.
    for (int32_t key : {k.card, k.skull}) {
      Player(400 * U, {key});
      EXPECT_TRUE(P_StartLockedDoor(TagLine(1, k.special), DOOR_BLAZERAISE, players[0].mo));
      ASSERT_NE(Door(), nullptr);
      P_RemoveThinker(&Door()->thinker);
      door->ceilingdata = nullptr;
    }
  }
  // Without a player there are no keys to look at, so monsters and a missing user are turned away.
  mobj_t* monster = Target(400 * U, 16 * U);
  EXPECT_FALSE(P_StartLockedDoor(TagLine(1, 99), DOOR_BLAZERAISE, monster));
  EXPECT_FALSE(P_StartLockedDoor(TagLine(1, 99), DOOR_BLAZERAISE, nullptr));
  EXPECT_EQ(door->ceilingdata, nullptr);
}

TEST_F(Doors, ManualKeyedDoorsRefusePlayersWithoutTheKeyAndMonstersAltogether) {
  // Each colour has two lines with the same refusal, worded differently from that of the remote
  // lines.
  const keyed_t lines[] = {
      {26, it_bluecard, it_blueskull, "You need a blue key to open this door"},
      {32, it_bluecard, it_blueskull, "You need a blue key to open this door"},
      {27, it_yellowcard, it_yellowskull, "You need a yellow key to open this door"},
      {34, it_yellowcard, it_yellowskull, "You need a yellow key to open this door"},
      {28, it_redcard, it_redskull, "You need a red key to open this door"},
      {33, it_redcard, it_redskull, "You need a red key to open this door"},
  };
  for (const keyed_t& k : lines) {
    SCOPED_TRACE(k.special);
    Player(400 * U);
    P_OpenManualDoor(Manual(k.special), players[0].mo);
    EXPECT_EQ(std::string(players[0].message), k.refusal);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{34});
    EXPECT_EQ(door->ceilingdata, nullptr);
    // A monster cannot open a keyed door at all, and it must not get as far as the check of a
    // player's keys.
    P_OpenManualDoor(Manual(k.special), Target(400 * U, 16 * U));
    EXPECT_EQ(door->ceilingdata, nullptr);
    for (int32_t key : {k.card, k.skull}) {
      Player(400 * U, {key});
      P_OpenManualDoor(Manual(k.special), players[0].mo);
      ASSERT_NE(Door(), nullptr);
      EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_DOROPN});
      P_RemoveThinker(&Door()->thinker);
      door->ceilingdata = nullptr;
    }
  }
}

TEST_F(Doors, EachManualLineOpensItsKindOfDoor) {
  // The lines that leave a door open, 31, 32 and 118, work once and lose their special. The others
  // keep it and can be used again.
  struct manual_t {
    int16_t special;
    uint8_t kind;
    fixed_t speed;
    int32_t sound;
    int16_t specialafter;
  };
  const manual_t lines[] = {
      {1, DOOR_NORMAL, 2 * U, SOUND_DOROPN, 1},      {26, DOOR_NORMAL, 2 * U, SOUND_DOROPN, 26},
      {31, DOOR_OPEN, 2 * U, SOUND_DOROPN, 0},       {32, DOOR_OPEN, 2 * U, SOUND_DOROPN, 0},
      {117, DOOR_BLAZERAISE, 8 * U, SOUND_BDOPN, 117}, {118, DOOR_BLAZEOPEN, 8 * U, SOUND_BDOPN, 0},
  };
  for (const manual_t& m : lines) {
    SCOPED_TRACE(m.special);
    Player(400 * U, {it_bluecard});
    P_OpenManualDoor(Manual(m.special), players[0].mo);
    ASSERT_NE(Door(), nullptr);
    EXPECT_EQ(Door()->type, m.kind);
    EXPECT_EQ(Door()->speed, m.speed);
    EXPECT_EQ(Door()->direction, 1);
    EXPECT_EQ(Door()->topheight, TOP);
    EXPECT_EQ(Door()->topwait, 150);
    // These doors do not record their line, so they cannot switch its tagged lights.
    EXPECT_EQ(Door()->line, nullptr);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{m.sound});
    EXPECT_EQ(Lines[5].Special, m.specialafter);
    P_RemoveThinker(&Door()->thinker);
    door->ceilingdata = nullptr;
  }
  P_OpenManualDoor(Manual(1), Target(400 * U, 16 * U));
  EXPECT_NE(Door(), nullptr) << "a monster opens an unlocked door";
}

TEST_F(Doors, UsingAMovingDoorAgainTurnsItRoundPlayersOnlyClosingIt) {
  mobj_t* ship = Player(400 * U);
  mobj_t* monster = Target(500 * U, 16 * U);
  P_OpenManualDoor(Manual(1), ship);
  vldoor_t* d = Door();
  Run(10);
  // A monster may turn a closing door back up, as below, but its use of an opening one changes
  // nothing.
  P_OpenManualDoor(Manual(1), monster);
  EXPECT_EQ(d->direction, 1) << "a monster never closes a door";
  P_OpenManualDoor(Manual(1), ship);
  EXPECT_EQ(d->direction, -1);
  P_OpenManualDoor(Manual(1), monster);
  EXPECT_EQ(d->direction, 1);
  // The door is at 20 after its first 10 runs and needs 52 more to the top and one to arrive, so
  // 60 runs leave it waiting.
  Run(60);
  ASSERT_EQ(d->direction, 0);
  P_OpenManualDoor(Manual(1), ship);
  EXPECT_EQ(d->direction, -1);
  // The uses all acted on the door already in the slot.
  EXPECT_EQ(Door(), d) << "no second door";
}

// The slot may hold another kind of mover. Treated as a door, its memory would be read and written
// through the wrong layout, so the manual line has to recognise what is there first.
TEST_F(Doors, AManualLineNeverTurnsACeilingMoverOrCrusherRound) {
  for (int16_t special : {1, 26, 27, 28, 117}) {
    SCOPED_TRACE(special);
    // All three keys, so that it is the busy ceiling and not a lock that stops the line.
    Player(400 * U, {it_bluecard, it_redcard, it_yellowcard});
    door->CeilingHeight = TOP;
    ASSERT_TRUE(P_StartCeilingMovers(TagLine(1), CEILING_CRUSHANDRAISE));
    auto* crusher = static_cast<ceiling_t*>(door->ceilingdata);
    // Empties the list of the crusher's own starting sounds before the check below.
    Sounds();
    const ceiling_t before = *crusher;
    P_OpenManualDoor(Manual(special), players[0].mo);
    EXPECT_EQ(door->ceilingdata, crusher);
    // Compares the whole record byte by byte, which also catches a write to a field that the test
    // does not name.
    EXPECT_EQ(std::memcmp(&before, crusher, sizeof before), 0) << "the crusher's record is untouched";
    EXPECT_TRUE(Sounds().empty());
    // Frees the sector for the next special, where the crusher has to start again.
    P_RemoveActiveCeiling(crusher);
  }
}

TEST_F(Doors, AManualLineWithoutABackSectorWarnsAndDoesNothing) {
  Player(400 * U);
  Lines[0].Special = 1;
  TCapturePrint print;
  P_OpenManualDoor(&Lines[0], players[0].mo);
  EXPECT_EQ(print.Text(), "I_Warning: P_OpenManualDoor(): Line 0 has no back sector\r\n");
  for (int32_t s = 0; s < NumSectors; s++) EXPECT_EQ(Sectors[s].ceilingdata, nullptr);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Doors, InCompatibilityModeFastDoorsSoundTheirCloseOnArrival) {
  struct compat_t {
    int32_t kind;
    fixed_t ceiling;
    bool compat;
    std::vector<int32_t> sounds;
  };
  // Each fast kind appears without and with the switch: with it, one more closing sound comes as
  // the door reaches the floor. The slow kinds sound the same as without it.
  const compat_t cases[] = {
      {DOOR_BLAZERAISE, 0, false, {SOUND_BDOPN, SOUND_BDCLS}},
      {DOOR_BLAZERAISE, 0, true, {SOUND_BDOPN, SOUND_BDCLS, SOUND_BDCLS}},
      {DOOR_BLAZECLOSE, TOP, false, {SOUND_BDCLS}},
      {DOOR_BLAZECLOSE, TOP, true, {SOUND_BDCLS, SOUND_BDCLS}},
      {DOOR_NORMAL, 0, true, {SOUND_DOROPN, SOUND_DORCLS}},
      {DOOR_CLOSE, TOP, true, {SOUND_DORCLS}},
  };
  for (const compat_t& c : cases) {
    SCOPED_TRACE(c.kind);
    stripcompat = c.compat;
    door->CeilingHeight = c.ceiling;
    ASSERT_TRUE(P_StartDoors(TagLine(1), c.kind));
    EXPECT_GT(RunUntilFree(door, true, 400), 0);
    EXPECT_EQ(Sounds(), c.sounds);
  }
}

// Room 2 (tag 5) lies between the door (light 80) and room 3 (light 240), so
// its lights go down to 80 and up to 240.
class DoorLights : public Doors {
 protected:
  // A fourth room is added so that room 2 has a neighbour on each side, one darker and one
  // brighter than its own 160.
  std::vector<TStripRoom> Rooms() override {
    return {{256, 0, 128}, {320, 0, 0}, {576, 0, 160}, {832, 0, 160}};
  }
  void SetUp() override {
    Doors::SetUp();
    door->LightLevel = 80;
    Sectors[2].Tag = 5;
    Sectors[3].LightLevel = 240;
    Lines[5].Tag = 5;
  }
};

TEST_F(DoorLights, OnlyAManualGeneralisedDoorSwitchesTheTaggedLights) {
  Lines[5].Special = 0x3C06;
  ASSERT_TRUE(P_StartGenDoor(&Lines[5]));
  EXPECT_EQ(Door()->line, &Lines[5]);
  // The ceiling reaches the top in 62 runs, but the lights wait for the arrival, which comes in
  // the 63rd.
  Run(62);
  EXPECT_EQ(Sectors[2].LightLevel, 160);
  Run(1);
  EXPECT_EQ(Sectors[2].LightLevel, 240) << "on at the top";
  ASSERT_GT(RunUntilFree(door, true, 200), 0);
  EXPECT_EQ(Sectors[2].LightLevel, 80) << "off at the bottom";

  // Back to the middle value, so that a change in either direction would show.
  Sectors[2].LightLevel = 160;
  Player(400 * U);
  P_OpenManualDoor(Manual(1), players[0].mo);
  ASSERT_GT(RunUntilFree(door, true, 400), 0);
  EXPECT_EQ(Sectors[2].LightLevel, 160) << "a classic door records no line";

  stripcompat = true;
  // The classic door above overwrote the line's special, so it is set again before the same
  // generalised door is started.
  Lines[5].Special = 0x3C06;
  ASSERT_TRUE(P_StartGenDoor(&Lines[5]));
  ASSERT_GT(RunUntilFree(door, true, 200), 0);
  EXPECT_EQ(Sectors[2].LightLevel, 160) << "never in compatibility mode";
}

TEST_F(DoorLights, ARecordedLineSwitchesLightsWhenManualGeneralisedOrOfTheClassicList) {
  struct recorded_t {
    int16_t special, tag;
    bool switches;
  };
  const recorded_t cases[] = {
      {0x3C06, 5, true},  {0x3C07, 5, true},  {0x3886, 5, true}, {0x3806, 5, true},
      {0x3C01, 5, false}, {0x3C04, 5, false}, {0x3006, 5, false}, {0x3C06, 0, false},
      {1, 5, true},       {118, 5, true},     {2, 5, false},
  };
  for (const recorded_t& c : cases) {
    SCOPED_TRACE(c.special);
    Lines[5].Special = c.special;
    Lines[5].Tag = c.tag;
    Sectors[2].LightLevel = 160;
    // The door is the same in every row and gets its line by hand before the first run, so the
    // results differ by the line's special and tag alone.
    P_NewDoor(door, DOOR_GENRAISE, 1, VDOORSPEED)->line = &Lines[5];
    Run(63);
    EXPECT_EQ(Sectors[2].LightLevel, c.switches ? 240 : 160);
    // The same door waits and closes, and the lights must then go down to 80 in the rows where
    // they went up to 240.
    ASSERT_GT(RunUntilFree(door, true, 300), 0);
    EXPECT_EQ(Sectors[2].LightLevel, c.switches ? 80 : 160);
  }
}

}  // namespace
