/*
 * Joins the script manager to the rest of the game. PS_Init builds the tables, then the manager,
 * and last hands functions of this module to the actor, level set-up, event and save code;
 * PS_ShutDown takes those back before it frees anything. Scripts are first stored by the two add
 * calls, and PS_CompileAllScripts then compiles and loads them so that PS_RunScript can run them
 * by index. While no manager exists the entry points do no script work, and those with a result
 * return false or -1.
 */
#include "scripting/ps_main.h"

#include <memory>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "scripting/ps_dlls.h"
#include "scripting/ps_events.h"
#include "scripting/ps_game.h"
#include "scripting/ps_globals.h"
#include "scripting/ps_manager.h"
#include "scripting/ps_overlay.h"
#include "scripting/ps_serializer.h"
#include "scripting/ps_units.h"
#include "world/p_actscript.h"
#include "world/p_setup.h"

mobj_t* ps_currentactor = nullptr;
TPSExecManager* psmanager = nullptr;
psoverlaylife_t PS_OverlayLife;

namespace {

// Owns the manager, while psmanager is the plain pointer that other files read; both must be set
// and cleared together.
std::unique_ptr<TPSExecManager> manager;

// A compiled script only counts as made once every byte is on disk.
bool WriteCompiledFile(const std::string& destination, const std::vector<uint8_t>& compiled) {
  TFile out(destination, 0);
  const int32_t size = static_cast<int32_t>(compiled.size());
  // A short write counts as a failure too, so the command never reports success for a cut-off
  // file.
  if (out.Write(compiled.data(), size) == size) return true;
  I_Warning("CmdCompileScript(): Can not write output file %s.\r\n", destination);
  return false;
}

}  // namespace

void PS_Init() {
  PS_InitDllList();
  ps_scriptlibraries = M_FindParam("-scriptlibraries") != 0;
  PS_InitProcedureLists();
  PS_InitGlobals();
  PS_InitGameObjects();
  manager = std::make_unique<TPSExecManager>();
  psmanager = manager.get();
  // The command outlives a shut-down; it finds no manager then.
  if (!C_CmdExists("compile")) C_AddCmd("compile, compilescript, pscomp", CmdCompileScript);
  P_ActScriptHooks = {PS_GetScriptIndex, PS_RunScript};
  P_LevelSetupHooks.LinkScriptEvents = PS_LinkScriptEvents;
  PS_InstallEventHooks();
  PS_RegisterMapScriptBlock();
}

// The hooks go first so that no level, actor or save code can call in while the manager is being
// freed. The tables follow in the reverse order of PS_Init.
void PS_ShutDown() {
  PS_UnregisterMapScriptBlock();
  PS_RemoveEventHooks();
  P_ActScriptHooks = {};
  P_LevelSetupHooks.LinkScriptEvents = nullptr;
  manager.reset();
  psmanager = nullptr;
  PS_ShutDownGameObjects();
  if (PS_OverlayLife.shutdown) PS_OverlayLife.shutdown();
  PS_ShutDownGlobals();
  PS_FreeProcedureLists();
  PS_ShutDownDllList();
}

void PS_CompileAllScripts() {
  if (PS_OverlayLife.init) PS_OverlayLife.init();
  if (manager) manager->CompileAllScripts();
}

void PS_AddSourceScript(std::string_view id, std::string_view text, int32_t kind) {
  ConsolePrintf("PS_AddSourceScript(): Adding script \"%s\"\r\n", id);
  if (manager) manager->AddSourceFile(id, text, kind);
}

void PS_AddCompiledScript(std::string_view id, std::string_view filename) {
  if (!manager || PAK_RefusedDataName(filename, "PS_AddCompiledScript()")) return;
  auto data = PS_ReadArchiveFile(std::string(filename), "SCRIPTS");
  if (data) ConsolePrintf("PS_AddCompiledScript(): Adding script \"%s\" (file \"%s\")\r\n", id, filename);
  // Empty data makes the later load fail: the id is taken and has an index, but PS_RunScript
  // returns false for it.
  manager->AddCompiledFile(id, data ? std::move(*data) : std::vector<uint8_t>());
}

bool PS_RunScript(mobj_t* actor, int32_t index) { return manager && manager->RunScript(actor, index); }

// The -1 for an unknown name can go straight to PS_RunScript, which refuses it as out of range.
int32_t PS_GetScriptIndex(std::string_view name) { return manager ? manager->IndexOf(name) : -1; }

void PS_LinkScriptEvents(const std::string& mapname) {
  if (manager) manager->LinkScriptEvents(mapname);
}

void CmdCompileScript(const std::string& source, const std::string& destination) {
  if (source.empty()) return ConsolePrint("Please specify the source file.\r\n");
  if (destination.empty()) return ConsolePrint("Please specify the output file.\r\n");
  if (C_CommandFromData && (PAK_RefusedDataName(source, "CmdCompileScript()") ||
                            PAK_RefusedDataName(destination, "CmdCompileScript()")))
    return;
  // Both paths are expanded and upper-cased first, so names differing only in case are caught as
  // well; writing the output would otherwise destroy the source.
  if (UpperCaseAscii(ExpandFullPath(source)) == UpperCaseAscii(ExpandFullPath(destination)))
    return ConsolePrint("Source file and destination file can not be the same.\r\n");
  if (!IsFile(source)) return I_Warning("CmdCompileScript(): Source file %s not found.\r\n", source);
  if (!manager) return ConsolePrint("Compiler not initialized.\r\n");
  TDStringList lines;
  lines.LoadFromFile(source);
  std::string text;
  for (int32_t i = 0; i < lines.Count(); ++i) text += lines.Get(i) + "\r\n";
  std::vector<uint8_t> compiled;
  // Borrows the manager's compiler but adds no item, so the compiled program is not loaded here.
  bool done = manager->Compiler.Compile(text, compiled);
  if (!done) PS_WarnCompileFailure("pscomp: Can not compile script:\r\n", text, manager->Compiler);
  else done = WriteCompiledFile(destination, compiled);
  if (done) return ConsolePrintf(" \"%s\"...success\r\n", source);
  I_Warning(" \"%s\"...failed\r\n", source);
  I_Warning("//---------------------------------------------------------\r\n");
}

void PS_NewWorld() {
  if (WorldVariables) WorldVariables->Clear();
  PS_NewMap();
}

void PS_NewMap() {
  if (MapVariables) MapVariables->Clear();
  PS_ClearOverlay();
  if (manager) manager->Events.Clear();
}
