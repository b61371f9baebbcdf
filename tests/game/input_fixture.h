// The input layer on SDL's body, fed SDL events by hand; each poll's events
// are read back through the event ring's takers.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "Base/i_system.h"
#include "game/d_event.h"
#include "game/i_input.h"
#include "game/platform/i_inputdevices.h"
#include "game/platform/sdl/i_sdlinput.h"
#include "support/test_support.h"

// Key, Button and Motion hand made-up SDL events to the input layer. Poll then runs one input poll
// and dispatches the ring, which calls Record for each event; Record appends to the text that Poll
// returns. A test calls Start first.
class TInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D_ResetEvents();
    // With the other slots empty, Record is the sole responder, so no game code takes an event
    // before it is written down.
    for (TEventResponder& responder : D_Responders) responder = nullptr;
    D_Responders[0] = Record;
    Posted().clear();
    I_ResetSystemState();
    I_ActivateInputHook = I_ActivateInput;
    I_SetInputDevices(I_SDLInputDevices());
  }
  void TearDown() override {
    // Input is shut down while the SDL devices are still set; they are taken away after.
    I_ShutDownInput();
    I_SetInputDevices(nullptr);
    I_ActivateInputHook = nullptr;
    I_ResetSystemState();
    D_ResetEvents();
  }

  // Opens the devices and activates the window, past the suspended polls.
  static std::string Start() {
    TCapturePrint capture;
    I_InitInput();
    I_WindowProc({TWindowEventKind::Activate});
    // These polls dispatch nothing, so an event posted during them would turn up in the test's
    // first Poll.
    for (int32_t i = 0; i < SUSPENDEDPOLLS; i++) I_PollInput();
    return capture.Text();
  }

  // One poll's events: "d<code>" and "u<code>" for keys (with ",data2,data3"
  // when those are not 0), "m<buttons>,<x>,<y>", "j<buttons>,<x>,<y>".
  static std::string Poll() {
    I_PollInput();
    D_DispatchEvents();
    std::string text = Posted();
    Posted().clear();
    return text;
  }

  // The zeroed event leaves `repeat` at 0, so a key down reads as a first press and not as an
  // auto-repeat.
  static void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    I_SDLInputEvent(event);
  }

  static void Button(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    I_SDLInputEvent(event);
  }

  static void Motion(Sint32 dx, Sint32 dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    I_SDLInputEvent(event);
  }

 private:
  // Record is a plain static callback without a fixture object, so the text is a static too. It
  // outlives a test, which is why SetUp clears it.
  static std::string& Posted() {
    static std::string posted;
    return posted;
  }
  static bool Record(const event_t& ev) {
    static const char* const kinds[] = {"d", "u", "m", "j"};
    std::string& text = Posted();
    if (!text.empty()) text += ' ';
    // The event type indexes `kinds`, so the order there must follow the type values; a type out
    // of range gives "?".
    text += ev.type >= 0 && ev.type < 4 ? kinds[ev.type] : "?";
    text += std::to_string(ev.data1);
    // Mouse and joystick events show their motion even when it is 0: a button alone gives
    // "m1,0,0", a key without extra data just "d65".
    if (ev.type >= ev_mouse || ev.data2 || ev.data3)
      text += "," + std::to_string(ev.data2) + "," + std::to_string(ev.data3);
    return true;
  }
};
