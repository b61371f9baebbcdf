// The per-tic think of a player: cheats, lunges, earthquakes, turning toward a
// point, weapon change, counters and their messages, the death view.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "Base/tables.h"
#include "player_fixture.h"

namespace {

using PlayerThink = TPlayerTest;

// Without an object P_RunPlayer leaves before its countdowns; otherwise the quake time would fall
// from 3 to 2 units.
TEST_F(PlayerThink, NoObjectThinksNothing) {
  player->mo = nullptr;
  player->quaketime = 3 * U;
  P_RunPlayer(player);
  EXPECT_EQ(player->quaketime, 3 * U);
}

TEST_F(PlayerThink, NoClipCheatFollowsTheCheatFlag) {
  player->cheats = CF_NOCLIP;
  P_RunPlayer(player);
  EXPECT_TRUE(mo->flags & MF_NOCLIP);
  // Another cheat in place of no-clip: the object's flag is set or cleared from the player's
  // cheats in each tic and does not last by itself.
  player->cheats = CF_GODMODE;
  P_RunPlayer(player);
  EXPECT_FALSE(mo->flags & MF_NOCLIP);
}

TEST_F(PlayerThink, JustAttackedLungesForward) {
  mo->flags |= MF_JUSTATTACKED;
  // All three inputs are replaced before the ship moves, so the angle stays 0 and the thrust goes
  // forward. The flag is cleared in the same tic, which limits the lunge to one.
  player->cmd.forwardmove = -20;
  player->cmd.sidemove = 30;
  player->cmd.angleturn = 0x400;
  P_RunPlayer(player);
  EXPECT_EQ(player->cmd.forwardmove, 100);
  EXPECT_EQ(player->cmd.sidemove, 0);
  EXPECT_EQ(player->cmd.angleturn, 0);
  EXPECT_FALSE(mo->flags & MF_JUSTATTACKED);
  EXPECT_EQ(mo->angle, 0u);
  EXPECT_GT(mo->momx, 0) << "thrust forward along angle 0";
}

TEST_F(PlayerThink, EarthquakeAndTeleportZoomRunDown) {
  struct Case {
    fixed_t quake, zoom;
    fixed_t quakeafter;
    int32_t strengthafter;
    fixed_t zoomafter;
  } cases[] = {
      {U / 2, U / 2, 0, 0, 0},
      {U, 15 * U, 0, 6, 14 * U},
      {3 * U, U, 2 * U, 6, 0},
      {0, 0, 0, 6, 0},
  };
  // Both times fall by one unit and stop at 0. A quake time below one unit also clears the
  // strength, while exactly one unit falls to 0 and leaves the strength at 6, as does a time that
  // was 0 already.
  for (const Case& c : cases) {
    player->quaketime = c.quake;
    player->quakestrength = 6;
    player->teleportzoom = c.zoom;
    P_RunPlayer(player);
    EXPECT_EQ(player->quaketime, c.quakeafter) << c.quake;
    EXPECT_EQ(player->quakestrength, c.strengthafter) << c.quake;
    EXPECT_EQ(player->teleportzoom, c.zoomafter) << c.zoom;
  }
}

TEST_F(PlayerThink, FaceToTurnsAnEvenShareEachTic) {
  // Straight up reads a step short of 90 degrees; a hair to the left reads it.
  mobj_t* target = Spawn(NewType(), ONFLOORZ, mo->x - 1, mo->y + 100 * U);
  P_PlayerFaceMobj(player, target, 4);
  // The turn is the angle still missing divided by the tics still left, a quarter of 90 degrees
  // here, so the last tic lands on the target.
  for (int32_t tic = 1; tic <= 4; tic++) {
    player->cmd.angleturn = 0x2000;  // ignored while turning
    P_RunPlayer(player);
    EXPECT_EQ(mo->angle, static_cast<angle_t>(0x10000000u * tic)) << tic;
    EXPECT_EQ(player->facetotics, 4 - tic);
  }
  EXPECT_EQ(mo->angle, ANG90);
  // The shorter way: from just left of 0 to a point at -90 degrees.
  mo->angle = 0x08000000;
  player->facetox = mo->x;
  player->facetoy = mo->y - 100 * U;
  player->facetotics = 2;
  player->cmd.angleturn = 0;
  // From 0x08000000 to 0xC0000000 the short way is back by 0x48000000. Half of it is 0x24000000,
  // which passes through 0 and gives 0xE4000000.
  P_RunPlayer(player);
  EXPECT_EQ(mo->angle, 0xE4000000u);
  P_RunPlayer(player);
  EXPECT_EQ(mo->angle, ANG270);
}

TEST_F(PlayerThink, ReactionTimeHoldsTheShip) {
  mo->reactiontime = 2;
  player->cmd.forwardmove = 50;
  P_RunPlayer(player);
  EXPECT_EQ(mo->reactiontime, 1);
  EXPECT_EQ(mo->momx, 0);
}

TEST_F(PlayerThink, WeaponChange) {
  struct Case {
    weapontype_t ready;
    std::initializer_list<int32_t> owned;
    int32_t key;
    int32_t delay;
    uint8_t extra;  // more buttons
    weapontype_t pending;
    int32_t delayafter;
  } cases[] = {
      {wp_standardepc, {1, 7}, 1, 0, 0, wp_enchancedepc, 8},
      {wp_enchancedepc, {1, 7, 8}, 1, 0, 0, wp_superepc, 8},
      {wp_standardepc, {1, 7, 8}, 1, 0, 0, wp_enchancedepc, 8},
      {wp_enchancedepc, {1, 7}, 1, 0, 0, wp_standardepc, 8},
      {wp_superepc, {1, 7, 8}, 1, 0, 0, wp_standardepc, 8},
      {wp_neutroncannons, {0, 3}, 3, 0, 0, wp_seekingmissiles, 8},
      {wp_neutroncannons, {0}, 3, 0, 0, wp_nochange, 8},
      {wp_plasmaspreader, {2}, 2, 0, 0, wp_nochange, 0},
      {wp_neutroncannons, {0, 3}, 3, 5, 0, wp_nochange, 4},  // the ship logic counts it down first
      {wp_neutroncannons, {0, 3}, 3, 0, BT_SPECIAL, wp_nochange, 0},
  };
  // Key 1 goes round the owned guns from standard to enhanced to super and back to standard,
  // skipping one that is not owned. A key for another weapon sets the delay to 8 even when that
  // weapon is missing; the weapon already in hand sets none. With BT_SPECIAL the other bits are no
  // weapon choice, and the buttons are cleared.
  for (const Case& c : cases) {
    player->readyweapon = c.ready;
    player->pendingweapon = wp_nochange;
    std::memset(player->weaponowned, 0, sizeof player->weaponowned);
    for (int32_t w : c.owned) player->weaponowned[w] = 1;
    player->weaponchangedelay = c.delay;
    player->cmd = {};
    player->cmd.buttons = static_cast<uint8_t>(BT_CHANGE | c.key << BT_WEAPONSHIFT | c.extra);
    P_RunPlayer(player);
    EXPECT_EQ(player->pendingweapon, c.pending) << "holding " << int(c.ready) << " key " << c.key;
    EXPECT_EQ(player->weaponchangedelay, c.delayafter) << "holding " << int(c.ready) << " key " << c.key;
    if (c.extra) EXPECT_EQ(player->cmd.buttons, 0);
  }
}

TEST_F(PlayerThink, UseAndPlasmaBombActOnPressOnly) {
  player->cmd.buttons = BT_USE;
  player->cmd.buttons2 = BT2_PLASMABOMB;
  P_RunPlayer(player);
  // The two fields remember that a button is down, so holding it does not count as a new press;
  // release sets them back to 0.
  EXPECT_EQ(player->usedown, 1);
  EXPECT_EQ(player->plasmadown, 1);
  player->cmd.buttons = 0;
  player->cmd.buttons2 = 0;
  P_RunPlayer(player);
  EXPECT_EQ(player->usedown, 0);
  EXPECT_EQ(player->plasmadown, 0);
}

TEST_F(PlayerThink, PowersPickTheFixedColormap) {
  struct Case {
    int32_t invulnerability, infrared, nightvision;
    int32_t colormap;
  } cases[] = {
      {130, 0, 0, 32}, {105, 0, 0, 32}, {101, 0, 0, 0},   {1, 0, 0, 0},   {0, 130, 0, 1},  {0, 105, 0, 1},
      {0, 101, 0, 0},  {101, 130, 0, 0}, {130, 130, 0, 32}, {0, 0, 130, 1}, {0, 0, 101, 0}, {130, 0, 130, 32},
      {0, 0, 0, 0},
  };
  // The map is chosen after the countdown. 130 becomes 129 and is steady; 105 becomes 104, with
  // bit 8 set, and shows the map; 101 becomes 100, without that bit, and shows none, so the effect
  // blinks near its end. Invulnerability comes first even in a dark phase: 101 with infrared 130
  // gives 0.
  for (const Case& c : cases) {
    player->powers[pw_invulnerability] = c.invulnerability;
    player->powers[pw_infrared] = c.infrared;
    player->upgrades[up_nightvision] = c.nightvision;
    player->fixedcolormap = 77;
    P_RunPlayer(player);
    EXPECT_EQ(player->fixedcolormap, c.colormap) << c.invulnerability << " " << c.infrared << " " << c.nightvision;
    EXPECT_EQ(player->powers[pw_invulnerability], c.invulnerability ? c.invulnerability - 1 : 0);
  }
}

TEST_F(PlayerThink, CountersRunAndStrengthCountsUp) {
  player->powers[pw_strength] = 1;
  player->powers[pw_invisibility] = 1;
  player->powers[pw_ironfeet] = 3;
  player->damagecount = 2;
  player->hurtcount = 20;
  player->bonuscount = 1;
  // Set by hand to show that invisibility takes the flag away when its counter reaches 0.
  mo->flags |= MF_SHADOW;
  P_RunPlayer(player);
  EXPECT_EQ(player->powers[pw_strength], 2);
  EXPECT_EQ(player->powers[pw_invisibility], 0);
  EXPECT_FALSE(mo->flags & MF_SHADOW);
  EXPECT_EQ(player->powers[pw_ironfeet], 2);
  EXPECT_EQ(player->damagecount, 1);
  EXPECT_EQ(player->hurtcount, 19);
  EXPECT_EQ(player->bonuscount, 0);
  P_RunPlayer(player);
  EXPECT_EQ(player->bonuscount, 0) << "never below 0";
}

TEST_F(PlayerThink, UpgradesEndWithTheirMessage) {
  const char* const texts[NUMUPGRADES] = {"Rapid Shield Depleted", "Rapid Energy Depleted",
                                          "Maneuver Jets Depleted", "Night Vision Depleted", "A.L.D.S. Depleted"};
  for (int32_t i = 0; i < NUMUPGRADES; i++) {
    std::strcpy(player->message, "");
    player->upgrades[i] = 2;
    P_RunPlayer(player);
    EXPECT_STREQ(player->message, "") << "still running";
    // The message comes in the tic that brings the counter from 1 to 0, not while it is 1.
    P_RunPlayer(player);
    EXPECT_STREQ(player->message, texts[i]);
    EXPECT_EQ(player->upgrades[i], 0);
  }
}

TEST_F(PlayerThink, BreathWaitsItsPause) {
  allowplayerbreath = true;
  player->lastbreathtime = 0;
  leveltime = 104;
  P_RunPlayer(player);
  EXPECT_EQ(player->lastbreathtime, 0) << "never before 105 tics";
  EXPECT_EQ(PlayerBreathCursor, 1) << "one draw a tic";
  // The pause is 105 tics plus a draw of at most 34, so 140 lies past the longest one, whatever
  // the draw gives.
  leveltime = 140;
  P_RunPlayer(player);
  EXPECT_EQ(player->lastbreathtime, 140) << "105 + at most 34";
  // With the breath switched off no draw is made either, so the cursor stays at 2.
  allowplayerbreath = false;
  leveltime = 400;
  P_RunPlayer(player);
  EXPECT_EQ(player->lastbreathtime, 140);
  EXPECT_EQ(PlayerBreathCursor, 2);
}

TEST_F(PlayerThink, DeadViewSinksAndLooksUp) {
  player->playerstate = PST_DEAD;
  player->viewheight = 8 * U;
  player->look = 600;
  const fixed_t heights[] = {7 * U, 6 * U, 6 * U};
  const int32_t looks[] = {680, 720, 720};
  // The view sinks one unit a tic down to 6, and the look rises by 80 up to 720. A viewheight
  // delta left from life is cleared, or it would work against the sinking.
  for (int32_t tic = 0; tic < 3; tic++) {
    player->deltaviewheight = 3 * U;
    P_RunPlayer(player);
    EXPECT_EQ(player->viewheight, heights[tic]) << tic;
    EXPECT_EQ(player->look, looks[tic]) << tic;
    EXPECT_EQ(player->deltaviewheight, 0);
    EXPECT_EQ(player->viewz, mo->z + heights[tic]);
  }
  EXPECT_EQ(player->playerstate, PST_DEAD);
  player->cmd.buttons = BT_USE;
  P_RunPlayer(player);
  EXPECT_EQ(player->playerstate, PST_REBORN);
}

TEST_F(PlayerThink, DeadViewTurnsToTheKiller) {
  constexpr angle_t ANG5 = ANG90 / 18;
  mobj_t* killer = Spawn(NewType(), ONFLOORZ, 200 * U, 64 * U);
  player->playerstate = PST_DEAD;
  player->attacker = killer;
  player->deathviewx = mo->x - 1;
  player->deathviewy = mo->y + 100 * U;  // at 90 degrees
  player->damagecount = 10;
  // ANG90 / 18 drops a fraction, so 18 steps end 10 angle units short of ANG90 and the 19th tic
  // snaps to it. The direction comes from deathviewx and deathviewy, not from the killer's place,
  // and damagecount holds still until the view has arrived.
  for (int32_t tic = 1; tic <= 18; tic++) {
    P_RunPlayer(player);
    ASSERT_EQ(mo->angle, ANG5 * tic) << tic;
    ASSERT_EQ(player->damagecount, 10);
  }
  P_RunPlayer(player);
  EXPECT_EQ(mo->angle, ANG90) << "snaps within 5 degrees";
  EXPECT_EQ(player->damagecount, 9);
  // Turning the other way, and no turning without another attacker.
  mo->angle = ANG180;
  P_RunPlayer(player);
  EXPECT_EQ(mo->angle, ANG180 - ANG5);
  // The player as its own attacker counts as no attacker: no turn, and damagecount runs down at
  // once.
  player->attacker = mo;
  P_RunPlayer(player);
  EXPECT_EQ(mo->angle, ANG180 - ANG5);
  EXPECT_EQ(player->damagecount, 8) << "counts down without one";
}

}  // namespace

