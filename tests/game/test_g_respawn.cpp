// Respawning in a loaded room with real map objects: spots, fogs, bodies.
#include <gtest/gtest.h>

#include "game/g_game.h"
#include "support/test_support.h"
#include "world/mobj_fixture.h"
#include "world/p_mobjspawn.h"
#include "world/p_patchvalues.h"

namespace {

// Runs G_CheckSpot, G_DeathMatchSpawnPlayer and G_RespawnPlayer against real map objects in a
// loaded room. The start spots, in-game flags and body queue are globals, so the fixture clears
// them before a test and tidies up after it. A test places ships with Ship, obstructs spots with
// Block, and reads the outcome from Fogs, where an empty string means that no spot was taken with
// a fog. The deathmatch tests also rewind the random table, so that they can foretell the picks or
// count the draws.
class Respawn : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    // Bodies are counted across calls, so a queue left over from another test would make
    // TheThirtyThirdBodyRemovesTheFirst lose its first body too early.
    G_ClearBodyQueue();
    deathmatchstartcount = 0;
    for (mapthing_t& start : playerstarts) start = {};
    for (mapthing_t& spot : deathmatchstarts) spot = {};
    config_netgame = true;
    for (bool& in : playeringame) in = false;
    playeringame[0] = playeringame[1] = true;
  }
  void TearDown() override {
    G_ClearBodyQueue();
    config_netgame = false;
    deathmatchstartcount = 0;
    for (bool& in : playeringame) in = false;
    TMobjTest::TearDown();
  }
  // A player's ship (or corpse) at (x, y).
  static mobj_t* Ship(int32_t player, int16_t x, int16_t y) {
    // Positions are given in whole map units and scaled by U. A second call for the same player
    // repoints players[player].mo, while the earlier object stays in the world and keeps its
    // player pointer.
    mobj_t* mo = Spawn(MT_PLAYER, ONFLOORZ, x * U, y * U);
    mo->player = &players[player];
    players[player].mo = mo;
    return mo;
  }
  static mapthing_t Spot(int16_t x, int16_t y, int16_t angle = 0, int16_t type = 1) {
    mapthing_t spot{};
    spot.x = x;
    spot.y = y;
    spot.angle = angle;
    spot.type = type;
    return spot;
  }
  // Something solid standing on the spot.
  static void Block(const mapthing_t& spot) { Spawn(MT_BARREL, ONFLOORZ, spot.x * U, spot.y * U); }
  // Fog positions to the nearest unit (the sine table's 1.0 is a little less).
  static std::string Fogs() {
    std::string text;
    // Adding U / 2 before the division rounds to the nearest unit. A fog at 147.999 would
    // otherwise read as 147 instead of 148.
    for (const mobj_t* fog : OfType(MT_TFOG)) text += std::to_string((fog->x + U / 2) / U) + "," + std::to_string((fog->y + U / 2) / U) + " ";
    return text;
  }
};

TEST_F(Respawn, WithoutAShipOnlyAnEarlierPlayerOnTheSpotRefusesIt) {
  Ship(0, 64, 64);
  players[1].mo = nullptr;
  EXPECT_FALSE(G_CheckSpot(1, Spot(64, 64)));
  EXPECT_TRUE(G_CheckSpot(1, Spot(64, 65)));
  players[0].mo = nullptr;
  Ship(2, 64, 64);  // a later player does not count
  EXPECT_TRUE(G_CheckSpot(1, Spot(64, 64)));
  EXPECT_EQ(Fogs(), "");
}

TEST_F(Respawn, AnAcceptedSpotGetsAFogTwentyUnitsAhead) {
  struct {
    int16_t angle;
    // With an exact angle of 100 the fog would round to 125,148. It lands where 90 puts it, so the
    // angle is taken in coarse steps.
    const char* fog;
  } cases[] = {{0, "148,128 "}, {90, "128,148 "}, {100, "128,148 "}, {180, "108,128 "}, {270, "128,108 "}};
  for (const auto& c : cases) {
    // Fogs of the earlier cases are removed first, as Fogs() lists whatever is still in the room.
    for (mobj_t* fog : OfType(MT_TFOG)) A_RemoveSelf(fog, nullptr, nullptr);
    mobj_t* corpse = Ship(0, 40, 40);
    // Cleared so that the flag found after the call can only have been set by it.
    corpse->flags2_ex = 0;
    EXPECT_TRUE(G_CheckSpot(0, Spot(128, 128, c.angle)));
    EXPECT_EQ(Fogs(), c.fog) << c.angle;
    EXPECT_TRUE(corpse->flags2_ex & MF2_EX_PASSMOBJ);
  }
}

TEST_F(Respawn, ABlockedSpotIsRefusedWithoutAFog) {
  const mapthing_t spot = Spot(128, 128);
  Block(spot);
  Ship(0, 40, 40);
  EXPECT_FALSE(G_CheckSpot(0, spot));
  EXPECT_EQ(Fogs(), "");
}

