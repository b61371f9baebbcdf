/*
 * Checks two plain-text tables, one of states and one of object types, against the engine's name
 * lists and writes them out as C++ source. TSource splits a text into words per line, ParseStates
 * and ParseTypes turn these into rows, and the Emit functions print the rows, the state rows
 * twice: as the state table and as the action bindings. A row's position is its number, so both
 * parsers insist on the order of the name lists. A fault found on the way is thrown as fault_t and
 * comes back from InfoGen_Generate as the error text.
 */
#include "infogen.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "world/info_actions.h"
#include "world/info_names.h"
#include "world/p_mobjflags.h"

namespace {

// Each list macro applies the macro it is given to its names, so these strings follow the lists in
// the world headers. A name's position is the number the parsers store.
#define INFOGEN_TEXT(name) #name,
#define INFOGEN_SPRITE_TEXT(name) #name,
#define INFOGEN_ACTION_TEXT(name) #name,
const std::vector<std::string> StateNames = {INFO_STATE_NAMES(INFOGEN_TEXT)};
const std::vector<std::string> SpriteNames = {INFO_SPRITE_NAMES(INFOGEN_SPRITE_TEXT)};
const std::vector<std::string> TypeNames = {INFO_TYPE_NAMES(INFOGEN_TEXT)};
const std::vector<std::string> ActionNames = {INFO_ACTION_FUNCTIONS(INFOGEN_ACTION_TEXT)};
// The outer index is the flag word that fielddef_t::word selects; the inner index is the bit
// number Flags shifts by, so the order of each list matters.
const std::vector<std::string> FlagNames[5] = {{MOBJ_FLAGS(INFOGEN_TEXT)},
                                               {MOBJ_FLAGS_EX(INFOGEN_TEXT)},
                                               {MOBJ_FLAGS2_EX(INFOGEN_TEXT)},
                                               {MOBJ_FLAGS3_EX(INFOGEN_TEXT)},
                                               {MOBJ_FLAGS4_EX(INFOGEN_TEXT)}};
#undef INFOGEN_TEXT
#undef INFOGEN_SPRITE_TEXT
#undef INFOGEN_ACTION_TEXT

// A state's flag word: the six light and transparency bits it shares with
// the map-object word, then the two random-duration bits.
std::vector<std::string> StateFlagNames() {
  // Positions are bit numbers here too: the shared names keep bits 0 to 5, the two added ones take
  // bits 6 and 7.
  std::vector<std::string> names(FlagNames[1].begin(), FlagNames[1].begin() + 6);
  names.push_back("MF_EX_STATE_RANDOM_SELECT");
  names.push_back("MF_EX_STATE_RANDOM_RANGE");
  return names;
}

// A fault of the input: stops the generation with "<file>:<line>: <text>".
struct fault_t : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An input text as words per line, split once on construction. Blank and comment lines stay as
// empty entries, so that an index plus one is the line number for a message.
class TSource {
 public:
  explicit TSource(const infogen_source_t& src) : name_(src.name) {
    std::string line;
    std::istringstream in{std::string(src.text)};
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The comment is cut before the split looks at quotes, so a '#' inside a quoted text starts
      // a comment as well.
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      lines_.push_back(Split(line));
    }
  }
  size_t Count() const { return lines_.size(); }
  const std::vector<std::string>& Words(size_t i) const { return lines_[i]; }
  // Takes the zero-based index and never returns, so callers go on with the checked value without
  // an else branch.
  [[noreturn]] void Fail(size_t line, const std::string& text) const {
    throw fault_t(std::string(name_) + ":" + std::to_string(line + 1) + ": " + text);
  }

 private:
  // Blank-separated words; a double-quoted text is one word, quotes kept.
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ' ' || line[i] == '\t') {
        i++;
        continue;
      }
      size_t end = i;
      if (line[i] == '"') {
        end = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line as one word; TextValue refuses such a word
        // for want of its closing quote.
        end = end == std::string::npos ? line.size() : end + 1;
      } else {
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') end++;
      }
      words.push_back(line.substr(i, end - i));
      i = end;
    }
    return words;
  }

  // Only a view: the name it was made from must stay alive as long as the TSource is used.
  std::string_view name_;
  std::vector<std::vector<std::string>> lines_;
};

