#include "scripting/deh_main.h"

#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "world/info.h"

std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

void DEH_Init() {
  if (deh_initialized) return;
  deh_initialized = true;
  DEH_InitTables();
  DEH_InitStrings();
  DEH_RegisterCommands();
}

void DEH_ShutDown() {
  if (!deh_initialized) return;
  DEH_ShutDownTables();
  DEH_ShutDownStrings();
  deh_initialized = false;
}

bool DEH_NextLine(const TDStringList& lines, std::string& line, int32_t& index, bool skipblank) {
  while (index < lines.GetCount()) {
    const std::string& raw = lines[index++];
    const std::string trimmed = TrimText(raw);
    const bool comment = (skipblank && trimmed.empty()) || TextStartsWith("#", trimmed) ||
                         TextStartsWith("//", trimmed);
    if (comment) {
      skipblank = true;
      continue;
    }
    line = UpperCaseAscii(skipblank ? trimmed : raw);
    return true;
  }
  return false;
}

void TDehParse::Submit() {
  statebase = numstates;
  savedactions.resize(static_cast<size_t>(numstates));
  for (int32_t i = 0; i < numstates; ++i) savedactions[static_cast<size_t>(i)] = states[i].action;
}

bool TDehParse::NextKey(std::string& key, std::string& value) {
  if (!DEH_NextLine(lines, line, index, true)) return false;
  if (CharPosition('=', line) == 0) {
    reexamine = true;
    return false;
  }
  SplitAtChar(line, key, value, '=');
  return true;
}

void DEH_Parse(const TDStringList& lines) {
  DEH_Init();
  TDehParse parse(lines);
  parse.Submit();
  while (parse.index < lines.GetCount()) {
    if (!parse.reexamine && !DEH_NextLine(lines, parse.line, parse.index, true)) break;
    parse.reexamine = false;
    std::string word, rest;
    SplitAtChar(parse.line, word, rest, ' ');
    if (word == "THING" || word == "NEWTHING") DEH_ParseThing(parse, word, rest);
    else if (word == "FRAME" || word == "STATE") DEH_ParseFrame(parse, word, rest);
    else if (word == "TEXT") DEH_ParseTextBlock(parse, rest);
    else if (word == "POINTER") DEH_ParsePointer(parse, rest);
    else if (word == "SOUND") DEH_ParseSound(parse, rest);
    else if (word == "AMMO") DEH_ParseAmmo(parse, rest);
    else if (word == "WEAPON") DEH_ParseWeapon(parse, rest);
    else if (word == "SPRITE") DEH_ParseSprite(parse);
    else if (word == "CHEAT") continue;  // no cheat can be changed; its lines read as headers
    else if (word == "MISC") DEH_ParseMisc(parse);
    else if (word == "[PARS]" || word == "PARS") DEH_ParsePars(parse);
    else if (word == "[STRINGS]" || word == "STRINGS") DEH_ParseStrings(parse);
    else if (word == "[CODEPTR]" || word == "CODEPTR") DEH_ParseCodePtr(parse);
    else if (word == "[PLAYER]" || word == "PLAYER") DEH_ParsePlayer(parse);
    else if (word == "[MUSIC]" || word == "MUSIC") DEH_ParseMusic(parse);
    else if (word == "[SOUND]" || word == "[SOUNDS]") DEH_ParseSoundNames(parse);
    else if (word == "SUBMITNEWSTATES" || word == "SUBMITNEWFRAMES") parse.Submit();
  }
  DEH_CheckStateFields();
}


void DEH_ParseText(std::string_view text) {
  TDStringList lines;
  lines.SetTextStr(text);
  DEH_Parse(lines);
}
