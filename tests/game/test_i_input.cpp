/*
 * Feeds synthetic SDL key, mouse and window events to the input layer and compares what each poll
 * posts with an expected string. In that string "d" and "u" are a key's press and release with its
 * code, and "m" carries the mouse button bits and the two motions. The mouse event comes last and
 * is posted even when nothing changed, so an empty string means that the layer was silent. The
 * polling tests call Start() first, which leaves the layer posting, then queue changes and poll.
 * One key table serves both the plain translation test and the polling test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/input_fixture.h"

namespace {

// One key on its way through both translations: the SDL scancode and sym go in, virtualkey is the
// value between, and code is what the engine gets.
struct TKeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  int32_t virtualkey;
  int32_t code;  // 0: no event
};

// The AZERTY row pairs the scancode of Q with the sym of A and still expects 65, so for letters
// the sym decides and not the place on the keyboard. Different virtual keys may share a code:
// keypad 8 (104) and Up (38) both end as 173. Rows with code 0 do have a virtual key; it is the
// second step that drops them.
const TKeyCase KEYCASES[] = {
    {"A", SDL_SCANCODE_A, SDLK_a, 65, 97},
    {"AZERTY A", SDL_SCANCODE_Q, SDLK_a, 65, 97},
    {"7", SDL_SCANCODE_7, SDLK_7, 55, 55},
    {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 101, 101},
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 104, 173},
    {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 96, 199},
    {"keypad period", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110, 46},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, 38, 173},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8, 127},
    {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 19, 255},
    {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 44, 217},
    {"grave", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192, 126},
    {"equals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187, 61},
    {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 189, 45},
    {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 188, 44},
    {"backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220, 92},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 112, 187},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, 122, 215},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, 123, 216},
    {"F13", SDL_SCANCODE_F13, SDLK_F13, 124, 124},
    {"F15", SDL_SCANCODE_F15, SDLK_F15, 126, 126},
    {"F16", SDL_SCANCODE_F16, SDLK_F16, 127, 127},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 20, 20},
    {"left GUI", SDL_SCANCODE_LGUI, SDLK_LGUI, 91, 91},
    {"right GUI", SDL_SCANCODE_RGUI, SDLK_RGUI, 92, 92},
    {"Menu", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 93, 93},
    {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186, 0},
    {"apostrophe", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222, 0},
    {"left bracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219, 0},
    {"right bracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221, 0},
    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 144, 0},
    {"Scroll Lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 145, 0},
};

// The two steps are checked apart, so that a failure tells which of them is wrong; the row's name
// goes with it.
TEST(InputTranslation, SDLKeyToVirtualKeyToEngineCode) {
  for (const TKeyCase& c : KEYCASES) {
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    const int32_t virtualkey = I_SDLVirtualKey(key);
    EXPECT_EQ(virtualkey, c.virtualkey) << c.name;
    EXPECT_EQ(I_TranslateKey(virtualkey), c.code) << c.name;
  }
}

class InputPollTest : public TInputTest {};

// Each key is released before the next row begins. Rows such as "A" and "AZERTY A" share virtual
// key 65, and a second press of a key already down would post nothing.
TEST_F(InputPollTest, KeysPostThroughTheTablesAndUntranslatedOnesPostNothing) {
  Start();
  for (const TKeyCase& c : KEYCASES) {
    const std::string code = std::to_string(c.code);
    Key(c.scancode, c.sym, true);
    EXPECT_EQ(Poll(), c.code ? "d" + code + " m0,0,0" : "m0,0,0") << c.name;
    Key(c.scancode, c.sym, false);
    EXPECT_EQ(Poll(), c.code ? "u" + code + " m0,0,0" : "m0,0,0") << c.name;
  }
}

TEST_F(InputPollTest, AHeldKeyPostsOneDownAndItsReleaseOneUp) {
  Start();
  Key(SDL_SCANCODE_A, SDLK_a, true);
  EXPECT_EQ(Poll(), "d97 m0,0,0");
  for (int i = 0; i < 100; i++) {
    Key(SDL_SCANCODE_A, SDLK_a, true);  // the system's repeats
    // ASSERT stops at the first repeat that gets through instead of reporting up to 100 failures.
    ASSERT_EQ(Poll(), "m0,0,0") << i;
  }
  Key(SDL_SCANCODE_A, SDLK_a, false);
  EXPECT_EQ(Poll(), "u97 m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
}

// A release that arrives in the same poll as its press is held back to the next one, so code that
// looks at the key state once per poll can't miss a short tap.
TEST_F(InputPollTest, ATapBetweenTwoPollsIsDownAtOneAndUpAtTheNext) {
  Start();
  Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
  EXPECT_EQ(Poll(), "d32 m0,0,0");
  EXPECT_EQ(Poll(), "u32 m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_LEFT, false);
  // The button's bit is held back together with its key event: still 1 in this poll, 0 in the
  // next.
  EXPECT_EQ(Poll(), "d1 m1,0,0");
  EXPECT_EQ(Poll(), "u1 m0,0,0");
}

TEST_F(InputPollTest, KeysTypedBetweenTwoPollsPostInTheOrderTheyHappened) {
  Start();
  const auto tap = [](SDL_Scancode scancode, SDL_Keycode sym) {
    Key(scancode, sym, true);
    Key(scancode, sym, false);
  };
  tap(SDL_SCANCODE_C, SDLK_c);
  tap(SDL_SCANCODE_A, SDLK_a);
  tap(SDL_SCANCODE_B, SDLK_b);
  tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Poll(), "d99 d97 d98 d13 m0,0,0");
  // The held back releases keep the order of the taps (C, A, B, Enter), not that of the codes.
  EXPECT_EQ(Poll(), "u99 u97 u98 u13 m0,0,0");
  // A letter typed twice counts twice; the second tap's release waits.
  tap(SDL_SCANCODE_L, SDLK_l);
  tap(SDL_SCANCODE_L, SDLK_l);
  // The second press needs the key up first, so the first tap's release is posted between the two
  // presses; only the last release waits.
  EXPECT_EQ(Poll(), "d108 u108 d108 m0,0,0");
  EXPECT_EQ(Poll(), "u108 m0,0,0");
  // Typed twice with the second press still held over the next poll: two
  // presses, and the release when it comes (no third press from the held
  // back release of the first).
  tap(SDL_SCANCODE_O, SDLK_o);
  Key(SDL_SCANCODE_O, SDLK_o, true);
  EXPECT_EQ(Poll(), "d111 u111 d111 m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
  Key(SDL_SCANCODE_O, SDLK_o, false);
  EXPECT_EQ(Poll(), "u111 m0,0,0");
  // Tapped, then pressed again before the next poll.
  tap(SDL_SCANCODE_O, SDLK_o);
  EXPECT_EQ(Poll(), "d111 m0,0,0");
  Key(SDL_SCANCODE_O, SDLK_o, true);
  // The release held back from the earlier poll goes out just before the new press, which would
  // otherwise look like a key that never came up.
  EXPECT_EQ(Poll(), "u111 d111 m0,0,0");
  Key(SDL_SCANCODE_O, SDLK_o, false);
  EXPECT_EQ(Poll(), "u111 m0,0,0");
  // Shift held around a letter stays down until after it, in one poll.
  Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
  tap(SDL_SCANCODE_X, SDLK_x);
  Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
  tap(SDL_SCANCODE_Y, SDLK_y);
  EXPECT_EQ(Poll(), "d16 d182 d120 d121 m0,0,0");
  // Shift's release stands between those of X and Y, as it was typed.
  EXPECT_EQ(Poll(), "u120 u16 u182 u121 m0,0,0");
  // A key held since an earlier poll is let go in its place among the others.
  Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  EXPECT_EQ(Poll(), "d17 d157 m0,0,0");
  tap(SDL_SCANCODE_Z, SDLK_z);
  Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
  // Control went down in an earlier poll, so its release need not wait; Z was pressed in this one,
  // so its release does.
  EXPECT_EQ(Poll(), "d122 u17 u157 m0,0,0");
  EXPECT_EQ(Poll(), "u122 m0,0,0");
}

// A loaded machine can hold a whole typed line up in one frame: every letter
// of 150 taps arrives, in order.
TEST_F(InputPollTest, ALongLineTypedBetweenTwoPollsArrivesWhole) {
  Start();
  std::string downs, ups;
  for (int i = 0; i < 150; i++) {
    const int letter = i % 26;
    // SDL numbers the letters from A to Z without gaps in both its scancodes and its key codes, so
    // one offset serves for both.
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + letter);
    const auto sym = static_cast<SDL_Keycode>(SDLK_a + letter);
    // A key typed again in the same poll lets go of its first tap first.
    if (i >= 26) downs += "u" + std::to_string(97 + letter) + " ";
    Key(scancode, sym, true);
    Key(scancode, sym, false);
    downs += "d" + std::to_string(97 + letter) + " ";
  }
  // 150 taps leave 26 releases for the second poll, one for each letter. They come in the order of
  // the first taps, A to Z, although the last round ended with T.
  for (int letter = 0; letter < 26; letter++) ups += "u" + std::to_string(97 + letter) + " ";
  EXPECT_EQ(Poll(), downs + "m0,0,0");
  EXPECT_EQ(Poll(), ups + "m0,0,0");
}

// 601 changes are more than one poll takes. Taps may be lost, but the last state of each key may
// not: A ends up, B ends down.
TEST_F(InputPollTest, MoreChangesThanOnePollHoldsEndInTheKeysTrueState) {
  Start();
  for (int i = 0; i < 300; i++) {
    Key(SDL_SCANCODE_A, SDLK_a, true);
    Key(SDL_SCANCODE_A, SDLK_a, false);
  }
  Key(SDL_SCANCODE_B, SDLK_b, true);
  const std::string first = Poll();
  // Only the end is compared, because the number of A's taps that get through depends on the
  // poll's limit.
  EXPECT_TRUE(first.ends_with(" d98 m0,0,0")) << first;
  EXPECT_EQ(Poll(), "u97 m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
}

TEST_F(InputPollTest, ModifiersPostTheirKeyThenTheirCodeAndTwoShiftsAreOne) {
  Start();
  Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
  EXPECT_EQ(Poll(), "d16 d182 m0,0,0");
  Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
  EXPECT_EQ(Poll(), "m0,0,0");
  Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
  // The right shift still holds the shared key down, so letting go of the left one posts nothing.
  EXPECT_EQ(Poll(), "m0,0,0");
  Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
  EXPECT_EQ(Poll(), "u16 u182 m0,0,0");
  Key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true);
  EXPECT_EQ(Poll(), "d17 d157 m0,0,0");
  Key(SDL_SCANCODE_LALT, SDLK_LALT, true);
  Key(SDL_SCANCODE_RALT, SDLK_RALT, true);
  EXPECT_EQ(Poll(), "d18 d184 m0,0,0");
}

TEST_F(InputPollTest, MouseButtonsAreKeysAndBitsOfTheMouseEvent) {
  struct {
    Uint8 button;
    // The two extra buttons have key codes but no bit, so the mouse event stays at 0 while they
    // are held.
    int32_t key, bits;
  } cases[] = {{SDL_BUTTON_LEFT, 1, 1},  {SDL_BUTTON_RIGHT, 2, 2}, {SDL_BUTTON_MIDDLE, 4, 4},
               {SDL_BUTTON_X1, 5, 0},    {SDL_BUTTON_X2, 6, 0}};
  Start();
  for (const auto& c : cases) {
    const std::string key = std::to_string(c.key), held = "m" + std::to_string(c.bits) + ",0,0";
    Button(c.button, true);
    EXPECT_EQ(Poll(), "d" + key + " " + held) << key;
    // The key event is posted once, the bit in every poll while the button is held.
    EXPECT_EQ(Poll(), held) << key;
    Button(c.button, false);
    EXPECT_EQ(Poll(), "u" + key + " m0,0,0") << key;
  }
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_MIDDLE, true);
  EXPECT_EQ(Poll(), "d1 d4 m5,0,0");
}

TEST_F(InputPollTest, TheMouseEventCarriesTheNegatedMotionSinceTheLastPoll) {
  Start();
  Motion(3, 1);
  Motion(7, 3);
  // Motions add up between polls and are then negated: -(3 + 7) = -10 and -(1 + 3) = -4. The poll
  // empties the sum, so the next one reports 0.
  EXPECT_EQ(Poll(), "m0,-10,-4");
  EXPECT_EQ(Poll(), "m0,0,0");
  Motion(-5, -2);
  EXPECT_EQ(Poll(), "m0,5,2");
}

// The key pressed before the activation is posted once the suspension is over, since it is still
// held.
TEST_F(InputPollTest, AnActivationSuspendsFifteenPolls) {
  Start();
  Key(SDL_SCANCODE_A, SDLK_a, true);
  Motion(4, 0);
  I_ActivateInput(true);
  for (int i = 1; i <= SUSPENDEDPOLLS; i++) ASSERT_EQ(Poll(), "") << "poll " << i;
  Motion(2, 0);
  EXPECT_EQ(Poll(), "d97 m0,-2,0");  // motion from before the activation is dropped
}

TEST_F(InputPollTest, NothingIsPostedWhileInactiveMinimisedOrShuttingDown) {
  struct {
    const char* name;
    bool activated;
    void (*make)();
  } cases[] = {
      {"before the first activation", false, [] {}},
      {"deactivated", true, [] { I_WindowProc({TWindowEventKind::Deactivate}); }},
      {"minimised", true, [] { I_WindowProc({TWindowEventKind::Minimise}); }},
      {"shutting down", true, [] { I_IsShuttingDown = true; }},
  };
  for (const auto& c : cases) {
    // Each case starts the layer anew, so that no state is left over from the case before.
    I_ResetSystemState();
    {
      TCapturePrint quiet;
      I_InitInput();
    }
    if (c.activated) {
      I_WindowProc({TWindowEventKind::Activate});
      // Uses up the suspension after the activation; otherwise the poll below would be empty for
      // that reason and prove nothing.
      for (int32_t i = 0; i < SUSPENDEDPOLLS; i++) I_PollInput();
    }
    c.make();
    Key(SDL_SCANCODE_A, SDLK_a, true);
    Motion(1, 1);
    EXPECT_EQ(Poll(), "") << c.name;
    I_IsShuttingDown = false;
    I_ShutDownInput();
  }
}

// Presses are noted while the window is minimised. Restoring it starts the same suspension as an
// activation, and the held key follows after it.
TEST_F(InputPollTest, ARestoredWindowPostsTheKeysHeldMeanwhile) {
  Start();
  I_WindowProc({TWindowEventKind::Minimise});
  Key(SDL_SCANCODE_A, SDLK_a, true);
  EXPECT_EQ(Poll(), "");
  I_WindowProc({TWindowEventKind::Restore});
  for (int i = 1; i <= SUSPENDEDPOLLS; i++) ASSERT_EQ(Poll(), "") << "poll " << i;
  EXPECT_EQ(Poll(), "d97 m0,0,0");
}

// The state comes from the modifier bits that SDL sends with the event, not from counting presses.
TEST_F(InputPollTest, CapsLockFollowsTheToggleOfTheKeyEvents) {
  Start();
  EXPECT_FALSE(I_GetCapsLock());
  Key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, KMOD_CAPS);
  EXPECT_TRUE(I_GetCapsLock());
  Key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, false, KMOD_CAPS);
  // Another modifier beside it must not hide the Caps Lock bit.
  Key(SDL_SCANCODE_A, SDLK_a, true, KMOD_CAPS | KMOD_LSHIFT);
  EXPECT_TRUE(I_GetCapsLock());
  Key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, KMOD_NONE);
  EXPECT_FALSE(I_GetCapsLock());
}

TEST_F(InputPollTest, HeadlessStartUpHasNoJoystickAndPostsTheMouseEventWhileActive) {
  // Must come before Start(), which looks for the devices and prints what it found.
  I_SetInputDevices(I_DummyInputDevices());
  const std::string printed = Start();
  EXPECT_EQ(printed, " Keyboard initialized\r\n Mouse initialized\r\n Joystick not found\r\n");
  EXPECT_EQ(Poll(), "m0,0,0");
  EXPECT_EQ(Poll(), "m0,0,0");
  EXPECT_FALSE(I_GetCapsLock());
  I_WindowProc({TWindowEventKind::Deactivate});
  EXPECT_EQ(Poll(), "");
}

}  // namespace