// The position of the first match, or -1, which callers must test before they use the result as an
// index or a shift.
int32_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// A whole number, or with a trailing "u" whole map units (times 65536).
int32_t Number(const TSource& src, size_t line, const std::string& text) {
  std::string digits = text;
  int64_t scale = 1;
  // "-16u" becomes -16 with a scale of 65536, which gives -1048576.
  if (!digits.empty() && digits.back() == 'u') {
    digits.pop_back();
    scale = 65536;
  }
  size_t i = !digits.empty() && digits[0] == '-' ? 1 : 0;
  // This also refuses an empty text and a lone minus, so digits[0] exists below. Ten digits times
  // 65536 stay far inside int64_t, which leaves the range test at the end to decide.
  if (i == digits.size() || digits.size() - i > 10) src.Fail(line, "bad number \"" + text + "\"");
  int64_t value = 0;
  for (; i < digits.size(); i++) {
    if (digits[i] < '0' || digits[i] > '9') src.Fail(line, "bad number \"" + text + "\"");
    value = value * 10 + (digits[i] - '0');
  }
  if (digits[0] == '-') value = -value;
  value *= scale;
  // With the "u" suffix this admits whole units from -32768 to 32767.
  if (value < INT32_MIN || value > INT32_MAX) src.Fail(line, "bad number \"" + text + "\"");
  return static_cast<int32_t>(value);
}

// Joins the named bits of a '|' list: the names at positions 0 and 2 give 1 | 4 = 5. Naming a flag
// twice changes nothing.
uint32_t Flags(const TSource& src, size_t line, const std::string& text, const std::vector<std::string>& names,
               const std::string& field) {
  uint32_t word = 0;
  size_t start = 0;
  // The test includes text.size() so that an empty text or a trailing '|' yields an empty name and
  // is refused as unknown; after a proper last name start is one past it and the loop ends.
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    const std::string name = text.substr(start, bar - start);
    const int32_t bit = IndexOf(names, name);
    if (bit < 0) src.Fail(line, "unknown flag \"" + name + "\" in " + field);
    word |= 1u << bit;
    start = bar + 1;
  }
  return word;
}

int32_t StateNum(const TSource& src, size_t line, const std::string& name) {
  const int32_t num = IndexOf(StateNames, name);
  if (num < 0) src.Fail(line, "unknown state \"" + name + "\"");
  return num;
}

// Rows come in number order: the name must be the one due after count rows.
void ExpectNext(const TSource& src, size_t line, const std::vector<std::string>& names, size_t count,
                const std::string& name, const std::string& kind) {
  // Must come first: with the list used up, names[count] would lie past its end.
  if (count == names.size()) src.Fail(line, kind + " \"" + name + "\" after the last " + kind);
  if (name == names[count]) return;
  // Tells a misspelled name from a known one in the wrong place.
  if (IndexOf(names, name) < 0) src.Fail(line, "unknown " + kind + " \"" + name + "\"");
  src.Fail(line, kind + " " + name + " out of order: " + names[count] + " comes here");
}

// Completes ExpectNext: the rows are known to be in order, so if there are too few, names[count]
// is the first one missing. The message points at the line after the last one with words.
void ExpectAll(const TSource& src, size_t last, const std::vector<std::string>& names, size_t count,
               const std::string& kind) {
  if (count < names.size()) src.Fail(last + 1, kind + " " + names[count] + " missing");
}

// 5 becomes "0x5u"; the longest result, "0xFFFFFFFFu", fits the buffer with its terminator.
std::string Hex(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%Xu", word);
  return text;
}

// ---- States ----

struct staterow_t {
  int32_t sprite = 0;
  int32_t frame = 0;
  int32_t tics = 0;
  int32_t tics2 = 0;
  // An index into StateNames, as sprite is one into SpriteNames.
  int32_t next = 0;
  int32_t misc1 = 0;
  int32_t misc2 = 0;
  uint32_t flags = 0;
  // An index into ActionNames; -1 means no action, since 0 is the first name.
  int32_t action = -1;
};

// The family of a state is the longest prefix of its name that the family
// table lists; every state of a family shows the family's sprite.
struct family_t {
  std::string prefix;
  int32_t sprite;
};

// With the prefixes S_AB and S_ABC listed in either order, S_ABCD belongs to S_ABC. The result
// points into the vector and is good only until a family is added; nil means no prefix fits.
const family_t* FamilyOf(const std::vector<family_t>& families, const std::string& name) {
  const family_t* best = nullptr;
  for (const family_t& f : families)
    if (name.compare(0, f.prefix.size(), f.prefix) == 0 && (!best || f.prefix.size() > best->prefix.size())) best = &f;
  return best;
}

