/*
 * Carries game events into the script's event procedures. Installing the hooks points the game's
 * function pointers at the small Event functions here, which turn actors into keys and call the
 * script manager's TScriptEvents, if there is one. LinkEvents must have looked up the procedures
 * by name in the loaded script; RunProc then calls the one in the event's slot. Since the lookup
 * is by name alone, PS_CheckEventDeclaration compares the parameters when the script is compiled.
 */
#include "scripting/ps_events.h"

#include "Base/i_error.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "world/p_hitscan.h"
#include "world/p_interaction.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"
#include "world/p_uselines.h"

namespace {

struct eventinfo_t {
  const char* name;
  std::vector<uint8_t> params;  // base types: PLB_LongWord or PLB_Integer
};

// The order must follow scriptevent_t, because LinkEvents fills slot i from row i and RunProc
// picks the slot by event. The parameter lists serve only the check at compile time.
const eventinfo_t kEvents[NUMSCRIPTEVENTS] = {
    {"ONACTORDIED", {PLB_LongWord, PLB_LongWord}},
    {"ONPLAYERENTER", {PLB_Integer}},
    {"ONPLAYERDIED", {PLB_Integer, PLB_LongWord}},
    {"ONCROSSLINE", {PLB_LongWord, PLB_Integer, PLB_Integer}},
    {"ONSHOOTLINE", {PLB_LongWord, PLB_Integer, PLB_Integer}},
    {"ONUSELINE", {PLB_LongWord, PLB_Integer, PLB_Integer}},
    {"ONTICK", {PLB_Integer}},
    {"ONTIMEREVERYSECOND", {PLB_Integer}},
    {"ONTIMEREVERYMINUTE", {PLB_Integer}},
    {"ONMAPSTART", {}},
};

// Scripts get a key instead of a pointer; no actor, such as a death without a killer, becomes
// ACTOR_INVALID.
uint32_t Key(const mobj_t* mo) { return mo ? mo->key : ACTOR_INVALID; }

TScriptEvents* Events() { return psmanager ? &psmanager->Events : nullptr; }

// A player number out of range gives nullptr, and the event then runs with no current actor.
mobj_t* PlayerObject(int32_t playernum) {
  return playernum >= 0 && playernum < MAXPLAYERS ? players[playernum].mo : nullptr;
}

// An actor's event runs with the actor as the current one, then the one
// before comes back.
template <class F>
void AsActor(mobj_t* actor, F run) {
  TScriptEvents* events = Events();
  if (!events) return;
  // Kept in a local so that events can nest: if a script handling one actor's event causes the
  // death of another, the first is current again once the inner event ends.
  mobj_t* const outer = ps_currentactor;
  ps_currentactor = actor;
  run(*events);
  ps_currentactor = outer;
}

void EventActorDied(mobj_t* actor, mobj_t* killer) {
  AsActor(actor, [&](TScriptEvents& e) { e.ActorDied(Key(actor), Key(killer)); });
}
void EventPlayerEnter(int32_t playernum) {
  AsActor(PlayerObject(playernum), [&](TScriptEvents& e) { e.PlayerEnter(playernum); });
}
void EventPlayerDied(int32_t playernum, mobj_t* killer) {
  AsActor(PlayerObject(playernum), [&](TScriptEvents& e) { e.PlayerDied(playernum, Key(killer)); });
}
void EventCrossLine(mobj_t* mo, int32_t line, int32_t side) {
  AsActor(mo, [&](TScriptEvents& e) { e.CrossLine(Key(mo), line, side); });
}
void EventShootLine(mobj_t* mo, int32_t line, int32_t side) {
  AsActor(mo, [&](TScriptEvents& e) { e.ShootLine(Key(mo), line, side); });
}
void EventUseLine(mobj_t* mo, int32_t line, int32_t side) {
  AsActor(mo, [&](TScriptEvents& e) { e.UseLine(Key(mo), line, side); });
}
// Timer and map events belong to no actor, so they leave ps_currentactor as it is.
void EventTick(int32_t time) {
  if (TScriptEvents* e = Events()) e->Tick(time);
}
void EventTimerEverySecond(int32_t seconds) {
  if (TScriptEvents* e = Events()) e->TimerEverySecond(seconds);
}
void EventTimerEveryMinute(int32_t minutes) {
  if (TScriptEvents* e = Events()) e->TimerEveryMinute(minutes);
}
void EventMapStart() {
  if (TScriptEvents* e = Events()) e->MapStart();
}

}  // namespace

