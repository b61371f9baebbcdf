// SOUND, AMMO, WEAPON, SPRITE and TEXT blocks: numbered records of the
// sound, ammunition and weapon tables, and renames of sprites, music and
// texts.
#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/p_patchvalues.h"
#include "world/tz_weapons.h"

namespace {

// These counts bound the record numbers: AMMO takes 0 to 3 and WEAPON 0 to 8.
constexpr int32_t kNumAmmo = 4;
constexpr int32_t kNumWeapons = 9;

void ParseSoundKeys(TDehParse& parse, int32_t n) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    sfxinfo_t& sfx = S_SfxTable[n];
    // The cases are positions in deh_soundfields, so a change in that table's order has to be made
    // here as well.
    switch (deh_soundfields.IndexOf(key)) {
      case 0: sfx.singularity = TextToInt(value) != 0; break;
      case 1: sfx.priority = TextToInt(value); break;
      case 2: sfx.name = value; break;
      default:
        DEH_Warning("DEH_Parse(): Wrong sound field = %s (Sound number = %d)\r\n", key, n);
        parse.Reexamine();
        return;
    }
  }
}

// The record number of a header's first word; -1 after the warning.
int32_t RecordNumber(std::string_view rest, int32_t count, const char* what) {
  const std::string first = LeftOfDelimiter(rest, " ");
  // A header without a number is dropped silently. One with a wrong or unreadable number gets the
  // warning, and in both cases the caller leaves its block unread.
  if (first.empty()) return -1;
  const int32_t n = TextToIntDef(first, -1);
  if (n >= 0 && n < count) return n;
  DEH_Warning("DEH_Parse(): Wrong %s number = %s\r\n", what, first);
  return -1;
}

// The target of a SPRITE key given by number, and the name it stands for.
int32_t NumberedSprite(std::string& key) {
  const int32_t k = TextToIntDef(key, -1);
  if (k >= 0 && k < NUMSPRITES) {
    // The key is rewritten from number to name, so that it passes the length test in
    // DEH_ParseSprite. A built-in number gives the built-in name even after a rename.
    key = DEH_SpriteText(spritenames[k]);
    return k;
  }
  if (numsprites > NUMSPRITES && k >= NUMSPRITES && k < numsprites) {
    key = DEH_SpriteText(sprnames[k]);
    return k;
  }
  return -1;
}

// Built-in names first, so a renamed built-in sprite is still found by its
// old name; then the appended sprites by their current names.
int32_t FindSprite(std::string_view name) {
  for (int32_t i = 0; i < NUMSPRITES; ++i)
    if (DEH_SpriteText(spritenames[i]) == name) return i;
  for (int32_t i = NUMSPRITES; i < numsprites; ++i)
    if (DEH_SpriteText(sprnames[i]) == name) return i;
  return -1;
}

bool ReplaceString(const std::string& key, std::string_view text) {
  for (deh_string_t& row : deh_strings.list) {
    // The comparison uses the row's current text, so a text that was changed before is found by
    // its new wording. The key must already be in DEH_TextKey form, without blanks or punctuation.
    if (DEH_TextKey(*row.variable) != key) continue;
    *row.variable = DEH_UnescapeText(text);
    return true;
  }
  return false;
}

bool ReplaceMusic(const std::string& key, std::string_view text) {
  // Entry 0 is left out and can not be renamed from here.
  for (int32_t n = 1; n < S_MusicCount(); ++n) {
    musicinfo_t* music = S_GetMusicInfo(n);
    const std::string name = DEH_TextKey(music->name);
    // The key may carry the D_ prefix, whose underscore DEH_TextKey has removed: music named E1M1
    // is found by "E1M1" and by "DE1M1". The mp3 name is upper-cased but otherwise compared whole.
    if (name != key && "D" + name != key && UpperCaseAscii(music->mp3name) != key) continue;
    music->name = std::string(text);
    return true;
  }
  return false;
}

bool ReplaceSprite(const std::string& key, std::string_view text) {
  for (int32_t i = 0; i < numsprites; ++i) {
    // Here the current names are compared, unlike in FindSprite, which goes by the built-in ones
    // first.
    if (DEH_SpriteText(sprnames[i]) != key) continue;
    sprnames[i] = Info_PackSpriteName(std::string(text.substr(0, 4)).c_str());
    return true;
  }
  return false;
}

}  // namespace

void DEH_ParseSound(TDehParse& parse, std::string_view rest) {
  const std::string first = LeftOfDelimiter(rest, " ");
  if (first.empty()) return;
  // A first character that is a digit means a number, and anything else is looked up as a sound
  // name.
  if (!IsDigitChar(first[0])) {
    ParseSoundKeys(parse, S_GetSoundNumForName(first));
    return;
  }
  const int32_t n = TextToIntDef(first, -1);
  if (n >= 0 && n < S_SfxCount) {
    ParseSoundKeys(parse, n);
    return;
  }
  DEH_Warning("DEH_Parse(): Wrong sound number = %s\r\n", first);
  // The second message is for numbers at or past the count. Unreadable text gives -1 and gets the
  // first one alone.
  if (n >= S_SfxCount) DEH_Warning("DEH_Parse(): New sounds can only specified in things definition!\r\n");
}

