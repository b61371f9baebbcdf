// Level actions on sector lights: blinking (kind 7), set lights (8, 9, 36),
// glows (10, 32), random flicker (15, 33), chasers and running lights (31,
// 37, 43). Light values are the game's, converted for each sector.
#include <algorithm>

#include "Base/m_intmath.h"
#include "Base/m_random.h"
#include "world/tz_actionparts.h"
#include "world/tz_mapactions.h"
#include "world/tz_records.h"

namespace {

constexpr int16_t NOSECTOR = -1;

// One glow step from low to high and back: the direction word (0 rising, 1
// falling) at at + 4, the current value at current.
void GlowStep(tarnoaction_t& action, int32_t at, int32_t current) {
  const int16_t high = TZ_ActionInt16(action, at), low = TZ_ActionInt16(action, at + 2);
  const bool rising = TZ_ActionInt16(action, at + 4) == 0;
  const int32_t value = IntClamp(TZ_ActionInt32(action, current) + (rising ? 1 : -1), low, high);
  TZ_SetActionInt32(action, current, value);
  if (rising ? value >= high : value <= low) TZ_SetActionInt16(action, at + 4, rising ? 1 : 0);
}

// A two-state random flicker: while the running state's wait counts down,
// nothing; then the state's lights, the other state's wait drawn from its
// range, and the other state.
struct flickerstate_t {
  int32_t wait;  // this state's wait, an int32 when wide
  bool widewait;
  int32_t otherwait;  // the other state's
  bool otherwide;
  int32_t rangelow, rangehigh;  // the other state's wait range, int16 low
  bool widehigh;
};

int32_t Read(const tarnoaction_t& action, int32_t at, bool wide) {
  return wide ? TZ_ActionInt32(action, at) : TZ_ActionInt16(action, at);
}
void Write(tarnoaction_t& action, int32_t at, bool wide, int32_t value) {
  if (wide) TZ_SetActionInt32(action, at, value);
  else TZ_SetActionInt16(action, at, value);
}

// True when the state's wait ran out and the state switches (the other wait
// drawn, one P_Random).
bool FlickerSwitches(tarnoaction_t& action, const flickerstate_t& s) {
  const int32_t wait = Read(action, s.wait, s.widewait);
  if (wait > 0) {
    Write(action, s.wait, s.widewait, wait - 1);
    return false;
  }
  Write(action, s.otherwait, s.otherwide,
        P_RandomBetween(TZ_ActionInt16(action, s.rangelow), Read(action, s.rangehigh, s.widehigh)));
  return true;
}

// The sectors of a running light: entries int16 from at, count of them.
void LightRun(int32_t number, const tarnoaction_t& action, int32_t at, int32_t count, int32_t lit) {
  const int16_t litvalue = TZ_ActionInt16(action, 40), dark = TZ_ActionInt16(action, 42);
  for (int32_t i = 0; i < count; i++) {
    const int16_t sector = TZ_ActionInt16(action, at + 2 * i);
    if (sector != NOSECTOR) TZ_SetActionLight(number, sector, i == lit ? litvalue : dark);
  }
}

}  // namespace

void TZ_ActBlinkLight(int32_t number, tarnoaction_t& action) {
  const int32_t countdown = TZ_ActionInt32(action, 52);
  if (countdown > 0) {
    TZ_SetActionInt32(action, 52, countdown - 1);
    return;
  }
  const bool second = action.bytes[56] != 0;
  TZ_SetActionLight(number, TZ_ActionInt16(action, 50), TZ_ActionInt16(action, second ? 48 : 46));
  TZ_SetActionInt32(action, 52, second ? TZ_ActionInt32(action, 42) : TZ_ActionInt16(action, 40));
  action.bytes[56] = second ? 0 : 1;
}

void TZ_ActSetLight8(int32_t number, tarnoaction_t& action) {
  TZ_SetActionLight(number, TZ_ActionInt16(action, 50), TZ_ActionInt32(action, 46));
  TZ_SetActionFinished(action, 1);
}

void TZ_ActSetLight9(int32_t number, tarnoaction_t& action) {
  TZ_SetActionLight(number, TZ_ActionInt16(action, 50), TZ_ActionInt16(action, 48));
  TZ_SetActionFinished(action, 1);
}

void TZ_ActSetLight36(int32_t number, tarnoaction_t& action) {
  TZ_SetActionLight(number, TZ_ActionInt16(action, 40), TZ_ActionInt16(action, 42));
  TZ_SetActionFinished(action, 1);
}

