// The game flow's flags as the world reads them. The game library owns and
// writes them; they are declared here, below it, so that the world never
// includes a game header. The network-game flag is config_netgame
// (Base/m_config.h).
#pragma once

#include <cstdint>

constexpr int32_t MAXPLAYERS = 4;

extern bool paused;
extern bool menuactive;
extern bool demoplayback;
// True while a demo is being recorded.
extern bool demorecording;
// The console player's slot, 0 to 3.
extern int32_t consoleplayer;
extern bool playeringame[MAXPLAYERS];
// The level being played; the game flow sets them when a level starts.
extern int32_t gameepisode;
extern int32_t gamemap;

// Whether the console is open: the console installs C_IsConsoleActive here at
// its start-up. Nil answers false.
extern bool (*P_ConsoleActive)();
bool P_IsConsoleActive();