void DEH_ParseAmmo(TDehParse& parse, std::string_view rest) {
  const int32_t n = RecordNumber(rest, kNumAmmo, "ammo");
  if (n < 0) return;
  std::string key, value;
  while (parse.NextKey(key, value)) {
    // As in the other record blocks, the case numbers follow the order of the field table.
    switch (deh_ammofields.IndexOf(key)) {
      case 0: maxammo[n] = TextToInt(value); break;
      case 1: clipammo[n] = TextToInt(value); break;
      default:
        DEH_Warning("DEH_Parse(): Wrong ammo field = %s (Ammo number = %d)\r\n", key, n);
        parse.Reexamine();
        return;
    }
  }
}

// Plain state numbers: no NEWFRAME or ORIGINALFRAME here.
void DEH_ParseWeapon(TDehParse& parse, std::string_view rest) {
  const int32_t n = RecordNumber(rest, kNumWeapons, "weapon");
  if (n < 0) return;
  std::string key, value;
  while (parse.NextKey(key, value)) {
    weaponinfo_t& weapon = weaponinfo[n];
    const int32_t v = TextToInt(value);
    switch (deh_weaponfields.IndexOf(key)) {
      // The low byte alone is kept, so 256 becomes 0 and -1 becomes 255.
      case 0: weapon.ammo = v & 0xFF; break;
      case 1: weapon.deselectstate = v; break;
      case 2: weapon.selectstate = v; break;
      case 3: weapon.bobbingstate = v; break;
      case 4: weapon.shootingstate = v; break;
      case 5: weapon.firingstate = v; break;
      default:
        DEH_Warning("DEH_Parse(): Wrong weapon field = %s (Weapon number = %d)\r\n", key, n);
        parse.Reexamine();
        return;
    }
  }
}

void DEH_ParseSprite(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    // The number has to be resolved before the lengths are tested, as a key such as "7" is
    // replaced by its sprite's name there.
    int32_t target = NumberedSprite(key);
    if (key.size() != 4 || value.size() != 4) {
      const std::string& bad = key.size() != 4 ? key : value;
      DEH_Warning("DEH_Parse(): Sprite name with %d characters = %s\r\n", static_cast<int32_t>(bad.size()), bad);
      continue;
    }
    // A negative target means that the key was no valid number, so it is looked up as a name.
    if (target < 0) target = FindSprite(key);
    if (target < 0) {
      DEH_Warning("DEH_Parse(): Can not find sprite = %s\r\n", key);
      continue;
    }
    sprnames[target] = Info_PackSpriteName(value.c_str());
  }
}

// TEXT a b: the next a + b characters (lines joined by LF) hold the old text
// and its replacement.
void DEH_ParseTextBlock(TDehParse& parse, std::string_view rest) {
  std::string first, second;
  SplitAtChar(rest, first, second, ' ');
  const int32_t a = TextToIntDef(first, -1);
  int32_t b = TextToIntDef(second, -1);
  // Both counts must be at least 1. A missing second count reads as -1 and ends the block here,
  // before any text line is taken.
  if (a < 1 || b < 1) return;
  // The sum is made in size_t, as two large counts could overflow an int32_t.
  const size_t total = static_cast<size_t>(a) + static_cast<size_t>(b);
  std::string text, line;
  // Blank lines and leading blanks belong to the counted text, so they are not skipped. The lines
  // arrive upper-cased, and so do both the old and the new text.
  while (DEH_NextLine(parse.lines, line, parse.index, false)) {
    text += line;
    // The size is tested before and after the line feed is added, so one at the very end is
    // counted only when the total still needs it.
    if (text.size() >= total) break;
    text += '\n';
    if (text.size() >= total) break;
  }
  // A last line running past a + b lengthens the new text.
  if (text.size() <= static_cast<size_t>(a)) return;
  // The new length is what was really read. For "TEXT 4 4" and the line IMPXIMPYZZ, the text has
  // 10 characters, the old part is IMPX and b becomes 6.
  b = static_cast<int32_t>(text.size()) - a;
  const std::string old = text.substr(0, static_cast<size_t>(a));
  const std::string replacement = text.substr(static_cast<size_t>(a));
  const std::string key = DEH_TextKey(old);
  // Texts are tried first, then music, and the first match ends the search, so one block changes
  // one entry.
  if (ReplaceString(key, replacement) || ReplaceMusic(key, replacement)) return;
  // The recounted b is tested here: a replacement that ran past four characters is not taken as a
  // sprite name and ends in the warning.
  if (a == 4 && b == 4 && ReplaceSprite(key, replacement)) return;
  DEH_Warning("DEH_Parse(): Can not find setable text \"%s\" - should be changed to \"%s\"\r\n", old, replacement);
}