TEST_F(Respawn, TheThirtyThirdBodyRemovesTheFirst) {
  std::vector<mobj_t*> bodies;
  for (int32_t i = 0; i < 33; i++) {
    // A new ship on each pass gives the check a different body to queue. At i == 31 the queue
    // holds 32 and the first is still there; the next pass pushes it out.
    bodies.push_back(Ship(0, 40, 40));
    ASSERT_TRUE(G_CheckSpot(0, Spot(128, 128)));
    if (i == 31) EXPECT_FALSE(P_MobjRemoved(bodies[0]));
  }
  EXPECT_TRUE(P_MobjRemoved(bodies[0]));
  EXPECT_FALSE(P_MobjRemoved(bodies[1]));
  EXPECT_FALSE(P_MobjRemoved(bodies[32]));
}

TEST_F(Respawn, TooFewDeathmatchSpotsWarnAndSpawnNothing) {
  deathmatch = 1;
  deathmatchstartcount = 3;
  Ship(1, 40, 40);
  M_ResetRandom();
  const uint8_t first = P_Random();
  M_ResetRandom();
  TCapturePrint out;
  G_DeathMatchSpawnPlayer(1);
  EXPECT_EQ(out.Text(), "I_Warning: G_DeathMatchSpawnPlayer(): Only 3 deathmatch spots, 4 required\r\n");
  EXPECT_EQ(P_Random(), first);  // no pick was drawn
  EXPECT_EQ(Fogs(), "");
}

TEST_F(Respawn, DeathmatchPicksTwentyTimesThenTheOwnStart) {
  deathmatch = 1;
  deathmatchstartcount = 4;
  for (int32_t i = 0; i < 4; i++) {
    deathmatchstarts[i] = Spot(static_cast<int16_t>(100 + 30 * i), 200);
    Block(deathmatchstarts[i]);
  }
  Ship(1, 40, 40);
  M_ResetRandom();
  // With the four spots blocked, each of the 20 tries uses up one number, so the draw after the
  // call must be the twenty-first.
  for (int32_t i = 0; i < 20; i++) P_Random();
  const uint8_t next = P_Random();
  M_ResetRandom();
  G_DeathMatchSpawnPlayer(1);
  EXPECT_EQ(P_Random(), next);
  EXPECT_EQ(Fogs(), "");
}

TEST_F(Respawn, DeathmatchTakesTheFirstFreePickForThePlayer) {
  deathmatch = 1;
  deathmatchstartcount = 4;
  for (int32_t i = 0; i < 4; i++) deathmatchstarts[i] = Spot(static_cast<int16_t>(60 + 40 * i), 200);
  mobj_t* corpse = Ship(1, 40, 40);
  M_ResetRandom();
  const int32_t pick = P_Random() % 4;
  M_ResetRandom();
  players[1].playerstate = PST_REBORN;
  G_RespawnPlayer(1);
  EXPECT_EQ(corpse->player, nullptr);  // the corpse lets go of the player
  EXPECT_EQ(deathmatchstarts[pick].type, 2);
  // The spot's x is 60 + 40 * pick and the fog stands 20 further at angle 0. For pick 2 that is
  // 140 + 20 = 160.
  EXPECT_EQ(Fogs(), std::to_string(80 + 40 * pick) + ",200 ");
}

TEST_F(Respawn, ACoopPlayerTakesTheFirstFreeStartWhenItsOwnIsTaken) {
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    playerstarts[i] = Spot(static_cast<int16_t>(60 + 40 * i), 200, 0, static_cast<int16_t>(i + 1));
  Block(playerstarts[1]);
  // Start 0 is blocked as well, so the search has to go past it to start 2 at x 140, whose fog is
  // at 160.
  Block(playerstarts[0]);
  Ship(1, 40, 40);
  G_RespawnPlayer(1);
  EXPECT_EQ(Fogs(), "160,200 ");  // start 2, the first free one
  EXPECT_EQ(playerstarts[2].type, 3);  // its number restored
}

// With the game flow's hooks installed a reborn player's new ship comes with
// a fresh record, as the world's spawn asks the game flow to reset it.
TEST_F(Respawn, AnInstalledRebornPlayerRespawnsWithAFreshRecord) {
  G_InstallWorldHooks();
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    playerstarts[i] = Spot(static_cast<int16_t>(60 + 40 * i), 200, 0, static_cast<int16_t>(i + 1));
  mobj_t* corpse = Ship(1, 40, 40);
  players[1].playerstate = PST_REBORN;
  players[1].energy = 3;
  players[1].killcount = 7;
  G_RespawnPlayer(1);
  ASSERT_NE(players[1].mo, nullptr);
  EXPECT_NE(players[1].mo, corpse);
  EXPECT_EQ(players[1].playerstate, PST_LIVE);
  EXPECT_EQ(players[1].energy, p_playerspawnenergy);
  EXPECT_EQ(players[1].killcount, 7);  // kept through the reset
  // The hooks are globals, so they are taken out again for the tests that run without them.
  P_ResetPlayerHook = nullptr;
  P_PlayerScreensHook = nullptr;
}

}  // namespace
