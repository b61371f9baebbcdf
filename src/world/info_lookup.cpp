/*
 * Turns text and editor numbers into row numbers of the sprite and type tables. A type lookup
 * tries an exact number, then the name, then the name without spaces, then the aliases, and stops
 * at the first hit. Two helpers live beside the tables, an array of editor-number hints and a list
 * of alias lines; Info_InitEditorNumberCache must create the list before aliases can be recorded.
 * The functions here that change a name or an alias also raise a generation counter, and code that
 * changes names by other means has to call Info_NamesChanged itself.
 */
#include "world/info_lookup.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "world/info.h"

namespace {

constexpr int32_t EDITOR_CACHE_SIZE = 65536;

// Type numbers by editor number modulo 65536; only a hint, checked on use.
int32_t* editorcache = nullptr;
TDStringList* aliases = nullptr;
uint32_t namegeneration = 1;

// The number the text is when it is exactly a decimal number in 0..count-1.
bool ExactNumberBelow(std::string_view text, int32_t count, int32_t& number) {
  // Ten digits hold any int32_t value and keep the conversion below far from overflowing, which
  // would throw.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int64_t value = std::stoll(std::string(text));
  // Turning the value back into text rejects leading zeros: "007" gives 7, whose text is "7", so
  // the input counts as a name and not as a number.
  if (value >= count || IntToText(value) != text) return false;
  number = static_cast<int32_t>(value);
  return true;
}

// A valid number wins over a name made of digits. With 146 sprites, "12" is sprite 12, while
// "2000" is out of range and, having four characters, is looked up as a name.
int32_t SpriteNumForName(std::string_view name, bool append, const char* caller) {
  int32_t number;
  if (ExactNumberBelow(name, numsprites, number)) return number;
  const std::string text(name);
  // Checked before packing, since Info_PackSpriteName reads exactly four characters whatever the
  // length of the text.
  if (text.size() != 4) I_Error("%s(): Sprite name \"%s\" must have 4 characters", caller, text);
  const std::string upper = UpperCaseAscii(text);
  const uint32_t word = Info_PackSpriteName(upper.c_str());
  // Runs upward, unlike the searches for types, so of two equal words the lower number is found.
  for (int32_t i = 0; i < numsprites; ++i)
    if (sprnames[i] == word) return i;
  return append ? Info_AppendSpriteWord(word) : -1;
}

// Cuts a searched name to the length Info_SetMobjName stores, so that an overlong name still
// matches the row that was named with it.
std::string CutName(std::string text) {
  if (text.size() > static_cast<size_t>(MOBJ_NAME_SIZE)) text.resize(MOBJ_NAME_SIZE);
  return text;
}

// Trimmed of blanks, upper case, at most 30 characters.
std::string NameKey(std::string_view text) { return CutName(UpperCaseAscii(TrimText(text))); }

// Aliases are stored without spaces because Info_GetMobjNumForName reaches them last, with a name
// whose spaces are already gone.
std::string AliasName(std::string_view text) { return UpperCaseAscii(RemoveSpaces(text)); }

// Stored names are brought into the same form as the key before comparing. With withoutspaces set,
// the key must already have none: "BOXOFAMMO" then finds "Box of Ammo". Every row visited costs a
// new string, which is what a caller saves by keeping results for as long as Info_NameGeneration
// stays the same.
int32_t FindTypeByKey(const std::string& key, bool withoutspaces) {
  for (int32_t i = nummobjtypes - 1; i >= 0; --i) {
    std::string name = NameKey(Info_NameToString(mobjinfo[i].Name));
    if (withoutspaces) name = RemoveSpaces(name);
    if (name == key) return i;
  }
  return -1;
}

// Only an identical line is skipped. The same name with another type number is added as a further
// line, and Info_FindMobjNameAlias then finds the newer one because it searches from the end. The
// generation changes only when a line is really added.
void AddAliasLine(std::string_view name, int32_t type) {
  const std::string line = AliasName(name) + "=" + IntToText(type);
  for (int32_t i = 0; i < aliases->Count(); ++i)
    if ((*aliases)[i] == line) return;
  aliases->Add(line);
  Info_NamesChanged();
}

}  // namespace

int32_t Info_GetSpriteNumForName(std::string_view name) {
  return SpriteNumForName(name, true, "Info_GetSpriteNumForName");
}

int32_t Info_CheckSpriteNumForName(std::string_view name) {
  return SpriteNumForName(name, false, "Info_CheckSpriteNumForName");
}

int32_t Info_GetMobjNumForName(std::string_view name) {
  if (name.empty() || name == "-1") return -1;
  int32_t number;
  if (ExactNumberBelow(name, nummobjtypes, number)) return number;
  const std::string key = NameKey(name);
  // The whole table is searched with spaces intact before they are dropped, so a row that matches
  // exactly wins over a later row that matches only without spaces.
  const int32_t found = FindTypeByKey(key, false);
  if (found >= 0) return found;
  const std::string spaceless = CutName(RemoveSpaces(key));
  const int32_t foundspaceless = FindTypeByKey(spaceless, true);
  if (foundspaceless >= 0) return foundspaceless;
  return Info_FindMobjNameAlias(spaceless);
}

