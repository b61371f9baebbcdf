// FRAME, POINTER and [CODEPTR] blocks, SUBMITNEWSTATES's base, and the pass
// that keeps every state field inside the state table.

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/sc_tokens.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "scripting/sc_params.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_owners.h"
#include "world/info_params.h"

namespace {

// A 16-bit next state cannot name more.
constexpr int32_t kMaxStates = 65536;

bool IsSpriteNumber(std::string_view text) {
  // The round trip through IntToText turns away leading zeros: "12" is a number, but "0012" is not
  // and counts as a four-letter name. Digits at or above numsprites are also left to be read as a
  // name.
  return IsDigitsText(text) && IntToText(TextToInt(text)) == text && TextToInt(text) < numsprites;
}

// A name other than four letters would be fatal in the lookup.
void StoreSprite(std::string_view value, state_t& state) {
  // The sprite stays as it was after this warning. A valid number may have any length, so the
  // length is tested for names alone.
  if (!IsSpriteNumber(value) && value.size() != 4) {
    DEH_Warning("Info_GetSpriteNumForName(): Sprite name \"%s\" must have 4 characters\r\n", value);
    return;
  }
  state.sprite = Info_GetSpriteNumForName(value);
}

void ReplaceParams(state_t& state, std::string_view args) {
  // The state owns its list, so the old one is freed before the pointer is replaced. Deleting a
  // null pointer does nothing, which covers a state that had no arguments yet.
  delete state.params;
  state.params = new TActionParamList(SC_BalanceParentheses(args));
}

// An action by name with its arguments; false when no row has the name.
// The arguments replace the list even then when `always` is set.
bool BindActionName(std::string_view value, state_t& state, bool always) {
  static const TCharSet kSeparators(" (");
  std::string name, args;
  SplitAtCharSet(value, name, args, kSeparators);
  const int32_t row = DEH_FindActionRow(name);
  if (row >= 0) state.action = deh_actions[row].action;
  // A name without arguments leaves the earlier list in place. With an unknown name the action
  // also stays, and the list changes only for DEH_ParseCodePtr, which sets `always`; StoreCodep
  // does not.
  if (!args.empty() && (row >= 0 || always)) ReplaceParams(state, args);
  return row >= 0;
}

void StoreNext(const TDehParse& parse, std::string_view value, bool newblock, state_t& state) {
  std::string word, rest;
  SplitAtChar(value, word, rest, ' ');
  int32_t next;
  // With a base of 1000, "ORIGINALFRAME 5" gives 5 and "NEWFRAME 5" gives 1005 in either kind of
  // block. A plain "5" gives 1005 inside a NEW block and 5 inside an ordinary one.
  if (word == "ORIGINALSTATE" || word == "ORIGINALFRAME" || word == "ORIGINAL") next = TextToInt(rest);
  else if (word == "NEWSTATE" || word == "NEWFRAME" || word == "NEW") next = parse.statebase + TextToInt(rest);
  else next = (newblock ? parse.statebase : 0) + TextToIntDef(value, -1);
  // The field holds 16 bits, so -1 from an unreadable value in an ordinary block is stored as
  // 65535. DEH_CheckStateFields later turns that into 0 unless the table has all 65536 states.
  state.nextstate = static_cast<uint16_t>(next);
}

void StoreCodep(std::string_view value, int32_t num, state_t& state) {
  // Text that is no number gives -1 and falls through to the lookup by name. Numbers past the
  // table are caught first, so they are reported as numbers and not as unknown names.
  const int32_t n = TextToIntDef(value, -1);
  if (n >= DEH_NUMACTIONS) {
    DEH_Warning("DEH_Parse(): Wrong action number = %d in state %d (Must be in [0..%d])\r\n", n, num,
              DEH_NUMACTIONS - 1);
  } else if (n >= 0) {
    state.action = deh_actions[n].action;
  } else if (!BindActionName(value, state, false)) {
    DEH_Warning("DEH_Parse(): Unknown action function = \"%s\" in state %d\r\n",
              LeftOfCharSet(value, TCharSet(" (")), num);
  }
}

void ParseStateKeys(TDehParse& parse, int32_t num, bool newblock) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    // The case numbers below are positions in deh_statefields, so the table and this switch have
    // to change together. A key that is not in the table reaches the default.
    const int32_t k = deh_statefields.IndexOf(key);
    // The reference is taken anew for each key, so none is held from one line to the next should
    // the table move.
    state_t& state = states[num];
    const int32_t l = TextToIntDef(value, -1);
    switch (k) {
      case 0: StoreSprite(value, state); break;
      case 1: {
        std::string word, rest;
        SplitAtChar(value, word, rest, ' ');
        // "BRIGHT 3" stores 3 with FF_FULLBRIGHT added. Any other value is stored as its number,
        // or -1 when it is none.
        state.frame = word == "BRIGHT" ? TextToInt(rest) + FF_FULLBRIGHT : l;
        break;
      }
      case 2: state.tics = l; break;
      case 3: StoreNext(parse, value, newblock, state); break;
      case 4: StoreCodep(value, num, state); break;
      case 5: state.misc1 = l; break;
      case 6: state.misc2 = l; break;
      case 7: {
        // A number of 0 or more replaces the whole word. Anything else is read as flag names, with
        // the current flags handed in as the starting word.
        uint32_t word = static_cast<uint32_t>(state.flags_ex);
        if (l >= 0) word = static_cast<uint32_t>(l);
        else DEH_FlagNames(value, deh_stateflags_ex, {"MF_EX_", "MF_"}, word);
        state.flags_ex = static_cast<int32_t>(word);
        break;
      }
      case 8: Info_AddStateOwner(num, Info_GetMobjNumForName(value)); break;
      case 9: state.tics2 = l; break;
      default:
        DEH_Warning("DEH_Parse(): Wrong state field = %s (State number = %d)\r\n", key, num);
        // The unknown key may be the next block's header, so the line is kept and DEH_Parse reads
        // it again.
        parse.Reexamine();
        return;
    }
  }
}

