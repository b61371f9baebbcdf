/*
 * Holds the flags and level numbers that the world reads, and passes the world's requests on
 * through function pointers that other parts install. The wrappers around those pointers test them
 * before calling, so the world can run with none installed: requests then do nothing, and queries
 * answer false or, for compatibility mode, fall back on the compatibilitymode setting. The last
 * two functions screen console lines that come from game data, one by the command word alone and
 * the other by the network and demo flags as well.
 */
#include "world/g_flowstate.h"

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_strings.h"

bool paused = false;
bool menuactive = false;
bool demoplayback = false;
bool demorecording = false;
int32_t consoleplayer = 0;
int32_t displayplayer = 0;
bool playeringame[MAXPLAYERS] = {};
int32_t gameepisode = 1;
int32_t gamemap = 1;

bool (*P_ConsoleActive)() = nullptr;

bool P_IsConsoleActive() { return P_ConsoleActive && P_ConsoleActive(); }

// Reads the flags afresh at each call, so a caller should ask again rather than keep the answer
// across the start or end of a demo.
bool P_LocalRuleOn(bool setting) { return setting && !demoplayback && !demorecording && !config_netgame; }

void (*P_AutomapClose)() = nullptr;
void P_CloseAutomap() {
  if (P_AutomapClose) P_AutomapClose();
}

int32_t gameskill = 0;
int32_t deathmatch = 0;
bool respawnmonsters = false;
bool fastmonsters = false;
bool nomonsters = false;
// The enumeration has no member with value 0, so a start value has to be given; a zeroed variable
// would name no screen.
gamescreen_t gamescreen = GS_TITLEPAGE;

bool demostarting = false;
bool precache = true;
bool extraresourcefiles = false;
int32_t bodyqueslot = 0;
levelstatistics_t levelstatistics = {};

gameflowhooks_t G_FlowHooks = {};

void P_CompleteLevel() {
  if (G_FlowHooks.CompleteLevel) G_FlowHooks.CompleteLevel();
}

void P_CompleteLevelSecret() {
  if (G_FlowHooks.CompleteLevelSecret) G_FlowHooks.CompleteLevelSecret();
}

void P_CompleteLevelTo(int32_t map) {
  if (G_FlowHooks.CompleteLevelTo) G_FlowHooks.CompleteLevelTo(map);
}

// An installed hook's answer replaces the setting altogether: when the hook says false,
// compatibilitymode is not looked at.
bool P_InCompatibilityMode() {
  return G_FlowHooks.InCompatibilityMode ? G_FlowHooks.InCompatibilityMode() : compatibilitymode;
}

bool P_PlayingVanillaDemo() { return G_FlowHooks.PlayingVanillaDemo && G_FlowHooks.PlayingVanillaDemo(); }

void P_QueueConsoleCommand(const std::string& line) {
  if (G_FlowHooks.QueueConsoleCommand) G_FlowHooks.QueueConsoleCommand(line);
}

bool P_CommandDeniedToData(const std::string& line) {
  // The words are compared with a line already turned to lower case, so a new entry must be
  // written in lower case or it never matches.
  static const char* const denied[] = {
      "dir", "ls", "cd", "pwd", "type", "cat", "gotowebpage", "createeditingwad", "save", "savegame", "load",
      "loadgame", "halt", "deh_savecurrentsettings", "deh_savetofile", "bex_savecurrentsettings", "bex_savetofile",
      "deh_saveactordef", "deh_savemobjinfocsv", "bex_savemobjinfocsv", "deh_savestatescsv", "bex_savestatescsv",
      "deh_savespritescsv", "bex_savespritescsv", "compile", "compilescript", "pscomp", "zonefiledump"};
  // Only the first word decides. " SAVE 3" is trimmed, cut at the blank and lowered to "save",
  // which is refused, while "saves" matches no entry, since whole words are compared.
  const std::string word = LowerCaseAscii(TextBeforeChar(TrimText(line), ' '));
  for (const char* d : denied)
    if (word == d) return true;
  return false;
}

// The three flags come first, so in a network game or around a demo any line is refused, whatever
// its command word.
bool P_CommandFromDataRefused(const std::string& line) {
  return config_netgame || demoplayback || demorecording || P_CommandDeniedToData(line);
}
