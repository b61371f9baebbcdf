/*
 * Gathers key, mouse and joystick events into held state and turns that state into one command per
 * call of G_MakeTicCommand. G_HandleEvent decides who gets an event: the exit screen, the
 * briefing, the level's or finale's responders, then TakeInput, or the menu while the title or its
 * demos run. Keys and buttons stay set until something releases them, mouse motion adds up and
 * fades, and pause and save requests go out once.
 */
#include "game/g_input.h"

#include <algorithm>
#include <cstring>

#include "Base/i_clock.h"
#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/d_net.h"
#include "game/e_exitscreen.h"
#include "game/f_finale.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_save.h"
#include "game/hu_stuff.h"
#include "game/i_input.h"
#include "game/m_menu.h"
#include "game/st_stuff.h"
#include "game/tz_briefing.h"

namespace {

constexpr int32_t NUMKEYS = 256;
constexpr int32_t NUMMOUSEBUTTONS = 3;
constexpr int32_t NUMJOYBUTTONS = 12;
constexpr int32_t PAUSEKEY = 255;
constexpr int32_t DISPLAYKEY = 216;
constexpr int32_t SLOWTURNTICS = 6;
constexpr int32_t DOUBLECLICKTICS = 20;
constexpr int32_t PAUSEREPEAT = 10;

uint8_t gamekeydown[NUMKEYS];
uint8_t mousebuttons[NUMMOUSEBUTTONS];
uint8_t joybuttons[NUMJOYBUTTONS];
int32_t mousex = 0, mousey = 0;
int32_t joyxmove = 0, joyymove = 0;
bool sendpause = false;
int32_t nextpausetic = 0;
int32_t turnheld = 0, lookheld = 0, lookleftrightheld = 0;

// A button pressed twice in quick succession is a use.
struct TDoubleClick {
  bool state;
  int32_t time;
  int32_t clicks;

  // True on the press that makes the second click.
  bool Update(bool button) {
    // A change counts only when more than one tic has been counted since the last, so a bouncing
    // contact is ignored. With ticrepeat 1: press, two calls held, release, two calls up, press
    // makes clicks 2 and returns true.
    if (button != state && time > 1) {
      state = button;
      if (state) clicks++;
      if (clicks == 2) {
        clicks = 0;
        return true;
      }
      time = 0;
      return false;
    }
    time += ticrepeat;
    // Past 20 tics the count starts over. A button still held becomes a new first press on the
    // next call, so holding alone never makes a double click.
    if (time > DOUBLECLICKTICS) {
      clicks = 0;
      state = false;
    }
    return false;
  }
};
TDoubleClick forwardclick, strafeclick;

// Bindings come from the configuration file: a value off the table is never
// held.
bool Key(int32_t key) { return key >= 0 && key < NUMKEYS && gamekeydown[key]; }
bool MouseButton(int32_t b) { return b >= 0 && b < NUMMOUSEBUTTONS && mousebuttons[b]; }
bool JoyButton(int32_t b) { return b >= 0 && b < NUMJOYBUTTONS && joybuttons[b]; }

// Motion added by one mouse event: integer steps left to right, truncating.
int32_t MouseMotion(int32_t delta, int32_t axissensitivity) {
  // With mouse_sensitivity 0, delta 3 and axis 5: 15 / 10 = 1, then 1 * 5 / 5 = 1. Working in 64
  // bits and clamping keeps the narrowing and TakeInput's sum in range.
  const int64_t v = static_cast<int64_t>(mouse_sensitivity + 5) * delta / 10 * axissensitivity / 5;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 16, INT32_MAX / 16));
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Steps to the next player in the game, wrapping round. Stopping at consoleplayer too ends the
// loop when nobody else is present. With players 0 and 2 the view goes 0, 2, 0.
void CycleDisplayPlayer() {
  do {
    displayplayer = (displayplayer + 1) % MAXPLAYERS;
  } while (!playeringame[displayplayer] && displayplayer != consoleplayer);
}

