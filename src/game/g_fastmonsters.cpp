// The fast form of the built-in monsters: shorter attack states, quicker
// missiles. The tables know whether they are in it, so entering it twice
// halves once and leaving it brings back the exact values.
#include "Base/m_fixed.h"
#include "game/g_game.h"
#include "world/info.h"

bool fastform = false;

namespace {

constexpr int32_t FASTSTATEFIRST = 477, FASTSTATELAST = 489;
constexpr int32_t FASTSTATECOUNT = FASTSTATELAST - FASTSTATEFIRST + 1;

struct fastmissile_t {
  int32_t type;
  int32_t normalspeed;  // map units per tic
};
constexpr fastmissile_t FASTMISSILES[] = {{16, 15}, {31, 10}, {32, 10}};
constexpr int32_t FASTMISSILESPEED = 20;

int32_t savedtics[FASTSTATECOUNT];
int32_t fasttics[FASTSTATECOUNT];

// Reloaded tables are in their normal form whatever the flag says.
bool TablesStillFast() {
  for (int32_t i = 0; i < FASTSTATECOUNT; i++)
    if (states[FASTSTATEFIRST + i].tics != fasttics[i]) return false;
  return true;
}

}  // namespace

void G_SetFastMonsters(bool fast) {
  fastmonsters = fast;
  if (!states || numstates <= FASTSTATELAST) {
    fastform = false;
    return;
  }
  if (fastform && !TablesStillFast()) fastform = false;
  if (fast == fastform) return;
  fastform = fast;
  for (int32_t i = 0; i < FASTSTATECOUNT; i++) {
    int32_t& tics = states[FASTSTATEFIRST + i].tics;
    if (fast) {
      savedtics[i] = tics;
      // A state that lasts for ever (or no time) stays so.
      if (tics > 0) tics = tics >> 1 > 0 ? tics >> 1 : 1;
      fasttics[i] = tics;
    } else {
      tics = savedtics[i];
    }
  }
  for (const fastmissile_t& m : FASTMISSILES)
    if (m.type < nummobjtypes) mobjinfo[m.type].Speed = (fast ? FASTMISSILESPEED : m.normalspeed) * FRACUNIT;
}
