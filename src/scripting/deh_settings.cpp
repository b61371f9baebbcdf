// MISC, [PARS], [STRINGS], [PLAYER], [MUSIC] and [SOUND]: the health, armour,
// par-time and player settings, the replaceable texts by mnemonic, and the
// music and sound names.
#include <array>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "world/p_patchvalues.h"

namespace {

// By the index of the key in deh_miscfields.
const std::array<int32_t*, 13> kMiscSettings = {
    &p_maxbonushealth, &p_soulspherehealth, &p_megaspherehealth, &p_medikithealth, &p_stimpackhealth,
    &p_healthbonus,    &p_maxbonusarmor,    &p_greenarmorclass,  &p_bluearmorclass, &p_bfgcells,
    &p_rocketammo,     &p_cellammo,         &p_shellammo};

}  // namespace

// DEH_ParsePlayer finds a row here by comparing the key with the whole name, so the order of rows
// does not matter, but each name must be unique.
const std::array<TDehSetting, DEH_NUMPLAYERSETTINGS> deh_playersettings = {{
    {"PLAYERSPAWNARMOR", &p_playerspawnarmor},
    {"PLAYERMAXARMOR", &p_playermaxarmor},
    {"PLAYERSPAWNSHIELD", &p_playerspawnshield},
    {"PLAYERSPAWNENERGY", &p_playerspawnenergy},
    {"PLAYERRESERVEENERGY", &p_playerreserveenergy},
    {"PLAYERMAXSHIELD", &p_playermaxshield},
    {"PLAYERMAXENERGY", &p_playermaxenergy},
    {"PLAYERMAXPLASMABOMBS", &p_playermaxplasmabombs},
    {"MAXGRAVITYWAVE", &p_gravitywavecharge},
    {"GRAVITYWAVEENERGY", &p_gravitywaveenergy},
}};

// The range check also catches the negative index of a failed lookup, so callers need only test
// for nullptr. With 13 settings, indices 0 to 12 give a pointer.
int32_t* DEH_MiscSetting(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(kMiscSettings.size()) ? kMiscSettings[static_cast<size_t>(index)]
                                                                          : nullptr;
}

// Each setting is stored as soon as its line is read. A wrong key or value ends the block and
// hands the line back through Reexamine, and the settings stored before it stay changed.
void DEH_ParseMisc(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    int32_t* setting = DEH_MiscSetting(deh_miscfields.IndexOf(key));
    if (setting == nullptr) {
      DEH_Warning("DEH_Parse(): Wrong misc field = %s\r\n", key);
      parse.Reexamine();
      return;
    }
    // The default of -1 lets text that is no number and a true negative share one rejection. Zero
    // is accepted.
    const int32_t v = TextToIntDef(value, -1);
    if (v < 0) {
      DEH_Warning("DEH_Parse(): Wrong misc value %s, field = %s\r\n", value, key);
      parse.Reexamine();
      return;
    }
    *setting = v;
  }
}

// Lines "PAR episode map time"; a fourth number joins the time and spoils it.
void DEH_ParsePars(TDehParse& parse) {
  while (DEH_NextLine(parse.lines, parse.line, parse.index, true)) {
    std::string word, rest, e, m, t;
    SplitAtChar(parse.line, word, rest, ' ');
    if (word != "PAR") {
      parse.Reexamine();
      return;
    }
    // The split goes on through what is left of the line: "PAR 1 3 90" gives e = 1, m = 3, t = 90
    // and sets pars[0][2] to 90.
    SplitAtChar(rest, e, rest, ' ');
    SplitAtChar(rest, m, t, ' ');
    const int32_t episode = TextToIntDef(e, -1);
    const int32_t map = TextToIntDef(m, -1);
    const int32_t time = TextToIntDef(t, -1);
    // Episode and map must be in range before they index pars. A bad line is only skipped and the
    // block goes on, whereas a line with another first word ends it.
    if (t.empty() || episode < 1 || episode > 3 || map < 1 || map > 9 || time < 0) continue;
    pars[episode - 1][map - 1] = time;
  }
}

// A value ending in '\' goes on in the next line, after a line break.
void DEH_ParseStrings(TDehParse& parse) {
  std::string& line = parse.line;
  while (DEH_NextLine(parse.lines, line, parse.index, true)) {
    std::string next;
    // "KEY=one\" followed by "two" becomes one value with a line break between the words. The
    // added line may itself end in '\', so the test is repeated on the joined text. If the input
    // runs out, the break stays at the end.
    while (!line.empty() && line.back() == '\\') {
      line.back() = '\n';
      if (!DEH_NextLine(parse.lines, next, parse.index, true)) break;
      line += next;
    }
    // CharPosition counts from 1, so 0 means there is no '=' at all; such a line is not a text and
    // goes back to the caller.
    if (CharPosition('=', line) == 0) {
      parse.Reexamine();
      return;
    }
    std::string key, value;
    SplitAtChar(line, key, value, '=');
    // The write goes through the row's pointer, so all mnemonics that share the text change
    // together. An unknown mnemonic is passed over without ending the block.
    if (deh_string_t* row = DEH_FindString(key)) *row->variable = DEH_UnescapeText(value);
  }
}

// An unknown key or a negative value ends the block without a word.
void DEH_ParsePlayer(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    const int32_t v = TextToIntDef(value, -1);
    int32_t* setting = nullptr;
    for (const TDehSetting& entry : deh_playersettings)
      if (key == entry.name) setting = entry.value;
    if (setting == nullptr || v < 0) {
      parse.Reexamine();
      return;
    }
    *setting = v;
  }
}

// A key may be a track number or a name. Unknown keys change nothing and do not end the block.
void DEH_ParseMusic(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    const std::string name = LeftOfDelimiter(value, " ");
    const int32_t n = TextToIntDef(key, -1);
    // Number 0 and numbers past the end are not refused here; they fall through to the search by
    // name.
    if (n >= 1 && n < S_MusicCount()) {
      S_GetMusicInfo(n)->name = name;
      continue;
    }
    for (int32_t i = 1; i < S_MusicCount(); ++i) {
      musicinfo_t* music = S_GetMusicInfo(i);
      const std::string upper = UpperCaseAscii(music->name);
      // The key matches the track's name with or without "D_", or its mp3name. The search sees
      // names as they are now, so a track renamed by an earlier line answers to its new name.
      if (upper != key && "D_" + upper != key && UpperCaseAscii(music->mp3name) != key) continue;
      music->name = name;
      break;
    }
  }
}

void DEH_ParseSoundNames(TDehParse& parse) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    const int32_t n = TextToIntDef(key, -1);
    if (n >= 1 && n < S_SfxCount) {
      S_SfxTable[n].name = value;
      continue;
    }
    // Only the first match is renamed: the key "DSPISTOL" or "PISTOL" finds a sound named
    // "pistol". Row 0 is left out, as it is for numbers.
    for (int32_t i = 1; i < S_SfxCount; ++i) {
      const std::string upper = UpperCaseAscii(S_SfxTable[i].name);
      if (upper != key && "DS" + upper != key) continue;
      S_SfxTable[i].name = value;
      break;
    }
  }
}
