// The input devices: keyboard, mouse and joystick, turned into events.
#pragma once

#include <cstdint>

// Opens the devices and prints what was found.
void I_InitInput();
void I_ShutDownInput();
// Posts the key changes since the last poll, one mouse event and, with a
// joystick, one joystick event; nothing while input is inactive or suspended.
void I_PollInput();
// The window's activation changes; an activation suspends the next 15 polls.
void I_ActivateInput(bool active);
// The keyboard lock that autorunmode 2 follows.
bool I_GetCapsLock();

// Virtual-key code to engine key code, 0 for no event; the modifier keys'
// second code (SHIFT, CTRL, ALT), 0 for every other key.
int32_t I_TranslateKey(int32_t virtualkey);
int32_t I_TranslateModifier(int32_t virtualkey);

// Polls skipped after each activation.
constexpr int32_t SUSPENDEDPOLLS = 15;
// Joystick offsets nearer the centre than this are posted as 0, so that a
// resting analog stick does not steer.
constexpr int32_t JOYSTICKDEADZONE = 8192;
