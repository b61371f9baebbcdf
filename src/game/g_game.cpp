/*
 * Runs the game one tic at a time. G_Ticker respawns waiting players, works off the pending
 * requests, copies each player's command from the network buffers or the demo, acts on pause
 * buttons and ticks the current screen. Requests share one variable, gamerequest, which
 * RunRequests empties. Screens, world and files are reached through the G_Calls table; in the
 * other direction G_InstallWorldHooks gives the world and the renderer functions that read the
 * game's state.
 */
#include "game/c_console.h"
#include "game/g_game.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_format.h"
#include "Base/m_random.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/d_files.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/d_title.h"
#include "game/f_finale.h"
#include "game/g_demo.h"
#include "game/g_hashlog.h"
#include "game/g_input.h"
#include "game/g_save.h"
#include "game/hu_stuff.h"
#include "game/ps_overlay.h"
#include "game/st_stuff.h"
#include "game/tz_briefing.h"
#include "game/tz_debriefing.h"
#include "render_soft/core/r_renderhooks.h"
#include "resources/m_screenshot.h"
#include "scripting/psg_players.h"
#include "sound/s_music.h"
#include "world/g_flowstate.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_mobjspawn.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"

gamerequest_t gamerequest = ga_nothing;
int16_t consistancy[MAXPLAYERS][12];
bool usergame = false;
int32_t levelstarttime = 0;
bool loadinggame = false;

bool forcecompatibilitymode = false;
bool savedcompatibilitymode = false;

int32_t forwardmove[3] = {36, 50, 70};
int32_t sidemove[3] = {32, 42, 50};
// The third entry is the slow turn that G_MakeTicCommand uses while a turn has just begun; in the
// two tables above it is the afterburner's speed.
int32_t angleturn[3] = {640, 1280, 320};

bool viewactive = true;
int32_t completiontarget = -2;
bool secretexit = false;
int32_t requestedskill = 0;
int32_t requestedepisode = 1;
int32_t requestedmap = 1;

namespace {

constexpr int32_t TURBOTHRESHOLD = 70;
constexpr uint8_t BTS_MASK = 3;
constexpr uint8_t BTS_PAUSE = 1;

void TakeScreenShot() { M_SaveScreenShot("", false); }

// Filled by position: apart from SetupLevel and LoadBriefing the entries share one type, so two in
// the wrong order would still compile and call the wrong function.
constexpr TGameCalls DEFAULTCALLS = {
    P_SetupLevel,  P_Ticker,           ST_Tick,         AM_Tick,      HU_Ticker,
    TZ_BriefingTicker, TZ_DebriefingTicker, F_FinaleTicker, D_TitleTicker, G_DoLoadGame,
    G_DoSaveSlot,  G_DoPlayDemo,       F_StartFinale,   TZ_StartDebriefing, TZ_LoadBriefing,
    TakeScreenShot,
};

void RunRequest(gamerequest_t request) {
  switch (request) {
    case ga_loadlevel:
      G_DoLoadLevel();
      break;
    case ga_newgame:
      G_DoStartNewGame();
      break;
    case ga_loadgame:
      G_Calls.LoadGame();
      break;
    case ga_savegame:
      G_Calls.SaveSlot();
      break;
    case ga_playdemo:
      G_Calls.PlayDemo();
      break;
    case ga_completed:
      G_DoLevelCompleted();
      break;
    case ga_finale:
      // Cleared before the call, so a different request made while the finale starts stays pending
      // and runs in the same tic. The screenshot case clears afterwards and would drop one.
      gamerequest = ga_nothing;
      G_Calls.StartFinale();
      break;
    case ga_nextlevel:
      G_DoNextLevel();
      break;
    case ga_screenshot:
      G_Calls.ScreenShot();
      gamerequest = ga_nothing;
      break;
    default:
      gamerequest = ga_nothing;
      break;
  }
}

// When an action puts another request in place of its own, that one runs in this same tic. Two
// actions that keep asking for each other would never leave the loop.
void RunRequests() {
  while (gamerequest != ga_nothing) {
    const gamerequest_t request = gamerequest;
    RunRequest(request);
    // An action that leaves its own request standing would run for ever.
    if (gamerequest == request) gamerequest = ga_nothing;
  }
}

// Compares the check value in the command with the one noted here when the slot was last used,
// then notes a new one for the next round. The comparison must come first, since the slot is
// overwritten. CopyCommands calls this only on the first tic of a repeated command.
void CheckConsistency(int32_t i, int32_t buf) {
  const ticcmd_t& cmd = players[i].cmd;
  if (gametic > BACKUPTICS && consistancy[i][buf] != cmd.consistancy)
    I_Error("G_Ticker(): consistency failure (%d should be %d)", int32_t{cmd.consistancy},
            int32_t{consistancy[i][buf]});
  const mobj_t* mo = players[i].mo;
  // Only the low 16 bits are kept: an x of 0x00123456 is noted as 0x3456.
  consistancy[i][buf] = static_cast<int16_t>(mo ? mo->x : M_MiscRandomIndex());
}

void CopyCommands() {
  // Each command serves ticrepeat tics: at 2, tics 6 and 7 both read slot 3.
  const int32_t buf = (gametic / ticrepeat) % BACKUPTICS;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    ticcmd_t& cmd = players[i].cmd;
    cmd = netcmds[i][buf];
    if (demoplayback) {
      G_ReadDemoTicCommand(cmd);
      // Playback ended during the read: nothing is checked or recorded, and the remaining players
      // keep the commands they had.
      if (!demoplayback) return;
    }
    // The recorder's read-back drops the check value: check what came first.
    if (config_netgame && !olddemomode && !netdemo && gametic % ticrepeat == 0) CheckConsistency(i, buf);
    if (demorecording) G_WriteDemoTicCommand(cmd);
    // Tests one player every 32 tics, in turn: tic 64 gives 64 >> 5 = 2 and tests player 2, who
    // comes up again at tic 192.
    if (cmd.forwardmove > TURBOTHRESHOLD && (gametic & 31) == 0 && ((gametic >> 5) & 3) == i)
      G_SetConsoleMessage(FormatText("%s is turbo!", HU_PlayerName(i)));
  }
}

