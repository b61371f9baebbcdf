// Sound numbers by name, names by number, and the random variants of a sound.
#include <set>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "resources/w_wad.h"
#include "sound/s_sfx.h"
#include "sound/s_extmusic.h"
#include "sound/s_sound.h"

namespace {

constexpr const char* NONAMEWARNING = "S_GetSoundNumForName(): No sound name specified, using default\r\n";

// A number only when it reads back as the same text: "012" and "+12" are names.
bool IsSoundNumberText(std::string_view name, int32_t& n) {
  // Nine digits keep the value within int32_t.
  if (!IsDigitsText(name) || name.size() > 9) return false;
  n = TextToIntDef(name, -1);
  return n >= 0 && IntToText(n) == name;
}

std::string DSPrefixed(const std::string& name) { return TextStartsWith("DS", name) ? name : "DS" + name; }

}  // namespace

// Tries a number, then passes the name through the alias hook, scans the table and appends an
// entry if nothing matches. A number at or past S_SfxCount is taken as a name, so "500" can become
// a new sound.
int32_t S_GetSoundNumForName(std::string_view name) {
  int32_t n = -1;
  if (IsSoundNumberText(name, n) && n < S_SfxCount) return n;
  if (name.empty()) {
    I_Warning(NONAMEWARNING);
    return 1;
  }
  std::string s = UpperCaseAscii(S_SoundAliasHook ? S_SoundAliasHook(name) : std::string(name));
  for (int32_t i = 1; i < S_SfxCount; i++) {
    const std::string entry = UpperCaseAscii(S_SfxTable[i].name);
    // Without an alias, "pistol", "PISTOL" and "dspistol" all give entry 1.
    if (entry == s || "DS" + entry == s) return i;
  }
  if (S_SfxCount >= MAXSFXENTRIES) {
    I_Warning("S_GetSoundNumForName(): Can not add %s sound, limit of %d sounds exceeded\r\n", name, S_SfxCount);
    return 1;
  }
  if (TextStartsWith("DS", s)) s.erase(0, 2);
  if (s.empty()) {
    I_Warning(NONAMEWARNING);
    return 1;
  }
  sfxinfo_t& sfx = S_SfxTable[S_SfxCount];
  sfx = sfxinfo_t{};
  sfx.name = s;
  sfx.priority = 72;
  // Returns the index just filled and only then counts it.
  return S_SfxCount++;
}

std::string S_GetSoundNameForNum(int32_t n) {
  if (n < 0 || n >= S_SfxCount) return {};
  return UpperCaseAscii(S_SfxTable[n].name);
}

// For a name ending in a digit, each of the ten digits is tried in the last place, with the DS
// prefix first and then without it. If no alias interferes, entry 16, "pain1", with the lumps
// DSPAIN1 and DSPAIN2 gets the list 16, 17, and entry 17 shares it unless it has a list already.
TDNumberList* S_GetRandomSoundList(int32_t n) {
  const std::string name = S_GetSoundNameForNum(n);
  if (name.empty()) return nullptr;
  // The reference stays valid while S_GetSoundNumForName appends entries, because the table is a
  // fixed array.
  TDNumberList*& list = S_SfxTable[n].randomlist;
  if (!list) list = new TDNumberList;
  if (list->Count() > 0) return list;
  if (!IsDigitChar(name.back())) {
    list->Add(n);
    return list;
  }
  std::string with = DSPrefixed(name).substr(0, 8);
  std::string without = (TextStartsWith("DS", name) ? name.substr(2) : name).substr(0, 8);
  for (char d = '0'; d <= '9'; d++) {
    with.back() = d;
    std::string found = with;
    int32_t lump = W_CheckNumForName(with);
    if (lump < 0 && !without.empty()) {
      without.back() = d;
      found = without;
      lump = W_CheckNumForName(without);
    }
    if (lump < 0) continue;
    const int32_t variant = S_GetSoundNumForName(found);
    list->Add(variant);
    S_SfxTable[variant].lumpnum = lump;
    if (!S_SfxTable[variant].randomlist) S_SfxTable[variant].randomlist = list;
  }
  // When no lump was found the list is empty, and the next call searches again.
  return list;
}

void S_FreeRandomSoundLists() {
  std::set<TDNumberList*> lists;
  for (sfxinfo_t& sfx : S_SfxTable) {
    if (sfx.randomlist) lists.insert(sfx.randomlist);
    sfx.randomlist = nullptr;
  }
  for (TDNumberList* list : lists) delete list;
}

void S_FreeSoundData() {
  S_FreeRandomSoundLists();
  S_FreeExternalMusicCache();
}