bool ScreenResponders(const event_t& ev) {
  if (gamescreen == GS_LEVEL) return HU_Responder(ev) || ST_HandleEvent(ev) || AM_HandleEvent(ev);
  if (gamescreen == GS_FINALE) return F_FinaleResponder(ev);
  return false;
}

void TakeInput(const event_t& ev) {
  // Every event, whatever its type, halves the motion gathered so far, so recent motion weighs
  // most: 40 followed by 10 gives 20 + 10 = 30.
  mousex /= 2;
  mousey /= 2;
  switch (ev.type & 0xFF) {
    case ev_keydown:
      if (ev.data1 == PAUSEKEY) sendpause = true;
      else if (ev.data1 >= 0 && ev.data1 < NUMKEYS) gamekeydown[ev.data1] = 1;
      break;
    case ev_keyup:
      if (ev.data1 >= 0 && ev.data1 < NUMKEYS) gamekeydown[ev.data1] = 0;
      break;
    case ev_mouse:
      if (use_mouse) {
        for (int32_t b = 0; b < NUMMOUSEBUTTONS; b++) mousebuttons[b] = (ev.data1 >> b) & 1;
        mousex += MouseMotion(ev.data2, mouse_sensitivityx);
        mousey += MouseMotion(ev.data3, mouse_sensitivityy);
      } else {
        std::memset(mousebuttons, 0, sizeof mousebuttons);
        mousex = mousey = 0;
      }
      break;
    case ev_joystick:
      if (use_joystick) {
        for (int32_t b = 0; b < NUMJOYBUTTONS; b++) joybuttons[b] = (ev.data1 >> b) & 1;
        joyxmove = ev.data2;
        joyymove = ev.data3;
      } else {
        std::memset(joybuttons, 0, sizeof joybuttons);
        joyxmove = joyymove = 0;
      }
      break;
    default:
      break;
  }
}

int32_t HeldFor(int32_t& counter, bool held) {
  counter = held ? counter + ticrepeat : 0;
  return counter;
}

}  // namespace

// Walking has the running limit, so sources can add up: key and joystick at 36 each give 72, cut
// to 50. The sideways move is held to this forward limit as well.
int32_t G_MaxMove(int32_t speed) { return speed == 2 ? forwardmove[2] : forwardmove[1]; }

bool G_HandleEvent(const event_t& ev) {
  const int32_t type = ev.type & 0xFF;
  if (gamescreen == GS_EXITSCREEN) return E_HandleEvent(ev);
  if (gamescreen == GS_BRIEFING && TZ_BriefingResponder(ev)) return true;
  if (gamescreen == GS_LEVEL && type == ev_keydown && ev.data1 == DISPLAYKEY &&
      (singledemo || !deathmatch)) {
    CycleDisplayPlayer();
    return true;
  }
  // In play, or with a request pending, the screen sees the event before the held state does.
  // Otherwise the title or its demos are running, and a key or button press opens the menu.
  if (gamerequest != ga_nothing || singledemo || (!demoplayback && gamescreen != GS_TITLEPAGE)) {
    if (ScreenResponders(ev)) return true;
    TakeInput(ev);
    return true;
  }
  const bool buttons = (type == ev_mouse || type == ev_joystick) && ev.data1 != 0;
  if (type == ev_keydown || buttons) {
    M_OpenMenu();
    return true;
  }
  return false;
}

