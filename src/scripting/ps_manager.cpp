/*
 * Keeps all scripts as items in one list and takes each from source or compiled bytes to a loaded
 * executor. The add calls only store an item; Add compiles and loads it, and CompileAllScripts
 * does this for the whole list after joining the collected sections of GLOBAL. RunScript uses the
 * item's own executor, whereas a map script's compiled bytes are loaded a second time into
 * MapExec, to which the events are linked. Nothing here removes or reorders items, so an index
 * once returned stays valid.
 */
#include "scripting/ps_manager.h"

#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "scripting/ps_main.h"

namespace {

constexpr const char* kDashes = "//---------------------------------------------------------\r\n";

// The predeclared objects of the units; the saved state holds none of them.
const char* const kUnitObjectTypes[] = {
    "!TACTORS",     "!TMAPFLOATS", "!TMAPINTEGERS", "!TMAPSTRINGS", "!TWORLDFLOATS", "!TWORLDINTEGERS", "!TWORLDSTRINGS",
    "!TVERTEXES",   "!TSIDES",     "!TLINES",       "!TSECTORS",    "!TOVERLAY",     "!TMOBJINFO",      "TOVERLAY"};

// Must agree with what the serializer can write. Records and arrays do not get here, because
// PS_CheckGlobalVariableType looks at their fields and elements instead.
bool Storable(uint8_t base) {
  switch (base) {
    case PLB_Byte: case PLB_ShortInt: case PLB_Word: case PLB_SmallInt: case PLB_LongWord: case PLB_Integer:
    case PLB_Single: case PLB_Double: case PLB_Extended: case PLB_String: case PLB_Int64: case PLB_Char:
    case PLB_WideString: case PLB_WideChar: case PLB_Set: case PLB_Currency: case PLB_UnicodeString: return true;
    default: return false;
  }
}

void WarnLines(const std::string& text) {
  TDStringList lines;
  lines.SetTextStr(text);
  for (int32_t i = 0; i < lines.Count(); ++i) I_Warning("%s\r\n", lines.Get(i));
}

}  // namespace

// An archive file that opens but is empty gives an empty vector, which callers can tell from the
// nullopt of one that did not open.
std::optional<std::vector<uint8_t>> PS_ReadArchiveFile(const std::string& name, const std::string& folder) {
  TPakStream stream(name, folder, static_cast<const TDStrings*>(nullptr), 1);
  if (stream.IOResult() != 0) return std::nullopt;
  std::vector<uint8_t> data(static_cast<size_t>(std::max(stream.Size(), 0)));
  const int32_t got = data.empty() ? 0 : stream.Read(data.data(), static_cast<int32_t>(data.size()));
  // Cuts the buffer to the bytes really read, so a short or failed read leaves no zero padding
  // that would look like data.
  data.resize(static_cast<size_t>(std::max(got, 0)));
  return data;
}

// Goes down through records and arrays to the base types. A record with two unsupported fields
// returns two lines, while an array of arrays of Integer goes down twice and returns an empty
// text.
std::string PS_CheckGlobalVariableType(const TPLProgram& program, uint32_t type) {
  if (type >= program.types.size()) return {};
  const TPLType& t = program.types[type];
  if (t.base == PLB_Record) {
    std::string text;
    for (const TPLField& f : t.fields) text += PS_CheckGlobalVariableType(program, f.type);
    return text;
  }
  if (t.base == PLB_DynArray || t.base == PLB_StaticArray) return PS_CheckGlobalVariableType(program, t.elem);
  if (Storable(t.base)) return {};
  return FormatText("TPSExecManager.LinkScriptEvents(): Unsupported global variable type %d (%s)\r\n",
                    static_cast<int32_t>(t.base), t.name);
}

void PS_WarnCompileFailure(std::string_view heading, const std::string& source, const TKurnCompiler& compiler) {
  I_Warning("%s", heading);
  TDStringList lines;
  lines.SetTextStr(source);
  for (int32_t i = 0; i < lines.Count(); ++i) I_Warning("%s: %s\r\n", IntToTextZeroPad(6, i + 1), lines.Get(i));
  for (const TKurnCompiler::TMessage& m : compiler.Messages()) {
    I_Warning(kDashes);
    I_Warning(" Pos: %s Compiler: %s\r\n", IntToTextZeroPad(6, m.Position), m.message.ToString());
    // Position counts from 1, so 1 becomes offset 0; 0, a message from elsewhere, also shows the
    // start of the text. The test on the next line matters because substr throws for an offset
    // past the end.
    const size_t from = m.Position > 0 ? static_cast<size_t>(m.Position - 1) : 0;
    I_Warning(" <<%s>>\r\n", from < source.size() ? source.substr(from, 80) : std::string());
    I_Warning(kDashes);
  }
}

