// The actions that reach players: messages and the shaking view.
#include <gtest/gtest.h>

#include <string>

#include "action_fixture.h"

namespace {

class MessageActions : public TActionTest {};

// A ship's message goes to its own player; an object without a player passes it to its target's. A
// target that has no player leaves the old text in place.
TEST_F(MessageActions, PlayerMessageGoesToTheActorsOrItsTargetsPlayer) {
  mobj_t* ship = Ship(0, 100 * U, 100 * U);
  P_SetMobjState(ship, ActionState(A_PlayerMessage, "(\"Shields\", down, 50)", -1));
  EXPECT_STREQ(players[0].message, "Shields down 50");

  mobj_t* mo = Spawn(monster);
  mo->target = ship;
  P_SetMobjState(mo, ActionState(A_PlayerMessage, "(Behind you)", -1));
  EXPECT_STREQ(players[0].message, "Behind you");

  mo->target = Spawn(monster);
  P_SetMobjState(mo, ActionState(A_PlayerMessage, "(lost)", -1));
  EXPECT_STREQ(players[0].message, "Behind you");
}

// The joined text has 200 + 1 + 200 = 401 characters, so the cut keeps the first word, the space
// and 54 letters of the second.
TEST_F(MessageActions, PlayerMessageIsCutTo255Characters) {
  mobj_t* ship = Ship(0, 100 * U, 100 * U);
  const std::string word(200, 'a');
  P_SetMobjState(ship, ActionState(A_PlayerMessage, ("(" + word + ", " + word + ")").c_str(), -1));
  EXPECT_EQ(std::string(players[0].message), (word + " " + word).substr(0, 255));
}

TEST_F(MessageActions, GlobalEarthQuakeShakesEveryPresentPlayer) {
  Ship(0, 10 * U, 10 * U);
  Ship(2, 240 * U, 240 * U);
  // Player 1 gets no ship; the preset 7 would reveal a write to an absent player.
  players[1].quaketime = 7;
  P_SetMobjState(Spawn(monster), ActionState(A_GlobalEarthQuake, "(3.0)", -1));
  for (int32_t n : {0, 2}) {
    EXPECT_EQ(players[n].quaketime, 3 * U) << n;
    EXPECT_EQ(players[n].quakestrength, U) << n;
  }
  EXPECT_EQ(players[1].quaketime, 7);
  // It sets, even downward.
  P_SetMobjState(Spawn(monster), ActionState(A_GlobalEarthQuake, "(1.0, 0.5)", -1));
  EXPECT_EQ(players[0].quaketime, U);
  EXPECT_EQ(players[0].quakestrength, U / 2);
}

// The radius is inclusive: 100 still shakes, 101 does not. Strength drops by 318 at 50 units and
// by 1264 at 100, about four times as much for twice the distance, yet under two percent. The time
// does not fade.
TEST_F(MessageActions, LocalEarthQuakeFadesLittleWithDistance) {
  const struct {
    fixed_t dx;
    fixed_t time;
    int32_t strength;
  } cases[] = {{0, 2 * U, 65535}, {50 * U, 2 * U, 65217}, {100 * U, 2 * U, 64271}, {101 * U, 0, 0}};
  for (const auto& c : cases) {
    // The action does not lower a running quake, so the values of the last round are wiped first.
    players[0] = {};
    mobj_t* ship = Ship(0, 20 * U + c.dx, 64 * U);
    mobj_t* mo = Spawn(monster, ONFLOORZ, 20 * U, 64 * U);
    P_SetMobjState(mo, ActionState(A_LocalEarthQuake, "(2.0, 1.0, 100)", -1));
    EXPECT_EQ(players[0].quaketime, c.time) << c.dx;
    EXPECT_EQ(players[0].quakestrength, c.strength) << c.dx;
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

// The ship hovers straight above the actor, so their distance is height alone: 60 is outside a
// radius of 50 but inside 70.
TEST_F(MessageActions, LocalEarthQuakeNeverLowersAndCountsHeight) {
  Ship(0, 64 * U, 64 * U, 60 * U);
  players[0].quaketime = 5 * U;
  players[0].quakestrength = 70000;
  mobj_t* mo = Spawn(monster, 0, 64 * U, 64 * U);
  P_SetMobjState(mo, ActionState(A_LocalEarthQuake, "(2.0)", -1));
  EXPECT_EQ(players[0].quaketime, 5 * U);
  EXPECT_EQ(players[0].quakestrength, 70000);
  // 60 units up is beyond a radius of 50.
  players[0].quaketime = players[0].quakestrength = 0;
  P_SetMobjState(mo, ActionState(A_LocalEarthQuake, "(2.0, 1.0, 50)", -1));
  EXPECT_EQ(players[0].quaketime, 0);
  P_SetMobjState(mo, ActionState(A_LocalEarthQuake, "(2.0, 2.0, 70)", -1));
  EXPECT_EQ(players[0].quaketime, 2 * U);
  EXPECT_GT(players[0].quakestrength, U);
}

}  // namespace