int32_t Frame(const TSource& src, size_t line, const std::string& text) {
  const bool bright = text.size() == 2 && text[1] == '*';
  // Sprite frames run from 'A' to ']': the arch-vile's heal frames lie past 'Z'.
  if ((text.size() != 1 && !bright) || text[0] < 'A' || text[0] > ']') src.Fail(line, "bad frame \"" + text + "\"");
  // "C*" gives 2 | 0x8000, the bright bit on top of the frame number.
  return (text[0] - 'A') | (bright ? 0x8000 : 0);
}

// A word without '=' is the state's action, of which there may be one; a key given twice keeps its
// last value.
void StateOption(const TSource& src, size_t line, const std::string& word, staterow_t& row) {
  const size_t eq = word.find('=');
  if (eq == std::string::npos) {
    if (row.action >= 0) src.Fail(line, "a second action \"" + word + "\"");
    row.action = IndexOf(ActionNames, word);
    if (row.action < 0) src.Fail(line, "unknown action \"" + word + "\"");
    return;
  }
  const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
  if (key == "tics2") row.tics2 = Number(src, line, value);
  else if (key == "misc1") row.misc1 = Number(src, line, value);
  else if (key == "misc2") row.misc2 = Number(src, line, value);
  else if (key == "flags") row.flags = Flags(src, line, value, StateFlagNames(), "the state flags");
  else src.Fail(line, "unknown state field \"" + key + "\"");
}

// Families are collected in the same pass as the states, so a family line must stand above the
// states that rely on it.
std::vector<staterow_t> ParseStates(const TSource& src) {
  std::vector<family_t> families;
  std::vector<staterow_t> rows;
  size_t last = 0;
  for (size_t i = 0; i < src.Count(); i++) {
    const std::vector<std::string>& w = src.Words(i);
    if (w.empty()) continue;
    last = i;
    if (w[0] == "family") {
      if (w.size() != 3) src.Fail(i, "a family line is: family <prefix> <sprite>");
      const int32_t sprite = IndexOf(SpriteNames, w[2]);
      if (sprite < 0) src.Fail(i, "unknown sprite \"" + w[2] + "\"");
      for (const family_t& f : families)
        if (f.prefix == w[1]) src.Fail(i, "family \"" + w[1] + "\" named twice");
      families.push_back({w[1], sprite});
      continue;
    }
    ExpectNext(src, i, StateNames, rows.size(), w[0], "state");
    if (w.size() < 5) src.Fail(i, "a state line is: name sprite frame tics next [options]");
    staterow_t row;
    row.sprite = IndexOf(SpriteNames, w[1]);
    if (row.sprite < 0) src.Fail(i, "unknown sprite \"" + w[1] + "\"");
    row.frame = Frame(src, i, w[2]);
    row.tics = Number(src, i, w[3]);
    // Number lets any negative value through, so the lower limit is kept here.
    if (row.tics < -1) src.Fail(i, "tics below -1");
    // Looked up in the full name list, not in the rows read so far, so a state may lead to a later
    // one.
    row.next = StateNum(src, i, w[4]);
    for (size_t k = 5; k < w.size(); k++) StateOption(src, i, w[k], row);
    const family_t* family = FamilyOf(families, w[0]);
    if (!family) src.Fail(i, w[0] + " belongs to no family");
    // The sprite is given twice, on the state's line and through its family, so that a slip in
    // either shows up.
    if (family->sprite != row.sprite)
      src.Fail(i, w[0] + " shows " + w[1] + ", its family " + family->prefix + " shows " + SpriteNames[family->sprite]);
    rows.push_back(row);
  }
  ExpectAll(src, last, StateNames, rows.size(), "state");
  return rows;
}

// Turns the stored indexes back into names, with SPR_ put before the sprite's. The action is left
// out here; EmitBindings writes it.
std::string EmitStates(const std::vector<staterow_t>& rows) {
  std::ostringstream out;
  out << "// Generated by infogen from info_states.txt.\n#include \"world/info_builtin.h\"\n\n"
         "const statedef_t InfoBuiltinStates[NUMSTATES] = {\n";
  for (size_t i = 0; i < rows.size(); i++) {
    const staterow_t& r = rows[i];
    out << "    {SPR_" << SpriteNames[r.sprite] << ", " << r.frame << ", " << r.tics << ", " << r.tics2 << ", "
        << StateNames[r.next] << ", " << r.misc1 << ", " << r.misc2 << ", " << static_cast<int32_t>(r.flags)
        << "},  // " << StateNames[i] << "\n";
  }
  out << "};\n";
  return out.str();
}

