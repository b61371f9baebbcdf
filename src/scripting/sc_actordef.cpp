/*
 * Gathers the actor definitions from archive files and lumps, expands them with SC_Preprocess and
 * runs their top-level statements. SC_ParseActordefLumps finds the sources and sends each through
 * SC_ParseActordefText to SC_ParseActordefLump, whose loop hands statements to the script, alias,
 * patch and actor block parsers. These share one tokenizer and its current token, so a helper that
 * reads one word more or less changes what the loop sees next. Actor blocks collect in a
 * TActorParse that is submitted when the text ends. SC_Init sets up the tables and hooks
 * beforehand, and SC_ShutDown takes them down.
 */
#include "scripting/sc_actordef.h"

#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_startup.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/sc_preprocess.h"
#include "resources/pak_manager.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "scripting/ps_main.h"
#include "scripting/sc_actorblock.h"
#include "scripting/sc_actorevaluator.h"
#include "scripting/sc_sndinfo.h"
#include "scripting/sc_statenames.h"
#include "scripting/sc_thinker.h"
#include "sound/s_sfx.h"
#include "world/info_lookup.h"
#include "world/p_statelabels.h"

void SC_Init() {
  SoundAliases = std::make_unique<TDStringList>();
  S_SoundAliasHook = SC_SoundAlias;
  SC_InitActorEvaluator();
  // Built-in names until the definitions are read, so that labels resolve
  // even when they never are (-noactordef).
  SC_ParseStatedefLump();
  P_StateLabelHooks = {SC_GetJumpState, SC_GetStateFromLabel};
}

// The hooks are cleared before StateNames and SoundAliases are freed, so nothing can call through
// a hook whose table is gone.
void SC_ShutDown() {
  SC_ShutDownActorEvaluator();
  P_StateLabelHooks = {nullptr, nullptr};
  StateNames.reset();
  S_SoundAliasHook = nullptr;
  SoundAliases.reset();
}

namespace {

// Archive files before lumps, TARNODEF before ACTORDEF.
const char* const kArchiveNames[] = {"TARNODEF", "TARNODEF.txt", "ACTORDEF", "ACTORDEF.txt"};
const char* const kLumpNames[] = {"TARNODEF", "ACTORDEF"};
// More lumps than this show the second progress bar.
constexpr size_t kProgressLumps = 50;

// The name loop is the outer one, so lump numbers order only lumps of the same name: TARNODEF at 7
// and ACTORDEF at 3 and 9 give 7, 3, 9. Repeated names are all kept.
std::vector<int32_t> DefinitionLumps() {
  std::vector<int32_t> lumps;
  for (const char* name : kLumpNames) {
    const name8_t wanted = stringtochar8(name);
    for (int32_t lump = 0; lump < W_NumLumps(); lump++)
      if (W_GetNameForNum(lump) == wanted) lumps.push_back(lump);
  }
  return lumps;
}

void ListText(std::string_view text) {
  ConsolePrint("--------\r\n");
  ConsolePrintf("SC_ParseActordefLump(): Parsing %s lump:\r\n", "ACTORDEF");
  TDStringList lines;
  lines.SetTextStr(text);
  for (int32_t i = 0; i < lines.Count(); i++)
    ConsolePrintf("%s: %s\r\n", IntToTextZeroPad(6, i + 1), lines.Get(i));
  ConsolePrint("--------\r\n");
}

// The text before the first TAB, blank, '.' or ';'.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find_first_of("\t .;")); }

void WarnScriptExpected(const TScriptEngine& sc) {
  I_Warning("SC_ActordefToDEH(): Unknown token \"%s\" found, \"SCRIPT\" expected\r\n", sc.CurrentToken());
}

// The SCRIPT that must follow COMPILED, PRECOMPILED and EXTERNAL.
bool ExpectScript(TScriptEngine& sc) {
  // On a mismatch the word just read stays current, so the caller's later tests still see it:
  // EXTERNAL ACTOR warns and then parses an actor block.
  sc.MustGetString();
  if (sc.MatchString("SCRIPT")) return true;
  WarnScriptExpected(sc);
  return false;
}

// The id and the file name after SCRIPT.
void ReadIdAndFile(TScriptEngine& sc, std::string& id, std::string& file) {
  sc.MustGetString();
  id = sc.RawToken();
  sc.MustGetString();
  file = sc.RawToken();
}

void ParseScriptBlock(TScriptEngine& sc, int32_t kind) {
  std::string id, script;
  if (SC_ReadScriptBlock(sc, id, script) && !script.empty()) PS_AddSourceScript(id, script, kind);
}

void ParseExternalScript(TScriptEngine& sc, int32_t kind) {
  std::string id, file;
  ReadIdAndFile(sc, id, file);
  // The file's text is read here and stored as source, while ParseCompiledScript passes on just
  // the file name.
  PS_AddSourceScript(id, PAK_ReadFileAsText(file), kind);
}

void ParseCompiledScript(TScriptEngine& sc) {
  std::string id, file;
  ReadIdAndFile(sc, id, file);
  PS_AddCompiledScript(id, file);
}

// The patch files named by the rest of the line.
void ParsePatchFiles(TScriptEngine& sc, std::string (*read)(std::string_view name)) {
  const auto names = sc.GetTokensEOL();
  for (int32_t i = 0; i < names->Count(); i++) DEH_ParseText(read(names->Get(i)), {names->Get(i)});
}

}  // namespace

