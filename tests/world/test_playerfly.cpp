// The ship's flight from the tic command, its drag, look, climb and roll, and
// the view height over the ship.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

// Calls P_FlyPlayer directly, one call for one tic, with the input written into the player's
// command and the result read from the object's momentum, angle and roll. No thinker runs between
// the calls, so the position stays put unless a test uses FlyAndMove, and momentum carries over
// from call to call unless a test resets it.
class PlayerFly : public TPlayerTest {
 protected:
  // The object's thinker would move it; here the momentum is applied by hand.
  void FlyAndMove() {
    P_FlyPlayer(player);
    mo->x += mo->momx;
    mo->y += mo->momy;
    mo->z += mo->momz;
  }
};

// The thrust reads the high-resolution table by angle shr 16, where a quarter
// turn has the sine 65535 and the cosine -3, and angle 0 the cosine 65535 and
// the sine 3; the products round to nearest, the drag of 15/16 (7/8 with the
// jets) truncates toward zero.
TEST_F(PlayerFly, ThrustAndDrag) {
  struct Case {
    const char* what;
    angle_t angle;
    int8_t forward, side;
    bool jets;
    bool frictionsector;  // special 0x100, friction above normal, factor 4096
    fixed_t momx, momy;
  } cases[] = {
      // 2048 x 50 = 102400: x -4.69 -> -5 -> -4, y 102398.44 -> 102398 -> 95998
      {"forward at a quarter turn", ANG90, 50, 0, false, false, -4, 95998},
      // right of west is north, at a quarter turn: 2048 x 10 = 20480; x -0.94
      // -> -1 -> 0, y 20479.69 -> 20480 -> 19200
      {"aside, facing west", ANG180, 0, 10, false, false, 0, 19200},
      // 2048 x 160000 / 65536 = 5000: x 4999.92 -> 5000, x 7/8 -> 4375
      {"the jets raise the factor", 0, 1, 0, true, false, 4375, 0},
      // 4096: x 4095.94 -> 4096, x 15/16 -> 3840
      {"a friction sector uses the object's factor", 0, 1, 0, false, true, 3840, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mo->angle = c.angle;
    mo->momx = mo->momy = 0;
    player->cmd.forwardmove = c.forward;
    player->cmd.sidemove = c.side;
    player->upgrades[up_maneuverjets] = c.jets ? 100 : 0;
    mo->subsector->Sector->Special = c.frictionsector ? 0x100 : 0;
    // Either flag would make P_MobjMoveFactor answer the plain 2048 and hide the factor of the
    // friction sector.
    mo->flags &= ~(MF_NOGRAVITY | MF_NOCLIP);
    mo->friction = 0xF000;
    // Set again for each case, because P_MobjMoveFactor puts ORIG_FRICTION_FACTOR back once it has
    // run.
    mo->movefactor = 4096;
    P_FlyPlayer(player);
    EXPECT_EQ(mo->momx, c.momx);
    EXPECT_EQ(mo->momy, c.momy);
  }
  mo->subsector->Sector->Special = 0;
}

TEST_F(PlayerFly, TurnShiftsIntoTheAngle) {
  player->cmd.angleturn = -0x100;
  P_FlyPlayer(player);
  // The 16-bit turn becomes the top half of the angle: -0x100 is 0xFF00, shifted by 16 it gives
  // 0xFF000000, a small turn to the right of 0.
  EXPECT_EQ(mo->angle, 0xFF000000u);
}

TEST_F(PlayerFly, DragTruncatesTowardZero) {
  struct Case {
    fixed_t mom;
    bool jets;
    fixed_t after;
  } cases[] = {{65536, false, 61440}, {65536, true, 57344}, {-1, false, 0}, {-1, true, 0}, {-17, false, -15},
               {30 * U, false, 1843200}};
  // The two axes get opposite signs to show that the drag is symmetric. -17 x 15/16 = -15.94
  // becomes -15, where a rounding down would give -16 and would keep a momentum of -1 alive for
  // good.
  for (const Case& c : cases) {
    mo->momx = c.mom;
    mo->momy = -c.mom;
    player->upgrades[up_maneuverjets] = c.jets ? 100 : 0;
    P_FlyPlayer(player);
    EXPECT_EQ(mo->momx, c.after) << c.mom << (c.jets ? " jets" : "");
    EXPECT_EQ(mo->momy, -c.after) << c.mom << (c.jets ? " jets" : "");
  }
}

TEST_F(PlayerFly, MoveFactorByFriction) {
  struct Case {
    uint32_t flags;
    uint32_t flags_ex;
    fixed_t friction;
    fixed_t speed;
    int32_t factor;
  } cases[] = {
      {0, 0, ORIG_FRICTION, 70000, 2048},  {MF_NOGRAVITY, 0, 0xE000, 70000, 2048},
      {MF_NOCLIP, 0, 0xE000, 70000, 2048}, {0, MF_EX_LOWGRAVITY, 0xE000, 70000, 2048},
      {0, 0, 0xE000, 70000, 8000},         {0, 0, 0xE000, 60001, 8000},
      {0, 0, 0xE000, 60000, 4000},         {0, 0, 0xE000, 30001, 4000},
      {0, 0, 0xE000, 20000, 2000},         {0, 0, 0xE000, 15000, 1000},
      {0, 0, 0xF000, 70000, 1000},
  };
  // Normal friction, no gravity, no clipping and low gravity give 2048. Below normal friction the
  // object's own 1000 grows with speed: eightfold above 60000, fourfold down to 30001, twofold at
  // 20000, unchanged at 15000. With friction above normal it stays 1000 even at 70000.
  for (const Case& c : cases) {
    mo->flags = c.flags;
    mo->flags_ex = c.flags_ex;
    mo->friction = c.friction;
    mo->movefactor = 1000;
    mo->momx = c.speed;
    mo->momy = 0;
    EXPECT_EQ(P_MobjMoveFactor(mo), c.factor) << c.friction << " " << c.speed;
    EXPECT_EQ(mo->movefactor, ORIG_FRICTION_FACTOR);
  }
}

TEST_F(PlayerFly, MovingFromStandingStartsRunning) {
  ASSERT_TRUE(P_SetMobjState(mo, S_PLAY));
  P_FlyPlayer(player);
  EXPECT_EQ(mo->state, S_PLAY) << "no move";
  player->cmd.sidemove = -5;
  P_FlyPlayer(player);
  EXPECT_EQ(mo->state, S_PLAY_RUN1);
}

TEST_F(PlayerFly, LookWord) {
  struct Case {
    int32_t look;
    uint16_t word;
    int32_t after;
  } cases[] = {
      {0, 256, 80},       {0, 8, 2},         {0, 24, 8},       {0, 3840, -80},      {0, 0xFF8, -2},
      {0, 0xFE8, -8},     {0, 0x700, 560},   {0, 0x701, -720}, {1400, 256, 1440}, {-1700, 3840, -1760},
      {300, 0, 300},      {0, 0x1100, 80},
  };
  // The low 12 bits count, scaled by 80/256 and rounded: 24 gives 7.5, so 8, and 0x1100 reads as
  // 0x100. Words up to 0x700 look up; 0x701 is taken as 1793 - 4096 = -2303 and gives -720. The
  // sum is held within -1760..1440, so 1400 + 80 ends at 1440.
  for (const Case& c : cases) {
    player->look = c.look;
    player->lookcentering = 0;
    player->cmd.look = c.word;
    P_FlyPlayer(player);
    EXPECT_EQ(player->look, c.after) << c.look << " word " << c.word;
  }
  // The command's look counts whatever this machine's mouse-look setting is,
  // so that demos and peers stay in step.
  const bool saved = zaxisshift;
  zaxisshift = false;
  player->look = 0;
  player->cmd.look = 256;
  P_FlyPlayer(player);
  zaxisshift = saved;
  EXPECT_EQ(player->look, 80);
}

TEST_F(PlayerFly, CentringEndsAtZero) {
  struct Case {
    int32_t look;
    int32_t tics;
  } cases[] = {{1000, 8}, {-1000, 8}, {129, 2}, {128, 1}, {-128, 1}};
  for (const Case& c : cases) {
    player->look = c.look;
    // 2048 is the centring command. It already moves the look in its own tic, hence the count from
    // 1, and lookcentering carries the motion on after the command is gone. A step is 128: 129
    // goes to 1 and then 0, while 1000 needs seven full steps and a last one of 104.
    player->cmd.look = 2048;
    P_FlyPlayer(player);
    player->cmd.look = 0;
    int32_t tics = 1;
    while (player->lookcentering && tics < 50) {
      const int32_t before = player->look;
      P_FlyPlayer(player);
      EXPECT_LE(std::abs(player->look), std::abs(before));
      tics++;
    }
    EXPECT_EQ(player->look, 0) << c.look;
    EXPECT_EQ(tics, c.tics) << c.look;
  }
  // Face-to centres the look too.
  player->look = 500;
  player->facetotics = 3;
  P_FlyPlayer(player);
  EXPECT_EQ(player->look, 372);
  EXPECT_EQ(player->lookcentering, 1);
}

TEST_F(PlayerFly, LookClimbsWhileMovingForward) {
  mo->momx = 16 * U;
  player->look = 256;
  P_FlyPlayer(player);
  EXPECT_EQ(mo->momx, 15 * U);
  // The climb comes from the speed after the drag: 61439 is one below 15 * U / 16 = 61440. It is
  // kept in lookclimb so that the next tic can take exactly this much out of momz again.
  EXPECT_EQ(player->lookclimb, 61439);
  EXPECT_EQ(mo->momz, 61439);
  // Releasing the look takes the added climb away the next tic.
  player->look = 0;
  P_FlyPlayer(player);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_EQ(player->lookclimb, 0);
  // Moving backward the same look dives.
  mo->momx = -16 * U;
  player->look = 256;
  P_FlyPlayer(player);
  EXPECT_LT(mo->momz, 0);
}

TEST_F(PlayerFly, RollFromTheFlyInput) {
  player->cmd.lookleftright = 7;
  const int32_t rolls[] = {14, 28, 42, 56, 63, 63};
  // The input 7 adds 14 a tic up to the limit of 63, and the object's angle carries the roll in
  // its top byte.
  for (int32_t r : rolls) {
    P_FlyPlayer(player);
    ASSERT_EQ(player->roll, r);
    ASSERT_EQ(mo->roll, static_cast<angle_t>(r) << 24);
  }
  player->roll = 30;
  player->cmd.lookleftright = 0;
  const int32_t back[] = {24, 18, 12, 0, 0};
  // Without input the roll returns by 6 a tic, but from 12 it goes straight to 0.
  for (int32_t r : back) {
    P_FlyPlayer(player);
    ASSERT_EQ(player->roll, r);
  }
  EXPECT_EQ(player->rollcentering, 0);
  player->cmd.lookleftright = 0xD;  // -3
  P_FlyPlayer(player);
  EXPECT_EQ(player->roll, -6);
  EXPECT_EQ(mo->roll, 0xFA000000u);
  player->cmd.lookleftright = 0x8;  // -8: straight ahead
  P_FlyPlayer(player);
  EXPECT_EQ(player->roll, 0);
  EXPECT_EQ(mo->roll, 0u);
}

TEST_F(PlayerFly, CompatibilityModeKeepsTheShipLevel) {
  compatibilitymode = true;
  player->roll = 20;
  player->cmd.lookleftright = 7;
  // Would give 8 units of climb in normal play, so a momz of 0 shows that the tic ended before the
  // fly keys.
  player->cmd.flyup = 1;
  P_FlyPlayer(player);
  EXPECT_EQ(player->roll, 0);
  EXPECT_EQ(mo->momz, 0) << "nothing after the roll";
}

TEST_F(PlayerFly, FlyKeys) {
  struct Case {
    uint8_t up, down;
    fixed_t momz;
  } cases[] = {{1, 0, 8 * U}, {0, 1, -8 * U}, {1, 1, 0}, {3, 2, 8 * U}, {0, 0, 0}};
  for (const Case& c : cases) {
    mo->momz = 0;
    player->cmd.flyup = c.up;
    player->cmd.flydown = c.down;
    P_FlyPlayer(player);
    EXPECT_EQ(mo->momz, c.momz) << int(c.up) << " " << int(c.down);
  }
}

TEST_F(PlayerFly, ScriptedFlightSteersAlone) {
  struct Case {
    angle_t start, end;
    angle_t half;  // after two of four tics
  } cases[] = {
      {0, ANG90, ANG45},
      {0x10000000, 0xF0000000, 0},           // the short way through 0
      {0xF0000000, 0x10000000, 0},
      {ANG90, ANG270, ANG180},               // the unsigned difference otherwise
      {0x30000000, 0xF0000000, 0x10000000},
      {0x50000000, 0xF0000000, 0xA0000000},
  };
  // A quarter of the way each tic, in quarter units: 101 east, 54 south and
  // 40 up over four tics.
  const struct {
    int32_t x4, y4, z;
  } path[] = {{357, 202, 10}, {458, 148, 20}, {559, 94, 30}};
  // The fourth case crosses 0: from 0x30000000 back by 0x40000000, with half of it done at
  // 0x10000000. The last case turns forward by the unsigned difference 0xA0000000 instead, so half
  // way is 0x50000000 + 0x50000000 = 0xA0000000.
  for (const Case& c : cases) {
    mo->x = 64 * U;
    mo->y = 64 * U;
    mo->z = 0;
    playerflight_t& f = player->flight;
    f = {64 * U, 64 * U, 0, c.start, 64 * U + 101 * U, 10 * U, 40 * U, c.end, 4, 4};
    // Turn, thrust and climb input that must have no effect while the flight has tics left.
    player->cmd.angleturn = 0x1000;
    player->cmd.forwardmove = 50;
    player->cmd.flyup = 1;
    for (int32_t k = 0; k < 3; k++) {
      FlyAndMove();
      EXPECT_EQ(mo->x, path[k].x4 * (U / 4)) << k;
      EXPECT_EQ(mo->y, path[k].y4 * (U / 4)) << k;
      EXPECT_EQ(mo->z, path[k].z * U) << k;
      if (k == 1) EXPECT_EQ(mo->angle, c.half) << std::hex << c.start << " " << c.end;
    }
    FlyAndMove();
    EXPECT_EQ(f.tics, 0);
    EXPECT_EQ(mo->momx, 0);
    EXPECT_EQ(mo->momy, 0);
    EXPECT_EQ(mo->momz, 0);
    EXPECT_EQ(mo->angle, c.end);
  }
}

using PlayerView = TPlayerTest;

TEST_F(PlayerView, AirborneViewHovers) {
  mo->z = 50 * U;
  leveltime = 16;
  player->viewheight = 20 * U;
  P_CalcViewHeight(player);
  // In the air the view is the object's height plus the full 28 units, 50 + 28, not the stored
  // viewheight of 20. The hover motion is reported in hoverbob and is not part of viewz.
  EXPECT_EQ(player->viewz, 78 * U);
  EXPECT_EQ(player->hoverbob, 131070);
  EXPECT_EQ(player->viewheight, 20 * U) << "untouched in the air";
  mo->z = 110 * U;
  P_CalcViewHeight(player);
  EXPECT_EQ(player->viewz, 124 * U) << "ceiling - 4";
  EXPECT_EQ(player->oldviewz, 78 * U);
  // The no-momentum cheat hovers on the ground too.
  mo->z = 0;
  player->cheats = CF_NOMOMENTUM;
  P_CalcViewHeight(player);
  EXPECT_EQ(player->viewz, 28 * U);
  EXPECT_EQ(player->hoverbob, 131070);
}

TEST_F(PlayerView, ViewHeightSettles) {
  struct Case {
    fixed_t height, delta;
    int32_t smooth;
    fixed_t heightafter, deltaafter;
  } cases[] = {
      {30 * U, 0, 0, 28 * U, 0},
      {27 * U, 2 * U, 0, 28 * U, 0},
      {10 * U, -5 * U, 0, 14 * U, 16385},
      {10 * U, U, 0, 14 * U, U + U / 4},
      {20 * U, 0, 0, 20 * U, 0},
      {20 * U, -U / 4, 0, 20 * U - U / 4, 1},
      {20 * U, -U, 2, 19 * U, -U / 2},
  };
  // The height takes the delta first and is then held between 14 and 28 units; reaching 28 ends
  // the motion. Below that a delta other than 0 grows by U / 4, or by U / 2 while smoothing. At
  // the lower limit a downward delta first becomes 0, and a 0 is made 1 so that the view keeps
  // rising: -5 * U ends as 1 + 16384 = 16385.
  for (const Case& c : cases) {
    player->viewheight = c.height;
    player->deltaviewheight = c.delta;
    player->smoothcount = c.smooth;
    P_CalcViewHeight(player);
    EXPECT_EQ(player->viewheight, c.heightafter) << c.height << " " << c.delta;
    EXPECT_EQ(player->deltaviewheight, c.deltaafter) << c.height << " " << c.delta;
    EXPECT_EQ(player->hoverbob, 0);
  }
}

TEST_F(PlayerView, ViewZOnTheGround) {
  struct Case {
    fixed_t z, ceiling, height;
    int32_t smooth;
    fixed_t oldview, previous;
    fixed_t viewz;
  } cases[] = {
      {0, 128 * U, 28 * U, 0, 0, 0, 28 * U},
      {0, 20 * U, 28 * U, 0, 0, 0, 16 * U},         // ceiling - 4
      {-20 * U, 128 * U, 14 * U, 0, 0, 0, 4 * U},   // floor + 4
      {0, 128 * U, 28 * U, 1, 10 * U, 10 * U, 19 * U},
      {0, 128 * U, 28 * U, 1, 30 * U, 20 * U, 30 * U},  // rose: may not fall back
      {0, 128 * U, 14 * U, 1, 10 * U, 20 * U, 10 * U},  // fell: may not rise (floor + 10 holds)
      {0, 128 * U, 14 * U, 3, 2 * U, 2 * U, 10 * U},    // smoothing keeps floor + 10
  };
  // With a smoothing count of 1 the view goes half way from the old height to the new: (10 + 28) /
  // 2 = 19. In the fifth case (30 + 28) / 2 = 29 would undo the rise from 20 to 30, so 30 stays;
  // in the sixth 12 would undo a fall, so 10 stays.
  for (const Case& c : cases) {
    mo->z = c.z;
    mo->ceilingz = c.ceiling;
    player->viewheight = c.height;
    player->deltaviewheight = 0;
    player->smoothcount = c.smooth;
    player->viewz = c.oldview;
    player->oldviewz = c.previous;
    P_CalcViewHeight(player);
    EXPECT_EQ(player->viewz, c.viewz) << c.z << " " << c.ceiling << " " << c.smooth << " " << c.oldview;
    EXPECT_EQ(player->oldviewz, c.oldview);
  }
}

TEST_F(PlayerView, BobGrowsWithSpeed) {
  struct Case {
    fixed_t momx, momy, bob;
  } cases[] = {{4 * U, 0, 4 * U}, {0, -4 * U, 4 * U}, {8 * U, 0, 16 * U}, {30 * U, 30 * U, 16 * U}, {0, 0, 0}};
  // The bob is the sum of the squared momenta over 4, with a limit of 16 units: 4 x 4 / 4 = 4, and
  // 8 x 8 / 4 = 16 just meets the limit.
  for (const Case& c : cases) {
    mo->momx = c.momx;
    mo->momy = c.momy;
    P_CalcViewHeight(player);
    EXPECT_EQ(player->bob, c.bob) << c.momx << " " << c.momy;
  }
}

}  // namespace