// Call once for each command to be sent: a call takes a chat character, uses up pause and save
// requests, advances the hold counters and fades the mouse motion.
void G_MakeTicCommand(ticcmd_t& cmd) {
  cmd = {};
  cmd.consistancy = consistancy[consoleplayer][maketic % BACKUPTICS];

  const bool strafe = Key(key_strafe) || (use_mouse && MouseButton(mouseb_strafe)) ||
                      (use_joystick && JoyButton(joyb_strafe));
  int32_t speed = Key(key_speed) || JoyButton(joyb_speed);
  if (autorunmode == 1 || (autorunmode == 2 && I_GetCapsLock())) speed = !speed;
  if (Key(key_afterburner) && G_ConsolePlayerEnergy() > 4) {
    cmd.buttons2 |= BT2_AFTERBURNER;
    speed = 2;
  }

  const int32_t turning = HeldFor(turnheld, joyxmove != 0 || Key(key_right) || Key(key_left));
  HeldFor(lookheld, Key(key_lookup) || Key(key_lookdown));
  const bool joylook = use_joystick && (JoyButton(joyb_lookleft) || JoyButton(joyb_lookright));
  HeldFor(lookleftrightheld, Key(key_lookleft) || Key(key_lookright) || joylook);
  // Index 2 is the slow turn: with ticrepeat 1 the first five commands of a turn use it, and from
  // the sixth on the entry for the speed applies.
  const int32_t turnspeed = turning < SLOWTURNTICS ? 2 : speed;
  const int32_t lookspeed = lookheld < SLOWTURNTICS ? 1 : 2;
  const int32_t lookleftrightspeed = lookleftrightheld < SLOWTURNTICS ? 1 : 2;

  int32_t forward = 0, side = 0, turn = 0, look = 0, lookleftright = 0;
  if (strafe) {
    if (Key(key_right)) side += sidemove[speed];
    if (Key(key_left)) side -= sidemove[speed];
    side += Sign(joyxmove) * sidemove[speed];
  } else {
    if (Key(key_right)) turn -= angleturn[turnspeed];
    if (Key(key_left)) turn += angleturn[turnspeed];
    turn -= Sign(joyxmove) * angleturn[turnspeed];
  }

  if (Key(key_up)) forward += forwardmove[speed];
  if (Key(key_down)) forward -= forwardmove[speed];
  if (zaxisshift) {
    if (Key(key_lookup)) look = lookspeed * 256;
    if (Key(key_lookdown)) look = -lookspeed * 256;
    if (Key(key_lookcenter)) look = -2048;
  }
  if (Key(key_lookleft) || (use_joystick && JoyButton(joyb_lookleft)))
    lookleftright = lookleftrightspeed;
  if (Key(key_lookright) || (use_joystick && JoyButton(joyb_lookright)))
    lookleftright = -lookleftrightspeed;
  if (Key(key_lookforward)) lookleftright = -8;

  forward -= Sign(joyymove) * forwardmove[speed];
  if (Key(key_straferight)) side += sidemove[speed];
  if (Key(key_strafeleft)) side -= sidemove[speed];

  cmd.chatchar = static_cast<uint8_t>(HU_DequeueChatChar());

  if (Key(key_fire) || (use_mouse && MouseButton(mouseb_fire)) ||
      (use_joystick && JoyButton(joyb_fire)))
    cmd.buttons |= BT_ATTACK;
  if (Key(key_use) || JoyButton(joyb_use)) {
    cmd.buttons |= BT_USE;
    // The use is already sent, so a click half way to a double click must not add another.
    forwardclick.clicks = 0;
  }
  if (Key(key_plasmabomb)) cmd.buttons2 |= BT2_PLASMABOMB;
  const int32_t weaponkeys[8] = {key_weapon0, key_weapon1, key_weapon2, key_weapon3,
                                 key_weapon4, key_weapon5, key_weapon6, key_weapon7};
  for (int32_t i = 0; i < 8; i++) {
    if (!Key(weaponkeys[i])) continue;
    // Stops at the lowest weapon key held, since OR-ing two numbers would name a third: 1 and 2
    // would make 3.
    cmd.buttons |= BT_CHANGE | (i << BT_WEAPONSHIFT);
    break;
  }

  const bool forwardbutton = use_mouse && MouseButton(mouseb_forward);
  if (forwardbutton) forward += forwardmove[speed];
  if (forwardclick.Update(forwardbutton)) cmd.buttons |= BT_USE;
  // Unlike strafe above, this leaves out the keyboard key, so tapping that is never a use.
  const bool strafebutton = (use_mouse && MouseButton(mouseb_strafe)) ||
                            (use_joystick && JoyButton(joyb_strafe));
  if (strafeclick.Update(strafebutton)) cmd.buttons |= BT_USE;

  const int32_t m = invertmouseturn ? -mousex : mousex;
  // Positive motion goes left, as the left key does: 20 turns by 160, or moves sideways by -40.
  if (strafe) side -= 2 * m;
  else turn += 8 * m;
  cmd.angleturn = static_cast<int16_t>(turn);
  if (use_mouse) {
    const int32_t y = 16 * (invertmouselook ? -mousey : mousey);
    look += y;
    // Limits only the direction the mouse moved. With y at 0 the centre key's -2048 passes
    // unchanged.
    if (y < 0) look = std::max(look, -1024);
    if (y > 0) look = std::min(look, 1024);
  }
  // A quarter carries over, so motion trails off across commands: 100, 25, 6, 1, 0.
  mousex /= 4;
  mousey /= 4;

  if (forward == 0 && side == 0) {
    cmd.buttons2 &= static_cast<uint8_t>(~BT2_AFTERBURNER);
  } else {
    const int32_t maxmove = G_MaxMove(speed);
    cmd.forwardmove = static_cast<int8_t>(std::clamp(forward, -maxmove, maxmove));
    cmd.sidemove = static_cast<int8_t>(std::clamp(side, -maxmove, maxmove));
  }

  if (G_ConsolePlayerAlive()) {
    // Negative values wrap into 12 bits here and into 4 bits below: -256 becomes 3840, and the -8
    // of key_lookforward becomes 8.
    if (zaxisshift) cmd.look = static_cast<uint16_t>(look < 0 ? look + 4096 : look);
    cmd.lookleftright = static_cast<uint8_t>(lookleftright < 0 ? lookleftright + 16 : lookleftright);
    cmd.flyup = allowplayerjumps && (Key(key_flyup) || JoyButton(joyb_flyup));
    cmd.flydown = Key(key_flydown) || JoyButton(joyb_flydown);
  }

  if (sendpause && I_GetTics() > nextpausetic) {
    sendpause = false;
    // Assigned, not OR-ed: the low bits now tell the kind of special command and must not mix with
    // other buttons. A pause pressed too early stays in sendpause until the wait is over.
    cmd.buttons = BT_SPECIAL | 1;
    nextpausetic = I_GetTics() + PAUSEREPEAT;
  }
  if (savebutton) {
    savebutton = false;
    // Slot 3 gives 2 | 12 = 14 beside BT_SPECIAL. A save replaces a pause put in just above for
    // the same command.
    cmd.buttons = static_cast<uint8_t>(BT_SPECIAL | 2 | ((savebuttonslot & 15) << 2));
  }
  if (saveslot10) {
    saveslot10 = false;
    cmd.savegame = 1;
  }
}

