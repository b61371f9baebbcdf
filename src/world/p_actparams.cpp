/*
 * Gives actions access to the parameter list of the state their object is in, and prepares missile
 * speeds. An action first has P_CheckStateParams approve the list, then fetches it with
 * P_StateParams and turns names into numbers through the resolvers. Each resolver writes its
 * number back into the list, which belongs to the state, so all objects in that state share the
 * result. The warning mark is kept on the state and promoted speeds in mobjinfo, so these too are
 * shared rather than held per object.
 */
#include "world/p_actparams.h"

#include <array>
#include <span>
#include <string>

#include "Base/i_error.h"
#include "Base/m_lists.h"
#include "Base/m_strings.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/info_params.h"
#include "world/p_aim.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_statelabels.h"

namespace {

constexpr fixed_t AUTOAIMRANGE = 1024 * FRACUNIT;
// A 64th of the 32-bit circle, or 5.625 degrees.
constexpr angle_t AUTOAIMSPREAD = 1u << 26;

// The mark sits on the state, so a hundred objects in one faulty state give a single warning.
void MarkState(mobj_t* actor) { states[actor->state].flags_ex |= MF_EX_STATE_PARAMS_WARNED; }

bool Warned(const mobj_t* actor) { return states[actor->state].flags_ex & MF_EX_STATE_PARAMS_WARNED; }

// The count message of a wrong list, or "" when the count fits.
const char* CountMismatch(int32_t count, int32_t expected, int32_t mode) {
  if (mode == PARAMS_EXACTLY && count != expected)
    return "P_CheckStateParams(): Parameter list has %d parameters, but %d parameters expected\r\n";
  if (mode == PARAMS_ATLEAST && count < expected)
    return "P_CheckStateParams(): Parameter list has %d parameters, but at least %d parameters expected\r\n";
  if (mode == PARAMS_ATMOST && count > expected)
    return "P_CheckStateParams(): Parameter list has %d parameters, but at most %d parameters expected\r\n";
  return "";
}

// The position of a name in its list is its bit number in the word, so the lists must keep the
// order of the bits.
struct flagword_t {
  std::span<const char* const> names;
  const char* prefix;
  uint32_t mobj_t::*word;
};

}  // namespace

TCustomParamList* P_StateParams(const mobj_t* actor) { return states[actor->state].params; }

bool P_CheckStateParams(mobj_t* actor, int32_t expected, int32_t mode) {
  // An expectation of 0 is refused as a mistake in the call, whatever the list holds.
  if (expected == 0) {
    if (!Warned(actor)) I_Warning("P_CheckStateParams(): Expected params can not be 0\r\n");
    MarkState(actor);
    return false;
  }
  TCustomParamList* params = P_StateParams(actor);
  if (params == nullptr) {
    if (!Warned(actor)) {
      std::string text = "P_CheckStateParams(): Parameter list is null";
      if (expected > 0) text += ", " + std::to_string(expected) + " parameters expected";
      I_Warning(text + "\r\n");
    }
    MarkState(actor);
    return false;
  }
  // Stands after the null test, so even a caller that accepts any count can rely on having a list.
  if (expected == -1) return true;
  const char* mismatch = CountMismatch(params->Count(), expected, mode);
  if (*mismatch == 0) return true;
  if (!Warned(actor)) I_Warning(mismatch, params->Count(), expected);
  MarkState(actor);
  return false;
}

int32_t P_ValidState(int32_t state) { return state >= 0 && state < numstates ? state : -1; }

int32_t P_ResolveMobjType(TCustomParamList* params, int32_t index) {
  if (params->IsComputed(index)) return params->IntVal(index);
  const int32_t type = Info_GetMobjNumForName(params->EvaluatedStrVal(index));
  // A failed lookup is stored too, so an unknown name is not searched for again while the entry
  // stays computed.
  params->SetIntVal(index, type);
  return type;
}

int32_t P_ResolveStateLabel(TCustomParamList* params, int32_t index, mobj_t* actor) {
  if (params->IsComputed(index)) return P_ValidState(params->IntVal(index));
  // The label is looked up through the actor that gets here first; later callers with the same
  // list receive the stored number.
  const int32_t state = P_ValidState(P_GetStateFromLabel(actor, params->EvaluatedStrVal(index)));
  params->SetIntVal(index, state);
  return state;
}

