// Where patch text comes from: lumps, files on disk or in archives, and the
// console commands that load, print and save patches and their exports.
#include <memory>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_stringlist.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "scripting/deh_writer.h"

namespace {

// The candidates in the order they are tried: the name alone when it has a
// '.', else with "deh", then "bex"; each changed form of M_CDROMPath after.
std::vector<std::string> Candidates(std::string_view name) {
  std::vector<std::string> list;
  if (name.find('.') != std::string_view::npos) {
    list.emplace_back(name);
  } else {
    list.push_back(std::string(name) + ".deh");
    list.push_back(std::string(name) + ".bex");
  }
  // The start index is taken once and counts down, so forms appended meanwhile are not visited.
  // For "foo" the list is foo.deh, foo.bex, then the changed form of foo.bex, then that of
  // foo.deh. Indexing matters, because push_back may move the elements.
  for (size_t i = list.size(); i-- > 0;) {
    std::string changed = M_CDROMPath(list[i]);
    if (changed != list[i]) list.push_back(std::move(changed));
  }
  return list;
}

// The file in the folder DEHACKED first, then as named.
bool LoadPatch(const std::string& candidate, TDStringList& lines) {
  TPakStream stream(candidate, "DEHACKED", static_cast<const TDStrings*>(nullptr), 1);
  // The result is tested after opening and again after reading, so a file that opens but fails
  // midway counts as not loaded and the next candidate is tried.
  if (stream.IOResult() != 0) return false;
  stream.SetBeforeHook(I_MarkDiskBusy);
  return lines.LoadFromStream(stream) && stream.IOResult() == 0;
}

// A name from the game data must stay inside the program's folders.
bool Refused(std::string_view name, const char* caller) {
  // The name is tested just while C_CommandFromData is set. A command from elsewhere passes
  // without a look at its name.
  return C_CommandFromData && PAK_RefusedDataName(name, std::string(caller) + "()");
}

// The texts and default extension of one save command. The confirmation is a format with one %s
// for the file name, while the request is printed as it stands.
struct TSaveCommand {
  const char* caller;
  const char* extension;
  const char* request;
  const char* confirmation;
};

void Save(const TSaveCommand& command, const std::string& name, const TDStringList& lines) {
  // A name with a '.' is kept and any other gets the extension: "mine" becomes mine.bex for the
  // settings, "mine.deh" stays. The refusal then judges the completed name, before M_CDROMPath may
  // change it.
  std::string file = name.find('.') == std::string::npos ? name + command.extension : name;
  if (Refused(file, command.caller)) return;
  file = M_CDROMPath(file);
  // A failed write ends in a warning, and the confirmation is printed after a complete save.
  if (!lines.SaveToFile(file)) {
    I_Warning("%s(): Can not write file %s\r\n", command.caller, file);
    return;
  }
  ConsolePrintf(command.confirmation, file);
  ConsolePrint("\r\n");
}

// The request when no name is given; else the text is made and saved.
template <class F>
void SaveWith(const TSaveCommand& command, const std::string& name, F produce) {
  // The empty name is handled before produce is called, so no table is built just to print the
  // request.
  if (name.empty()) {
    ConsolePrint(std::string(command.request) + "\r\n");
    return;
  }
  // The list that produce returns is a temporary. It lives until this statement ends, which covers
  // the whole of Save, so Save must not keep a reference to it.
  Save(command, name, *produce());
}

// Cuts the single definition text into lines, so that it can be printed and saved through the same
// two helpers as the other exports.
std::unique_ptr<TDStringList> ActordefLines() {
  auto lines = std::make_unique<TDStringList>();
  lines->SetTextStr(DEH_ActordefText());
  return lines;
}

void PrintLines(const TDStringList& lines) {
  // Each line is passed as an argument and not as the format, so a '%' in patch text is printed as
  // it is.
  for (int32_t i = 0; i < lines.GetCount(); ++i) ConsolePrintf("%s\r\n", lines[i]);
}

void CmdParseFile(const std::string& name, const std::string&) {
  // The name is judged as typed, before DEH_ParseFile adds an extension. An empty one that passes
  // gets its warning there.
  if (!Refused(name, "DEH_ParseFile")) DEH_ParseFile(name);
}

// The result is dropped, so a lump that does not exist changes nothing and gives no message from
// here.
void CmdParseLump(const std::string& name, const std::string&) { DEH_ParseLumpName(name); }

void CmdPrintCurrentSettings(const std::string&, const std::string&) { PrintLines(*DEH_CurrentSettings()); }

void CmdPrintActordef(const std::string&, const std::string&) { PrintLines(*ActordefLines()); }

void CmdPrintActions(const std::string&, const std::string&) {
  // The rows are listed in table order, so the first line printed is action number 0 as a CODEP
  // key counts it.
  for (const deh_action_t& row : deh_actions) ConsolePrintf("A_%s\r\n", row.name);
}

void CmdSaveCurrentSettings(const std::string& name, const std::string&) {
  // The producer is handed over uncalled, and SaveWith runs it once a name is known. The other
  // save commands work the same way.
  SaveWith({"DEH_SaveCurrentSettings", ".bex", "Please specify the filename to save current DEHACKED settings",
            "DEHACKED settings saved to %s"},
           name, DEH_CurrentSettings);
}

void CmdSaveActordef(const std::string& name, const std::string&) {
  SaveWith({"DEH_SaveActordef", ".txt", "Please specify the filename to save current ACTORDEF settings",
            "ACTORDEF settings saved to %s"},
           name, ActordefLines);
}

void CmdSaveMobjInfoCSV(const std::string& name, const std::string&) {
  SaveWith({"DEH_SaveMobjInfoCSV", ".csv", "Please specify the filename to save current MobjInfo",
            "MobjInfo saved to %s"},
           name, DEH_MobjInfoCSV);
}

void CmdSaveStatesCSV(const std::string& name, const std::string&) {
  SaveWith({"DEH_SaveStatesCSV", ".csv", "Please specify the filename to save current States",
            "States saved to %s"},
           name, DEH_StatesCSV);
}

void CmdSaveSpritesCSV(const std::string& name, const std::string&) {
  SaveWith({"DEH_SaveSpritesCSV", ".csv", "Please specify the filename to save current Sprites",
            "Sprites saved to %s"},
           name, DEH_SpritesCSV);
}

}  // namespace