// Also drops a pause or save not yet sent. The hold counters, click timers and pause wait run on;
// G_ResetInput clears those.
void G_ClearLevelInput() {
  std::memset(gamekeydown, 0, sizeof gamekeydown);
  joyxmove = joyymove = 0;
  mousex = mousey = 0;
  sendpause = false;
  savebutton = false;
  saveslot10 = false;
  std::memset(mousebuttons, 0, sizeof mousebuttons);
  std::memset(joybuttons, 0, 4);
}
bool G_KeyDown(int32_t key) { return Key(key); }
bool G_MouseButtonDown(int32_t button) { return button >= 0 && button < NUMMOUSEBUTTONS && mousebuttons[button]; }
bool G_JoyButtonDown(int32_t button) { return button >= 0 && button < NUMJOYBUTTONS && joybuttons[button]; }

void G_ResetInput() {
  std::memset(gamekeydown, 0, sizeof gamekeydown);
  std::memset(mousebuttons, 0, sizeof mousebuttons);
  std::memset(joybuttons, 0, sizeof joybuttons);
  mousex = mousey = joyxmove = joyymove = 0;
  sendpause = false;
  nextpausetic = 0;
  turnheld = lookheld = lookleftrightheld = 0;
  forwardclick = {};
  strafeclick = {};
}

// What remains after the fading: halved by each event taken in, quartered by each command made.
int32_t G_MouseX() { return mousex; }