// The whole field is cleared first, so that a shorter name leaves nothing of a longer one behind.
// For the same reason the text must not point into this field. A name of 30 characters or more
// fills it without an ending zero.
void Info_SetMobjName(mobjinfo_t& info, std::string_view text) {
  Info_NamesChanged();
  std::memset(info.Name, 0, sizeof(info.Name));
  std::memcpy(info.Name, text.data(), std::min(text.size(), sizeof(info.Name)));
}

// A number outside the table is ignored without any report.
void Info_SetMobjName(int32_t type, std::string_view text) {
  if (type >= 0 && type < nummobjtypes) Info_SetMobjName(mobjinfo[type], text);
}

std::string Info_GetMobjName(int32_t type) {
  if (type < 0 || type >= nummobjtypes) return std::string();
  return Info_NameToString(mobjinfo[type].Name);
}

std::string Info_NameToString(const char (&chars)[MOBJ_NAME_SIZE]) {
  // The search is limited to the field, so a name that fills all 30 characters and has no zero
  // comes back whole.
  const char* end = static_cast<const char*>(std::memchr(chars, 0, MOBJ_NAME_SIZE));
  return std::string(chars, end == nullptr ? MOBJ_NAME_SIZE : static_cast<size_t>(end - chars));
}

bool Info_AddMobjNameAlias(std::string_view name1, std::string_view name2) {
  if (aliases == nullptr) return false;
  // Each name is resolved after the other's line is in, as the definitions
  // expect: a repeated declaration then adds nothing.
  const int32_t type1 = Info_GetMobjNumForName(name1);
  // With "Trooper" as type 1 and "Zombie" unknown, this adds ZOMBIE=1; the second name then
  // resolves to 1 through that alias, and TROOPER=1 is added below.
  if (type1 >= 0) AddAliasLine(name2, type1);
  const int32_t type2 = Info_GetMobjNumForName(name2);
  if (type2 >= 0) AddAliasLine(name1, type2);
  return type1 >= 0 || type2 >= 0;
}

int32_t Info_FindMobjNameAlias(std::string_view name) {
  if (aliases == nullptr) return -1;
  // The equals sign belongs to the key, so that "IMP" does not match a line such as IMPS=5 that
  // merely begins with it.
  const std::string key = AliasName(name) + "=";
  for (int32_t i = aliases->Count() - 1; i >= 0; --i) {
    const std::string& line = (*aliases)[i];
    if (TextStartsWith(key, line)) return TextToInt(line.substr(line.find('=') + 1));
  }
  return -1;
}

const TDStringList* Info_MobjNameAliases() { return aliases; }

// Editor numbers 65536 apart share a slot, so 14 and 65550 replace each other's hint. The test of
// the row and its KurnEdNum turns a wrong hint into a full search, which also covers the zeros of
// a new cache, all of them pointing at type 0. Negative numbers have no slot and are searched for
// each time, as are all numbers while there is no cache.
int32_t Info_GetMobjNumForEditorNumber(int32_t ednum) {
  const int32_t slot = ednum >= 0 ? ednum % EDITOR_CACHE_SIZE : -1;
  if (slot >= 0 && editorcache != nullptr) {
    const int32_t hint = editorcache[slot];
    if (hint >= 0 && hint < nummobjtypes && mobjinfo[hint].KurnEdNum == ednum) return hint;
  }
  for (int32_t i = nummobjtypes - 1; i >= 0; --i) {
    if (mobjinfo[i].KurnEdNum != ednum) continue;
    if (slot >= 0 && editorcache != nullptr) editorcache[slot] = i;
    return i;
  }
  return -1;
}

// Follows the parents until one lies outside the table. If type 150 inherits from 11 and type 11
// has parent -1, the answer is 11. A number that is itself outside the table comes back unchanged.
int32_t Info_GetMobjRoot(int32_t type) {
  if (type < 0 || type >= nummobjtypes) return type;
  int32_t current = type;
  // A chain without repeats cannot have more rows than the table, so using up these steps proves a
  // cycle; the loop would otherwise never end.
  for (int32_t steps = 0; steps <= nummobjtypes; ++steps) {
    const int32_t parent = mobjinfo[current].InheritsFrom;
    // A patched parent outside the table ends the walk where it points away.
    if (parent < 0 || parent >= nummobjtypes) return current;
    current = parent;
  }
  return type;
}

// I_InitInfo calls this each time it runs. Each part is tested on its own, so a repeated call
// keeps the hints and aliases already there.
void Info_InitEditorNumberCache() {
  if (editorcache == nullptr)
    editorcache = static_cast<int32_t*>(MemAllocZero(EDITOR_CACHE_SIZE * sizeof(int32_t)));
  if (aliases == nullptr) aliases = new TDStringList;
  Info_NamesChanged();
}

// The generation is raised because names that resolved through an alias no longer do, and results
// kept by callers must not outlive the list.
void Info_ShutDownEditorNumberCache() {
  MemRelease(editorcache, EDITOR_CACHE_SIZE * sizeof(int32_t));
  FreeAndClear(aliases);
  Info_NamesChanged();
}

// A caller stores this number with its result and looks the name up again when the two differ. The
// test should be for inequality, not for a greater number, since the counter wraps around.
uint32_t Info_NameGeneration() { return namegeneration; }

void Info_NamesChanged() {
  // 0 stays free for "never looked up".
  if (++namegeneration == 0) namegeneration = 1;
}
