// Running scripts for an actor: each name of the state's list resolved once.
#include "world/p_actscript.h"

#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

actscripthooks_t P_ActScriptHooks;

namespace {
// With no hook set, the answer is -1, the same as for an unknown name, so the caller needs one
// test for both.
int32_t ScriptIndex(std::string_view name) {
  return P_ActScriptHooks.GetScriptIndex ? P_ActScriptHooks.GetScriptIndex(name) : -1;
}
}  // namespace

void A_RunScript(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->flags2_ex & MF2_EX_DONTRUNSCRIPTS) return;
  if (!P_CheckStateParams(actor, -1, PARAMS_EXACTLY)) return;
  TCustomParamList* params = P_StateParams(actor);
  for (int32_t i = 0; i < params->Count(); ++i) {
    const int32_t index = P_ResolveEntry(params, i, ScriptIndex);
    // An entry without a script is skipped and the later ones still run; the result of RunScript
    // is not used.
    if (index > -1 && P_ActScriptHooks.RunScript) P_ActScriptHooks.RunScript(actor, index);
  }
}