// Runs of states bound to one action, first to last.
std::string EmitBindings(const std::vector<staterow_t>& rows) {
  // The body is collected first because the count it yields is printed above it.
  std::ostringstream body;
  // The generated static_assert compares this count with NUMINFOBINDINGS, so a change in the
  // number of runs stops the build until that constant agrees.
  int32_t count = 0;
  for (size_t i = 0; i < rows.size(); i++) {
    // A state without an action gets no entry and also ends a run: if states 4, 5 and 7 share an
    // action and 6 has none, the result is one entry for 4 to 5 and another for 7.
    if (rows[i].action < 0) continue;
    size_t last = i;
    while (last + 1 < rows.size() && rows[last + 1].action == rows[i].action) last++;
    body << "    {" << StateNames[i] << ", " << StateNames[last] << ", A_" << ActionNames[rows[i].action] << "},\n";
    count++;
    // Resumes at the run's end; the loop's own step then moves past it.
    i = last;
  }
  std::ostringstream out;
  out << "// Generated by infogen from the actions of info_states.txt.\n#include \"world/info_actions.h\"\n"
         "#include \"world/info_builtin.h\"\n\nstatic_assert(NUMINFOBINDINGS == "
      << count << ", \"the built-in bindings changed\");\n\nconst statebinding_t InfoBuiltinBindings[NUMINFOBINDINGS] = {\n"
      << body.str() << "};\n";
  return out.str();
}

// ---- Types ----

enum fieldkind_t { fk_text, fk_int, fk_state, fk_type, fk_flags };

// Names a field as both the input and the generated initializer spell it; kind decides how
// FieldValue checks its word.
struct fielddef_t {
  const char* name;
  fieldkind_t kind;
  int32_t word;  // flag word of fk_flags
};

// mobjinfodef_t's fields in record order.
const fielddef_t TypeFields[] = {
    {"Name", fk_text, 0},           {"InheritsFrom", fk_type, 0},    {"KurnEdNum", fk_int, 0},
    {"SpawnState", fk_state, 0},    {"SpawnHealth", fk_int, 0},      {"SeeState", fk_state, 0},
    {"SeeSound", fk_int, 0},        {"ReactionTime", fk_int, 0},     {"AttackSound", fk_int, 0},
    {"PainState", fk_state, 0},     {"PainChance", fk_int, 0},       {"PainSound", fk_int, 0},
    {"MeleeState", fk_state, 0},    {"MissileState", fk_state, 0},   {"DeathState", fk_state, 0},
    {"XdeathState", fk_state, 0},   {"DeathSound", fk_int, 0},       {"Speed", fk_int, 0},
    {"Radius", fk_int, 0},          {"Height", fk_int, 0},           {"Mass", fk_int, 0},
    {"Damage", fk_int, 0},          {"ActiveSound", fk_int, 0},      {"Flags", fk_flags, 0},
    {"Flags_ex", fk_flags, 1},      {"Flags2_ex", fk_flags, 2},      {"RaiseState", fk_state, 0},
    {"CustomSound1", fk_int, 0},    {"CustomSound2", fk_int, 0},     {"CustomSound3", fk_int, 0},
    {"MeleeSound", fk_int, 0},      {"DropItem", fk_type, 0},        {"MissileType", fk_type, 0},
    {"ExplosionDamage", fk_int, 0}, {"ExplosionRadius", fk_int, 0},  {"MeleeDamage", fk_int, 0},
    {"RenderStyle", fk_int, 0},     {"Alpha", fk_int, 0},            {"HealState", fk_state, 0},
    {"CrashState", fk_state, 0},    {"InteractState", fk_state, 0},  {"MissileHeight", fk_int, 0},
    {"VSpeed", fk_int, 0},          {"PushFactor", fk_int, 0},       {"Scale", fk_int, 0},
    {"Gravity", fk_int, 0},         {"Flags3_ex", fk_flags, 3},      {"Flags4_ex", fk_flags, 4},
};
// Also the index at which the search in ParseTypes stops for an unknown field.
constexpr size_t NUMTYPEFIELDS = sizeof(TypeFields) / sizeof(TypeFields[0]);

// One type: the C++ value of each field given, by field index.
using typerow_t = std::map<size_t, std::string>;

