// The game flow's flags as the world reads them. The game library owns and
// writes them; they are declared here, below it, so that the world never
// includes a game header. The network-game flag is config_netgame
// (Base/m_config.h).
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t MAXPLAYERS = 4;

extern bool paused;
extern bool menuactive;
extern bool demoplayback;
// True while a demo is being recorded.
extern bool demorecording;
// The console player's slot, 0 to 3.
extern int32_t consoleplayer;
// The player whose view is drawn (F12 cycles it).
extern int32_t displayplayer;
extern bool playeringame[MAXPLAYERS];
// The level being played; the game flow sets them when a level starts.
extern int32_t gameepisode;
extern int32_t gamemap;

// Whether the console is open: the console installs C_IsConsoleActive here at
// its start-up. Nil answers false.
extern bool (*P_ConsoleActive)();
bool P_IsConsoleActive();

// A player's own gameplay setting that changes the world (the vanilla weapon
// forms, fast refire, big explosions, monsters fighting on): neither a demo
// header nor the network set-up carries it, so it counts as off while a demo
// records or plays and in a network game, and every replay and node computes
// the same world.
bool P_LocalRuleOn(bool setting);

// Closes the automap (a dying console player's): the game flow installs it.
// Nil does nothing.
extern void (*P_AutomapClose)();
void P_CloseAutomap();

// The skills, easiest first.
enum skill_t : int32_t { sk_baby = 0, sk_easy = 1, sk_medium = 2, sk_hard = 3, sk_nightmare = 4 };
// The game being played: skill 0..4; deathmatch 0 cooperative, 1 deathmatch,
// 2 deathmatch with respawning items. The game flow sets them.
extern int32_t gameskill;
extern int32_t deathmatch;
// Dead monsters come back: the hardest skill or -respawn.
extern bool respawnmonsters;
// Monsters attack without pause: the hardest skill or -fast.
extern bool fastmonsters;
// -nomonsters: the map spawns no monsters. The start-up switches set it.
extern bool nomonsters;

// The screen the game shows; the world only runs on the level.
enum gamescreen_t : uint8_t {
  GS_LEVEL = 1,
  GS_BRIEFING = 2,
  GS_DEBRIEFING = 3,
  GS_FINALE = 4,
  GS_TITLEPAGE = 5,
  GS_EXITSCREEN = 6,
};
extern gamescreen_t gamescreen;

// True while a demo starts its new game.
extern bool demostarting;
// Level set-up precaches graphics and sounds (title-loop demos skip it).
extern bool precache;
// Extra resource files were given on the command line: level set-up then
// precaches even with precache off.
extern bool extraresourcefiles;
// The next body slot the start-spot checks use; level set-up resets it.
extern int32_t bodyqueslot;
// The level statistics record as level set-up starts it.
struct levelstatistics_t {
  int32_t counter;
  int32_t partime;  // seconds
};
extern levelstatistics_t levelstatistics;

// The game flow's calls from the world, installed by the game library at
// start-up. Nil: completing a level does nothing, compatibility mode is the
// compatibilitymode setting, no vanilla demo plays and no console command is
// queued.
struct gameflowhooks_t {
  void (*CompleteLevel)();
  void (*CompleteLevelSecret)();
  void (*CompleteLevelTo)(int32_t map);
  bool (*InCompatibilityMode)();
  bool (*PlayingVanillaDemo)();
  void (*QueueConsoleCommand)(const std::string& line);
};
extern gameflowhooks_t G_FlowHooks;

void P_CompleteLevel();
void P_CompleteLevelSecret();
void P_CompleteLevelTo(int32_t map);
bool P_InCompatibilityMode();
bool P_PlayingVanillaDemo();
// Runs the line at the console's next event pass.
void P_QueueConsoleCommand(const std::string& line);
// Whether a console line that game data (an action, a script) asks for is
// refused: always in a network game or a demo, and shell, file, save, load,
// quit, settings-writing, table-export and compile commands ever, since they
// stay with the person at the keys.
bool P_CommandFromDataRefused(const std::string& line);
// The command-word part of that rule alone, which also screens the lines of
// AUTOEXEC lumps (they run once at start-up on every node alike).
bool P_CommandDeniedToData(const std::string& line);
