/*
 * Feeds made-up key, mouse and joystick events to G_HandleEvent and checks the ticcmd_t that
 * G_MakeTicCommand builds from them. Key and button state lives in globals between the two calls,
 * so a key stays held over many commands until its up event or G_ResetInput. Several results
 * depend on how many commands were built since a press, so the number and order of Build calls
 * matter as much as the events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/net_fixture.h"
#include "world/p_player.h"

namespace {

// Puts a live player 0 into a level with energy to spend and autorun off, so the expected speeds
// are the walking ones unless a test changes that. The players are global and are wiped both
// before and after a test.
class TicCommandTest : public TNetTest {
 protected:
  void SetUp() override {
    TNetTest::SetUp();
    gamescreen = GS_LEVEL;
    playeringame[0] = true;
    for (player_t& p : players) p = player_t{};
    players[0].energy = 100;
    players[0].playerstate = PST_LIVE;
    autorunmode = 0;
  }
  void TearDown() override {
    for (player_t& p : players) p = player_t{};
    TNetTest::TearDown();
  }
  static bool Down(int32_t key) { return G_HandleEvent({ev_keydown, key, 0, 0}); }
  static bool Up(int32_t key) { return G_HandleEvent({ev_keyup, key, 0, 0}); }
  static bool Mouse(int32_t buttons, int32_t dx, int32_t dy = 0) {
    return G_HandleEvent({ev_mouse, buttons, dx, dy});
  }
  // Advances maketic after building, so successive calls stand for successive tics.
  static ticcmd_t Build() {
    ticcmd_t cmd;
    G_MakeTicCommand(cmd);
    maketic++;
    return cmd;
  }
  // The value of one field over `n` commands.
  template <class F>
  static std::vector<int32_t> Over(int32_t n, F field) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < n; i++) values.push_back(field(Build()));
    return values;
  }
};

TEST_F(TicCommandTest, NothingHeldIsTheEmptyCommand) {
  // The command takes its check value from the slot that maketic selects, here 3; all other fields
  // must be zero.
  consistancy[0][3] = 0x1234;
  maketic = 3;
  const ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.consistancy, 0x1234);
  ticcmd_t empty{};
  empty.consistancy = 0x1234;
  EXPECT_TRUE(cmd == empty);
}

// The hold time grows by ticrepeat per command, and the turn is slow while it is below 6. With
// ticrepeat 1 the sixth command is the first fast one; with 2 the hold runs 2, 4, 6, so it is the
// third. Right is negative.
TEST_F(TicCommandTest, TurningStartsSlow) {
  auto turn = [](const ticcmd_t& c) { return int32_t{c.angleturn}; };
  struct {
    const char* name;
    int32_t key;
    bool run;
    int32_t repeat;
    std::vector<int32_t> expected;
  } cases[] = {
      {"right", key_right, false, 1, {-320, -320, -320, -320, -320, -640, -640}},
      {"left running", key_left, true, 1, {320, 320, 320, 320, 320, 1280}},
      {"ticrepeat 2", key_right, false, 2, {-320, -320, -640}},
  };
  for (const auto& c : cases) {
    G_ResetInput();
    ticrepeat = c.repeat;
    Down(c.key);
    if (c.run) Down(key_speed);
    EXPECT_EQ(Over(static_cast<int32_t>(c.expected.size()), turn), c.expected) << c.name;
  }
  // Letting go starts the slow turn again.
  G_ResetInput();
  ticrepeat = 1;
  Down(key_left);
  // Six commands bring the turn to its fast rate. One command is then built with the key up before
  // it is pressed again, and the turn is back at 320.
  Over(6, turn);
  Up(key_left);
  Build();
  Down(key_left);
  EXPECT_EQ(Build().angleturn, 320);
}

// Negative looks are stored wrapped to the width of their field: down is 4096 - 256 = 3840, then
// 4096 - 512 = 3584, and right is 16 - 1 = 15, then 16 - 2 = 14. The values 2048 and 8 ask for the
// centre. The step doubles at the sixth command, as in turning.
TEST_F(TicCommandTest, LookingUpDownAndSideways) {
  auto look = [](const ticcmd_t& c) { return int32_t{c.look}; };
  auto side = [](const ticcmd_t& c) { return int32_t{c.lookleftright}; };
  struct {
    const char* name;
    int32_t key;
    bool updown;
    std::vector<int32_t> expected;
  } cases[] = {
      {"up", key_lookup, true, {256, 256, 256, 256, 256, 512}},
      {"down", key_lookdown, true, {3840, 3840, 3840, 3840, 3840, 3584}},
      {"centre", key_lookcenter, true, {2048, 2048}},
      {"right", key_lookright, false, {15, 15, 15, 15, 15, 14}},
      {"left", key_lookleft, false, {1, 1, 1, 1, 1, 2}},
      {"forward", key_lookforward, false, {8, 8}},
  };
  for (const auto& c : cases) {
    G_ResetInput();
    Down(c.key);
    // The unary plus turns both lambdas into plain function pointers, giving the two branches one
    // common type.
    EXPECT_EQ(Over(static_cast<int32_t>(c.expected.size()), c.updown ? +look : +side), c.expected)
        << c.name;
  }
  // Without zaxisshift nothing looks up or down.
  G_ResetInput();
  zaxisshift = false;
  Down(key_lookup);
  EXPECT_EQ(Build().look, 0);
}

TEST_F(TicCommandTest, AfterburnerNeedsEnergyAndMotion) {
  Down(key_afterburner);
  Down(key_up);
  Down(key_right);
  ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.buttons2, BT2_AFTERBURNER);
  EXPECT_EQ(cmd.forwardmove, 70);
  // This makes seven commands in all, past the sixth, where an ordinary turn would have gone up to
  // 640.
  for (int i = 0; i < 6; i++) cmd = Build();
  EXPECT_EQ(cmd.angleturn, -320);  // the slow turn, held or not

  players[0].energy = 4;
  cmd = Build();
  EXPECT_EQ(cmd.buttons2, 0);
  EXPECT_EQ(cmd.forwardmove, 36);

  players[0].energy = 5;
  Up(key_up);
  cmd = Build();
  EXPECT_EQ(cmd.buttons2, 0);  // turning alone is no motion
  EXPECT_EQ(cmd.forwardmove, 0);
}

TEST_F(TicCommandTest, MovesAddUpAndAreClamped) {
  Down(key_up);
  Mouse(1 << mouseb_forward, 0);
  EXPECT_EQ(Build().forwardmove, 50);  // 36 + 36, at most G_MaxMove (0)
  EXPECT_EQ(G_MaxMove(0), 50);
  EXPECT_EQ(G_MaxMove(1), 50);
  EXPECT_EQ(G_MaxMove(2), 70);

  G_ResetInput();
  // With strafe held the right key moves sideways instead of turning, so it adds to the
  // straferight key and angleturn stays 0.
  Down(key_strafe);
  Down(key_right);
  Down(key_straferight);
  Down(key_speed);
  const ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.sidemove, 50);  // 42 + 42 clamped
  EXPECT_EQ(cmd.angleturn, 0);

  G_ResetInput();
  Down(key_down);
  // Autorun swaps the meaning of the speed key: without it the player runs, with it he walks.
  autorunmode = 1;
  EXPECT_EQ(Build().forwardmove, -50);
  Down(key_speed);
  EXPECT_EQ(Build().forwardmove, -36);
}

// A weapon is stored as its number shifted left by 3, plus 4: weapon 3 gives 24 + 4 = 0x1C. Weapon
// 1 beats 6 although 6 was pressed first, so the order of the keys decides, not that of the
// presses. A save replaces the whole byte: 0x80 + 2 + (5 << 2) = 0x96.
TEST_F(TicCommandTest, ButtonsAndTheSpecialByte) {
  struct {
    const char* name;
    std::vector<int32_t> keys;
    bool save;
    int32_t expected;
  } cases[] = {
      {"fire", {key_fire}, false, 1},
      {"use", {key_use}, false, 2},
      {"weapon 3", {key_weapon3}, false, 0x1C},
      {"first weapon key wins", {key_weapon6, key_weapon1}, false, 0x0C},
      {"save wins over a weapon", {key_weapon3}, true, 0x96},
  };
  for (const auto& c : cases) {
    G_ResetInput();
    for (int32_t key : c.keys) Down(key);
    savebutton = c.save;
    savebuttonslot = 5;
    EXPECT_EQ(Build().buttons, c.expected) << c.name;
    EXPECT_FALSE(savebutton);
  }
  G_ResetInput();
  Down(key_plasmabomb);
  EXPECT_EQ(Build().buttons2, BT2_PLASMABOMB);
  saveslot10 = true;
  // Building a command uses up the request, so the next one carries 0.
  EXPECT_EQ(Build().savegame, 1);
  EXPECT_EQ(Build().savegame, 0);
}

TEST_F(TicCommandTest, PauseComesOnceInTenTics) {
  StartClock();
  AdvanceTics(1);
  Down(255);
  EXPECT_EQ(Build().buttons, 0x81);
  EXPECT_EQ(Build().buttons, 0);
  // A press that comes too early is kept, not dropped, and goes out once more than ten tics have
  // passed since the last pause.
  Down(255);
  AdvanceTics(10);  // at the tic + 10: not yet
  EXPECT_EQ(Build().buttons, 0);
  AdvanceTics(1);
  EXPECT_EQ(Build().buttons, 0x81);  // the waiting press
  EXPECT_EQ(Build().buttons, 0);
}

TEST_F(TicCommandTest, MouseMotionIsScaledTurnedAndLeftOver) {
  Mouse(0, -10);
  EXPECT_EQ(G_MouseX(), -10);
  // Turning is 8 times the motion. Building leaves a quarter of the motion behind for the next
  // command.
  EXPECT_EQ(Build().angleturn, -80);
  EXPECT_EQ(G_MouseX(), -2);  // -10 div 4 toward zero
  Up(0);                      // any handled event halves it first
  EXPECT_EQ(G_MouseX(), -1);

  G_ResetInput();
  mouse_sensitivity = 3;
  Mouse(0, -7);
  EXPECT_EQ(G_MouseX(), -5);
  mouse_sensitivity = 5;
  mouse_sensitivityx = 10;
  // Sensitivity is applied as an event arrives, so the older motion keeps the scale it came in
  // with.
  Mouse(0, 3);  // -5 halved to -2, then + 3 x 10 div 10 x 10 div 5
  EXPECT_EQ(G_MouseX(), -2 + 6);

  G_ResetInput();
  mouse_sensitivityx = 5;
  Down(key_strafe);
  Mouse(0, 4);
  EXPECT_EQ(Build().sidemove, -8);
  invertmouseturn = true;
  // The reset also lets go of the strafe key, so the same motion turns again, now with its sign
  // reversed.
  G_ResetInput();
  Mouse(0, 4);
  EXPECT_EQ(Build().angleturn, -32);
}

// Motion counts 16 times: 10 gives 160, while 200 would give 3200 and stops at 1024. Inverted, the
// limit is -1024, stored as 4096 - 1024.
TEST_F(TicCommandTest, MouseLookIsClampedInItsDirection) {
  invertmouselook = false;
  Mouse(0, 0, 10);
  EXPECT_EQ(Build().look, 160);
  G_ResetInput();
  Mouse(0, 0, 200);
  EXPECT_EQ(Build().look, 1024);
  G_ResetInput();
  invertmouselook = true;
  Mouse(0, 0, 200);
  EXPECT_EQ(Build().look, 4096 - 1024);
}

TEST_F(TicCommandTest, WithoutUseMouseEventsClearTheMouse) {
  Mouse(7, 40);
  use_mouse = false;
  Mouse(7, 40);
  EXPECT_EQ(G_MouseX(), 0);
  // Switched back on before building, so the empty command shows that the second event wiped the
  // buttons and motion of the first.
  use_mouse = true;
  const ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.buttons, 0);
  EXPECT_EQ(cmd.forwardmove, 0);

  G_HandleEvent({ev_joystick, 1 << joyb_fire, 1, -1});
  ticcmd_t joy = Build();
  EXPECT_EQ(joy.buttons, BT_ATTACK);
  EXPECT_EQ(joy.forwardmove, 36);
  EXPECT_EQ(joy.angleturn, -320);
  use_joystick = false;
  G_HandleEvent({ev_joystick, 1 << joyb_fire, 1, -1});
  joy = Build();
  EXPECT_EQ(joy.buttons, 0);
  EXPECT_EQ(joy.forwardmove, 0);
}

// Use appears in the first command of the second press and not in those that follow while the
// button stays down.
TEST_F(TicCommandTest, DoubleClickOfTheForwardButtonIsUse) {
  auto use = [](const ticcmd_t& c) { return (c.buttons & BT_USE) ? 1 : 0; };
  const int32_t forward = 1 << mouseb_forward;
  Over(25, use);  // a rest
  Mouse(forward, 0);
  EXPECT_EQ(Over(3, use), (std::vector<int32_t>{0, 0, 0}));
  Mouse(0, 0);
  EXPECT_EQ(Over(3, use), (std::vector<int32_t>{0, 0, 0}));
  Mouse(forward, 0);
  EXPECT_EQ(Over(3, use), (std::vector<int32_t>{1, 0, 0}));

  // An up of more than 20 commands restarts the count.
  Mouse(0, 0);
  Over(3, use);
  Mouse(forward, 0);
  Over(3, use);
  Mouse(0, 0);
  Over(22, use);
  Mouse(forward, 0);
  EXPECT_EQ(Over(3, use), (std::vector<int32_t>{0, 0, 0}));

  // The use key resets it.
  Mouse(0, 0);
  Over(3, use);
  Down(key_use);
  Build();
  // Released before the next click, so that a use bit in the commands below could come from the
  // clicks alone.
  Up(key_use);
  Mouse(forward, 0);
  EXPECT_EQ(Over(3, use), (std::vector<int32_t>{0, 0, 0}));
  Mouse(0, 0);
  Over(3, use);
  Mouse(forward, 0);
  EXPECT_EQ(Over(1, use), (std::vector<int32_t>{1}));
}

TEST_F(TicCommandTest, DoubleClickOfTheStrafeButtonIsUse) {
  auto use = [](const ticcmd_t& c) { return (c.buttons & BT_USE) ? 1 : 0; };
  Over(25, use);
  for (int32_t buttons : {1 << joyb_strafe, 0}) {
    G_HandleEvent({ev_joystick, buttons, 0, 0});
    EXPECT_EQ(Over(3, use), (std::vector<int32_t>{0, 0, 0}));
  }
  G_HandleEvent({ev_joystick, 1 << joyb_strafe, 0, 0});
  EXPECT_EQ(Over(1, use), (std::vector<int32_t>{1}));
}

TEST_F(TicCommandTest, ADeadPlayerNeitherLooksNorFlies) {
  Down(key_lookup);
  Down(key_lookleft);
  Down(key_flyup);
  Down(key_flydown);
  ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.look, 256);
  EXPECT_EQ(cmd.lookleftright, 1);
  EXPECT_EQ(cmd.flyup, 1);
  EXPECT_EQ(cmd.flydown, 1);
  // The keys stay held from here on, so the zeros below come from the jump setting and from the
  // player's death.
  allowplayerjumps = false;
  EXPECT_EQ(Build().flyup, 0);
  players[0].playerstate = PST_DEAD;
  cmd = Build();
  EXPECT_EQ(cmd.look, 0);
  EXPECT_EQ(cmd.lookleftright, 0);
  EXPECT_EQ(cmd.flydown, 0);
}

// A key or button press is reported as handled, while bare motion and a key release are not. None
// of them reaches the held state.
TEST_F(TicCommandTest, OnTheTitlePageInputOpensTheMenuInstead) {
  gamescreen = GS_TITLEPAGE;
  EXPECT_TRUE(Down(key_up));
  EXPECT_TRUE(Mouse(1, 30));
  EXPECT_FALSE(Mouse(0, 30));
  EXPECT_FALSE(Up(key_up));
  const ticcmd_t cmd = Build();
  EXPECT_EQ(cmd.forwardmove, 0);
  EXPECT_EQ(G_MouseX(), 0);
  // A pending request, or the single demo, lets the input through.
  gamerequest = ga_newgame;
  Down(key_up);
  EXPECT_EQ(Build().forwardmove, 36);
  // In a level, demo playback ignores it.
  G_ResetInput();
  gamerequest = ga_nothing;
  gamescreen = GS_LEVEL;
  demoplayback = true;
  Down(key_up);
  EXPECT_EQ(Build().forwardmove, 0);
}

// The step from 0 goes to 2, past the absent player 1, and then wraps round. Deathmatch blocks the
// switch, but a single demo allows it even then.
TEST_F(TicCommandTest, F12CyclesTheDisplayPlayerAmongThoseInTheGame) {
  playeringame[2] = true;
  consoleplayer = displayplayer = 0;
  Down(216);
  EXPECT_EQ(displayplayer, 2);
  Down(216);
  EXPECT_EQ(displayplayer, 0);
  deathmatch = 1;
  Down(216);
  EXPECT_EQ(displayplayer, 0);
  singledemo = true;
  Down(216);
  EXPECT_EQ(displayplayer, 2);
}

// Bit 11 is the highest set in 0xFFF, so button 12 lies just past it. Key 44 is what 300 would
// become if cut to 8 bits (300 - 256), so a wrapped lookup would show up as fire.
TEST_F(TicCommandTest, BindingsOffTheTablesAreNeverHeld) {
  key_fire = 300;
  mouseb_fire = -1;
  joyb_fire = 12;
  Mouse(7, 0);
  G_HandleEvent({ev_joystick, 0xFFF, 0, 0});
  Down(44);
  EXPECT_EQ(Build().buttons & BT_ATTACK, 0);
}

}  // namespace
