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
// The presses and releases since the last poll, in the order they happened,
// so that typed text is posted as typed.
struct TKeyChange {
  uint8_t key;
  bool down;
};
// More than anyone types in a second a slow frame holds up (192 taps; 64 were
// filled by a line typed during one loaded frame), and few enough that their
// events, two a change with a modifier's, stay inside the event ring.
constexpr size_t MAXKEYCHANGES = 384;
static_assert(2 * MAXKEYCHANGES + 2 < MAXEVENTS);
TKeyChange changes[MAXKEYCHANGES];
size_t numchanges = 0;
// Released in the poll that posted its press: it still shows down until the
// next poll, so that a quick tap is not lost to the tic command.
uint8_t lateups[NUMVIRTUALKEYS];
size_t numlateups = 0;
bool pressedthispoll[NUMVIRTUALKEYS];
// What the last poll posted for each key.
bool shown[NUMVIRTUALKEYS];
int32_t mousedx = 0, mousedy = 0;
int32_t suspendedpolls = 0;
bool joystickpresent = false;
int32_t joystickcentrex = 0, joystickcentrey = 0;

void ResetState() {
  std::memset(holders, 0, sizeof holders);
  std::memset(shown, 0, sizeof shown);
  std::memset(pressedthispoll, 0, sizeof pressedthispoll);
  numchanges = numlateups = 0;
  mousedx = mousedy = 0;
  suspendedpolls = 0;
  joystickpresent = false;
  joystickcentrex = joystickcentrey = 0;
}

int32_t DeadZone(int32_t offset) { return std::abs(offset) < JOYSTICKDEADZONE ? 0 : offset; }

void PostKey(int32_t key, bool down) {
  shown[key] = down;
  const int32_t type = down ? ev_keydown : ev_keyup;
  if (const int32_t code = I_TranslateKey(key)) D_QueueEvent({type, code, 0, 0});
  if (const int32_t code = I_TranslateModifier(key)) D_QueueEvent({type, code, 0, 0});
}

void PollKeyboard() {
  // A key held again since keeps its later press down: that press posted the
  // release before itself.
  for (size_t i = 0; i < numlateups; i++)
    if (shown[lateups[i]] && holders[lateups[i]] == 0) PostKey(lateups[i], false);
  numlateups = 0;
  std::memset(pressedthispoll, 0, sizeof pressedthispoll);
  for (size_t i = 0; i < numchanges; i++) {
    const auto [key, down] = changes[i];
    if (down) {
      // Pressed again after a release held back in this poll: that release
      // goes first, so that both presses count.
      if (shown[key]) PostKey(key, false);
      PostKey(key, true);
      pressedthispoll[key] = true;
    } else if (shown[key]) {
      if (pressedthispoll[key])
        lateups[numlateups++] = key;
      else
        PostKey(key, false);
    }
  }
  numchanges = 0;
  // Changes past the list's end, in key order.
  for (int32_t key = 1; key < NUMVIRTUALKEYS; key++)
    if (shown[key] != (holders[key] > 0) && !(pressedthispoll[key] && holders[key] == 0))
      PostKey(key, holders[key] > 0);
}

void PollMouse() {
  int32_t buttons = 0;
  for (int32_t key : MOUSEBUTTONKEYS)
    if (shown[key]) buttons |= key;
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
  if (down ? holders[virtualkey]++ > 0 : holders[virtualkey] == 0 || --holders[virtualkey] > 0) return;
  if (numchanges < MAXKEYCHANGES) changes[numchanges++] = {static_cast<uint8_t>(virtualkey), down};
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
  PollKeyboard();
  PollMouse();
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