// Returns the word with its quotes, since it goes into the generated source as a string literal
// unchanged. That is why backslashes and control characters are refused.
std::string TextValue(const TSource& src, size_t line, const std::string& word) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') src.Fail(line, "a name is a text in double quotes");
  const std::string text = word.substr(1, word.size() - 2);
  // The limit counts bytes without the quotes.
  if (text.size() > 30) src.Fail(line, "a name has at most 30 characters");
  for (char c : text)
    if (c == '\\' || static_cast<unsigned char>(c) < 32) src.Fail(line, "a name holds a plain character");
  return word;
}

// Checks a word by the field's kind and returns C++ text for it. State, type and flag words must
// be known; states and types stay names in the output, flags become a hexadecimal word.
std::string FieldValue(const TSource& src, size_t line, const fielddef_t& field, const std::string& word) {
  switch (field.kind) {
    case fk_text: return TextValue(src, line, word);
    case fk_state: return StateNames[StateNum(src, line, word)];
    case fk_type: {
      // Besides the known names, a type field takes a literal -1.
      if (word == "-1" || IndexOf(TypeNames, word) >= 0) return word;
      src.Fail(line, "unknown type \"" + word + "\"");
    }
    case fk_flags: return Hex(Flags(src, line, word, FlagNames[field.word], field.name));
    case fk_int: break;
  }
  // Prints the computed value, so "20u" comes out as 1310720.
  return std::to_string(Number(src, line, word));
}

std::vector<typerow_t> ParseTypes(const TSource& src) {
  std::vector<typerow_t> rows;
  size_t last = 0;
  for (size_t i = 0; i < src.Count(); i++) {
    const std::vector<std::string>& w = src.Words(i);
    if (w.empty()) continue;
    last = i;
    // A lone word beginning with MT_ opens the next type, and the field lines after it belong to
    // that type. With a second word the line is taken for a field and fails as an unknown one.
    if (w.size() == 1 && w[0].rfind("MT_", 0) == 0) {
      ExpectNext(src, i, TypeNames, rows.size(), w[0], "type");
      rows.emplace_back();
      continue;
    }
    if (rows.empty()) src.Fail(i, "a field before the first type");
    size_t field = 0;
    while (field < NUMTYPEFIELDS && w[0] != TypeFields[field].name) field++;
    if (field == NUMTYPEFIELDS) src.Fail(i, "unknown field \"" + w[0] + "\"");
    if (w.size() != 2) src.Fail(i, "a field line is: field value");
    if (rows.back().count(field)) src.Fail(i, "field \"" + w[0] + "\" named twice");
    rows.back()[field] = FieldValue(src, i, TypeFields[field], w[1]);
  }
  ExpectAll(src, last, TypeNames, rows.size(), "type");
  return rows;
}

// Writes designated initializers, which C++ wants in the order of the struct's members. The map
// yields its keys in ascending order, so the fields follow TypeFields whatever order the input
// had; a new field must therefore be added there at its place in the record. Fields not given are
// left to the struct's defaults.
std::string EmitTypes(const std::vector<typerow_t>& rows) {
  std::ostringstream out;
  out << "// Generated by infogen from info_mobjtypes.txt.\n#include \"world/info_builtin.h\"\n\n"
         "const mobjinfodef_t InfoBuiltinMobjTypes[NUMMOBJTYPES] = {\n";
  for (size_t i = 0; i < rows.size(); i++) {
    out << "    {";
    const char* sep = "";
    for (const auto& [field, value] : rows[i]) {
      out << sep << "." << TypeFields[field].name << " = " << value;
      sep = ", ";
    }
    out << "},  // " << TypeNames[i] << "\n";
  }
  out << "};\n";
  return out.str();
}

}  // namespace

// Parses both texts before it emits anything, so a fault in either leaves all three outputs
// unwritten and only error set. The states go first, and with faults in both texts theirs is the
// one reported. Other exceptions than fault_t pass through to the caller.
infogen_result_t InfoGen_Generate(const infogen_source_t& states, const infogen_source_t& types) {
  infogen_result_t result;
  try {
    const std::vector<staterow_t> staterows = ParseStates(TSource(states));
    const std::vector<typerow_t> typerows = ParseTypes(TSource(types));
    result.states = EmitStates(staterows);
    result.bindings = EmitBindings(staterows);
    result.types = EmitTypes(typerows);
  } catch (const fault_t& fault) {
    result.error = fault.what();
  }
  return result;
}
