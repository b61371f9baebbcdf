/*
 * Runs the object-spawning console commands as typed text and checks both what they print and what
 * they leave in the level. Each command goes through a helper that captures the console output
 * around it, so an empty string means that nothing was printed. The spawned objects are then
 * looked up by type and compared with the arguments. Refused commands must also leave the object
 * ring empty. Some tests set global game state, such as the screen, the demo flags or the player's
 * object, before the command runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/c_cmds.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "mobj_fixture.h"
#include "world/info_lookup.h"

namespace {

class MobjCommands : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
  }
  std::string Run(const std::string& line) {
    TCapturePrint print;
    C_ExecuteCmd(line);
    return print.Text();
  }
};

TEST_F(MobjCommands, SpawnMobjByEditorNumber) {
  const std::string text = Run("spawnmobj 0 0 FLOATZ 90 3004");
  // 3004 is the editor number; the object it names has type index 1.
  const auto found = OfType(1);
  ASSERT_EQ(found.size(), 1u);
  // Whole degrees are multiplied by 11930464, which is 2^32 / 360 rounded down. 90 degrees
  // therefore ends 64 below ANG90.
  EXPECT_EQ(found[0]->angle, 1073741760u);
  EXPECT_EQ(text, "spawnmobj: mobj 3004 spawned, key=" + std::to_string(found[0]->key) + "\r\n");
}

TEST_F(MobjCommands, SpawnMobjByNameWithItsSpaceAndByAlias) {
  const int32_t soul = Info_GetMobjNumForName("Lost Soul");
  ASSERT_GT(soul, 0);
  // The first 35 characters end just before the key, which differs for each object.
  EXPECT_EQ(Run("spawnmobj 10 20 30 0 Lost Soul").substr(0, 35), "spawnmobj: mobj Lost Soul spawned, ");
  EXPECT_EQ(Run("p_spawnmobj -10 20 CEILINGZ 45 Lost Soul").substr(0, 35), "spawnmobj: mobj Lost Soul spawned, ");
  const auto found = OfType(soul);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->x, 10 * U);
  EXPECT_EQ(found[0]->y, 20 * U);
  EXPECT_EQ(found[0]->z, 30 * U);
  EXPECT_EQ(found[1]->x, -10 * U);
  // CEILINGZ hangs the object with its top at the ceiling, so its height is taken off.
  EXPECT_EQ(found[1]->z, found[1]->ceilingz - found[1]->height);
  EXPECT_EQ(found[1]->angle, 45u * 11930464u);
}

TEST_F(MobjCommands, MessagesOfRefusedAndWrongCommands) {
  struct Case {
    const char* line;
    const char* printed;
  };
  for (const Case c : {
           Case{"spawnmobj", "Usage:\r\n spawnmobj [x y z angle kurnednum/kurnname]\r\n"},
           Case{"spawnmobj 1 2 3 4", "Usage:\r\n spawnmobj [x y z angle kurnednum/kurnname]\r\n"},
           Case{"summon", "Usage:\r\n summon kurnednum/kurnname\r\n"},
           Case{"spawnmobj 0 0 0 0 0", "Unknown mobj 0\r\n"},
           Case{"spawnmobj 0 0 0 0 No Such Thing", "Unknown mobj No Such Thing\r\n"},
           Case{"spawnmobj 0 0 0 0 31999", "Unknown mobj 31999\r\n"},
       }) {
    EXPECT_EQ(Run(c.line), c.printed) << c.line;
  }
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(MobjCommands, RefusedOutsideAPlainLevel) {
  const std::string refused = "You can't specify the command at this time.\r\n";
  struct Case {
    gamescreen_t screen;
    bool playback, recording, netgame;
  };
  // Each case breaks one condition and leaves the others as a plain level has them, so every
  // condition must refuse by itself.
  for (const Case c : {Case{GS_BRIEFING, false, false, false}, Case{GS_LEVEL, true, false, false},
                       Case{GS_LEVEL, false, true, false}, Case{GS_LEVEL, false, false, true}}) {
    gamescreen = c.screen;
    demoplayback = c.playback;
    demorecording = c.recording;
    config_netgame = c.netgame;
    EXPECT_EQ(Run("spawnmobj 0 0 0 0 3004"), refused);
    EXPECT_EQ(Run("summon 3004"), refused);
  }
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(MobjCommands, SummonInFrontOfThePlayer) {
  EXPECT_EQ(Run("summon 3004"), "") << "no console player object: nothing";
  EXPECT_EQ(RingCount(), 0);

  mobj_t* ship = Spawn(MT_PLAYER, ONFLOORZ, 100 * U, 100 * U);
  // 135 degrees faces north-west, so the object must appear at a smaller x and a larger y than the
  // player.
  ship->angle = ANG90 + ANG45;
  players[0].mo = ship;
  const std::string text = Run("summon Lost Soul");
  const int32_t soul = Info_GetMobjNumForName("Lost Soul");
  const auto found = OfType(soul);
  ASSERT_EQ(found.size(), 1u);
  // Both radii plus 32 units, so the new object does not overlap the player.
  const fixed_t distance = mobjinfo[soul].Radius + mobjinfo[MT_PLAYER].Radius + 32 * U;
  const int32_t fine = static_cast<int32_t>(ship->angle >> ANGLETOFINESHIFT);
  EXPECT_EQ(found[0]->x, 100 * U + FixedMulFloor(distance, FineCosineTable[fine]));
  EXPECT_EQ(found[0]->y, 100 * U + FixedMulFloor(distance, FineSineTable[fine]));
  EXPECT_LT(found[0]->x, 100 * U);
  EXPECT_GT(found[0]->y, 100 * U);
  EXPECT_EQ(found[0]->angle, ship->angle);
  EXPECT_EQ(text, "summon: mobj Lost Soul spawned, key=" + std::to_string(found[0]->key) + "\r\n");
  EXPECT_EQ(Run("summon 0"), "Unknown mobj 0\r\n");
}

TEST_F(MobjCommands, InitMakesTheKeyIndexAndShutDownFreesIt) {
  MObj_ShutDown();
  EXPECT_EQ(MobjList, nullptr);
  MObj_Init();
  EXPECT_NE(MobjList, nullptr);
  EXPECT_TRUE(C_CmdExists("spawnmobj"));
  EXPECT_TRUE(C_CmdExists("p_spawnmobj"));
  EXPECT_TRUE(C_CmdExists("summon"));
  const int32_t count = C_CmdCount();
  // A second start with no shutdown in between must not add the commands again.
  MObj_Init();
  EXPECT_EQ(C_CmdCount(), count) << "registered once";
}

}  // namespace
