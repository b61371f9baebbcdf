// The keyboard, mouse and first joystick behind one interface: an SDL2 body
// and a headless body that has none of them. The body is picked at the first
// call: the SDL2 body unless the window layer runs headless.
#pragma once

#include <cstdint>

struct TInputDevices {
  // Starts and stops the feed of key, button and motion reports below.
  void (*open)();
  void (*close)();
  // The first joystick, opened once; false when there is none.
  bool (*openjoystick)();
  void (*closejoystick)();
  // The joystick's buttons (bit n for button n) and raw x, y; false when it
  // cannot be read (detached).
  bool (*readjoystick)(int32_t& buttons, int32_t& x, int32_t& y);
  // Input becomes active or inactive: the mouse is held by the window while
  // active and let go while not; the lock keys are read again on activation.
  void (*activate)(bool active);
  bool (*capslock)();
};

const TInputDevices& I_InputDevices();
const TInputDevices* I_SDLInputDevices();
const TInputDevices* I_DummyInputDevices();
// Tests only: another body (null: pick again at the next call).
void I_SetInputDevices(const TInputDevices* devices);

// What a body reports as it happens (i_input.cpp keeps it until the next poll):
// a key or mouse button, by its virtual-key code, pressed or let go, and mouse
// motion in pixels.
void I_InputKey(int32_t virtualkey, bool down);
void I_InputMouseMotion(int32_t dx, int32_t dy);
