// The game constants every script gets with SYSTEM, the game classes and
// the six global objects.
#include <gtest/gtest.h>

#include <cmath>

#include "gameapi_fixture.h"
#include "scripting/psg_register.h"
#include "scripting/sc_statenames.h"

namespace {

using GameConstants = GameApiTest;

TEST_F(GameConstants, ValuesByName) {
  // The flag constants are numbers for CheckActorFlag and its relatives, not masks: MF_SHOOTABLE
  // is 2 for bit 2, and MF_EX_TRANSPARENT is 64 for the first bit of flags_ex. ANG1 is rounded
  // down, so 360 of them make 4294967040, which is 256 short of a full turn.
  ExpectInts({
      {"MF_SHOOTABLE", 2},
      {"MF_MISSILE", 16},
      {"MF_COUNTKILL", 22},
      {"MF_EX_TRANSPARENT", 64},
      {"MF2_EX_CUSTOMDROPITEM", 113},
      {"MF3_EX_USEALTDAMAGE", 155},
      {"MF4_EX_NEVERFINISHSOUND", 161},
      {"S_NULL", 0},
      {"MT_PLAYER", 0},
      {"MT_DOGS", 149},
      {"MAXPLAYERS", 4},
      {"sk_nightmare", 4},
      {"NUMCARDS", 6},
      {"wp_superepc", 8},
      {"NUMWEAPONS", 9},
      {"mrs_subtract", 3},
      {"NUMAMMO", 4},
      {"NUMPOWERS", 6},
      {"ONFLOORZ", -2147483648LL},
      {"FLOORZ", -2147483648LL},
      {"ONCEILINGZ", 2147483647},
      {"ONFLOATZ", 2147483646},
      {"TICRATE", 35},
      {"FRACUNIT", 65536},
      {"EDITORNUMBER_UNKNOWN", -1},
      {"ACTOR_INVALID", 0x7FFFFFFF},
      {"LIGHTLEVEL_INVALID", 0x7FFFFFFF},
      {"ANG1", 11930464},
      {"ANG90 + ANG90 - ANG180", 0},
      {"LongWord(ANG1 * 360)", 4294967040LL},
      {"ANG355", 0xFC71C713LL},
      {"ANGLE_MAX", 0xFFFFFFFFLL},
      {"DIR256TOANGLESHIFT", 11},
      {"FINEMASK", 8191},
      {"FORCEFIELD_MASK", 1024},
      {"CGENFLOORBASE", 24576},
      {"CGENCRUSHERBASE", 12160},
      {"LockedKey", 0x1C0},
      {"gen_FloorTarget", 0x380},
      {"Actors[ACTOR_INVALID].Health", 0},
      {"Ord(ANG90 + ANG90 = ANG180)", 1},
  });
  EXPECT_EQ(Real("D_PI"), 3.141592657);
  // Half a turn is 2 to the power 31 in angle units, so the factor is the script's own value of pi
  // divided by that.
  EXPECT_EQ(Real("ANGLE_T_TO_RAD"), std::ldexp(3.141592657, -31));
}

TEST_F(GameConstants, EverySynonymOfAStateNamesItsIndex) {
  // One entry may list several names divided by commas; they all become constants with the same
  // index.
  const int32_t state = StateNames->Add("S_GLOW3, S_GLOW_FLY");
  EXPECT_EQ(Int("S_GLOW3"), state);
  EXPECT_EQ(Int("S_GLOW_FLY"), state);
}

// Duplicate and malformed names would make every script fail to compile.
TEST_F(GameConstants, DoubledAndMalformedNamesAreLeftOut) {
  const int32_t first = StateNames->Add("S_TWICE");
  // The name is taken for the second time, so the constant keeps the index of the first entry.
  StateNames->Add("S_TWICE");
  // A name with a space in it, one that starts with a digit, and the empty one after the last
  // comma.
  StateNames->Add("S BROKEN, 9LIVES, ");
  // Getting any value at all shows that the script still compiles with these entries in the table.
  EXPECT_EQ(Int("S_TWICE"), first);
  const std::string text = PS_GameConstantsText();
  EXPECT_EQ(text.find("S BROKEN"), std::string::npos);
  EXPECT_EQ(text.find("9LIVES"), std::string::npos);
}

TEST_F(GameConstants, ShootableTestsTheCurrentActorsBit) {
  ps_currentactor = monster;
  // Only the shootable bit is set at this point, so the sum is 1 + 0.
  EXPECT_EQ(Int("Ord(CheckActorFlag(Actor, MF_SHOOTABLE)) + Ord(CheckActorFlag(Actor, MF_EX_TRANSPARENT))"), 1);
  monster->flags_ex |= 1;
  EXPECT_EQ(Int("Ord(CheckActorFlag(Actor, MF_EX_TRANSPARENT))"), 1);
}

TEST_F(GameConstants, TheSixGlobalsAreBoundAfterEveryLoad) {
  // Each evaluation loads a script anew, so the second pass shows that the six globals are bound
  // again and not just once.
  for (int run = 0; run < 2; run++)
    EXPECT_EQ(Int("Ord(Actors <> nil) + Ord(Vertexes <> nil) + Ord(Sides <> nil) + Ord(Lines <> nil) +"
                  " Ord(Sectors <> nil) + Ord(MobjInfo <> nil)"),
              6);
}

}  // namespace
