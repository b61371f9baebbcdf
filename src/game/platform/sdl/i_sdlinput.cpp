#include "game/platform/sdl/i_sdlinput.h"

#include <array>
#include <iterator>
#include <utility>

#include "Base/platform/sdl/i_sdlwindow.h"
#include "game/platform/i_inputdevices.h"

namespace {

// Scancode (US position) to virtual key.
constexpr std::pair<SDL_Scancode, uint8_t> SCANCODEKEYS[] = {
    {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_COMMA, 188}, {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191}, {SDL_SCANCODE_CAPSLOCK, 20}, {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, 109}, {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_LALT, 18},
    {SDL_SCANCODE_RALT, 18}, {SDL_SCANCODE_LGUI, 91}, {SDL_SCANCODE_RGUI, 92},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> VIRTUALKEYS = [] {
  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  for (int i = 0; i < 26; i++) keys[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
  for (int i = 0; i < 9; i++) keys[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
  keys[SDL_SCANCODE_0] = '0';
  // Keypad 1..9 and F1..F12, F13..F24 run in the same order as their keys.
  for (int i = 0; i < 9; i++) keys[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(97 + i);
  for (int i = 0; i < 12; i++) keys[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(112 + i);
  for (int i = 0; i < 12; i++) keys[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(124 + i);
  for (const auto& [scancode, key] : SCANCODEKEYS) keys[scancode] = key;
  return keys;
}();

// Virtual keys 1, 2, 4, 5, 6: left, right, middle and the two side buttons.
constexpr uint8_t BUTTONKEYS[] = {0, 1, 4, 2, 5, 6};

// The virtual key each held scancode pressed, so that its release lets go of
// the same key even when the layout changed in between.
std::array<uint8_t, SDL_NUM_SCANCODES> heldkeys{};
bool heldbuttons[sizeof BUTTONKEYS] = {};
bool capslock = false;

SDL_Joystick* joystick = nullptr;
SDL_GameController* controller = nullptr;

// A controller's buttons in the order of bits 0..9.
constexpr SDL_GameControllerButton CONTROLLERBUTTONS[] = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK};
constexpr int JOYSTICKBUTTONS = 12;

void Key(const SDL_KeyboardEvent& event) {
  capslock = (event.keysym.mod & KMOD_CAPS) != 0;
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  uint8_t& held = heldkeys[scancode];
  if (event.state == SDL_PRESSED) {
    if (held) return;  // a repeat
    held = static_cast<uint8_t>(I_SDLVirtualKey(event.keysym));
    if (held) I_InputKey(held, true);
  } else if (held) {
    I_InputKey(held, false);
    held = 0;
  }
}

void Button(const SDL_MouseButtonEvent& event) {
  if (event.button == 0 || event.button >= sizeof BUTTONKEYS) return;
  const bool down = event.state == SDL_PRESSED;
  if (heldbuttons[event.button] == down) return;
  heldbuttons[event.button] = down;
  I_InputKey(BUTTONKEYS[event.button], down);
}

void Open() {
  heldkeys.fill(0);
  for (bool& held : heldbuttons) held = false;
  capslock = (SDL_GetModState() & KMOD_CAPS) != 0;
  // Keys are read by position; typed text would only come back unused.
  if (I_SDLMainWindow()) SDL_StopTextInput();
  I_SetSDLEventHook(I_SDLInputEvent);
}

void Close() {
  I_SetSDLEventHook(nullptr);
  if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool OpenJoystick() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return false;
  // The layer reads the device itself at each poll; queued joystick events
  // would only be dropped by the window pump.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  if (SDL_NumJoysticks() > 0) {
    if (SDL_IsGameController(0)) {
      controller = SDL_GameControllerOpen(0);
      joystick = controller ? SDL_GameControllerGetJoystick(controller) : nullptr;
    } else {
      joystick = SDL_JoystickOpen(0);
    }
  }
  if (joystick) return true;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  return false;
}

void CloseJoystick() {
  if (!joystick) return;
  if (controller)
    SDL_GameControllerClose(controller);
  else
    SDL_JoystickClose(joystick);
  controller = nullptr;
  joystick = nullptr;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

bool ReadJoystick(int32_t& buttons, int32_t& x, int32_t& y) {
  if (!joystick) return false;
  // The headless window pumps no SDL events, so nothing else updates it.
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(joystick)) return false;
  buttons = 0;
  if (controller) {
    for (int bit = 0; bit < static_cast<int>(std::size(CONTROLLERBUTTONS)); bit++)
      if (SDL_GameControllerGetButton(controller, CONTROLLERBUTTONS[bit])) buttons |= 1 << bit;
    x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    return true;
  }
  const int count = SDL_JoystickNumButtons(joystick);
  for (int bit = 0; bit < JOYSTICKBUTTONS && bit < count; bit++)
    if (SDL_JoystickGetButton(joystick, bit)) buttons |= 1 << bit;
  x = SDL_JoystickGetAxis(joystick, 0);
  y = SDL_JoystickGetAxis(joystick, 1);
  return true;
}

// Relative mode hides the cursor and reports motion without edges; the
// desktop gets its cursor back while input is inactive. Caps Lock may have
// been toggled in another window meanwhile.
void Activate(bool active) {
  if (active) capslock = (SDL_GetModState() & KMOD_CAPS) != 0;
  if (I_SDLMainWindow()) SDL_SetRelativeMouseMode(active ? SDL_TRUE : SDL_FALSE);
}

bool CapsLock() { return capslock; }

const TInputDevices sdldevices = {Open, Close, OpenJoystick, CloseJoystick, ReadJoystick, Activate, CapsLock};

}  // namespace

int32_t I_SDLVirtualKey(const SDL_Keysym& key) {
  if (key.sym >= 'a' && key.sym <= 'z') return key.sym - 'a' + 'A';
  if (key.sym >= '0' && key.sym <= '9') return key.sym;
  if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES) return 0;
  return VIRTUALKEYS[key.scancode];
}

void I_SDLInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: Button(event.button); break;
    case SDL_MOUSEMOTION: I_InputMouseMotion(event.motion.xrel, event.motion.yrel); break;
    default: break;
  }
}

const TInputDevices* I_SDLInputDevices() { return &sdldevices; }