int32_t P_ResolveEntry(TCustomParamList* params, int32_t index, int32_t (*resolve)(std::string_view name)) {
  if (params->IsComputed(index)) return params->IntVal(index);
  const int32_t value = resolve(params->EvaluatedStrVal(index));
  params->SetIntVal(index, value);
  return value;
}

mobj_t* P_GetAimTarget(mobj_t* actor) {
  if (actor->player == nullptr) return actor->target;
  // Straight ahead is tried first. Subtracting from an unsigned zero wraps, which gives the turn
  // to the other side.
  for (angle_t turn : {angle_t{0}, AUTOAIMSPREAD, angle_t{0} - AUTOAIMSPREAD}) {
    P_AimAlongLine(actor, actor->angle + turn, AUTOAIMRANGE);
    // P_AimAlongLine reports through this global, so it must be read before the next call replaces
    // it.
    if (AimLineTarget) return AimLineTarget;
  }
  return nullptr;
}

bool P_CheckMobjFlagByName(const mobj_t* mo, std::string_view name) {
  if (mo == nullptr) return false;
  // Trimming, upper case and dropping one leading plus make " +solid " into SOLID.
  std::string flag = UpperCaseAscii(TrimText(name));
  if (!flag.empty() && flag[0] == '+') flag.erase(0, 1);
  if (flag.empty()) return false;
  static const std::array<flagword_t, 5> words = {{
      {MobjFlagNames, "MF_", &mobj_t::flags},
      {MobjFlagExNames, "MF_EX_", &mobj_t::flags_ex},
      {MobjFlag2ExNames, "MF2_EX_", &mobj_t::flags2_ex},
      {MobjFlag3ExNames, "MF3_EX_", &mobj_t::flags3_ex},
      {MobjFlag4ExNames, "MF4_EX_", &mobj_t::flags4_ex},
  }};
  // The order of the words matters: the first one that knows the name decides, even if its bit is
  // clear, and later words are not searched.
  for (const flagword_t& w : words) {
    // SOLID is matched as MF_SOLID in the first word and would be tried as MF_EX_SOLID in the
    // next. A name already written in full is compared as it stands.
    const std::string prefixed = w.prefix + flag;
    for (size_t bit = 0; bit < w.names.size(); bit++)
      if ((flag[0] == 'M' && flag == w.names[bit]) || prefixed == w.names[bit]) return (mo->*w.word >> bit) & 1;
  }
  return false;
}

void P_PromoteMissileSpeed(int32_t type, int32_t threshold) {
  // The range test lets callers pass the -1 of a failed lookup. A speed of 15 becomes 983040,
  // above the thresholds used, so repeated calls leave it alone; 0 stays 0.
  if (type >= 0 && type < nummobjtypes && mobjinfo[type].Speed < threshold) mobjinfo[type].Speed *= FRACUNIT;
}

void P_PromoteStateMissiles() {
  struct missileaction_t {
    actionf_t action;
    int32_t threshold;
    bool alltypes;  // every entry names a type, not just the first
  };
  static const missileaction_t actions[] = {{A_CustomMissile, 2048, false},
                                            {A_RandomMissile, 2048, true},
                                            {A_MissileAttack, 256, false},
                                            {A_ComboAttack, 256, false}};
  for (int32_t s = 0; s < numstates; s++) {
    for (const missileaction_t& a : actions) {
      if (states[s].action != a.action) continue;
      TCustomParamList* params = states[s].params;
      // These actions take the missile from the type that owns the state rather than from the
      // list, so every owner has to be visited.
      const bool ownertype = a.action == A_ComboAttack || (a.action == A_MissileAttack && !params);
      if (ownertype && states[s].owners) {
        for (int32_t i = 0; i < states[s].owners->Count(); i++) {
          const int32_t owner = states[s].owners->Get(i);
          if (owner >= 0 && owner < nummobjtypes) P_PromoteMissileSpeed(mobjinfo[owner].MissileType, a.threshold);
        }
      } else if (params && !ownertype) {
        // Only A_RandomMissile names a type in every entry; for the others just the first is one,
        // and resolving more would treat offsets as type names.
        const int32_t entries = a.alltypes ? params->Count() : 1;
        // Resolving here also stores the number, so the action later finds the entry computed.
        for (int32_t i = 0; i < entries; i++) P_PromoteMissileSpeed(P_ResolveMobjType(params, i), a.threshold);
      }
    }
  }
}
