// Feeds arbitrary bytes to the expression evaluator (with and without an
// actor), to the full parameter list through every accessor on every entry and
// the one past the end, and to a variable store as a savegame block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "scripting/ps_globals.h"
#include "scripting/sc_actorevaluator.h"
#include "scripting/sc_params.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"

namespace {

void Discard(const std::string&) {}

mobj_t* FuzzActor() {
  static mobj_t actor;
  std::memset(&actor, 0, sizeof(actor));
  actor.x = 98304;
  actor.health = 100;
  return &actor;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = Discard;
  I_InitInfo(false);
  SC_InitActorEvaluator();
  PS_InitGlobals();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 12)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  mobj_t* actor = FuzzActor();
  SC_EvalActorExpression(nullptr, text);
  SC_EvalActorExpression(actor, text);
  SC_EvalRandomPick(text);

  TActionParamList list(text);
  list.SetActor(actor);
  for (int32_t i = 0; i <= list.Count(); i++) {
    const bool inside = i < list.Count();
    const int32_t value = list.IntVal(i);
    list.FloatVal(i);
    list.FixedVal(i);
    list.BoolVal(i);
    const std::string str = list.StrVal(i);
    list.EvaluatedStrVal(i);
    if (!inside && (list.IsComputed(i) || value != 0 || !str.empty())) __builtin_trap();
    list.SetIntVal(i, value);
    list.SetFloatVal(i, 1.5f);
  }

  TGlobalVariablesList store;
  const int32_t read = store.LoadFromBuffer(data, static_cast<int32_t>(size));
  if (read > static_cast<int32_t>(size) || (read >= 0 && store.StructureSize() > read)) __builtin_trap();
  return 0;
}
