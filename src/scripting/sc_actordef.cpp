#include "scripting/sc_actordef.h"

#include "scripting/sc_actorevaluator.h"
#include "scripting/sc_sndinfo.h"
#include "sound/s_sfx.h"

void SC_Init() {
  SoundAliases = std::make_unique<TDStringList>();
  S_SoundAliasHook = SC_SoundAlias;
  SC_InitActorEvaluator();
}

// The actor-definition language comes with its own unit; nothing is parsed yet.
void SC_ParseActordefLumps() {}

void SC_ShutDown() {
  SC_ShutDownActorEvaluator();
  S_SoundAliasHook = nullptr;
  SoundAliases.reset();
}
