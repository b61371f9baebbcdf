// The map script's ten event procedures: linked by name after the map's
// script loads, run by the world through the entry points below, and
// checked by the compiler in every script.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct TPLExportInfo;
class TPLCompiler;
class TKurnExec;

// The slots, in the order of the event table.
enum scriptevent_t : int32_t {
  SE_ACTORDIED,
  SE_PLAYERENTER,
  SE_PLAYERDIED,
  SE_CROSSLINE,
  SE_SHOOTLINE,
  SE_USELINE,
  SE_TICK,
  SE_TIMEREVERYSECOND,
  SE_TIMEREVERYMINUTE,
  SE_MAPSTART,
  NUMSCRIPTEVENTS
};

// The key a missing actor gives an event.
inline constexpr uint32_t ACTOR_INVALID = 0x7FFFFFFF;

class TScriptEvents {
 public:
  explicit TScriptEvents(TKurnExec& exec) : exec_(exec) { Clear(); }
  // Forgets every link.
  void Clear();
  // Links the event procedures of the program the executor holds.
  void LinkEvents();
  bool Linked(scriptevent_t event) const { return slots_[event] >= 0; }
  // Calls a slot with kind + 1 arguments (kind -1 for none); an empty slot
  // does nothing, a script's run-time error is a warning.
  void RunProc(scriptevent_t event, const std::vector<int64_t>& args, int32_t kind);

  void ActorDied(uint32_t actor, uint32_t killer) { RunProc(SE_ACTORDIED, {actor, killer}, 1); }
  void PlayerEnter(int32_t player) { RunProc(SE_PLAYERENTER, {player}, 0); }
  void PlayerDied(int32_t player, uint32_t killer) { RunProc(SE_PLAYERDIED, {player, killer}, 1); }
  void CrossLine(uint32_t actor, int32_t line, int32_t side) { RunProc(SE_CROSSLINE, {actor, line, side}, 2); }
  void ShootLine(uint32_t actor, int32_t line, int32_t side) { RunProc(SE_SHOOTLINE, {actor, line, side}, 2); }
  void UseLine(uint32_t actor, int32_t line, int32_t side) { RunProc(SE_USELINE, {actor, line, side}, 2); }
  void Tick(int32_t time) { RunProc(SE_TICK, {time}, 0); }
  void TimerEverySecond(int32_t seconds) { RunProc(SE_TIMEREVERYSECOND, {seconds}, 0); }
  void TimerEveryMinute(int32_t minutes) { RunProc(SE_TIMEREVERYMINUTE, {minutes}, 0); }
  void MapStart() { RunProc(SE_MAPSTART, {}, -1); }

 private:
  TKurnExec& exec_;
  std::array<int32_t, NUMSCRIPTEVENTS> slots_{};  // routine indexes, -1 when empty
};

// The compiler's check of every script procedure: one named like an event
// must have the event's parameters; false (with an error) refuses it.
bool PS_CheckEventDeclaration(const TPLExportInfo& info, TPLCompiler& compiler);

// Hands the ten entry points to the world's ticker, kill and line code, and
// takes them back.
void PS_InstallEventHooks();
void PS_RemoveEventHooks();
