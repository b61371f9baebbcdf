// The actions that steer the state machine (jumps and go-tos on chance,
// distance, health, custom parameters and script variables), the writes of
// custom parameters and variables, the health actions and console commands.
#include <string>

#include "Base/i_error.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_customparams.h"
#include "world/p_interaction.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_scriptvars.h"
#include "world/p_statelabels.h"

namespace {

// These choices are passed as arguments so that one helper can serve a whole family of actions;
// the macros below paste the enumerator names.
enum class cmp_t { Equal, Less, Greater };
// Self is the actor running the state. The other three are links that may be null.
enum class who_t { Self, Target, Master, Tracer };

constexpr int32_t KILLDAMAGE = 10000;

// Greater is written as b < a, so a type needs just < and ==. Strings compare character by
// character, which puts "10" before "9"; floats are equal just when their values match exactly,
// with no tolerance.
template <class T>
bool Compare(const T& a, const T& b, cmp_t how) {
  switch (how) {
    case cmp_t::Less:
      return a < b;
    case cmp_t::Greater:
      return b < a;
    default:
      return a == b;
  }
}

// May return null for anything but Self, so callers test the result before they read from it.
mobj_t* Subject(mobj_t* actor, who_t who) {
  switch (who) {
    case who_t::Target:
      return actor->target;
    case who_t::Master:
      return actor->master;
    case who_t::Tracer:
      return actor->tracer;
    default:
      return actor;
  }
}

// A jump enters its target only when it is another state; a go-to always
// enters it, the current state included.
void Leave(mobj_t* actor, TCustomParamList* params, int32_t index, bool isgoto) {
  if (isgoto) {
    // A go-to hands over the parameter's index and lets P_ResolveStateLabel read it, while a jump
    // below evaluates the text first. In both, a negative number means there is no state to enter
    // and the actor carries on.
    const int32_t state = P_ResolveStateLabel(params, index, actor);
    if (state >= 0) P_SetMobjState(actor, state);
    return;
  }
  const int32_t state = P_ValidState(P_GetJumpState(actor, params->EvaluatedStrVal(index)));
  // A jump that names the current state does nothing, so repeating it cannot keep restarting that
  // state.
  if (state >= 0 && state != actor->state) P_SetMobjState(actor, state);
}

// The common shape: the count check, the condition, then the state change.
template <class Condition>
void Branch(mobj_t* actor, int32_t count, bool isgoto, Condition holds) {
  // The count is checked before the condition runs, so the conditions can read their entries
  // without testing for a missing list. The state label is the last entry, hence count - 1: with
  // three parameters, entries 0 and 1 feed the condition and entry 2 names the state.
  if (!P_CheckStateParams(actor, count)) return;
  TCustomParamList* params = P_StateParams(actor);
  if (holds(params)) Leave(actor, params, count - 1, isgoto);
}

void Chance(mobj_t* actor, bool isgoto) {
  // The first entry is a bound and not a percentage: with 128, draws from 0 to 127 branch and 128
  // does not.
  Branch(actor, 2, isgoto, [](TCustomParamList* p) { return P_ExtRandom() < p->IntVal(0); });
}

void Closer(mobj_t* actor, bool isgoto) {
  Branch(actor, 2, isgoto, [actor](TCustomParamList* p) {
    const mobj_t* target = P_GetAimTarget(actor);
    // Without an aim target there is no branch. The distance is horizontal, so a target far above
    // or below still counts as close, and a distance equal to the limit does not branch.
    return target && P_AproxDistance(target->x - actor->x, target->y - actor->y) < p->FixedVal(0);
  });
}

void HealthLower(mobj_t* actor, bool isgoto) {
  // Strictly lower: with a limit of 50, a health of 50 stays in the state and 49 leaves it.
  Branch(actor, 2, isgoto, [actor](TCustomParamList* p) { return actor->health < p->IntVal(0); });
}

// Entries are the parameter's name, the number to compare with and the state. The list comes from
// the actor even when the value is read from its target, master or tracer, and the actor is the
// one that changes state. A missing subject makes the condition false for all three comparisons.
void CustomParamIs(mobj_t* actor, who_t who, cmp_t how, bool isgoto) {
  Branch(actor, 3, isgoto, [=](TCustomParamList* p) {
    const mobj_t* subject = Subject(actor, who);
    return subject && Compare(P_GetMobjCustomParamValue(subject, p->StrVal(0), 0), p->IntVal(1), how);
  });
}

enum class scope_t { Map, World };

// Entries are the variable's name, the text to compare with and the state. The scope picks between
// the map's and the world's variables, which are read through separate functions.
void StringIs(mobj_t* actor, scope_t scope, cmp_t how, bool isgoto) {
  Branch(actor, 3, isgoto, [=](TCustomParamList* p) {
    const std::string name = p->StrVal(0);
    const std::string value = scope == scope_t::Map ? GetMapString(name) : GetWorldString(name);
    return Compare(value, p->StrVal(1), how);
  });
}

// Has the same layout as StringIs but compares as numbers, so 10 is greater than 9 here.
void IntegerIs(mobj_t* actor, scope_t scope, cmp_t how, bool isgoto) {
  Branch(actor, 3, isgoto, [=](TCustomParamList* p) {
    const std::string name = p->StrVal(0);
    return Compare(scope == scope_t::Map ? GetMapInteger(name) : GetWorldInteger(name), p->IntVal(1), how);
  });
}

// The Equal form suits values that were stored as such; a result of arithmetic may miss by a tiny
// amount and not match.
void FloatIs(mobj_t* actor, scope_t scope, cmp_t how, bool isgoto) {
  Branch(actor, 3, isgoto, [=](TCustomParamList* p) {
    const std::string name = p->StrVal(0);
    return Compare(scope == scope_t::Map ? GetMapFloat(name) : GetWorldFloat(name), p->FloatVal(1), how);
  });
}

enum class op_t { Set, Add, Subtract };

// The actor's own list gives the name and the number, whoever the subject is. Without a subject
// nothing is written, and no warning is raised here.
void WriteCustomParam(mobj_t* actor, who_t who, op_t op) {
  if (!P_CheckStateParams(actor, 2)) return;
  mobj_t* subject = Subject(actor, who);
  if (subject == nullptr) return;
  TCustomParamList* p = P_StateParams(actor);
  const std::string name = p->StrVal(0);
  const int32_t value = p->IntVal(1);
  const int32_t old = P_GetMobjCustomParamValue(subject, name, 0);
  switch (op) {
    case op_t::Add:
      // The sum is formed unsigned because signed overflow is undefined in C++: 2147483647 plus 1
      // wraps to -2147483648. Negative values work too, so adding -3 to 5 gives 2.
      P_SetMobjCustomParam(subject, name, static_cast<int32_t>(static_cast<uint32_t>(old) + value));
      break;
    case op_t::Subtract:
      // Subtraction wraps in the same way, so 0 minus 1 gives -1 and the lowest number minus 1
      // becomes the highest.
      P_SetMobjCustomParam(subject, name, static_cast<int32_t>(static_cast<uint32_t>(old) - value));
      break;
    default:
      P_SetMobjCustomParam(subject, name, value);
  }
}

// The string entries from the first on, joined by one blank.
std::string JoinedWords(TCustomParamList* p, int32_t first) {
  std::string line;
  for (int32_t i = first; i < p->Count(); i++) {
    // The blank goes before each entry but the first, so the line has none at either end of its
    // own making. When first lies beyond the list, the result is empty.
    if (i > first) line += ' ';
    line += p->StrVal(i);
  }
  return line;
}

// Entry 0 is the name and all later entries form the value, so a text spread over several entries
// is stored as one string. A list with just a name stores an empty string.
void WriteString(mobj_t* actor, scope_t scope) {
  if (!P_CheckStateParams(actor, -1)) return;
  TCustomParamList* p = P_StateParams(actor);
  const std::string value = JoinedWords(p, 1);
  if (scope == scope_t::Map) SetMapString(p->StrVal(0), value);
  else SetWorldString(p->StrVal(0), value);
}

// Takes exactly a name and a number, unlike WriteString, whose value may span a varying number of
// entries.
void WriteInteger(mobj_t* actor, scope_t scope) {
  if (!P_CheckStateParams(actor, 2)) return;
  TCustomParamList* p = P_StateParams(actor);
  if (scope == scope_t::Map) SetMapInteger(p->StrVal(0), p->IntVal(1));
  else SetWorldInteger(p->StrVal(0), p->IntVal(1));
}

// Reads its value as a float, so a fraction is kept that WriteInteger would not hold.
void WriteFloat(mobj_t* actor, scope_t scope) {
  if (!P_CheckStateParams(actor, 2)) return;
  TCustomParamList* p = P_StateParams(actor);
  if (scope == scope_t::Map) SetMapFloat(p->StrVal(0), p->FloatVal(1));
  else SetWorldFloat(p->StrVal(0), p->FloatVal(1));
}

// A positive value becomes the health; zero or less kills. The dead stay dead.
void HealthRule(mobj_t* mo, int32_t health) {
  // Null is accepted, and so is a dead object; both are left alone, so a health action cannot
  // revive anyone.
  if (mo == nullptr || mo->health <= 0) return;
  if (health > 0) {
    mo->health = health;
    // A player's health is kept in two places, the object and the player record, and both must
    // change together or they would disagree.
    if (mo->player) mo->player->health = health;
    return;
  }
  // Death goes through the damage code instead of a write of zero to the field, so the steps that
  // belong to dying are run there. There is no inflictor or source to credit.
  P_DamageMobj(mo, nullptr, nullptr, KILLDAMAGE);
}

}  // namespace

