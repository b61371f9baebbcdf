// The script system's entry points: start-up, the scripts of the actors and
// of GLOBAL, running them, the map script of each level, shut-down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct mobj_t;
class TPSExecManager;

// The actor a running script acts for; nil outside a run or an event.
extern mobj_t* ps_currentactor;
// The one manager; nil before PS_Init and after PS_ShutDown.
extern TPSExecManager* psmanager;

void PS_Init();
void PS_CompileAllScripts();
void PS_ShutDown();

// Kind 0 a script of its own, kind 1 a part of GLOBAL.
void PS_AddSourceScript(std::string_view id, std::string_view text, int32_t kind);
// The compiled file in SCRIPTS, else as named; an item even when missing.
void PS_AddCompiledScript(std::string_view id, std::string_view filename);
bool PS_RunScript(mobj_t* actor, int32_t index);
int32_t PS_GetScriptIndex(std::string_view name);
// Adds the map's script on its first visit, loads it into the map
// executor and links its events.
void PS_LinkScriptEvents(const std::string& mapname);
// Handler of "compile", "compilescript" and "pscomp".
void CmdCompileScript(const std::string& source, const std::string& destination);

// A new game: world and map variables, overlay and event links cleared.
void PS_NewWorld();
// A level load: map variables, overlay and event links cleared.
void PS_NewMap();

// The overlay drawer belongs to the game flow, which installs these: made
// before the scripts compile, freed at shut-down. Nil entries do nothing.
struct psoverlaylife_t {
  void (*init)() = nullptr;
  void (*shutdown)() = nullptr;
};
extern psoverlaylife_t PS_OverlayLife;
