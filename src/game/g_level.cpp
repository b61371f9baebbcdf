// Loading a level, new games, the level's completion and the next level.
#include <algorithm>
#include <cstring>

#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_random.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/d_frame.h"
#include "game/d_main.h"
#include "game/d_title.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/tz_debriefing.h"
#include "game/d_renderer.h"
#include "resources/w_wad.h"
#include "scripting/ps_main.h"
#include "sound/s_music.h"
#include "world/p_allowance.h"
#include "world/p_gamelumps.h"
#include "world/p_levelinfo.h"
#include "world/p_mobjspawn.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"
#include "world/r_texturenames.h"
#include "world/tz_actions.h"

namespace {

// Episode 9 map 9 is one of the two test maps that G_NewGameMap lets through without clamping.
constexpr int32_t TESTEPISODE = 9, TESTMAP = 9;

// True in the states where a level must start without waiting on a briefing. G_StartNewGame clears
// demoplayback before it loads, so a demo being started is recognised here by demostarting.
bool NoBriefing() { return demoplayback || demorecording || config_netgame || demostarting || loadinggame; }

// The screen a loaded level opens on.
gamescreen_t FirstScreen() {
  if (NoBriefing()) return GS_LEVEL;
  // LoadBriefing runs only when the option is on, and the briefing opens only when it returns more
  // than 0; otherwise play starts at once.
  if (showbriefingscreen && G_Calls.LoadBriefing() > 0) return GS_BRIEFING;
  return GS_LEVEL;
}

// The 0-based map the level leads on to.
int32_t NextMapIndex(int32_t previous) {
  // gamemap is 1-based and the result 0-based, so returning gamemap itself means the following
  // map: from map 3 the result is 3, and G_DoNextLevel adds 1 to play map 4.
  if (completiontarget == 0) return gamemap;
  // An explicit target is 1-based: target 5 gives 4, which is played as map 5. Negative targets
  // fall through to the exit rules below.
  if (completiontarget > 0) return completiontarget - 1;
  if (secretexit) return 8;
  // The secret map returns to index 5, map 6. In an episode outside 1..4 the index of the previous
  // completion is kept.
  if (gamemap == 9) return gameepisode >= 1 && gameepisode <= 4 ? 5 : previous;
  return gamemap;
}

// The par time in tics. Episodes or maps outside the table give 0, so the test maps never index
// past it.
int32_t ParTics() {
  if (gameepisode < 1 || gameepisode > 3 || gamemap < 1 || gamemap > 9) return 0;
  return pars[gameepisode - 1][gamemap - 1] * TICRATE;
}

void FillLevelCompletion() {
  levelcompletion_t& r = levelcompletion;
  // The old next map has to be read before the record is cleared, because NextMapIndex may hand it
  // back.
  const int32_t previous = r.nextmap;
  r = {};
  r.episode = gameepisode - 1;
  r.visitedsecret = players[consoleplayer].visitedsecret;
  r.lastmap = gamemap - 1;
  r.nextmap = NextMapIndex(previous);
  r.maxkills = totalkills;
  r.maxitems = totalitems;
  r.maxsecret = totalsecret;
  r.primaryobjective = LevelHasAction29;
  r.partime = ParTics();
  r.consoleplayer = consoleplayer;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    levelcompletionplayer_t& out = r.players[i];
    const player_t& p = players[i];
    out.ingame = playeringame[i];
    out.kills = p.killcount;
    out.items = p.itemcount;
    out.secrets = p.secretcount;
    out.leveltime = leveltime;
    out.primarydone = p.secondaryobjective;
    out.impactcount = p.impactcount;
    std::memcpy(out.frags, p.frags, sizeof out.frags);
  }
}

void SetSky() {
  skyflatnum = R_FlatNumForName("F_SKY1");
  // Outside the three sky episodes (a test map's episode 0 included) the
  // first sky stands in.
  const bool ownsky = gameepisode >= 1 && gameepisode <= 3;
  skytexture = R_TextureNumForName(ownsky ? FormatText("SKY%d", gameepisode) : std::string("SKY1"));
}

bool PlayerMissing() {
  // Run after the level set-up: a player in the game whose mo is still null was given no actor.
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i] && !players[i].mo) return true;
  return false;
}

}  // namespace

