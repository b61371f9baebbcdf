// The player, game, input and geometry functions of PS_GAME.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/m_config.h"
#include "Base/r_angles.h"
#include "gameapi_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_gamelumps.h"
#include "world/p_level.h"
#include "world/p_maputl.h"

namespace {

using PlayerFunctions = GameApiTest;

// A player slot outside the game behaves like an index out of range: reads give the default and
// writes are dropped.
TEST_F(PlayerFunctions, OnlyPlayersInTheGameAreUsable) {
  // The value goes straight into the slot of a player who is not in the game. A read that skipped
  // the check would give 40, and a write that skipped it would leave 7.
  players[1].ammo[0] = 40;
  ExpectInts({{"Ord(PlayerInGame(0))", 1},        {"Ord(PlayerInGame(1))", 0},      {"Ord(PlayerInGame(4))", 0},
              {"Ord(PlayerInGame(-1))", 0},       {"GetPlayerAmmo(1, 0)", 0},       {"GetPlayerActor(1)", 0x7FFFFFFF},
              {"GetPlayerActor(-1)", 0x7FFFFFFF}, {"GetPlayerActor(0)", ship->key}, {"ConsolePlayer", 0}});
  Do("SetPlayerAmmo(1, 0, 7); SetPlayerExtraLight(4, 3);");
  EXPECT_EQ(players[1].ammo[0], 40);
}

// The last usable indexes are 8 for weapons, 5 for keys and cards, 3 for ammo and 5 for powers.
// One past each is ignored on writing and reads as false or 0.
TEST_F(PlayerFunctions, IndexedEntriesTakeOnlyIndexesInRange) {
  Do("SetPlayerHasWeapon(0, 3, true); SetPlayerHasWeapon(0, 3, false); SetPlayerHasWeapon(0, 9, true);"
     " SetPlayerHasWeapon(0, 8, true);");
  EXPECT_EQ(Int("Ord(GetPlayerHasWeapon(0, 3))"), 0);
  EXPECT_EQ(players[0].weaponowned[8], 1);
  EXPECT_EQ(Int("Ord(GetPlayerHasWeapon(0, 9))"), 0);
  // Keys and cards are two sets of functions over the one cards array, so what is set as a key is
  // read back as a card and the other way round.
  Do("SetPlayerHasKey(0, 2, true); SetPlayerHasCard(0, 5, true); SetPlayerHasCard(0, 6, true);");
  EXPECT_EQ(players[0].cards[2], 1);
  EXPECT_EQ(players[0].cards[5], 1);
  EXPECT_EQ(Int("Ord(GetPlayerHasCard(0, 2)) + Ord(GetPlayerHasKey(0, 5)) + Ord(GetPlayerHasKey(0, 6))"), 2);
  Do("SetPlayerHasKey(0, 2, false);");
  EXPECT_EQ(players[0].cards[2], 0);
  // The ammo count is stored as given, with no lower bound, so the sum below is -5 + 0.
  Do("SetPlayerAmmo(0, 0, -5); SetPlayerAmmo(0, 4, 9); SetPlayerPowerTicks(0, 5, 350); SetPlayerPowerTicks(0, 6, 1);");
  EXPECT_EQ(players[0].ammo[0], -5);
  EXPECT_EQ(Int("GetPlayerAmmo(0, 0) + GetPlayerAmmo(0, 4)"), -5);
  EXPECT_EQ(players[0].powers[5], 350);
  EXPECT_EQ(Int("GetPlayerPowerTicks(0, 5) + GetPlayerPowerTicks(0, 6)"), 350);
}

TEST_F(PlayerFunctions, MessagesLightAndView) {
  // The message is cut to 255 characters, and a negative extra light is kept.
  Do("SetPlayerMessage(0, StringOfChar('m', 300)); SetPlayerExtraLight(0, -3);");
  EXPECT_EQ(std::string(players[0].message), std::string(255, 'm'));
  EXPECT_EQ(Str("GetPlayerMessage(0)"), std::string(255, 'm'));
  EXPECT_EQ(Int("GetPlayerExtraLight(0)"), -3);
  players[0].viewz = 41 * U;
  players[0].viewheight = 40 * U;
  EXPECT_EQ(Int("GetPlayerViewZ(0) - GetPlayerViewHeight(0)"), U);
  // The second call names a player who is not in the game and must do nothing.
  Do("PlayerFaceMobj(0, " + K(monster) + ", 10); PlayerFaceMobj(1, " + K(monster) + ", 10);");
  EXPECT_EQ(players[0].facetox, monster->x);
  EXPECT_EQ(players[0].facetotics, 10);
  players[0].facetotics = 0;
  // The ticks are cleared first, so the 5 of the call with the invalid actor would show if it were
  // taken.
  Do("PlayerFaceMobj(0, " + K(monster) + ", 0); PlayerFaceMobj(0, ACTOR_INVALID, 5);");
  EXPECT_EQ(players[0].facetotics, 0);
}

using GameFunctions = GameApiTest;

// Reading asks whether a player in the game has the objective. Slot 2 has it but is not playing,
// so the answer is false until the setter marks player 0, and the setter passes over slot 1 as
// well.
TEST_F(GameFunctions, SecondaryObjectivesCountPlayersInTheGame) {
  players[2].secondaryobjective = 1;
  EXPECT_EQ(Int("Ord(GetSecondaryObjective)"), 0);
  Do("SetSecondaryObjective(true);");
  EXPECT_EQ(players[0].secondaryobjective, 1);
  EXPECT_EQ(players[1].secondaryobjective, 0);
  EXPECT_EQ(Int("Ord(GetSecondaryObjective)"), 1);
  Do("SetHasSecondaryObjective(true);");
  // Whether the level has a secondary objective is a flag of the level, apart from the players'
  // own marks.
  EXPECT_TRUE(LevelHasAction29);
  EXPECT_EQ(Int("Ord(GetHasSecondaryObjective)"), 1);
  Do("SetHasSecondaryObjective(false);");
  EXPECT_FALSE(LevelHasAction29);
}

// The counters live outside the test so that the hook lambdas can reach them without a capture.
// They outlast one run, so the test zeroes them first.
int exits = 0, secretexits = 0;

TEST_F(GameFunctions, ExitsQuakesAndTheGameState) {
  exits = secretexits = 0;
  // The hooks are global. They are put back right after the script has run, before the checks, so
  // that no later test counts into these variables.
  const gameflowhooks_t saved = G_FlowHooks;
  G_FlowHooks.CompleteLevel = [] { exits++; };
  G_FlowHooks.CompleteLevelSecret = [] { secretexits++; };
  // One normal exit and two secret ones give different counts, which shows the two hooks are not
  // swapped.
  Do("G_ExitLevel; G_SecretExitLevel; G_SecretExitLevel;");
  G_FlowHooks = saved;
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(secretexits, 2);
  playeringame[3] = true;
  // The time is kept in 16.16 fixed point: 35 * 65536 = 2293760. Players 0 and 3 are in the game
  // and shake, player 1 is not.
  Do("GlobalEarthQuake(35);");
  for (int32_t i : {0, 3}) {
    EXPECT_EQ(players[i].quaketime, 2293760) << i;
    EXPECT_EQ(players[i].quakestrength, 65536) << i;
  }
  EXPECT_EQ(players[1].quaketime, 0);
  EXPECT_EQ(Str("_GAME"), "Tarno");
  gameskill = sk_hard;
  gameepisode = 2;
  gamemap = 7;
  // The three values are packed into one number: 3 * 100 + 2 * 10 + 7 = 327.
  EXPECT_EQ(Int("GameSkill * 100 + GameEpisode * 10 + GameMap"), 327);
}

bool held[256];
// There is no range check here, so a key such as 256 or -1 has to be turned down before the hook
// is called.
bool Held(int32_t key) { return held[key]; }

using InputFunctions = GameApiTest;

TEST_F(InputFunctions, LiveInputOnlyInASingleGameWithoutDemos) {
  held[65] = held[1] = true;
  // One function stands in for keyboard, mouse and joystick, so slot 1 counts as held for both
  // button functions.
  PS_InputHooks = {Held, Held, Held};
  EXPECT_EQ(Int("Ord(gamekeydown(65)) + Ord(mousebuttons(1)) + Ord(joybuttons(1))"), 3);
  EXPECT_EQ(Int("Ord(gamekeydown(256)) + Ord(gamekeydown(-1)) + Ord(mousebuttons(3)) + Ord(joybuttons(12))"), 0);
  // Three bindings in one number: 98 for key_plasmabomb, 174 for key_right and 0 for mousebfire.
  EXPECT_EQ(Int("key_plasmabomb * 1000000 + key_right * 1000 + mousebfire"), 98174000);
  EXPECT_EQ(Int("joyblright"), 7);
  // Each flag is raised alone and lowered again, so each must block input by itself. The key
  // binding also reads 0 then, not its 174.
  for (bool* flag : {&demorecording, &demoplayback, &config_netgame}) {
    *flag = true;
    EXPECT_EQ(Int("Ord(gamekeydown(65)) + Ord(mousebuttons(1)) + key_right"), 0);
    *flag = false;
  }
  held[65] = held[1] = false;
}

TEST_F(InputFunctions, NoHooksReadsNothingHeld) {
  EXPECT_EQ(Int("Ord(gamekeydown(65)) + Ord(mousebuttons(0)) + Ord(joybuttons(0))"), 0);
}

using GeometryFunctions = GameApiTest;

TEST_F(GeometryFunctions, DistancesAnglesAndPoints) {
  // The distance is the longer side plus half the shorter: for 3 and 4 units, 262144 + 98304 =
  // 360448, or 5.5 units. A line index of -1 or NumLines gives side 0.
  ExpectInts({{"P_AproxDistance(196608, 262144)", 360448},
              {"P_PointOnLineSide(0, 0, -1) + P_PointOnLineSide(0, 0, " + std::to_string(NumLines) + ")", 0},
              {"P_PointOnLineSide(300 * FRACUNIT, 10 * FRACUNIT, 6)", P_PointOnLineSide(300 * U, 10 * U, Lines[6])},
              {"R_PointToAngle2(0, 0, 3 * FRACUNIT, 100 * FRACUNIT)", R_PointToAngle2(0, 0, 3 * U, 100 * U)},
              {"R_PointInSector(300 * FRACUNIT, 100 * FRACUNIT)", 1},
              {"R_PointInSector(10 * FRACUNIT, 100 * FRACUNIT)", 0},
              {"R_PointInSubSector(300 * FRACUNIT, 100 * FRACUNIT)", 1}});
}

// The view point is the console player's ship when the call runs, whatever
// the renderer last drew.
TEST_F(GeometryFunctions, ViewFunctionsMeasureFromTheConsolePlayersShip) {
  // The ship stands at (64, 64). The point straight above it is 100 units away, and the one due
  // east lies at angle 0.
  ExpectInts({{"R_PointToAngle(70 * FRACUNIT, 164 * FRACUNIT)", R_PointToAngle2(64 * U, 64 * U, 70 * U, 164 * U)},
              {"R_PointToDist(64 * FRACUNIT, 164 * FRACUNIT)", 100 * U},
              {"R_PointToAngle(164 * FRACUNIT, 64 * FRACUNIT)", 0}});
}

}  // namespace
