/*
 * Keeps the list that numbers the states by name and resolves the state labels written in action
 * parameters. An entry's position is its state number, so the list is filled from state 0 upward
 * and padded before a name is added for a later state. A jump text goes from SC_GetJumpState
 * through SC_GetStateFromLabel, which splits off an offset, to SC_FindStateLabel. That tries a
 * state name first, then the type's standard labels, then a name built from type and label.
 */
#include "scripting/sc_statenames.h"

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjrecord.h"
#include "world/tz_weapons.h"

std::unique_ptr<TTokenList> StateNames;

namespace {

// Makes the list on first use, so the functions that fill it need no set-up call. The lookups test
// StateNames instead and work without a list.
TTokenList& Names() {
  if (!StateNames) StateNames = std::make_unique<TTokenList>();
  return *StateNames;
}


void AddBuiltinNames() {
  for (int32_t i = 0; i < NUMSTATES; i++) Names().Add(UpperCaseAscii(statenames[i]));
}

int32_t FirstLumpNamed(const char* name) {
  const name8_t wanted = stringtochar8(name);
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (W_GetNameForNum(lump) == wanted) return lump;
  return -1;
}

// Sums of states and offsets wrap like the table's 32-bit numbers.
int32_t AddStates(int32_t a, int32_t b) {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// The match is exact, so the label must already be upper case. The field is returned as it stands:
// a 0 is an answer to the callers here, and -1 alone tells them to look further.
int32_t SC_TypeLabelState(const mobjinfo_t& info, std::string_view label) {
  const struct {
    const char* name;
    int32_t mobjinfo_t::*state;
  } labels[] = {
      {"SPAWN", &mobjinfo_t::SpawnState},   {"SEE", &mobjinfo_t::SeeState},
      {"MELEE", &mobjinfo_t::MeleeState},   {"MISSILE", &mobjinfo_t::MissileState},
      {"PAIN", &mobjinfo_t::PainState},     {"DEATH", &mobjinfo_t::DeathState},
      {"XDEATH", &mobjinfo_t::XdeathState}, {"RAISE", &mobjinfo_t::RaiseState},
      {"HEAL", &mobjinfo_t::HealState},     {"CRASH", &mobjinfo_t::CrashState},
      {"INTERACT", &mobjinfo_t::InteractState},
  };
  for (const auto& l : labels)
    if (label == l.name) return info.*l.state;
  return -1;
}

namespace {

bool IsType(int32_t type) { return type >= 0 && type < nummobjtypes; }

}  // namespace

void SC_ParseStatedefLump() {
  Names().Clear();
  const int32_t lump = FirstLumpNamed("STATEDEF");
  if (lump < 0) {
    AddBuiltinNames();
    return;
  }
  TScriptEngine sc(W_TextLumpNum(lump));
  while (sc.GetString()) Names().Add(UpperCaseAscii(sc.RawToken()));
  if (Names().Count() == NUMSTATES) return;
  // Entry n must name state n: a list of another length names none rightly.
  I_Warning("SC_ParseStatedefLump(): STATEDEF holds %d names, 1042 expected; built-in names used\r\n",
            Names().Count());
  Names().Clear();
  AddBuiltinNames();
}

void SC_AddWeaponInfoStates() {
  // Weapon state names must start at entry NUMSTATES; padding ensures that even when the list is
  // still short.
  SC_PadStateNames(NUMSTATES);
  for (int32_t i = 0; i < weaponstatecount; i++) Names().Add("S_TARNOWEAPONINFO" + IntToText(i));
}

int32_t SC_StateNameIndex(std::string_view name) {
  // An empty name would find the first padding entry.
  return StateNames && !name.empty() ? StateNames->IndexOfToken(name) : -1;
}

void SC_PadStateNames(int32_t state) {
  while (Names().Count() < state) Names().Add("");
}

std::string SC_StateName(int32_t n) {
  std::string name = StateNames ? StateNames->Get(n) : std::string();
  if (name.empty() && n >= 0 && n < NUMSTATES) name = UpperCaseAscii(statenames[n]);
  return name;
}

// "SUPER::SEE" on an actor gives its parent type's SeeState. A plain label uses the actor's own
// type, so without an actor nothing but a state name can match.
int32_t SC_FindStateLabel(const mobj_t* actor, std::string_view label) {
  if (const int32_t state = SC_StateNameIndex(label); state >= 0) return state;
  const int32_t own = actor ? actor->type : -1;
  const std::string u = UpperCaseAscii(label);
  std::string part = u;
  int32_t type = own;
  if (const size_t colons = u.find("::"); colons != std::string::npos && colons >= 1) {
    const std::string classname = TrimText(u.substr(0, colons));
    part = u.substr(colons + 2);
    if (classname == "SUPER") type = IsType(own) ? mobjinfo[own].InheritsFrom : -1;
    else type = Info_GetMobjNumForName(classname);
    // SELF is looked up as a type name first; the actor's own type is the fallback.
    if (!IsType(type) && classname == "SELF") type = own;
  }
  if (!IsType(type)) return -1;
  const int32_t state = SC_TypeLabelState(mobjinfo[type], part);
  if (state >= 0) return state;
  // Custom labels are found by their state name: label DODGE of a type named Imp is sought as
  // S_IMP_DODGE.
  return SC_StateNameIndex("S_" + UpperCaseAscii(Info_GetMobjName(type)) + "_" + part);
}

int32_t SC_GetStateFromLabel(mobj_t* actor, std::string_view text) {
  std::string t = TrimText(UpperCaseAscii(TrimText(SC_EvalRandomPick(text))));
  if (t.find_first_of("+- ") == std::string::npos) return SC_FindStateLabel(actor, t);
  t = RemoveSpaces(t);
  // A '+' anywhere is taken before a '-', so "A-B+1" is label A-B with offset 1.
  size_t sign = t.find('+');
  if (sign == std::string::npos) sign = t.find('-');
  // Blanks alone led here, as in "MY LABEL"; without a sign there is no offset to split off.
  if (sign == std::string::npos) return -1;
  const int32_t label = SC_FindStateLabel(actor, t.substr(0, sign));
  if (label < 0) return -1;
  const int32_t offset = TextToIntDef(std::string_view(t).substr(sign + 1), 0);
  return t[sign] == '+' ? AddStates(label, offset) : AddStates(label, 0 - offset);
}

int32_t SC_GetJumpState(mobj_t* actor, std::string_view text) {
  const std::string t = SC_EvalRandomPick(text);
  if (t.empty()) return 0;
  std::string_view s = t;
  if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
  // From state 100, "5" and "+5" give 105 and "-1" gives 99; without an actor the offset counts
  // from 0. The sign is stripped for the digit test alone, and the conversion reads the whole
  // text.
  if (IsDigitsText(s)) return AddStates(TextToInt(t), actor ? actor->state : 0);
  return SC_GetStateFromLabel(actor, t);
}

std::string SC_EvalRandomPick(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.front() == 'R' || text.front() == 'r') {
    const auto words = SplitByCharSet(text, TCharSet(" ()[],"));
    if (words->Count() > 1) {
      const std::string first = UpperCaseAscii(words->Get(0));
      if (first == "RANDOMPICK") {
        const int32_t r = P_ExtRandom();
        // Word 0 is the function name, so the pick runs from 1 to Count() - 1. With the words
        // RANDOMPICK, A, B, C and a draw of 200, 200 % 3 is 2 and word 3, C, is taken.
        return StripQuotes(words->Get(1 + r % (words->Count() - 1)));
      }
      if (first == "RANDOM") {
        const bool both = words->Count() >= 3;
        const int64_t low = both ? TextToInt(words->Get(1)) : 0;
        const int64_t high = TextToInt(words->Get(both ? 2 : 1));
        const int64_t r = P_ExtRandom();
        // Scales the draw to the range with both ends included: for 10 to 20, a draw of 128 gives
        // 10 + 11 * 128 / 256 = 15 and 255 gives 20. The 64-bit operands keep a wide range from
        // overflowing in the product.
        return IntToText(static_cast<int32_t>(low + (high - low + 1) * r / 256));
      }
    }
  }
  return StripQuotes(text);
}