void SC_ParseActordefLumps() {
  SC_ParseStatedefLump();
  SC_AddWeaponInfoStates();
  // Paired with the enable call at the end; a return added in between would leave the console
  // updates off.
  I_DisableStartUpConsoleUpdates();
  for (const char* name : kArchiveNames)
    PAK_ForEachTextFile(name, [name](const std::string& text) { SC_ParseActordefText(text, name); });
  const std::vector<int32_t> lumps = DefinitionLumps();
  // 50 lumps show no second bar, 51 do. The archive files parsed above are not counted.
  const bool progress = lumps.size() > kProgressLumps;
  if (progress) I_BeginStartUpSubProgress(static_cast<int32_t>(lumps.size()));
  for (size_t i = 0; i < lumps.size(); i++) {
    if (progress) I_StepStartUpSubProgress(static_cast<int32_t>(i));
    SC_ParseActordefText(W_TextLumpNum(lumps[i]), char8tostring(W_GetNameForNum(lumps[i])));
  }
  if (progress) I_EndStartUpSubProgress();
  I_EnableStartUpConsoleUpdates();
}

void SC_ParseActordefText(std::string_view text, std::string_view source) {
  std::string expanded;
  // The parser works on a view of this string, which therefore has to outlive the call below.
  SC_Preprocess(text, false, expanded);
  SC_ParseActordefLump(expanded, source);
}

// The tests run one after another on the current token, each statement leaving
// the last word it read current for the tests after it.
void SC_ParseActordefLump(std::string_view text, std::string_view source) {
  if (devparm) ListText(text);
  TActordefScriptEngine sc(text);
  TActorParse actor(sc, source);
  bool more = sc.GetString();
  while (more) {
    // The word that ends a THINKER statement is the next statement.
    if (sc.MatchString("THINKER")) {
      // The continue skips the GetString at the bottom of the loop, which would drop the statement
      // word already read.
      more = SC_ParseThinker(sc);
      continue;
    }
    if (sc.MatchString("GLOBAL")) {
      // Any other word draws the warning but is still tested below as a statement of its own, so
      // GLOBAL COMPILED SCRIPT warns and then adds the compiled script.
      sc.MustGetString();
      if (sc.MatchString("SCRIPT")) ParseScriptBlock(sc, 1);
      else if (!sc.MatchString("EXTERNAL")) WarnScriptExpected(sc);
      else if (ExpectScript(sc)) ParseExternalScript(sc, 1);
    }
    if (sc.MatchString("SCRIPT")) ParseScriptBlock(sc, 0);
    else if (sc.MatchString("COMPILED") || sc.MatchString("PRECOMPILED")) {
      if (ExpectScript(sc)) ParseCompiledScript(sc);
    } else if (sc.MatchString("EXTERNAL")) {
      if (ExpectScript(sc)) ParseExternalScript(sc, 0);
    }
    if (sc.MatchString("ACTORALIAS")) DoParseActorAlias(sc);
    else if (sc.MatchString("DEH_PARSE")) ParsePatchFiles(sc, PAK_ReadFileAsText);
    else if (sc.MatchString("DEH_PARSE_ALL")) ParsePatchFiles(sc, PAK_ReadAllFilesAsText);
    else if (sc.MatchString("ACTOR")) SC_ParseActorBlock(actor);
    more = sc.GetString();
  }
  // Reached once per text, after the last statement, so the actor blocks of one text are submitted
  // together.
  SC_SubmitParsedData(actor);
}

bool SC_ReadScriptBlock(TScriptEngine& sc, std::string& id, std::string& script) {
  script.clear();
  if (!sc.GetString()) return false;
  id = sc.RawToken();
  // The id may carry the statement's semicolon: "main;" becomes "main", and a lone ";" counts as
  // no id.
  if (!id.empty() && id.back() == ';') id.pop_back();
  if (id.empty()) return false;
  std::string line = sc.GetRawLine();
  // One empty line after the id is skipped; a second one is kept as part of the script.
  if (line.empty() && !sc.AtEnd()) line = sc.GetRawLine();
  // A flag rather than script.empty(), because a kept first line may itself be empty and still
  // needs its CR LF before the next.
  bool first = true;
  // The line on which the text ends is left out.
  while (!sc.AtEnd() && UpperCaseAscii(FirstWord(line)) != "ENDSCRIPT") {
    if (!first) script += "\r\n";
    script += line;
    first = false;
    line = sc.GetRawLine();
  }
  return true;
}

// Blanks and '=' can be mixed: A=B C gives the names A, B, C and the pairs A-B and B-C.
void DoParseActorAlias(TScriptEngine& sc) {
  const auto words = sc.GetTokensEOL();
  std::string quoted;
  TDStringList names;
  for (int32_t i = 0; i < words->Count(); i++) {
    if (i > 0) quoted += ' ';
    quoted += '"' + words->Get(i) + '"';
    const auto parts = SplitByCharSet(words->Get(i), TCharSet("="));
    for (int32_t j = 0; j < parts->Count(); j++) names.Add(parts->Get(j));
  }
  if (names.Count() < 2) {
    I_Warning("DoParseActorAlias(): Invalid alias declaration \"%s\"\r\n", quoted);
    return;
  }
  // A pair that can't be matched is reported and the loop goes on with the next pair.
  for (int32_t i = 1; i < names.Count(); i++)
    if (!Info_AddMobjNameAlias(names.Get(i - 1), names.Get(i)))
      I_Warning("DoParseActorAlias(): Can not match aliases \"%s\" and \"%s\"\r\n", names.Get(i - 1),
                names.Get(i));
}