void CheckField(int32_t& field, const char* key, std::string_view owner) {
  // Valid numbers run from 0 to numstates - 1. The field comes by reference and is set to 0 in
  // place.
  if (field >= 0 && field < numstates) return;
  DEH_Warning("DEH_Parse(): %s of %s names state %d outside the state table, 0 used\r\n", key, owner,
            field);
  field = 0;
}

}  // namespace

void DEH_ParseFrame(TDehParse& parse, std::string_view word, std::string_view rest) {
  const std::string first = LeftOfDelimiter(rest, " ");
  if (first.empty()) {
    DEH_Warning("DEH_Parse(): State number unspecified after %s keyword\r\n", word);
    return;
  }
  if (first == "NEW" || first == "NEWFRAME" || first == "NEWSTATE") {
    const std::string text = RightOfDelimiter(rest, " ");
    const int32_t n = TextToIntDef(text, -1);
    if (text.empty()) {
      DEH_Warning("DEH_Parse(): New state number unspecified after %s keyword\r\n", first);
      return;
    }
    // The sum is made in 64 bits because n may be close to the 32-bit limit. With a base of 1000,
    // 64535 gives 65535 and passes, while 64536 gives 65536 and is refused.
    if (n < 0 || int64_t{parse.statebase} + n >= kMaxStates) {
      DEH_Warning("DEH_Parse(): Wrong new state number = %s\r\n", text);
      return;
    }
    // The loop below adds states until num exists, so skipped numbers come into being too. With
    // 1000 states and a base of 1000, "FRAME NEWFRAME 5" means state 1005 and the table grows to
    // hold 1006.
    const int32_t num = parse.statebase + n;
    if (devparm) ConsolePrintf("DEH_Parse(): Expanding states table, new state number found: %d\r\n", num);
    while (numstates <= num) Info_GetNewState();
    ParseStateKeys(parse, num, true);
    return;
  }
  const int32_t num = TextToIntDef(first, -1);
  // The limit is the current table, not the base, so states added earlier can also be reached by
  // their plain number.
  if (num < 0 || num >= numstates) {
    DEH_Warning("DEH_Parse(): Wrong state number = %s\r\n", first);
    return;
  }
  ParseStateKeys(parse, num, false);
}