void SpecialButtons() {
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    const ticcmd_t& cmd = players[i].cmd;
    if (G_TicCommandSave(cmd)) continue;
    if ((cmd.buttons & BT_SPECIAL) && (cmd.buttons & BTS_MASK) == BTS_PAUSE) {
      // A toggle, so two players pausing in the same tic cancel out.
      paused = !paused;
      if (paused) S_PauseMusic();
      else S_ResumeMusic();
    }
  }
}

void TickScreen() {
  switch (gamescreen) {
    case GS_LEVEL:
      G_Calls.WorldTicker();
      G_LogWorldHash();
      G_Calls.StatusBarTicker();
      G_Calls.AutomapTicker();
      G_Calls.HudTicker();
      break;
    case GS_BRIEFING:
      G_Calls.BriefingTicker();
      break;
    case GS_DEBRIEFING:
      G_Calls.DebriefingTicker();
      break;
    case GS_FINALE:
      G_Calls.FinaleTicker();
      break;
    case GS_TITLEPAGE:
      G_Calls.TitleTicker();
      break;
    default:
      break;
  }
}

}  // namespace

TGameCalls G_Calls = DEFAULTCALLS;

void G_Ticker() {
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i] && players[i].playerstate == PST_REBORN) G_RespawnPlayer(i);
  // Runs before the commands are copied, so a screen entered here gets its commands and its ticker
  // in this same tic.
  RunRequests();
  CopyCommands();
  // The recording had no tic past its last command: a played demo's level
  // stands still from the tic that found its end until the program quits or
  // the title loop moves on.
  if (G_PlaybackEnded() && gamescreen == GS_LEVEL) return;
  SpecialButtons();
  TickScreen();
}

void G_InstallWorldHooks() {
  P_ResetPlayerHook = G_ResetPlayer;
  P_PlayerScreensHook = [] {
    HU_StartWidgets();
    ST_StartLevel();
  };
  P_LevelSetupHooks.DeathMatchSpawnPlayer = G_DeathMatchSpawnPlayer;
  G_FlowHooks = {G_CompleteLevel, G_CompleteLevelSecret, G_CompleteLevelTo, G_InCompatibilityMode,
                 G_PlayingVanillaDemo, C_QueueCommand};
  PS_InputHooks = {G_KeyDown, G_MouseButtonDown, G_JoyButtonDown};
  PS_InstallOverlayLife();
  // The console player's death ends the full-screen map.
  P_AutomapClose = [] {
    if (automapmode != 1) return;
    automapmode = 0;
    AM_Close();
  };
  R_RenderHooks.NetUpdate = NetUpdate;
  R_RenderHooks.LevelShown = [] { return gamescreen == GS_LEVEL; };
  // Mode 1 is the full-screen map; the overlay keeps the border.
  R_RenderHooks.AutomapFullScreen = [] { return automapmode == 1; };
  R_RenderHooks.ExternalFilesAdded = [] { return ExternalFilesAdded; };
  R_RenderHooks.GameTic = [] { return gametic; };
  R_RenderHooks.TicStartTime = [] { return lastticclock; };
}

void G_ResetGame() {
  gamerequest = ga_nothing;
  gamescreen = GS_TITLEPAGE;
  displayplayer = 0;
  gameskill = 0;
  gameepisode = 1;
  gamemap = 1;
  usergame = false;
  deathmatch = 0;
  respawnmonsters = false;
  forcecompatibilitymode = false;
  savedcompatibilitymode = false;
  // The starting values are repeated because -turbo scales the tables in place; they must agree
  // with the definitions at the top.
  const int32_t forward[3] = {36, 50, 70}, side[3] = {32, 42, 50}, turn[3] = {640, 1280, 320};
  for (int i = 0; i < 3; i++) {
    forwardmove[i] = forward[i];
    sidemove[i] = side[i];
    angleturn[i] = turn[i];
  }
  std::memset(consistancy, 0, sizeof consistancy);
  viewactive = true;
  levelstarttime = 0;
  completiontarget = -2;
  secretexit = false;
  requestedskill = 0;
  requestedepisode = requestedmap = 1;
  loadinggame = false;
  demostarting = false;
  paused = false;
  // Goes through the function because clearing the flag alone would leave the monster tables
  // changed: a state cut from 8 tics to 4 gets its 8 back here.
  G_SetFastMonsters(false);
  G_ClearBodyQueue();
  G_Calls = DEFAULTCALLS;
}
