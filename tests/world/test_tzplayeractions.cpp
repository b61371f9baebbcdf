// The level actions on the player: teleport, transport, radar jamming,
// messages, the secondary objective and ship repair.
#include <gtest/gtest.h>

#include <cstring>

#include "level_action_fixture.h"
#include "world/p_patchvalues.h"
#include "world/p_playermove.h"

namespace {

// Arguments are written straight into an action's bytes by offset, then tics run and the ship is
// compared with the outcome. Places go in through GameX and GameY but are checked as map units
// times U.
class PlayerActions : public TLevelActionTest {
 protected:
  // Kind 11 to the east room at (384, 128).
  int32_t StartTeleport(int32_t angle, int32_t setheight, int32_t height, int32_t delay = 0) {
    const int32_t a = Start(11);
    Set16(a, 40, angle);
    Set32(a, 42, GameX(384));
    Set32(a, 46, GameY(128));
    // This byte switches on the height at offset 51. With 0 the ship keeps its own z.
    Set8(a, 50, setheight);
    Set16(a, 51, height);
    Set16(a, 58, delay);
    return a;
  }
};

TEST_F(PlayerActions, TeleportTurnsTheShipAndItsMomentum) {
  mo->momx = 8 * U;
  const int32_t a = StartTeleport(0, 1, 40, 1);
  Tics(1);
  EXPECT_EQ(mo->x, 128 * U) << "the delay counts first";
  EXPECT_FALSE(Finished(a));
  Tics(1);
  EXPECT_EQ(mo->x, 384 * U);
  EXPECT_EQ(mo->y, 128 * U);
  EXPECT_EQ(mo->z, 40 * U);
  EXPECT_EQ(mo->angle, 0u);
  // Cosine 65535 and sine 25 of the fine table's first step.
  EXPECT_EQ(mo->momx, 524280);
  // The old speed of 8 units is laid along the new angle: 8 * 65535 = 524280 and 8 * 25 = 200. So
  // even angle 0 leaves a little momentum on y.
  EXPECT_EQ(mo->momy, 200);
  EXPECT_EQ(mo->reactiontime, 18);
  EXPECT_EQ(player->teleportzoom, 983040);
  EXPECT_EQ(player->viewz, mo->z + VIEWHEIGHT);
  EXPECT_TRUE(Finished(a));
}

TEST_F(PlayerActions, TeleportAnglesAndHeights) {
  // The angle is multiplied by 0xFFFFFF, not shifted by 24 bits: 64 gives 0x3FFFFFC0, where a
  // shift would give 0x40000000. Heights outside the room are pulled back, 1000 to the ceiling
  // less the ship's height and -20 to the floor at 0.
  const struct {
    int32_t angle, setheight, height;
    angle_t wantangle;
    fixed_t wantz;
  } cases[] = {
      {64, 0, 0, 0x3FFFFFC0u, 128 * U},  // the height kept
      {255, 1, 1000, 0xFEFFFF01u, 256 * U - mobjinfo[MT_PLAYER].Height},
      {-1, 1, -20, 0xFF000001u, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    // The case before left the ship in the east room, so it is put back first. The first case also
    // relies on z being 128.
    P_TeleportMobjTo(mo, 64 * U, 128 * U);
    mo->z = 128 * U;
    StartTeleport(c.angle, c.setheight, c.height);
    Tics(1);
    EXPECT_EQ(mo->angle, c.wantangle);
    EXPECT_EQ(mo->z, c.wantz);
  }
}

TEST_F(PlayerActions, TransportStartsAFlightUnlessOneRuns) {
  mo->angle = ANG90;
  const int32_t a = Start(12);
  Set32(a, 40, GameX(300));
  Set32(a, 44, GameY(200));
  Set16(a, 48, 90);
  Set16(a, 62, 70);
  Set16(a, 64, 0xC0);
  Tics(1);
  const playerflight_t& f = player->flight;
  EXPECT_EQ(f.startx, mo->x);
  EXPECT_EQ(f.starty, mo->y);
  EXPECT_EQ(f.startz, mo->z);
  EXPECT_EQ(f.startangle, ANG90);
  EXPECT_EQ(f.endx, 300 * U);
  EXPECT_EQ(f.endy, 200 * U);
  EXPECT_EQ(f.endz, 90 * U);
  EXPECT_EQ(f.endangle, 0xC0u * 0xFFFFFFu);
  EXPECT_EQ(f.totaltics, 70);
  EXPECT_EQ(f.tics, 70);
  EXPECT_TRUE(Finished(a));

  // A second start while the flight runs changes nothing.
  player->flight.tics = 5;
  const playerflight_t before = player->flight;
  // A new target makes the comparison below meaningful: an accepted second start would change
  // endx.
  Set32(a, 40, GameX(10));
  Restart(a);
  Tics(1);
  EXPECT_EQ(std::memcmp(&player->flight, &before, sizeof before), 0);
  // A refused start finishes its action; it does not wait for the running flight to end.
  EXPECT_TRUE(Finished(a));
}

TEST_F(PlayerActions, PlayerKindsWaitForAShip) {
  const int32_t teleport = StartTeleport(0, 0, 0);
  const int32_t transport = Start(12);
  const int32_t message = Start(23);
  // Without a ship the three actions stay pending, so they can still take effect in the first tic
  // that has one.
  player->mo = nullptr;
  Tics(3);
  EXPECT_FALSE(Finished(teleport));
  EXPECT_FALSE(Finished(transport));
  EXPECT_FALSE(Finished(message));
  player->mo = mo;
  Tics(1);
  EXPECT_TRUE(Finished(teleport) && Finished(transport) && Finished(message));
}

TEST_F(PlayerActions, RadarJammingFollowsItsValueEveryTic) {
  const int32_t a = Start(22);
  // Exactly 1 jams; 2 and -1 count as off. The order makes the flag go both ways, so each tic has
  // to write it and not just set it once.
  for (const auto& [value, jammed] : {std::pair{1, 1}, {0, 0}, {2, 0}, {1, 1}, {-1, 0}}) {
    SCOPED_TRACE(value);
    Set16(a, 40, value);
    Tics(1);
    EXPECT_EQ(player->radarjammed, jammed);
  }
  EXPECT_FALSE(Finished(a));
}

class Messages : public PlayerActions {
 protected:
  void SetUp() override {
    PlayerActions::SetUp();
    // The voice has to come from this object, which the first test checks through the sound's
    // origin.
    player->messagesound = Spawn(Info_GetMobjNumForName("MESSAGESOUND"));
  }
  int32_t StartMessage(int32_t message) {
    const int32_t a = Start(23);
    Set32(a, 40, message);
    return a;
  }
};

TEST_F(Messages, ShowsTheTextAndSpeaksItAtFullVolume) {
  const int32_t a = StartMessage(0);
  Tics(1);
  EXPECT_STREQ(player->message, "Primary target ahead");
  ASSERT_EQ(Heard("tarno/SndPrimAhead"), std::vector<bool>{true});
  EXPECT_EQ(heard.back().origin, player->messagesound);
  EXPECT_EQ(Get32(a, 44), 30 + 1000 + 1) << "next sound time: length + level time + 1";
  EXPECT_EQ(Get32(a, 49), 1);
  EXPECT_TRUE(Finished(a));
}

TEST_F(Messages, ShownAgainOnlyPastTheRepeatGuardAndOnceOnlyOnce) {
  const struct {
    int32_t message;
    int32_t gap;
    int32_t shown;
  } cases[] = {
      {0, 141, 2},
      {0, 100, 1},  // refused by the player's repeat guard
      {9, 300, 1},  // tells of a completed objective: once only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message * 1000 + c.gap);
    std::memset(player->messagetimes, 0, sizeof player->messagetimes);
    const int32_t a = StartMessage(c.message);
    Tics(1);
    // Tics has already moved the level time on by one, so gap - 1 more puts the second start
    // exactly gap tics after the first. Gap 141 is just past the guard of 140.
    leveltime += c.gap - 1;
    player->message[0] = 0;
    Restart(a);
    Tics(1);
    EXPECT_EQ(Get32(a, 49), c.shown);
    EXPECT_EQ(player->message[0] != 0, c.shown == 2);
    leveltime += 1000;
  }
}

TEST_F(Messages, NumbersOutsideTheTableShowNothing) {
  for (int32_t message : {13, -1}) {
    SCOPED_TRACE(message);
    const int32_t a = StartMessage(message);
    Tics(1);
    EXPECT_EQ(player->message[0], 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Finished(a));
  }
}

TEST_F(Messages, RefusedMessagesAreNotCountedOrHeard) {
  // Ten tics ago is well inside the repeat guard, so the text is refused. The action still
  // finishes and does not try again later.
  player->messagetimes[0] = leveltime - 10;
  const int32_t a = StartMessage(0);
  Tics(1);
  EXPECT_EQ(Get32(a, 49), 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(Finished(a));
}

TEST_F(Messages, SecondaryObjectiveOnEachStart) {
  const int32_t a = Start(29);
  for (int32_t start = 0; start < 2; start++) {
    SCOPED_TRACE(start);
    player->message[0] = 0;
    Restart(a);
    Tics(1);
    EXPECT_EQ(player->secondaryobjective, 1);
    EXPECT_STREQ(player->message, "Secondary Objective Completed");
    // Sounds heard add up over both passes, hence one after the first and two after the second.
    EXPECT_EQ(Heard("tarno/SndSecComplete").size(), static_cast<size_t>(start + 1));
    EXPECT_TRUE(Finished(a));
    leveltime += 200;
  }
}

TEST_F(PlayerActions, RepairPadsEveryEighthTicWithinTheLimits) {
  const int32_t a = Start(38);
  Set16(a, 40, 0);
  Set16(a, 42, 10);
  Set16(a, 44, 10);
  Set16(a, 46, 10);
  mobj_t* other = Spawn(MT_PLAYER, ONFLOORZ, 384 * U, 128 * U);
  other->player = &players[1];
  players[1].mo = other;
  playeringame[1] = true;
  // 1000 and 1008 are multiples of 8. In the last case 195 + 10 stops at 200 and 95 + 10 at 100.
  const struct {
    int32_t tic;
    int32_t armor, shield, energy;
    int32_t wantarmor, wantshield, wantenergy;
  } cases[] = {
      {1000, 50, 50, 50, 60, 60, 60},
      {1001, 50, 50, 50, 50, 50, 50},  // not a multiple of 8
      {1008, 195, 195, 95, 200, 200, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tic);
    // The time is set by hand and the actions are run directly, so they see exactly this tic.
    leveltime = c.tic;
    player->armorpoints = players[1].armorpoints = c.armor;
    // The shield is held both in the player and in the ship's object, and a pad has to keep the
    // two equal.
    player->health = mo->health = players[1].health = c.shield;
    player->energy = players[1].energy = c.energy;
    TZ_RunActions();
    EXPECT_EQ(player->armorpoints, c.wantarmor);
    EXPECT_EQ(player->health, c.wantshield);
    EXPECT_EQ(mo->health, c.wantshield);
    EXPECT_EQ(player->energy, c.wantenergy);
    EXPECT_EQ(players[1].armorpoints, c.armor) << "a ship in the other sector";
  }
  // Losses stop at 0.
  Set16(a, 42, -300);
  // 1016 is again a multiple of 8. The armor stood at 200, and 200 - 300 would be -100.
  leveltime = 1016;
  TZ_RunActions();
  EXPECT_EQ(player->armorpoints, 0);
  EXPECT_FALSE(Finished(a));
  // This array is global, so the second player must leave before other tests run.
  playeringame[1] = false;
}

}  // namespace