TPSExecManager::TPSExecManager() {
  Compiler.Compiler.options.exportCheck = PS_CheckEventDeclaration;
  // Added first, so GLOBAL has index 0 and exists even when no part is ever given. Its empty
  // source is replaced in CompileAllScripts.
  AddNormalSourceFile("GLOBAL", "");
}

// Ids are stored in upper case and IndexOf converts its argument too, so "Imp" and "IMP" are one
// id. On a duplicate the first item stays, the new one is dropped, and the caller gets the index
// of the old one.
int32_t TPSExecManager::Append(std::string_view caller, std::string_view id, TScriptItem item) {
  item.Id = UpperCaseAscii(id);
  const int32_t found = IndexOf(item.Id);
  if (found >= 0) {
    I_Warning("TPSExecManager.%s(): Script id=\"%s\" already exists.\r\n", caller, item.Id);
    return found;
  }
  Items.push_back(std::move(item));
  return Count() - 1;
}

int32_t TPSExecManager::AddNormalSourceFile(std::string_view id, std::string_view text) {
  TScriptItem item;
  item.Source = std::string(text);
  return Append("AddNormalSourceFile", id, std::move(item));
}

int32_t TPSExecManager::AddCompiledFile(std::string_view id, std::vector<uint8_t> data) {
  TScriptItem item;
  // Source stays unset, which is how Add knows to load these bytes without compiling.
  item.Compiled = std::move(data);
  return Append("AddCompiledFile", id, std::move(item));
}

// Sorts the lines of one part into three texts shared by all parts. They reach the GLOBAL item
// only when CompileAllScripts joins them, so a part added later has no effect until that runs
// again.
int32_t TPSExecManager::AddGlobalSourceFile(std::string_view id, std::string_view text) {
  const std::string label = "// --- \"" + std::string(id) + "\"";
  InterfaceText += label + " Interface --- \r\n";
  ImplementationText += label + " Implementation --- \r\n";
  InitializationText += label + " Initialization --- \r\n";
  // Lines before the first heading count as interface.
  std::string* section = &InterfaceText;
  TDStringList lines;
  lines.SetTextStr(text);
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    // A heading is recognised only when alone on its line, in any case and with any indent, and is
    // itself left out. "end." is dropped in the initialization section alone, because
    // CompileAllScripts writes one closing "end." after all parts.
    const std::string word = UpperCaseAscii(TrimText(line));
    if (word == "INTERFACE") section = &InterfaceText;
    else if (word == "IMPLEMENTATION") section = &ImplementationText;
    else if (word == "INITIALIZATION") section = &InitializationText;
    else if (!(section == &InitializationText && word == "END.")) *section += line + "\r\n";
  }
  return IndexOf("GLOBAL");
}

int32_t TPSExecManager::AddSourceFile(std::string_view id, std::string_view text, int32_t kind) {
  if (kind == 0) return AddNormalSourceFile(id, text);
  if (kind == 1) return AddGlobalSourceFile(id, text);
  I_Warning("TPSExecManager.AddSourceFile(): Internal error! Unidentified script type.\r\n");
  return -1;
}

int32_t TPSExecManager::IndexOf(std::string_view id) const {
  const std::string upper = UpperCaseAscii(id);
  for (int32_t i = 0; i < Count(); ++i)
    if (Items[static_cast<size_t>(i)].Id == upper) return i;
  return -1;
}

// The item must have Compiled set, since it is dereferenced here. An existing executor is used
// again, as happens to GLOBAL when everything is compiled twice.
bool TPSExecManager::LoadItem(TScriptItem& item) {
  if (!item.Exec) item.Exec = std::make_unique<TKurnExec>(ClassImporter);
  item.Loaded = item.Exec->LoadData(*item.Compiled);
  if (!item.Loaded) {
    I_Warning("TPSExecManager.Add(): Internal error! Can not load script assembly.\r\n");
    I_Warning("%s\r\n", item.Exec->ErrorText());
  }
  return item.Loaded;
}

void TPSExecManager::Add(int32_t index) {
  if (index < 0 || index >= Count()) return;
  TScriptItem& item = Items[static_cast<size_t>(index)];
  // Only success is remembered: an item that failed is tried again at the next call.
  if (item.Loaded) return;
  if (!item.Source) {
    if (!item.Compiled) item.Compiled.emplace();
    LoadItem(item);
    return;
  }
  std::vector<uint8_t> compiled;
  if (!Compiler.Compile(*item.Source, compiled)) {
    PS_WarnCompileFailure("TPSExecManager.Add(): Can not compile script:\r\n", *item.Source, Compiler);
    return;
  }
  // The bytes are kept after loading because LinkScriptEvents loads them into MapExec.
  item.Compiled = std::move(compiled);
  if (LoadItem(item) || !devparm) return;
  TDStringList lines;
  lines.SetTextStr(*item.Source);
  for (int32_t i = 0; i < lines.Count(); ++i) ConsolePrint(IntToTextZeroPad(6, i + 1) + ": " + lines.Get(i) + "\r\n");
}

