#include "game/i_input.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Base/c_print.h"
#include "Base/i_system.h"
#include "game/d_event.h"
#include "game/platform/i_inputdevices.h"

namespace {

constexpr int32_t NUMVIRTUALKEYS = 256;
constexpr uint8_t KEYDOWN = 0x80;

constexpr std::pair<uint8_t, uint8_t> KEYCODES[] = {
    {8, 127}, {19, 255},  {33, 198},  {105, 198}, {34, 197},  {99, 197},  {35, 201},  {97, 201},
    {36, 200}, {103, 200}, {37, 172}, {100, 172}, {38, 173},  {104, 173}, {39, 174},  {102, 174},
    {40, 175}, {98, 175},  {44, 217}, {45, 199},  {96, 199},  {46, 202},  {106, 42},  {107, 43},
    {109, 45}, {189, 45},  {110, 46}, {190, 46},  {111, 47},  {191, 47},  {122, 215}, {123, 216},
    {187, 61}, {188, 44},  {192, 126}, {220, 92},
};

constexpr std::array<uint8_t, NUMVIRTUALKEYS> KEYTABLE = [] {
  std::array<uint8_t, NUMVIRTUALKEYS> table{};
  // Codes below 128 without an entry pass unchanged; those from 128 post nothing.
  for (int i = 0; i < 128; i++) table[i] = static_cast<uint8_t>(i);
  for (int i = 'A'; i <= 'Z'; i++) table[i] = static_cast<uint8_t>(i - 'A' + 'a');
  for (int i = 0; i < 10; i++) table[112 + i] = static_cast<uint8_t>(187 + i);
  for (const auto& [key, code] : KEYCODES) table[key] = code;
  return table;
}();

constexpr std::array<uint8_t, NUMVIRTUALKEYS> MODIFIERTABLE = [] {
  std::array<uint8_t, NUMVIRTUALKEYS> table{};
  table[16] = 182;
  table[17] = 157;
  table[18] = 184;
  return table;
}();

// Virtual keys of the mouse buttons that the mouse event reports as bits 1, 2, 4.
constexpr int32_t MOUSEBUTTONKEYS[] = {1, 2, 4};

const TInputDevices* devices = nullptr;
// How many keys hold each virtual key down now (both Shifts are one key).
int32_t holders[NUMVIRTUALKEYS];
// Pressed and let go again since the last poll: it still shows down at the
// next poll, so that a quick tap is not lost between two polls.
bool tapped[NUMVIRTUALKEYS];
uint8_t previous[NUMVIRTUALKEYS];
int32_t mousedx = 0, mousedy = 0;
int32_t suspendedpolls = 0;
bool joystickpresent = false;
int32_t joystickcentrex = 0, joystickcentrey = 0;

void ResetState() {
  std::memset(holders, 0, sizeof holders);
  std::memset(tapped, 0, sizeof tapped);
  std::memset(previous, 0, sizeof previous);
  mousedx = mousedy = 0;
  suspendedpolls = 0;
  joystickpresent = false;
  joystickcentrex = joystickcentrey = 0;
}

int32_t DeadZone(int32_t offset) { return std::abs(offset) < JOYSTICKDEADZONE ? 0 : offset; }

void PollKeyboard(uint8_t (&current)[NUMVIRTUALKEYS]) {
  for (int32_t key = 0; key < NUMVIRTUALKEYS; key++) {
    current[key] = holders[key] > 0 || tapped[key] ? KEYDOWN : 0;
    tapped[key] = false;
    if (current[key] == previous[key]) continue;
    const int32_t type = current[key] ? ev_keydown : ev_keyup;
    if (const int32_t code = I_TranslateKey(key)) D_QueueEvent({type, code, 0, 0});
    if (const int32_t code = I_TranslateModifier(key)) D_QueueEvent({type, code, 0, 0});
  }
  std::memcpy(previous, current, sizeof previous);
}

void PollMouse(const uint8_t (&current)[NUMVIRTUALKEYS]) {
  int32_t buttons = 0;
  for (int32_t key : MOUSEBUTTONKEYS)
    if (current[key]) buttons |= key;
  // Moving right or down gives negative values.
  D_QueueEvent({ev_mouse, buttons, -mousedx, -mousedy});
  mousedx = mousedy = 0;
}

void PollJoystick() {
  int32_t buttons = 0, x = 0, y = 0;
  if (!devices->readjoystick(buttons, x, y)) return;
  D_QueueEvent({ev_joystick, buttons & 0xFFF, DeadZone(x - joystickcentrex), DeadZone(y - joystickcentrey)});
}

}  // namespace

int32_t I_TranslateKey(int32_t virtualkey) {
  return virtualkey >= 0 && virtualkey < NUMVIRTUALKEYS ? KEYTABLE[virtualkey] : 0;
}

int32_t I_TranslateModifier(int32_t virtualkey) {
  return virtualkey >= 0 && virtualkey < NUMVIRTUALKEYS ? MODIFIERTABLE[virtualkey] : 0;
}

void I_InputKey(int32_t virtualkey, bool down) {
  if (virtualkey <= 0 || virtualkey >= NUMVIRTUALKEYS) return;
  if (down) {
    holders[virtualkey]++;
    tapped[virtualkey] = false;
  } else if (holders[virtualkey] > 0 && --holders[virtualkey] == 0 && !previous[virtualkey]) {
    tapped[virtualkey] = true;
  }
}

void I_InputMouseMotion(int32_t dx, int32_t dy) {
  mousedx += dx;
  mousedy += dy;
}

void I_InitInput() {
  ResetState();
  devices = &I_InputDevices();
  devices->open();
  // The window may have been activated before the devices were opened.
  if (!windowinactive) devices->activate(true);
  ConsolePrint(" Keyboard initialized\r\n");
  ConsolePrint(" Mouse initialized\r\n");
  joystickpresent = devices->openjoystick();
  if (joystickpresent) {
    int32_t buttons = 0;
    if (!devices->readjoystick(buttons, joystickcentrex, joystickcentrey))
      joystickcentrex = joystickcentrey = 0;
    ConsolePrint(" Joystick initialized\r\n");
  } else {
    ConsolePrint(" Joystick not found\r\n");
  }
}

void I_ShutDownInput() {
  if (!devices) return;
  if (joystickpresent) devices->closejoystick();
  devices->close();
  devices = nullptr;
  ResetState();
}

void I_PollInput() {
  if (!devices) return;
  if (suspendedpolls > 0) {
    suspendedpolls--;
    return;
  }
  if (I_IsShuttingDown || windowinactive) return;
  uint8_t current[NUMVIRTUALKEYS];
  PollKeyboard(current);
  PollMouse(current);
  if (joystickpresent) PollJoystick();
}

void I_ActivateInput(bool active) {
  if (active) {
    suspendedpolls = SUSPENDEDPOLLS;
    mousedx = mousedy = 0;
  }
  if (devices) devices->activate(active);
}

bool I_GetCapsLock() { return devices && devices->capslock(); }