void G_DoLoadLevel() {
  G_ClearPlaybackEnd();
  SetSky();
  gamescreen = FirstScreen();
  // The frame fades only into a screen other than the last faded to.
  if (wipegamescreen == gamescreen) wipegamescreen = -1;
  // This comes before the set-up so that a dead player enters the new level marked for rebirth.
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i] && players[i].playerstate == PST_DEAD) players[i].playerstate = PST_REBORN;
  // G_ResetPlayer carries these counts and the frags over a respawn, so they have to be zeroed
  // here or the last level's totals would go on into this one.
  for (player_t& p : players) {
    p.killcount = p.secretcount = p.itemcount = 0;
    std::memset(p.frags, 0, sizeof p.frags);
  }
  // The queue points at corpses of the level being left. Cleared before the set-up, it can't make
  // QueueBody remove an actor that no longer exists.
  G_ClearBodyQueue();
  PS_NewMap();
  G_Calls.SetupLevel(gameepisode, gamemap);
  // Without an actor for each player in the game the level can't be played, so the title loop
  // takes over. The return skips the clearing of gamerequest below, which is why G_DoStartNewGame
  // checks it again.
  if (PlayerMissing()) {
    I_Warning("G_DoLoadLevel(): Null player actor, is player start missing?\r\n");
    D_StartTitleLoop();
    gamescreen = GS_TITLEPAGE;
    return;
  }
  displayplayer = consoleplayer;
  levelstarttime = I_GetTics();
  gamerequest = ga_nothing;
  Z_CheckHeap();
  if (debugmode) Z_CheckMemory();
  G_ClearLevelInput();
  paused = false;
}

// Holds a request to a map of the three episodes: 0,1 becomes 1,1 and 4,12 becomes 3,9. The test
// maps 9,9 and 0,99 pass unchanged. The save check uses this too, so it looks for the same map
// that G_StartNewGame will load.
gamemap_t G_NewGameMap(int32_t episode, int32_t map) {
  const bool testmap = (episode == TESTEPISODE && map == TESTMAP) || (episode == 0 && map == 99);
  if (testmap) return {episode, map};
  return {std::clamp(episode, 1, 3), std::clamp(map, 1, 9)};
}

bool G_NewGameMapLoadable(int32_t episode, int32_t map) {
  const gamemap_t played = G_NewGameMap(episode, map);
  return W_CheckNumForName(P_GetMapName(played.episode, played.map)) >= 0;
}

void G_WarnClampedMap(const char* caller, int32_t episode, int32_t map) {
  const gamemap_t played = G_NewGameMap(episode, map);
  // Compares the request with the clamped result, so the test maps, which pass unchanged, give no
  // warning.
  if (played.episode != episode || played.map != map)
    I_Warning("%s(): Episode %d, map %d is out of range, playing %s.\r\n", caller, episode, map,
              P_GetMapName(played.episode, played.map));
}

// Sets the whole state of a new game and then loads its level at once. Loading a save also comes
// through here, with loadinggame set, so changes to this order affect both.
void G_StartNewGame(int32_t skill, int32_t episode, int32_t map) {
  if (paused) {
    paused = false;
    S_ResumeMusic();
  }
  if (skill > sk_nightmare) skill = sk_nightmare;
  if (skill < sk_baby) skill = sk_baby;
  const gamemap_t played = G_NewGameMap(episode, map);
  episode = played.episode;
  map = played.map;
  levelinfo_t* info = P_GetLevelInfo(P_GetMapName(episode, map));
  // A zero first character leaves both names empty in the level's record before the level loads.
  info->musicname[0] = 0;
  info->name2[0] = 0;
  D_ShutDownInterpolation();
  // The random state is reset before P_NewGameSeed, so a seed chosen there isn't wiped by the
  // reset.
  M_ResetRandom();
  // A demo brings its seed in its header; a loaded game goes on with the one
  // in force, as its file holds none; a network game keeps the one player 0
  // handed to every node.
  if (!demostarting && !loadinggame && !config_netgame) P_NewGameSeed();
  PS_NewWorld();

  respawnmonsters = skill == sk_nightmare || respawnparm;
  G_SetFastMonsters(fastparm || skill == sk_nightmare);

  // Every player is marked for rebirth, not just the dead ones as in G_DoLoadLevel, so nobody's
  // old record goes on into the new game.
  for (player_t& p : players) p.playerstate = PST_REBORN;
  usergame = true;
  paused = false;
  demoplayback = false;
  // A starting demo keeps the compatibility its header asked for.
  if (!demostarting) compatibilitymode = savedcompatibilitymode;
  automapmode = 0;
  viewactive = true;
  // G_DoLoadLevel takes no arguments and reads the episode and map from these globals, so they
  // must be set before the call.
  gameepisode = episode;
  gamemap = map;
  gameskill = skill;
  actionticbase = 0;
  G_DoLoadLevel();
}