// In this pair and those that follow, the flag is the sole difference: false jumps, and does
// nothing if the state is the current one; true goes to it regardless.
void A_Jump(mobj_t* actor, player_t*, pspdef_t*) { Chance(actor, false); }
void A_GoTo(mobj_t* actor, player_t*, pspdef_t*) { Chance(actor, true); }
void A_JumpIfCloser(mobj_t* actor, player_t*, pspdef_t*) { Closer(actor, false); }
void A_GoToIfCloser(mobj_t* actor, player_t*, pspdef_t*) { Closer(actor, true); }
void A_JumpIfHealthLower(mobj_t* actor, player_t*, pspdef_t*) { HealthLower(actor, false); }
void A_GoToIfHealthLower(mobj_t* actor, player_t*, pspdef_t*) { HealthLower(actor, true); }

// The first entry is evaluated as a truth value, so the test itself lies in the definition and not
// in this code.
void A_JumpIf(mobj_t* actor, player_t*, pspdef_t*) {
  Branch(actor, 2, false, [](TCustomParamList* p) { return p->BoolVal(0); });
}

void A_RandomGoto(mobj_t* actor, player_t*, pspdef_t*) {
  // At least one entry is required, since the count is the divisor of the draw below.
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  // Here all entries are state labels, which is why Branch is not used. Of three labels a draw of
  // 7 picks index 1. A label listed twice is twice as likely, which lets a definition weight its
  // choices.
  Leave(actor, p, P_ExtRandom() % p->Count(), true);
}

