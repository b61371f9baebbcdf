/*
 * Works out which states a type uses by following nextstate links from its state fields, then
 * writes the type into the owner lists of those states. The two directions feed each other:
 * Info_GetMobjStates also collects states that already name the type, so owners recorded
 * beforehand widen its result. Info_CheckStates stands apart and only reads the state table.
 */
#include "world/info_owners.h"

#include <memory>

#include "Base/i_error.h"
#include "Base/m_lists.h"
#include "world/info.h"

namespace {

constexpr int32_t MAX_ZERO_TIC_STEPS = 65535;

bool ValidState(int32_t state) { return state >= 0 && state < numstates; }

}  // namespace

void Info_AddStateChain(int32_t state, TDNumberList& list) {
  for (int32_t steps = 0; steps < numstates; ++steps) {
    // A patched number outside the table ends the chain.
    if (state < 1 || state >= numstates || list.IndexOf(state) >= 0) return;
    list.Add(state);
    state = states[state].nextstate;
  }
}

TDNumberList* Info_GetMobjStates(int32_t type) {
  auto* list = new TDNumberList;
  if (type < 0 || type >= nummobjtypes) return list;
  const mobjinfo_t& info = mobjinfo[type];
  for (int32_t first : {info.SpawnState, info.SeeState, info.PainState, info.MeleeState, info.MissileState,
                        info.DeathState, info.XdeathState, info.RaiseState, info.HealState, info.CrashState,
                        info.InteractState})
    Info_AddStateChain(first, *list);
  for (int32_t i = 0; i < numstates; ++i) {
    const TDNumberList* owners = states[i].owners;
    if (owners != nullptr && owners->IndexOf(type) >= 0 && list->IndexOf(i) < 0) list->Add(i);
  }
  return list;
}

void Info_AddStateOwner(int32_t state, int32_t type) {
  if (type < 0 || type >= nummobjtypes || !ValidState(state)) return;
  TDNumberList*& owners = states[state].owners;
  if (owners == nullptr) owners = new TDNumberList;
  if (owners->IndexOf(type) < 0) owners->Add(type);
}

void Info_InitStateOwners() {
  for (int32_t type = 0; type < nummobjtypes; ++type) {
    const std::unique_ptr<TDNumberList> list(Info_GetMobjStates(type));
    for (int32_t i = 0; i < list->Count(); ++i) Info_AddStateOwner(list->Get(i), type);
  }
}

void Info_CheckStates() {
  for (int32_t i = 0; i < numstates; ++i) {
    int32_t current = i;
    int32_t steps = 0;
    for (;;) {
      const int32_t next = states[current].nextstate;
      if (next == 0 || !ValidState(next)) break;
      current = next;
      // Nonzero tics, -1 included, end the walk; the starting state's own tics are not tested.
      if (states[current].tics != 0) break;
      // Each state is walked as its own start, so two zero-tic states pointing at each other give
      // two warnings.
      if (++steps > MAX_ZERO_TIC_STEPS) {
        I_Warning("Info_CheckStates(): State %d has possible infinite loop.\r\n", i);
        break;
      }
    }
  }
}