void DEH_ParseLumpNum(int32_t lump) {
  // The lump's name goes along as the source, so a warning raised while parsing ends in the name
  // and the line number.
  if (lump >= 0) DEH_ParseText(W_TextLumpNum(lump), {char8tostring(W_GetNameForNum(lump))});
}

bool DEH_ParseLumpName(std::string_view name) {
  // True means that the lump was found and parsed. Warnings during the parse do not change it.
  const int32_t lump = W_CheckNumForName(name, 0);
  if (lump < 0) return false;
  DEH_ParseLumpNum(lump);
  return true;
}

void DEH_ParseFile(std::string_view name) {
  if (name.empty()) {
    I_Warning("DEH_ParseFile(): Please specify the dehacked file to parse\r\n");
    return;
  }
  TDStringList lines;
  for (const std::string& candidate : Candidates(name)) {
    // The first candidate that loads is the one parsed and the rest are not tried, so foo.deh
    // hides a foo.bex.
    if (!LoadPatch(candidate, lines)) continue;
    ConsolePrintf(" parsing file %s\r\n", candidate);
    // The candidate, not the name asked for, becomes the source, so warnings show which extension
    // was matched.
    DEH_Parse(lines, {candidate});
    return;
  }
  I_Warning("DEH_ParseFile(): %s not found\r\n", name);
}

// DEH_Init runs again after each DEH_ShutDown; the registry keeps its names.
void DEH_RegisterCommands() {
  // One name stands for the whole set, since all commands are added together below. A command
  // added on a path that skips this one would break that.
  if (C_CmdExists("DEH_ParseFile")) return;
  C_AddCmd("DEH_ParseFile, BEX_ParseFile", CmdParseFile);
  C_AddCmd("DEH_ParseLump, BEX_ParseLump", CmdParseLump);
  C_AddCmd("DEH_PrintCurrentSettings, DEH_PrintSettings, BEX_PrintCurrentSettings, BEX_PrintSettings",
           CmdPrintCurrentSettings);
  C_AddCmd("DEH_SaveCurrentSettings, DEH_SaveToFile, BEX_SaveCurrentSettings, BEX_SaveToFile",
           CmdSaveCurrentSettings);
  C_AddCmd("DEH_PrintActordef", CmdPrintActordef);
  C_AddCmd("DEH_SaveActordef", CmdSaveActordef);
  C_AddCmd("DEH_SaveMobjInfoCSV, BEX_SaveMobjInfoCSV", CmdSaveMobjInfoCSV);
  C_AddCmd("DEH_SaveStatesCSV, BEX_SaveStatesCSV", CmdSaveStatesCSV);
  C_AddCmd("DEH_SaveSpritesCSV, BEX_SaveSpritesCSV", CmdSaveSpritesCSV);
  C_AddCmd("DEH_PrintActions, DEH_ShowActions, BEX_PrintActions, BEX_ShowActions", CmdPrintActions);
}