// A negative slot means that the script has no procedure for the event, and RunProc then returns
// quietly.
void TScriptEvents::Clear() { slots_.fill(-1); }

// Slots are routine numbers of the program now loaded, so link again after each change of program.
void TScriptEvents::LinkEvents() {
  for (int32_t i = 0; i < NUMSCRIPTEVENTS; ++i) slots_[i] = exec_.Exec.FindProc(kEvents[i].name);
}

// Here kind is the index of the last argument: -1 for none, 1 for two, at most 3. A script error
// ends as a warning and is not passed on to the game.
void TScriptEvents::RunProc(scriptevent_t event, const std::vector<int64_t>& args, int32_t kind) {
  const int32_t routine = slots_[event];
  if (routine < 0) return;
  if (kind < -1 || kind > 3 || args.size() != static_cast<size_t>(kind + 1)) {
    I_Warning("TScriptEvents.RunProc(): Invalid number of parameters %d\r\n", kind + 1);
    return;
  }
  TPLExec& exec = exec_.Exec;
  if (exec.CallProc(routine, args)) return;
  const TPLError& error = exec.LastError();
  std::string text = "TScriptEvents.RunProc():Exception in script: '" + error.text + "'";
  const std::vector<TPLRoutine>& routines = exec.Program().routines;
  // An error in the main block gets no procedure name, and the range test guards the lookup for an
  // error that belongs to no routine.
  if (error.routine < routines.size() && error.routine != exec.Program().main)
    text += " in procedure '" + routines[error.routine].name + "'";
  I_Warning("%s%s\r\n", text, PL_ErrorPlace(error));
}

// Names that are not events pass unchecked. An event must be a procedure with exactly the listed
// base types, taken by value or const: ONCROSSLINE with an Integer in first place is refused,
// because the table asks for a LongWord. On a mismatch the message goes to the compiler and the
// result is false.
bool PS_CheckEventDeclaration(const TPLExportInfo& info, TPLCompiler& compiler) {
  for (const eventinfo_t& event : kEvents) {
    if (info.name != event.name) continue;
    bool fits = info.resultBase == 0 && info.bases == event.params && info.modes.size() == event.params.size();
    for (uint8_t mode : info.modes) fits = fits && (mode == PLM_Value || mode == PLM_Const);
    if (fits) return true;
    compiler.AddMessage({TPLMessageKind::Error, event.name, info.pos.row, info.pos.col,
                         "Event parameters do not match template"});
    return false;
  }
  return true;
}

namespace {

// One function both sets and clears the hooks, so a hook added here is also removed by
// PS_RemoveEventHooks.
void SetEventHooks(bool on) {
  P_TickerSteps.MapStart = on ? EventMapStart : nullptr;
  P_TickerSteps.PlayerEnter = on ? EventPlayerEnter : nullptr;
  P_TickerSteps.Tick = on ? EventTick : nullptr;
  P_TickerSteps.EverySecond = on ? EventTimerEverySecond : nullptr;
  P_TickerSteps.EveryMinute = on ? EventTimerEveryMinute : nullptr;
  PS_EventActorDied = on ? EventActorDied : nullptr;
  PS_EventPlayerDied = on ? EventPlayerDied : nullptr;
  PS_EventCrossLine = on ? EventCrossLine : nullptr;
  PS_EventShootLine = on ? EventShootLine : nullptr;
  PS_EventUseLine = on ? EventUseLine : nullptr;
}

}  // namespace

void PS_InstallEventHooks() { SetEventHooks(true); }

void PS_RemoveEventHooks() { SetEventHooks(false); }