// One action per subject and comparison: A_JumpIfTargetCustomParamLess and so
// on; the subject's part of the name is empty for the actor itself.
#define CUSTOMPARAM_BRANCH(Who, Part, Cmp, Suffix)                                    \
  void A_JumpIf##Part##CustomParam##Suffix(mobj_t* actor, player_t*, pspdef_t*) {     \
    CustomParamIs(actor, who_t::Who, cmp_t::Cmp, false);                              \
  }                                                                                   \
  void A_GoToIf##Part##CustomParam##Suffix(mobj_t* actor, player_t*, pspdef_t*) {     \
    CustomParamIs(actor, who_t::Who, cmp_t::Cmp, true);                               \
  }
// Makes nine actions for a subject: a jump and a go-to for each of three comparisons, and three
// writes. Equal passes an empty suffix, so its names end in CustomParam. Who must be an enumerator
// of who_t, because it is pasted into the code as such.
#define CUSTOMPARAM_ACTIONS(Who, Part)                                                           \
  CUSTOMPARAM_BRANCH(Who, Part, Equal, )                                                         \
  CUSTOMPARAM_BRANCH(Who, Part, Less, Less)                                                      \
  CUSTOMPARAM_BRANCH(Who, Part, Greater, Greater)                                                \
  void A_Set##Part##CustomParam(mobj_t* actor, player_t*, pspdef_t*) {                           \
    WriteCustomParam(actor, who_t::Who, op_t::Set);                                              \
  }                                                                                              \
  void A_Add##Part##CustomParam(mobj_t* actor, player_t*, pspdef_t*) {                           \
    WriteCustomParam(actor, who_t::Who, op_t::Add);                                              \
  }                                                                                              \
  void A_Subtract##Part##CustomParam(mobj_t* actor, player_t*, pspdef_t*) {                      \
    WriteCustomParam(actor, who_t::Who, op_t::Subtract);                                         \
  }