// Only stores the request; G_DoStartNewGame carries it out later from the three stored values. A
// network game refuses, except while a demo plays. False means nothing was changed.
bool G_RequestNewGame(int32_t skill, int32_t episode, int32_t map) {
  if (config_netgame && !demoplayback) {
    I_Warning("G_RequestNewGame(): Can not start a new game during a network game.\r\n");
    return false;
  }
  requestedskill = skill;
  requestedepisode = episode;
  requestedmap = map;
  gamerequest = ga_newgame;
  return true;
}

void G_ResetToSinglePlayer() {
  config_netgame = false;
  deathmatch = 0;
  // Starts at 1, so the flag of player 0, who becomes the console player, is left as it was.
  for (int32_t i = 1; i < MAXPLAYERS; i++) playeringame[i] = false;
  respawnparm = fastparm = nomonsters = false;
  consoleplayer = 0;
}

void G_DoStartNewGame() {
  compatibilitymode = savedcompatibilitymode;
  olddemomode = false;
  // Must come before G_StartNewGame, which reads config_netgame, respawnparm and fastparm.
  G_ResetToSinglePlayer();
  G_StartNewGame(requestedskill, requestedepisode, requestedmap);
  // A successful load has already cleared the request. After a failed one it may still stand and
  // would start the same game again; any other request made meanwhile is kept.
  if (gamerequest == ga_newgame) gamerequest = ga_nothing;
}

void G_CompleteLevel() {
  // -2 means no explicit target: it is neither the finale's -1 nor a map, so NextMapIndex decides
  // from secretexit and gamemap.
  completiontarget = -2;
  secretexit = false;
  gamerequest = ga_completed;
}

void G_CompleteLevelSecret() {
  completiontarget = -2;
  secretexit = true;
  gamerequest = ga_completed;
}

// A map of 1 or more is played next, 0 means the following map and -1 the finale. Map 9 also
// counts as a secret exit, so G_RequestNextLevel marks it visited.
void G_CompleteLevelTo(int32_t map) {
  completiontarget = map;
  secretexit = map == 9;
  gamerequest = ga_completed;
}

void G_DoLevelCompleted() {
  // Cleared first, so that a request found after FillLevelCompletion tells the finale from an
  // ordinary completion.
  gamerequest = ga_nothing;
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i]) G_PlayerFinishLevel(i);
  if (automapmode) {
    automapmode = 0;
    AM_Close();
  }
  if (completiontarget == -1 || gamemap == 8) {
    gamerequest = ga_finale;
  } else if (gamemap == 9) {
    // Set before FillLevelCompletion, which copies the console player's flag into the record.
    for (player_t& p : players) p.visitedsecret = 1;
  }
  FillLevelCompletion();
  // For the finale the completion record is filled all the same, but the debriefing is not opened.
  if (gamerequest != ga_nothing) return;
  gamescreen = GS_DEBRIEFING;
  viewactive = false;
  automapmode = 0;
  G_Calls.StartDebriefing();
}

void G_RequestNextLevel() {
  gamerequest = ga_nextlevel;
  if (secretexit) players[consoleplayer].visitedsecret = 1;
}

void G_DoNextLevel() {
  gamescreen = demoplayback || demorecording || config_netgame || !showbriefingscreen ? GS_LEVEL : GS_BRIEFING;
  // nextmap is 0-based and gamemap 1-based. The load reads gamemap, so it is set first.
  gamemap = levelcompletion.nextmap + 1;
  G_DoLoadLevel();
  gamerequest = ga_nothing;
  viewactive = true;
}
