/*
 * Turns the grid cells under the ships into started or stopped level actions. The check takes the
 * players in slot order, notes each in TZ_CurrentPlayer before firing, and a fired trigger applies
 * its references in their stored order. Bad numbers end in a warning, and the set of warned keys
 * lasts until the reset at level start.
 */
#include "world/tz_triggers.h"

#include <set>

#include "Base/i_error.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"
#include "world/tz_grid.h"
#include "world/tz_records.h"

int32_t TZ_CurrentPlayer = 0;

namespace {

// Only for the warnings: never walked, so its order touches nothing.
std::set<int64_t> warned;

// The kind sits above bit 31 and the number below it, so trigger 5 and action 5 get different
// keys. The cast to unsigned keeps a negative number from reaching into the kind.
constexpr int64_t WARN_TRIGGER = int64_t{1} << 32;
constexpr int64_t WARN_ACTION = int64_t{2} << 32;

}  // namespace

void TZ_WarnOnce(int64_t key, const char* text, int32_t a, int32_t b) {
  if (!warned.insert(key).second) return;
  I_Warning(text, a, b);
}

void TZ_ResetTriggerLogic() {
  TZ_CurrentPlayer = 0;
  warned.clear();
}

void TZ_ApplyActionReference(int32_t number, int32_t operation) {
  if (operation != TZ_REF_START && operation != TZ_REF_STOP && operation != TZ_REF_TOGGLE) return;
  if (number < 0 || number >= TZ_ActionCount()) {
    TZ_WarnOnce(WARN_ACTION + static_cast<uint32_t>(number), "TZ_FireTrigger(): Action %d is outside the level\r\n",
                number);
    return;
  }
  tarnoaction_t& action = TarnoActions[number];
  // A toggle starts a finished action and stops an unfinished one.
  const bool start = operation == TZ_REF_START || (operation == TZ_REF_TOGGLE && TZ_ActionFinished(action) != 0);
  if (start) {
    TZ_SetActionFinished(action, 0);
    TZ_SetActionActivated(action, 1);
  } else {
    TZ_SetActionFinished(action, 1);
  }
}

tarnotrigger_t* TZ_FindTrigger(int32_t number) {
  if (number >= 0 && number < TZ_TriggerCount()) return &TarnoTriggers[number];
  TZ_WarnOnce(WARN_TRIGGER + static_cast<uint32_t>(number), "TZ_FireTrigger(): Trigger %d is outside the level\r\n",
              number);
  return nullptr;
}

void TZ_FireTrigger(int32_t number) {
  const tarnotrigger_t* found = TZ_FindTrigger(number);
  if (!found) return;
  const tarnotrigger_t& trigger = *found;
  if (TZ_TriggerDisabled(trigger)) return;
  const int32_t count = TZ_TriggerReferenceCount(trigger);
  for (int32_t i = 0; i < count; i++) TZ_ApplyActionReference(TZ_ReferenceAction(trigger, i), TZ_ReferenceOperation(trigger, i));
}

void TZ_CheckTriggerGrid() {
  for (int32_t p = 0; p < MAXPLAYERS; p++) {
    if (!playeringame[p]) continue;
    TZ_CurrentPlayer = p;
    player_t& player = players[p];
    int32_t cells[3];
    const int32_t count = TZ_GetPlayerGridCells(player.mo, cells);
    int32_t fired[3];
    int32_t numfired = 0;
    for (int32_t i = 0; i < count; i++) {
      if (cells[i] < 0 || cells[i] >= TZ_GRIDCELLS) continue;
      const int32_t t = TZ_GridCells[cells[i]];
      if (t == player.lasttrigger) continue;
      // Stored for cells without a trigger too, so a ship that leaves a trigger for an empty cell
      // can fire it again on return.
      player.lasttrigger = t;
      // Cells with triggers 7, 8 and 7 fire 7 and 8 once each, though the last 7 differs from the
      // 8 before it.
      if (t < 0 || std::find(fired, fired + numfired, t) != fired + numfired) continue;
      TZ_FireTrigger(t);
      fired[numfired++] = t;
    }
  }
}
