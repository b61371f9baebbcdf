// The sector actions: plane movers with their room check, delays, sounds,
// round trips and triggers; secret sectors and floor scrolling.
#include <gtest/gtest.h>

#include "map_action_fixture.h"

namespace {

class SectorActions : public TMapActionTest {
 protected:
  // Kind 1 on sector 1: the plane, direction, speed code, targets and delay.
  static TActionBytes MovePlane(int32_t plane, int32_t direction, int32_t code, int32_t upper, int32_t lower,
                                int32_t delay = 0) {
    // Offsets count from the start of the action record. Plane 1 is the floor and 0 the ceiling;
    // direction 1 is up and 255 down.
    return TActionBytes().I16(40, 1).I16(42, upper).I16(44, lower).I16(46, delay).I8(48, code).I8(49, plane).I8(
        50, direction);
  }
  // Kind 13 on sector 1, start sound 2 and stop sound 3.
  static TActionBytes SoundMover(int32_t plane, int32_t direction, int32_t back, int32_t code, int32_t upper,
                                 int32_t lower, int32_t delay) {
    // The delay is 32 bits wide here, so code, plane and direction sit two bytes later than in
    // kind 1. The way back at 53 has its own coding: 0 for none given, 1 for up and 2 for down.
    return TActionBytes()
        .I16(40, 1)
        .I16(42, upper)
        .I16(44, lower)
        .I32(46, delay)
        .I8(50, code)
        .I8(51, plane)
        .I8(52, direction)
        .I8(53, back)
        .I16(62, 2)
        .I16(64, 3);
  }
  static sector_t& Room() { return Sectors[1]; }
};

// Codes 0 to 9 double the speed at each step, so code 3 is 8 units and code 9 is 512; the higher
// codes tried here stay at 1024. The interpolate flag starts at a different speed per kind: kind 1
// sets it at 512 but not at 256, kind 13 at 64 but not at 32. Kind 13 also sets it for code 35,
// which moves 10 units.
TEST_F(SectorActions, SpeedCodesAndTheInterpolateFlag) {
  EXPECT_EQ(TZ_MoverSpeed(0), U);
  EXPECT_EQ(TZ_MoverSpeed(3), 8 * U);
  for (int32_t code : {10, 11, 12, 255}) EXPECT_EQ(TZ_MoverSpeed(code), 1024 * U) << code;
  const struct {
    int16_t kind;
    int32_t code;
    fixed_t floor;  // after one moving tic, from 0 toward 2000
    bool interpolated;
  } cases[] = {
      {1, 0, U, false},     {1, 8, 256 * U, false}, {1, 9, 512 * U, true}, {1, 11, 1024 * U, true},
      {13, 5, 32 * U, false}, {13, 6, 64 * U, true}, {13, 35, 10 * U, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " code " << c.code);
    LoadAction(c.kind, c.kind == 1 ? MovePlane(1, 1, c.code, 2000, 0) : SoundMover(1, 1, 0, c.code, 2000, 0, 0));
    Room().CeilingHeight = 4000 * U;
    Tics(1);
    EXPECT_EQ(Room().FloorHeight, c.floor);
    EXPECT_EQ((Room().flags & 0x04) != 0, c.interpolated);
    Room().FloorHeight = 0;
    // The flag stays on the sector once set, so it is cleared for the next case, as is the floor
    // height.
    Room().flags = 0;
  }
}

TEST_F(SectorActions, PlaneMoverArrivesWaitsAndKeepsToItsDirections) {
  LoadAction(1, MovePlane(1, 1, 11, 64, 0));
  Tics(1);
  EXPECT_EQ(Room().FloorHeight, 64 * U);
  EXPECT_TRUE(Finished());

  // The delay of 3 uses up three tics without movement. Code 4 then moves 16 units, from 128 to
  // 112, and the next step would reach 96 but is held at the target of 100.
  LoadAction(1, MovePlane(0, 255, 4, 0, 100, 3));
  Tics(3);
  EXPECT_EQ(Room().CeilingHeight, 128 * U);
  EXPECT_EQ(Field16(46), 0);
  Tics(1);
  EXPECT_EQ(Room().CeilingHeight, 112 * U);
  Tics(1);
  EXPECT_EQ(Room().CeilingHeight, 100 * U);  // stopped at the target, not past it
  EXPECT_TRUE(Finished());

  Room().FloorHeight = 0;
  // Directions other than 1 and 255 neither move the plane nor finish the action.
  for (int32_t direction : {0, 2, 254}) {
    LoadAction(1, MovePlane(1, direction, 11, 64, -64));
    Tics(3);
    EXPECT_EQ(Room().FloorHeight, 0) << direction;
    EXPECT_FALSE(Finished());
  }
}

TEST_F(SectorActions, PlaneMoverCarriesWhatStandsOnTheFloor) {
  LoadAction(1, MovePlane(1, 1, 3, 64, 0));
  const int32_t type = NewType();
  mobj_t* box = Spawn(type, ONFLOORZ, 384 * U, 128 * U);
  Tics(2);
  EXPECT_EQ(Room().FloorHeight, 16 * U);
  EXPECT_EQ(box->z, 16 * U);
}

// Closing to 40 units does not leave room for a ship 40 units high. The mover is not cancelled but
// tries again each tic, and closes in one step once the ship has left.
TEST_F(SectorActions, LoweringCeilingWaitsForAShipThatDoesNotFit) {
  LoadAction(1, MovePlane(0, 255, 11, 0, 40));
  mobj_t* ship = Ship(0, 384 * U, 128 * U);
  ship->height = 40 * U;
  ship->radius = 16 * U;
  // At x 248 the centre is outside the room, but the radius of 16 reaches to 264, past the border
  // at 256.
  const fixed_t inside[] = {384 * U, 256 * U - 8 * U};  // centre, then only a corner in the room
  for (fixed_t x : inside) {
    ship->x = x;
    Tics(3);
    EXPECT_EQ(Room().CeilingHeight, 128 * U) << x;
    EXPECT_FALSE(Finished());
  }
  ship->x = 128 * U;
  Tics(1);
  EXPECT_EQ(Room().CeilingHeight, 40 * U);
  EXPECT_TRUE(Finished());
}

// The gap must be greater than the ship's height: 41 passes and 40 does not. Overlap counts by the
// corners, so a ship at 250 reaches x 266 and blocks while one at 238 ends at 254 and does not. A
// player who is out of the game or has no object takes no room, even with a gap of 0.
TEST_F(SectorActions, RoomForTheShipsOfPlayersInTheGame) {
  LoadActions({});
  mobj_t* ship = Ship(1, 384 * U, 128 * U);
  ship->height = 40 * U;
  ship->radius = 16 * U;
  const struct {
    fixed_t x, y;
    fixed_t gap;
    bool room;
  } cases[] = {
      {384 * U, 128 * U, 41 * U, true},  {384 * U, 128 * U, 40 * U, false}, {128 * U, 128 * U, 8 * U, true},
      {250 * U, 128 * U, 8 * U, false},  // the east corners reach into the room
      {250 * U, 250 * U, 8 * U, false},  {238 * U, 128 * U, 8 * U, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x / U);
    ship->x = c.x;
    ship->y = c.y;
    EXPECT_EQ(TZ_CheckActionRoom(&Room(), 0, c.gap), c.room);
  }
  ship->x = 384 * U;
  playeringame[1] = false;
  EXPECT_TRUE(TZ_CheckActionRoom(&Room(), 0, 0));
  playeringame[1] = true;
  players[1].mo = nullptr;
  EXPECT_TRUE(TZ_CheckActionRoom(&Room(), 0, 0));
}

// The height of sector 1's moving plane and whether the action finished, tic
// after tic.
struct travel_t {
  fixed_t height;
  bool finished;
};

// The delay is waited out before each journey, including the way back. The floor that runs for
// ever spends tic 1 on its delay and tic 2 on choosing a direction, then travels on tics 3, 5, 7
// and 9. Those four journeys are the four start and four stop sounds.
TEST_F(SectorActions, SoundMoverTravels) {
  SoundSources();
  const struct {
    const char* name;
    TActionBytes bytes;
    std::vector<travel_t> tics;
    int32_t starts, stops;
  } cases[] = {
      {"up, wait, down",
       SoundMover(0, 1, 2, 11, 192, 64, 2),
       {{128 * U, false}, {128 * U, false}, {192 * U, false}, {192 * U, false}, {192 * U, false}, {64 * U, true}},
       2,
       2},
      {"one way up", SoundMover(0, 1, 0, 11, 192, 64, 0), {{192 * U, true}}, 1, 1},
      {"floor opens and closes for ever",
       SoundMover(1, 0, 0, 11, 0, -32, 1),
       {{0, false},
        {0, false},
        {-32 * U, false},
        {-32 * U, false},
        {0, false},
        {0, false},
        {-32 * U, false},
        {-32 * U, false},
        {0, false}},
       4,
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadAction(13, c.bytes);
    Room().FloorHeight = 0;
    Room().CeilingHeight = 128 * U;
    sounds.clear();
    // The builder's bytes begin at offset 40 of the record, so the plane byte at 51 is its element
    // 11.
    const bool floor = c.bytes.Bytes()[51 - 40] == 1;
    for (size_t t = 0; t < c.tics.size(); t++) {
      Tics(1);
      EXPECT_EQ(floor ? Room().FloorHeight : Room().CeilingHeight, c.tics[t].height) << "tic " << t + 1;
      EXPECT_EQ(Finished(), c.tics[t].finished) << "tic " << t + 1;
    }
    EXPECT_EQ(Heard(2), c.starts);
    EXPECT_EQ(Heard(3), c.stops);
  }
}

// With direction 0 the first run after the delay chooses the way and does not move the plane yet.
// The floor gets down first and up as the way back, 255 and 1; the ceiling gets up first and down
// as the way back, 1 and 2.
TEST_F(SectorActions, SoundMoverDecidesOnItsFirstMovingRun) {
  LoadAction(13, SoundMover(1, 0, 0, 11, 0, -32, 0));
  Tics(1);
  EXPECT_EQ(Room().FloorHeight, 0);
  EXPECT_EQ(TarnoActions[0].bytes[52], 255);
  EXPECT_EQ(TarnoActions[0].bytes[53], 1);
  EXPECT_EQ(TarnoActions[0].bytes[77], 0);  // the first direction stays undecided

  LoadAction(13, SoundMover(0, 0, 0, 11, 0, -32, 0));
  Tics(1);
  EXPECT_EQ(TarnoActions[0].bytes[52], 1);
  EXPECT_EQ(TarnoActions[0].bytes[53], 2);
}

TEST_F(SectorActions, SoundMoverEnablesAndFiresItsTriggerAtEachEnd) {
  TActionBytes mover = SoundMover(0, 1, 2, 11, 192, 64, 0);
  mover.I16(66, 1).I16(68, 0);
  std::vector<std::string> records = {TarnoAction(13, 1, 0, mover.Bytes()), TarnoAction(40, 0, 1)};
  LoadLumps({}, records, {TarnoTrigger({{1, TZ_REF_START}}, 1)});
  Tics(1);
  EXPECT_EQ(TZ_TriggerDisabled(TarnoTriggers[0]), 0);
  EXPECT_TRUE(Running(1));
  // Both results of the first end are undone by hand, so the checks below can pass only if the
  // second end enables the trigger and starts action 1 again.
  TZ_SetTriggerDisabled(TarnoTriggers[0], 1);
  TZ_ApplyActionReference(1, TZ_REF_STOP);
  Tics(1);
  EXPECT_TRUE(Finished(0));
  EXPECT_EQ(TZ_TriggerDisabled(TarnoTriggers[0]), 0);
  EXPECT_TRUE(Running(1));
}

// A sound is played through a spawned AMBIENTSOUND object, so an unchanged count shows that
// numbers 45 and -1 were dropped while the mover still finished.
TEST_F(SectorActions, SoundsOutsideTheGameTableAreSilent) {
  SoundSources();
  TActionBytes mover = SoundMover(0, 1, 0, 11, 192, 64, 0);
  mover.I16(62, 45).I16(64, -1);
  LoadAction(13, mover);
  const size_t before = OfType(Info_GetMobjNumForName("AMBIENTSOUND")).size();
  Tics(1);
  EXPECT_TRUE(Finished());
  EXPECT_EQ(OfType(Info_GetMobjNumForName("AMBIENTSOUND")).size(), before);
}

// Sector 1 already carries the secret bit and -1 marks an empty slot, so sector 0 is the one new
// secret. On the restart its bit is set too, and the total stays at 1.
TEST_F(SectorActions, SecretSectorsCountOnce) {
  LoadAction(39, TActionBytes().List16(40, {0, 1, -1, 1}).List16(48, std::vector<int32_t>(11, -1)));
  Sectors[1].Special = 0x80;
  totalsecret = 0;
  Tics(1);
  EXPECT_EQ(Sectors[0].Special & 0x80, 0x80);
  EXPECT_EQ(totalsecret, 1);
  EXPECT_TRUE(Finished());
  Restart();
  Tics(1);
  EXPECT_EQ(totalsecret, 1);
}

// The speeds are whole units per tic: four tics of 3 and -2 give 12 and -8. The action goes on for
// as long as it is left running, and so does the one with sector -1, which moves nothing.
TEST_F(SectorActions, FloorScrollsByItsSpeeds) {
  LoadActions({{42, TActionBytes().I16(40, 1).I16(42, 3).I16(44, -2)}, {42, TActionBytes().I16(40, -1).I16(42, 5)}});
  Tics(4);
  EXPECT_EQ(Sectors[1].FloorXOffset, 12 * U);
  EXPECT_EQ(Sectors[1].FloorYOffset, -8 * U);
  EXPECT_EQ(Sectors[0].FloorXOffset, 0);
  EXPECT_FALSE(Finished(0));
  EXPECT_FALSE(Finished(1));
}

// Actions 0 and 2 name the same sector and both warn, so the warning is remembered per action and
// not per sector. Three tics still give one line for each.
TEST_F(SectorActions, NumbersOutsideTheLevelAreWarnedOncePerAction) {
  TCapturePrint print;
  const TActionBytes mover = TActionBytes().I16(40, 7).I8(50, 1);
  LoadActions({{1, mover}, {36, TActionBytes().I16(40, -3)}, {1, mover}});
  Tics(3);
  EXPECT_EQ(print.Text(),
            "I_Warning: TZ_RunActions(): Action 0: sector 7 is outside the level\r\n"
            "I_Warning: TZ_RunActions(): Action 1: sector -3 is outside the level\r\n"
            "I_Warning: TZ_RunActions(): Action 2: sector 7 is outside the level\r\n");
}

}  // namespace
