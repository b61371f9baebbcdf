/*
 * Runs the joystick side of the input layer against a virtual SDL device. A test attaches the
 * device before Start(), because the layer opens it there and takes its resting position as the
 * centre. It then moves axes and buttons through its own handle and polls. The joystick event
 * follows the mouse event as "j" with the button bits and the x and y offsets.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/input_fixture.h"

namespace {

// SDL's virtual joystick stands in for a device; the layer opens it as
// joystick 0.
class JoystickTest : public TInputTest {
 protected:
  void SetUp() override {
    TInputTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  // The handle is closed before its device is detached, and both happen before the subsystem
  // quits.
  void TearDown() override {
    TInputTest::TearDown();
    if (device) SDL_JoystickClose(device);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }
  void Attach(SDL_JoystickType type, int axes, int buttons) {
    index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    // The layer opens joystick 0, so the virtual device must be the first one.
    ASSERT_EQ(index, 0) << SDL_GetError();
    device = SDL_JoystickOpen(index);
    ASSERT_NE(device, nullptr) << SDL_GetError();
  }
  void Axes(Sint16 x, Sint16 y, int xaxis = 0, int yaxis = 1) {
    SDL_JoystickSetVirtualAxis(device, xaxis, x);
    SDL_JoystickSetVirtualAxis(device, yaxis, y);
  }
  void Press(int button, bool down) { SDL_JoystickSetVirtualButton(device, button, down); }

  // -1 while nothing is attached; a test that detaches the device itself sets it back, so that
  // TearDown() doesn't detach it again.
  int index = -1;
  SDL_Joystick* device = nullptr;
};

TEST_F(JoystickTest, ButtonsAndOffsetsFromTheCentreReadAtOpening) {
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 14);
  ASSERT_FALSE(SDL_IsGameController(0));
  // Set before Start(), so this off-centre position becomes the zero point.
  Axes(1000, -500);
  EXPECT_EQ(Start(), " Keyboard initialized\r\n Mouse initialized\r\n Joystick initialized\r\n");
  EXPECT_EQ(Poll(), "m0,0,0 j0,0,0");
  for (int button : {0, 3, 11, 12, 13}) Press(button, true);
  Axes(1000 + 20000, -500 - 9000);
  // Buttons 0, 3 and 11 give 1 + 8 + 2048 = 2057.
  EXPECT_EQ(Poll(), "m0,0,0 j2057,20000,-9000");  // buttons 12 and 13 are not reported
  Axes(1000, -500);
  Press(0, false);
  EXPECT_EQ(Poll(), "m0,0,0 j2056,0,0");
}

TEST_F(JoystickTest, OffsetsNearTheCentreArePostedAsZero) {
  struct {
    Sint16 offset;
    int32_t posted;
  } cases[] = {{8191, 0}, {8192, 8192}, {-8191, 0}, {-8192, -8192}, {1, 0}, {30000, 30000}};
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4);
  Start();
  for (const auto& c : cases) {
    Axes(c.offset, c.offset);
    const std::string posted = std::to_string(c.posted);
    EXPECT_EQ(Poll(), "m0,0,0 j0," + posted + "," + posted) << c.offset;
  }
}

TEST_F(JoystickTest, ADetachedDevicePostsNoJoystickEvent) {
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4);
  Start();
  EXPECT_EQ(Poll(), "m0,0,0 j0,0,0");
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  index = -1;
  // Only the joystick event stops; the mouse event goes on.
  EXPECT_EQ(Poll(), "m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
}

TEST_F(JoystickTest, AGameControllerReportsItsLeftStickAndTenButtons) {
  Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
  ASSERT_TRUE(SDL_IsGameController(0));
  Start();
  EXPECT_EQ(Poll(), "m0,0,0 j0,0,0");
  struct {
    SDL_GameControllerButton button;
    int32_t bit;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, 0},           {SDL_CONTROLLER_BUTTON_B, 1},
               {SDL_CONTROLLER_BUTTON_X, 2},           {SDL_CONTROLLER_BUTTON_Y, 3},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
               {SDL_CONTROLLER_BUTTON_BACK, 6},        {SDL_CONTROLLER_BUTTON_START, 7},
               {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8},   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 9}};
  for (const auto& c : cases) {
    Press(c.button, true);
    EXPECT_EQ(Poll(), "m0,0,0 j" + std::to_string(1 << c.bit) + ",0,0") << c.bit;
    Press(c.button, false);
  }
  Press(SDL_CONTROLLER_BUTTON_GUIDE, true);
  Axes(-20000, 16000, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
  SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_RIGHTX, 30000);
  // The guide button has no bit, and the right stick leaves x and y alone.
  EXPECT_EQ(Poll(), "m0,0,0 j0,-20000,16000");
}

}  // namespace