// The empty Part gives the actor's own actions their short names, such as A_SetCustomParam beside
// A_SetTargetCustomParam.
CUSTOMPARAM_ACTIONS(Self, )
CUSTOMPARAM_ACTIONS(Target, Target)
CUSTOMPARAM_ACTIONS(Master, Master)
CUSTOMPARAM_ACTIONS(Tracer, Tracer)
#undef CUSTOMPARAM_ACTIONS
#undef CUSTOMPARAM_BRANCH

// A_JumpIfMapStringLess, A_GoToIfWorldFloatEqual and their kin.
#define VARIABLE_BRANCH(Scope, Type, Cmp)                                             \
  void A_JumpIf##Scope##Type##Cmp(mobj_t* actor, player_t*, pspdef_t*) {              \
    Type##Is(actor, scope_t::Scope, cmp_t::Cmp, false);                               \
  }                                                                                   \
  void A_GoToIf##Scope##Type##Cmp(mobj_t* actor, player_t*, pspdef_t*) {              \
    Type##Is(actor, scope_t::Scope, cmp_t::Cmp, true);                                \
  }
#define VARIABLE_BRANCHES(Scope, Type) \
  VARIABLE_BRANCH(Scope, Type, Equal)  \
  VARIABLE_BRANCH(Scope, Type, Less)   \
  VARIABLE_BRANCH(Scope, Type, Greater)
#define SCOPE_ACTIONS(Scope)                                                                      \
  VARIABLE_BRANCHES(Scope, String)                                                                \
  VARIABLE_BRANCHES(Scope, Integer)                                                               \
  VARIABLE_BRANCHES(Scope, Float)                                                                 \
  void A_Set##Scope##Str(mobj_t* actor, player_t*, pspdef_t*) { WriteString(actor, scope_t::Scope); } \
  void A_Set##Scope##Int(mobj_t* actor, player_t*, pspdef_t*) { WriteInteger(actor, scope_t::Scope); } \
  void A_Set##Scope##Float(mobj_t* actor, player_t*, pspdef_t*) { WriteFloat(actor, scope_t::Scope); }
SCOPE_ACTIONS(Map)
SCOPE_ACTIONS(World)
#undef SCOPE_ACTIONS
#undef VARIABLE_BRANCHES
#undef VARIABLE_BRANCH

void A_ResetHealth(mobj_t* actor, player_t*, pspdef_t*) { HealthRule(actor, mobjinfo[actor->type].SpawnHealth); }

void A_SetHealth(mobj_t* actor, player_t*, pspdef_t*) {
  // Zero or a negative number kills the actor, through HealthRule.
  if (P_CheckStateParams(actor, 1)) HealthRule(actor, P_StateParams(actor)->IntVal(0));
}

void A_ResetTargetHealth(mobj_t* actor, player_t*, pspdef_t*) {
  // The target is tested here although HealthRule accepts null, because its type is read before
  // that call. The health comes from the target's type and not from the actor's.
  if (actor->target) HealthRule(actor->target, mobjinfo[actor->target->type].SpawnHealth);
}

void A_SetTargetHealth(mobj_t* actor, player_t*, pspdef_t*) {
  // The number is read from the actor's state and applied to the target. With no target the action
  // does nothing.
  if (P_CheckStateParams(actor, 1) && actor->target) HealthRule(actor->target, P_StateParams(actor)->IntVal(0));
}

void A_ConsoleCommand(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, -1)) return;
  // Joins from entry 0, so the command's name and its arguments form one line.
  const std::string line = JoinedWords(P_StateParams(actor), 0);
  // The test sees the very line that is queued below, joined and complete, so a command split over
  // several entries is judged as a whole. A refused one is reported and dropped, and the actor's
  // state goes on.
  if (P_CommandFromDataRefused(line)) {
    I_Warning("A_ConsoleCommand(): Command \"%s\" refused\r\n", line);
    return;
  }
  P_QueueConsoleCommand(line);
}
