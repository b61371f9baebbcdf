/*
 * Tests the condition of a gate and, once it holds, opens the gate through TZ_OpenGate with the
 * trigger number stored at 40 of the action record. What to test is read from 44 on: object ids,
 * line numbers or a percentage. A run whose condition fails changes nothing, so the action must
 * run again until it holds. The trigger switch works at once and finishes its action.
 */
#include "world/tz_gateactions.h"

#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_actionparams.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

namespace {

constexpr int32_t IDS = 44;
constexpr int32_t GATELINES = 5;
constexpr int32_t KILLCHECKPERIOD = 32;

// A living map object of the level's things (option 0x2000) that is no
// player and can be shot.
bool LivingGameThing(const thinker_t* t, uint32_t flag) {
  // The ring also links thinkers that are no map objects, so the function is checked before the
  // cast.
  if (t->function != P_MobjThinker) return false;
  const mobj_t* mo = P_ThinkerMobj(t);
  return !mo->player && (mo->spawnpoint.options & MTF_GAMETHING) && (mo->flags & flag) && mo->health > 0;
}

bool Listed(const tarnoaction_t& action, int32_t ids, int32_t id) {
  for (int32_t i = 0; i < ids; i++)
    if (TZ_ActionInt32(action, IDS + 4 * i) == id) return true;
  return false;
}

bool AnyListed(const tarnoaction_t& action, int32_t ids) {
  for (int32_t i = 0; i < ids; i++)
    if (TZ_ActionInt32(action, IDS + 4 * i) >= 0) return true;
  return false;
}

bool AnyListedAlive(const tarnoaction_t& action, int32_t ids) {
  // An empty list counts as nobody alive, so such a gate opens on its first run, without a walk of
  // the ring.
  if (!AnyListed(action, ids)) return false;
  for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (!LivingGameThing(t, MF_SHOOTABLE)) continue;
    // Negative ids mark unused list entries; an object with a negative id must not match one.
    const int32_t id = P_ThinkerMobj(t)->spawnpoint.word4;
    if (id >= 0 && Listed(action, ids, id)) return true;
  }
  return false;
}

int32_t LivingTargets() {
  int32_t count = 0;
  for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) count += LivingGameThing(t, MF_COUNTKILL);
  return count;
}

// Whole percent, rounded down: 39 of 50 gives 78 and misses a share of 80, 40 of 50 reaches it.
bool ShareReached(int64_t count, int64_t total, int32_t percent) { return count * 100 / total >= percent; }

bool KillShareReached(int32_t percent) {
  const int64_t targets = totalgamekills, total = totalkills;
  // Nothing to kill opens the gate and keeps a zero total out of the division.
  if (targets == 0 || total == 0) return true;
  const player_t* player = TZ_CurrentPlayer >= 0 && TZ_CurrentPlayer < MAXPLAYERS ? &players[TZ_CurrentPlayer] : nullptr;
  const int64_t kills = player ? player->killcount : 0;
  if (kills >= total || ShareReached(kills, total, percent)) return true;
  // The dead are also counted whoever killed them, but only every 32nd tic, because this walks the
  // whole ring.
  return leveltime % KILLCHECKPERIOD == 0 && ShareReached(targets - LivingTargets(), total, percent);
}

}  // namespace

void TZ_RunDeathGate(tarnoaction_t& action, int32_t ids) {
  if (!AnyListedAlive(action, ids)) TZ_OpenGate(action, TZ_ActionInt32(action, 40));
}

void TZ_RunWallGate(int32_t number, tarnoaction_t& action) {
  for (int32_t i = 0; i < GATELINES; i++) {
    const int32_t n = TZ_ActionInt32(action, IDS + 4 * i);
    // Unused entries and lines that are not found do not hold the gate shut.
    if (n < 0) continue;
    const line_t* line = TZ_ActionLine(number, n);
    if (line && line->wallhitpoints > 0) return;
  }
  TZ_OpenGate(action, TZ_ActionInt32(action, 40));
}

void TZ_RunKillGate(tarnoaction_t& action) {
  if (KillShareReached(TZ_ActionInt16(action, 44))) TZ_OpenGate(action, TZ_ActionInt32(action, 40));
}

void TZ_RunTriggerSwitch(tarnoaction_t& action, uint8_t disabled) {
  if (tarnotrigger_t* trigger = TZ_FindTrigger(TZ_ActionByte(action, 40))) TZ_SetTriggerDisabled(*trigger, disabled);
  TZ_SetActionFinished(action, 1);
}
