// The game flow's state as start-up sets it: the pending request, the game
// started, the movement tables and the game's event taker.
#pragma once

#include <cstdint>
#include <string>

#include "world/g_flowstate.h"
#include "world/p_maprecords.h"

struct event_t;

enum gamerequest_t : uint8_t {
  ga_nothing = 0,
  ga_loadlevel = 1,
  ga_newgame = 2,
  ga_loadgame = 3,
  ga_savegame = 4,
  ga_playdemo = 5,
  ga_completed = 6,
  ga_finale = 7,
  ga_nextlevel = 8,
  ga_screenshot = 9,
};

extern gamerequest_t gamerequest;
// Each player's expected consistency value by tic mod 12; the game ticker
// fills it as the level runs.
extern int16_t consistancy[MAXPLAYERS][12];
// A game was started by the user or the network.
extern bool usergame;
// The clock's tics when the level started.
extern int32_t levelstarttime;
// A savegame's level is being loaded.
extern bool loadinggame;

// -forcecompatibilitymode; the compatibility setting demo playback restores.
extern bool forcecompatibilitymode;
extern bool savedcompatibilitymode;

// Moves by speed index (walk, run, afterburner); -turbo scales the first two.
extern int32_t forwardmove[3];
extern int32_t sidemove[3];
extern int32_t angleturn[3];

// The 3D view is shown (off on the debriefing).
extern bool viewactive;
// How the level ends: -2 the normal exit, -1 the finale, 1..n that map.
extern int32_t completiontarget;
extern bool secretexit;
// The skill, episode and map the pending new game starts at.
extern int32_t requestedskill;
extern int32_t requestedepisode;
extern int32_t requestedmap;
// The built-in fast-monster states and missiles are in their fast form.
extern bool fastform;

// The last taker of an event: the game's input state (g_input.cpp).
bool G_HandleEvent(const event_t& ev);
// One game tic: respawns, requests, commands into the players, pause and save
// buttons, the screen's ticker.
void G_Ticker();

// Loads gameepisode/gamemap and enters its first screen.
void G_DoLoadLevel();
// Starts a game at the skill, episode and map (clamped unless E9M9 or E0M99).
void G_StartNewGame(int32_t skill, int32_t episode, int32_t map);
// The episode and map a new game at these numbers really plays: the clamp.
struct gamemap_t {
  int32_t episode;
  int32_t map;
};
gamemap_t G_NewGameMap(int32_t episode, int32_t map);
// That map's lump is there, so the level set-up will find it.
bool G_NewGameMapLoadable(int32_t episode, int32_t map);
// When the clamp changes the numbers, a warning from the caller names the map
// that is played instead.
void G_WarnClampedMap(const char* caller, int32_t episode, int32_t map);
// Stores the three and requests a new game; refused (a warning, false) while a
// network game runs outside demo playback, since the other nodes would go on
// without this one.
bool G_RequestNewGame(int32_t skill, int32_t episode, int32_t map);
// The new-game request: a single-player game at the stored values.
void G_DoStartNewGame();

// The world's level exits: each requests the level's completion.
void G_CompleteLevel();
void G_CompleteLevelSecret();
void G_CompleteLevelTo(int32_t map);
void G_DoLevelCompleted();
// The debriefing's end requests the next level; its action loads it.
void G_RequestNextLevel();
void G_DoNextLevel();

// Player (re)spawning at the map's starts.
void G_RespawnPlayer(int32_t player);
void G_DeathMatchSpawnPlayer(int32_t player);
bool G_CheckSpot(int32_t player, const mapthing_t& spot);
void G_ResetPlayer(int32_t player);
void G_PlayerFinishLevel(int32_t player);
// Empties the ring of queued bodies (a level's start).
void G_ClearBodyQueue();

// The fast form of the built-in states and missiles: entered once, left back
// to the values saved on entering.
void G_SetFastMonsters(bool fast);

// The console commands "start, playgame, engage, visit" (E1M2, or episode and
// map), "testmap,test" and "screenshot"; the console registers them.
void G_CmdNewGame(const std::string& name, const std::string& number);
void G_CmdTestMap(const std::string& unused1, const std::string& unused2);
void G_CmdScreenShot(const std::string& unused1, const std::string& unused2);

// What the game flow calls of the screens, the world and the files, in one
// table so that tests can watch the order. Each entry starts as the named
// function.
struct TGameCalls {
  void (*SetupLevel)(int32_t episode, int32_t map);  // P_SetupLevel
  void (*WorldTicker)();                            // P_Ticker
  void (*StatusBarTicker)();                        // ST_Tick
  void (*AutomapTicker)();                          // AM_Tick
  void (*HudTicker)();                              // HU_Ticker
  void (*BriefingTicker)();                         // TZ_BriefingTicker
  void (*DebriefingTicker)();                       // TZ_DebriefingTicker
  void (*FinaleTicker)();                           // F_FinaleTicker
  void (*TitleTicker)();                            // D_TitleTicker
  void (*LoadGame)();                               // G_DoLoadGame
  void (*SaveSlot)();                               // G_DoSaveSlot
  void (*PlayDemo)();                               // G_DoPlayDemo
  void (*StartFinale)();                            // F_StartFinale
  void (*StartDebriefing)();                        // TZ_StartDebriefing
  int32_t (*LoadBriefing)();                        // TZ_LoadBriefing
  void (*ScreenShot)();                             // M_SaveScreenShot, told
};
extern TGameCalls G_Calls;

// One local player again: no network game, no deathmatch, no other players,
// none of the respawn, fast and no-monsters switches.
void G_ResetToSinglePlayer();

// Points the world's player-spawn and level set-up hooks at the game flow.
void G_InstallWorldHooks();

// Tests only: no request, no game, the movement tables as at start, the
// calls back to their functions.
void G_ResetGame();