void TPSExecManager::CompileAllScripts() {
  GlobalIndex = IndexOf("GLOBAL");
  if (GlobalIndex < 0) {
    I_Warning("TPSExecManager.CompileAllScripts(): GLOBAL Script not found.\r\n");
  } else {
    TScriptItem& global = Items[static_cast<size_t>(GlobalIndex)];
    // All interface texts come before all implementation texts, so a part can use what another
    // part declares in its interface, whatever order they were added in.
    global.Source = "uses all;\r\n" + InterfaceText + ImplementationText + "begin\r\n" + InitializationText + "end.\r\n";
    global.Compiled.reset();
    global.IsGlobal = true;
    // Without this Add would skip a GLOBAL that was loaded before and keep running its old
    // program.
    global.Loaded = false;
  }
  for (int32_t i = 0; i < Count(); ++i) {
    Add(i);
    const std::string& id = Items[static_cast<size_t>(i)].Id;
    if (Items[static_cast<size_t>(i)].Loaded) {
      ConsolePrintf(" \"%s\"...success\r\n", id);
    } else {
      I_Warning(" \"%s\"...failed\r\n", id);
      I_Warning(kDashes);
      I_Warning("\r\n");
    }
  }
}

bool TPSExecManager::RunScript(mobj_t* actor, int32_t index) {
  if (index < 0 || index >= Count() || !Items[static_cast<size_t>(index)].Loaded) return false;
  TPLExec& exec = Items[static_cast<size_t>(index)].Exec->Exec;
  // Runs can nest when a script causes another to run. The outer actor is put back after success
  // and failure alike, so the outer script goes on with its own.
  mobj_t* const outer = ps_currentactor;
  ps_currentactor = actor;
  const bool ok = exec.RunMain();
  if (!ok) {
    const TPLError& e = exec.LastError();
    I_Warning("[Runtime Error] : %s in %u at %u%s\r\n", e.text, e.routine, e.pc, PL_ErrorPlace(e));
  }
  ps_currentactor = outer;
  return ok;
}

bool TPSExecManager::CheckGlobals() {
  const TPLProgram& program = MapExec.Exec.Program();
  for (const TPLGlobal& g : program.globals) {
    const std::string name = g.type < program.types.size() ? UpperCaseAscii(program.types[g.type].name) : "";
    // Objects the units declare are passed over before the type check, which would otherwise
    // refuse a map script for globals it did not declare itself.
    if (std::find(std::begin(kUnitObjectTypes), std::end(kUnitObjectTypes), name) != std::end(kUnitObjectTypes)) continue;
    const std::string text = PS_CheckGlobalVariableType(program, g.type);
    if (!text.empty()) {
      WarnLines(text);
      return false;
    }
  }
  return true;
}

// Looks for the map's script among the items, then as a compiled file, then as source. On a later
// visit the item is found at once and neither read nor compiled again. Each way out without a
// usable program clears MapExec, so the script of the previous level cannot stay active.
void TPSExecManager::LinkScriptEvents(const std::string& mapname) {
  Events.Clear();
  int32_t i = IndexOf(mapname);
  if (i < 0) {
    // An existing .qzout wins even when it is empty or does not load; the .qzscript is then not
    // looked at.
    if (auto compiled = PS_ReadArchiveFile(mapname + ".qzout", "")) i = AddCompiledFile(mapname, std::move(*compiled));
    if (i < 0) {
      const std::string source = PAK_ReadFileAsText(mapname + ".qzscript");
      if (!source.empty()) i = AddNormalSourceFile(mapname, source);
    }
    if (i < 0) {
      MapExec.Exec.Clear();
      return;
    }
    Add(i);
  }
  const TScriptItem& item = Items[static_cast<size_t>(i)];
  if (!item.Loaded) {
    MapExec.Exec.Clear();
    return;
  }
  if (!MapExec.LoadData(*item.Compiled)) {
    I_Warning("TPSExecManager.LinkScriptEvents(): Internal error! Can not load script assembly.\r\n");
    I_Warning("%s\r\n", MapExec.ErrorText());
    MapExec.Exec.Clear();
    return;
  }
  // This reads the program in MapExec, so it has to follow the load. One global that cannot be
  // stored leaves the map without its script.
  if (!CheckGlobals()) {
    MapExec.Exec.Clear();
    return;
  }
  Events.LinkEvents();
}