void DEH_ParsePointer(TDehParse& parse, std::string_view rest) {
  // For "POINTER 12 (FRAME 34)" the inner text is "FRAME 34)". Its bracket is removed and m
  // becomes 34, the state to change. The 12 is not used.
  std::string inner = TrimText(RightOfDelimiter(rest, "("));
  if (inner.size() < 7 || inner.back() != ')') return;
  inner.pop_back();
  std::string word, number;
  SplitAtChar(inner, word, number, ' ');
  const int32_t m = TextToIntDef(number, -1);
  if (word != "FRAME" || m < 0) return;
  std::string key, value;
  if (!parse.NextKey(key, value)) return;
  if (key != "CODEP FRAME") {
    // A different key belongs to no POINTER block, so its line goes back to be read as a header.
    parse.Reexamine();
    return;
  }
  const int32_t k = TextToIntDef(value, -1);
  if (k < 0 || k >= numstates) {
    DEH_Warning("DEH_Parse(): Invalid state number \"%s\" while parsing CODEP FRAME\r\n", value);
    return;
  }
  if (m >= numstates) {
    DEH_Warning("DEH_Parse(): Wrong state number = %d\r\n", m);
    return;
  }
  // Reading the kept action makes swaps work. If state 1 has A and state 2 has B, and each is
  // given the other's, the live table would leave B in both. The kept list ends at statebase, so
  // later states are read from the live table.
  states[m].action = k < parse.statebase ? parse.savedactions[static_cast<size_t>(k)] : states[k].action;
}

void DEH_ParseCodePtr(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    std::string word, number;
    SplitAtChar(key, word, number, ' ');
    const int32_t n = TextToIntDef(number, -1);
    // Keys other than FRAME with a number are passed over and the block goes on. It ends at a line
    // without '=' or at the end of the text.
    if (word != "FRAME" || n < 0) continue;
    if (n >= numstates) {
      DEH_Warning("DEH_Parse(): Wrong state number = %d\r\n", n);
      continue;
    }
    const int32_t v = TextToIntDef(value, -1);
    // A number past the action table is skipped without a warning, and the state keeps its action.
    if (v >= DEH_NUMACTIONS) continue;
    if (v >= 0) states[n].action = deh_actions[v].action;
    else BindActionName(value, states[n], true);
  }
}

void DEH_CheckStateFields() {
  // Pairs each state field of an object type with its patch key, so that a warning names the key a
  // patch author would write.
  static const struct {
    const char* key;
    int32_t mobjinfo_t::*field;
  } kFields[] = {
      {"INITIAL FRAME", &mobjinfo_t::SpawnState},     {"FIRST MOVING FRAME", &mobjinfo_t::SeeState},
      {"INJURY FRAME", &mobjinfo_t::PainState},       {"CLOSE ATTACK FRAME", &mobjinfo_t::MeleeState},
      {"FAR ATTACK FRAME", &mobjinfo_t::MissileState}, {"DEATH FRAME", &mobjinfo_t::DeathState},
      {"EXPLODING FRAME", &mobjinfo_t::XdeathState},  {"RESPAWN FRAME", &mobjinfo_t::RaiseState},
      {"HEAL FRAME", &mobjinfo_t::HealState},         {"CRASH FRAME", &mobjinfo_t::CrashState},
      {"INTERACT FRAME", &mobjinfo_t::InteractState}};
  for (int32_t t = 0; t < nummobjtypes; ++t)
    for (const auto& f : kFields) CheckField(mobjinfo[t].*f.field, f.key, "thing " + IntToText(t));
  for (int32_t s = 0; s < numstates; ++s) {
    // CheckField works on a 32-bit field, so the 16-bit number goes through a copy and is written
    // back afterwards.
    int32_t next = states[s].nextstate;
    CheckField(next, "NEXT FRAME", "frame " + IntToText(s));
    states[s].nextstate = static_cast<uint16_t>(next);
  }
}
