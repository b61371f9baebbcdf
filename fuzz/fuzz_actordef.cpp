// Feeds any text to the actor-definition parser over fresh tables, ACTOR and
// THINKER blocks included, then resolves it, and each of its lines, as a
// label and as a jump of an actor of a derived type. No actor may add more
// than 512 states.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/sc_preprocess.h"
#include "scripting/deh_main.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjrecord.h"
#include "fuzz_quiet.h"

namespace {

// DRONE, derived from HOVER, with a custom label FLY.
mobj_t FreshActor() {
  SC_ShutDown();
  Info_ShutDown();
  I_InitInfo(true);
  Info_InitEditorNumberCache();
  DEH_Init();
  SC_Init();
  const int32_t hover = Info_GetNewMobjInfo();
  Info_SetMobjName(hover, "Hover");
  mobjinfo[hover].SpawnState = 200;
  const int32_t drone = Info_GetNewMobjInfo();
  Info_SetMobjName(drone, "Drone");
  mobjinfo[drone].InheritsFrom = hover;
  mobjinfo[drone].SpawnState = 100;
  StateNames->Add("S_DRONE3, S_DRONE_FLY");
  mobj_t actor{};
  actor.type = drone;
  actor.state = 110;
  return actor;
}

void Resolve(mobj_t& actor, const std::string& text) {
  const int32_t found = SC_FindStateLabel(&actor, text);
  if (found < -1 || found >= std::max(numstates, StateNames->Count())) __builtin_trap();
  SC_GetStateFromLabel(&actor, text);
  SC_GetJumpState(&actor, text);
}

// Every ACTOR and every THINKER makes at most one actor.
int64_t Occurrences(const std::string& text, const std::string& word) {
  int64_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 14)) return 0;
  mobj_t actor = FreshActor();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t before = numstates;
  SC_ParseActordefText(text);
  // Counted in what the parser reads: the preprocessor drops some bytes first.
  std::string expanded;
  SC_Preprocess(text, false, expanded);
  const std::string upper = UpperCaseAscii(expanded);
  if (numstates - before > 512 * (Occurrences(upper, "ACTOR") + Occurrences(upper, "THINKER"))) __builtin_trap();
  Resolve(actor, text);
  TDStringList lines;
  lines.SetTextStr(text);
  for (int32_t i = 0; i < lines.Count() && i < 8; i++) Resolve(actor, lines.Get(i));
  return 0;
}
