/*
 * Turns the text of a state target into a state number. Both entry points hand over to an
 * installed hook first and otherwise search the built-in names, with an optional offset; a jump
 * also accepts a bare number relative to the actor's state.
 */
#include "world/p_statelabels.h"

#include <string>

#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"

statelabelhooks_t P_StateLabelHooks = {nullptr, nullptr};

namespace {

int32_t BuiltinStateNum(const std::string& upper) {
  for (int32_t i = 0; i < NUMSTATES; i++)
    if (upper == statenames[i]) return i;
  return -1;
}

int32_t BuiltinLabel(std::string_view text) {
  std::string t = UpperCaseAscii(TrimText(text));
  if (t.find_first_of("+- ") == std::string::npos) return BuiltinStateNum(t);
  t = RemoveSpaces(t);
  const size_t sign = t.find_first_of("+-");
  // A space without a sign is no valid form.
  if (sign == std::string::npos) return -1;
  const int32_t label = BuiltinStateNum(t.substr(0, sign));
  if (label < 0) return -1;
  // An unreadable offset counts as 0, which leaves the label's own state.
  const int32_t offset = TextToIntDef(std::string_view(t).substr(sign + 1), 0);
  return t[sign] == '+' ? label + offset : label - offset;
}

}  // namespace

int32_t P_GetJumpState(mobj_t* actor, std::string_view text) {
  if (P_StateLabelHooks.GetJumpState) return P_StateLabelHooks.GetJumpState(actor, text);
  const std::string t = TrimText(text);
  std::string_view digits = t;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  // From state 100, "+3" gives 103 and "-2" gives 98.
  if (IsDigitsText(digits)) return TextToInt(t) + actor->state;
  return BuiltinLabel(t);
}

int32_t P_GetStateFromLabel(mobj_t* actor, std::string_view text) {
  if (P_StateLabelHooks.GetStateFromLabel) return P_StateLabelHooks.GetStateFromLabel(actor, text);
  return BuiltinLabel(text);
}
