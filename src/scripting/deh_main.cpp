/*
 * Runs a patch: walks its lines, picks the section parser by the first word of each header, and
 * checks the state numbers when the text is done. One TDehParse carries the read position, the
 * current line and the state snapshot through all sections. A section reads its keys through
 * NextKey, and a line it can not use is left in place with the reexamine flag set, to be read
 * again as a header. A stack of running parses gives each warning its source and line.
 */
#include "scripting/deh_main.h"

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "world/info.h"

std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

void DEH_Init() {
  if (deh_initialized) return;
  // The flag is set before the tables are built, so a call that comes back here from one of the
  // steps below returns at once.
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
      // After a comment, blank lines are skipped for the rest of this call even if the caller
      // wanted them, and the line returned is trimmed.
      skipblank = true;
      continue;
    }
    // With blanks kept, the untrimmed line is returned, because a TEXT block counts its
    // characters. By now the index is already one past this line, which makes it the line's number
    // counted from 1.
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
  // CharPosition counts from 1, so 0 means that there is no '='. The line stays in the parse,
  // where DEH_Parse finds it.
  if (CharPosition('=', line) == 0) {
    reexamine = true;
    return false;
  }
  SplitAtChar(line, key, value, '=');
  return true;
}

namespace {

// The parse whose warnings get its place; parses nest through DEH_PARSE.
struct TDehPlace {
  const TDehParse* parse;
  const TDehSource* source;
};
// The innermost parse is at the back, and when it ends the outer one gets its place back.
std::vector<TDehPlace> places;

struct TPlaceGuard {
  TPlaceGuard(const TDehParse& parse, const TDehSource& source) { places.push_back({&parse, &source}); }
  ~TPlaceGuard() { places.pop_back(); }
  TPlaceGuard(const TPlaceGuard&) = delete;
  TPlaceGuard& operator=(const TPlaceGuard&) = delete;
};

}  // namespace

std::string DEH_Located(std::string message) {
  if (places.empty() || places.back().source->name.empty()) return message;
  const TDehPlace& place = places.back();
  std::string where = " " + place.source->name;
  if (place.source->numbered) where = " (" + place.source->name + " line " + IntToText(place.parse->index) + ")";
  size_t end = message.size();
  while (end > 0 && (message[end - 1] == '\r' || message[end - 1] == '\n')) end--;
  message.insert(end, where);
  return message;
}

void DEH_Parse(const TDStringList& lines, const TDehSource& source) {
  DEH_Init();
  TDehParse parse(lines);
  // The guard keeps pointers to the parse and the source. Declared after the parse, it is
  // destroyed first, so the stack never points at a parse that is gone.
  const TPlaceGuard place(parse, source);
  parse.Submit();
  while (parse.index < lines.GetCount()) {
    // With the flag set no new line is read, and the one that ended the last block is taken as a
    // header.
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
  // This has to wait for the end of the text, since a THING or FRAME may name a state that a later
  // block adds.
  DEH_CheckStateFields();
}


void DEH_ParseText(std::string_view text, const TDehSource& source) {
  TDStringList lines;
  lines.SetTextStr(text);
  DEH_Parse(lines, source);
}