void TZ_ActGlowLight(int32_t number, tarnoaction_t& action) {
  GlowStep(action, 40, 50);
  TZ_SetActionLight(number, TZ_ActionInt16(action, 48), TZ_ActionInt32(action, 50));
}

void TZ_ActGlowLights(int32_t number, tarnoaction_t& action) {
  GlowStep(action, 40, 108);
  const int32_t value = TZ_ActionInt32(action, 108);
  for (int32_t i = 0; i < 30; i++) {
    const int16_t sector = TZ_ActionInt16(action, 48 + 2 * i);
    if (sector != NOSECTOR) TZ_SetActionLight(number, sector, value);
  }
}

void TZ_ActFlickerLight(int32_t number, tarnoaction_t& action) {
  // State 0 waits at 40 and shows the value at 56; state 1 waits at 42 and
  // shows the value at 54.
  static constexpr flickerstate_t STATES[2] = {{40, false, 42, false, 48, 50, false},
                                               {42, false, 40, false, 44, 46, false}};
  const int16_t state = TZ_ActionInt16(action, 52);
  if (state != 0 && state != 1) return;
  if (!FlickerSwitches(action, STATES[state])) return;
  TZ_SetActionLight(number, TZ_ActionInt16(action, 58), TZ_ActionInt16(action, state == 0 ? 56 : 54));
  TZ_SetActionInt16(action, 52, 1 - state);
}

void TZ_ActFlickerLights(int32_t number, tarnoaction_t& action) {
  // State 0 waits at 85 and shows each triple's value B; state 1 waits at 89
  // and shows value A.
  static constexpr flickerstate_t STATES[2] = {{85, true, 89, true, 48, 50, true}, {89, true, 85, true, 44, 46, false}};
  const uint8_t state = action.bytes[84];
  if (state > 1) return;
  if (!FlickerSwitches(action, STATES[state])) return;
  for (int32_t i = 0; i < 5; i++) {
    const int32_t triple = 54 + 6 * i;
    const int16_t sector = TZ_ActionInt16(action, triple + 4);
    if (sector != NOSECTOR) TZ_SetActionLight(number, sector, TZ_ActionInt16(action, triple + (state == 0 ? 2 : 0)));
  }
  action.bytes[84] = static_cast<uint8_t>(1 - state);
}

void TZ_ActChaseLights(int32_t number, tarnoaction_t& action) {
  // A period below 1 would divide by zero; a countdown outside the cycle
  // starts it again.
  const int32_t period = std::max<int32_t>(TZ_ActionInt16(action, 44), 1);
  int32_t countdown = TZ_ActionInt32(action, 54);
  if (countdown <= 0 || countdown > 4 * period) countdown = 4 * period;
  countdown--;
  TZ_SetActionInt32(action, 54, countdown);
  LightRun(number, action, 46, 4, countdown / period);
}

void TZ_ActRunningLight(int32_t number, tarnoaction_t& action) {
  constexpr int32_t ENTRIES = 46, COUNT = 12, POSITION = 70, DELAY = 74;
  if (!action.bytes[78]) {
    TZ_SetActionInt32(action, POSITION, -1);
    action.bytes[78] = 1;
  }
  const int32_t delay = TZ_ActionInt32(action, DELAY);
  if (delay > 0) {
    TZ_SetActionInt32(action, DELAY, delay - 1);
    return;
  }
  int32_t length = 0;
  while (length < COUNT && TZ_ActionInt16(action, ENTRIES + 2 * length) != NOSECTOR) length++;
  int32_t position = TZ_ActionInt32(action, POSITION) + 1;
  if (position < 0 || position >= length) position = 0;
  TZ_SetActionInt32(action, POSITION, position);
  LightRun(number, action, ENTRIES, length, position);
}

void TZ_ActPeriodicRunningLight(int32_t number, tarnoaction_t& action) {
  constexpr int32_t ENTRIES = 46, COUNT = 41, POSITION = 128, COUNTDOWN = 132;
  int32_t countdown = TZ_ActionInt32(action, COUNTDOWN);
  if (countdown <= 0) countdown = TZ_ActionInt16(action, 44);
  countdown--;
  TZ_SetActionInt32(action, COUNTDOWN, countdown);
  if (countdown != 0) return;
  int32_t position = TZ_ActionInt32(action, POSITION);
  if (position < 0 || position >= COUNT) position = 0;
  LightRun(number, action, ENTRIES, COUNT, position);
  position++;
  if (position >= COUNT || TZ_ActionInt16(action, ENTRIES + 2 * position) < 0) position = 0;
  TZ_SetActionInt32(action, POSITION, position);
}