namespace {

class PlayerTicker : public TPlayerTest {
 protected:
  void SetUp() override {
    TPlayerTest::SetUp();
    // Puts the standard steps in, so that P_Ticker reaches the player's think, and clears the
    // states that would hold the world still.
    P_TickerSteps = P_DefaultTickerSteps();
    paused = menuactive = false;
    gamefreezed = 0;
  }
};

// The world ticker lets each present player think once a tic.
TEST_F(PlayerTicker, EachPresentPlayerThinksOnce) {
  player->cmd.angleturn = 0x100;
  player->quaketime = 5 * U;
  P_Ticker();
  // One turn of 0x100 shifted by 16; a second think in the same tic would give 0x02000000.
  EXPECT_EQ(mo->angle, 0x01000000u);
  EXPECT_EQ(player->quaketime, 4 * U);
  EXPECT_EQ(player->viewz, mo->z + VIEWHEIGHT);
  playeringame[0] = false;
  P_Ticker();
  EXPECT_EQ(player->quaketime, 4 * U) << "absent players rest";
}

// Walking bob on the ground with the flag: half the bob along a sine of the
// level time, shared out by the smoothing count.
TEST_F(PlayerTicker, WalkingBobWithTheKurnFlag) {
  mo->momx = 4 * U;  // bob (4 x 4) / 4 = 4 units
  leveltime = 5;     // fine angle 2045, a sine just under 1
  const fixed_t sine = FineSineTable[2045];
  struct Case {
    bool flag;
    int32_t smooth;
    fixed_t bobz;
  } cases[] = {{false, 0, 0}, {true, 0, FixedMul(2 * U, sine)}, {true, 1, FixedMul(2 * U, sine) / 2}};
  // Half of the bob, 2 units, times the sine is the full swing. A smoothing count of 1 halves it,
  // and without the flag it is 0, although player->bob is 4 units in all three cases.
  for (const Case& c : cases) {
    if (c.flag) mo->flags3_ex |= MF3_EX_KURNBOB;
    else mo->flags3_ex &= ~MF3_EX_KURNBOB;
    player->smoothcount = c.smooth;
    const fixed_t expected = mo->z + VIEWHEIGHT + c.bobz;
    // Both old heights start at the expected value; otherwise the smoothing would mix another
    // height into the result.
    player->viewz = player->oldviewz = expected;  // smoothing toward where it stands
    P_CalcViewHeight(player);
    EXPECT_EQ(player->bob, 4 * U);
    EXPECT_EQ(player->viewz, expected) << c.flag << " " << c.smooth;
  }
  // A sine close to 1 makes the swing nearly 2 units, so the cases with the flag differ clearly
  // from the one without.
  EXPECT_GT(sine, 65500);
}

}  // namespace
