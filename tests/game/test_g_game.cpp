/*
 * Drives the game flow through new games, level loads, completions, player resets, tics and
 * console commands, and checks the globals they leave behind. A request is only noted in
 * gamerequest; the next G_Ticker runs it before it copies the players' commands and ticks the
 * current screen, so many tests set up a state, tick, and look at the result. Calls() gives the
 * stubbed calls since it was last asked, joined in order, and empties the record. The globals
 * outlive a single step, so tests with several cases reset what the case before may have changed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Base/i_clock.h"
#include "Base/m_argv.h"
#include "game/d_files.h"
#include "game/d_main.h"
#include "game/g_hashlog.h"
#include "game/g_input.h"
#include "game/hu_stuff.h"
#include "game_fixture.h"
#include "render_soft/core/r_renderhooks.h"
#include "world/p_allowance.h"
#include "world/p_worldhash.h"
#include "world/r_texturenames.h"
#include "world/tz_actions.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjspawn.h"
#include "Base/c_print.h"
#include "game/c_console.h"

namespace {

using GameFlow = TGameFlowTest;

// Every name asked for, numbered in order.
class TRecordedNames : public TTextureNameProvider {
 public:
  std::string asked;
  // The three texture lookups are recorded alike, so a test does not depend on which of them the
  // level load uses.
  int32_t TextureNumForName(std::string_view name) override { return Ask("texture", name); }
  int32_t SafeTextureNumForName(std::string_view name) override { return Ask("texture", name); }
  int32_t FindTextureNumForName(std::string_view name) override { return Ask("texture", name); }
  std::string TextureNameForNum(int32_t) override { return "-"; }
  int32_t FlatNumForName(std::string_view name) override { return Ask("flat", name); }
  int32_t FlatNumForLump(int32_t) override { return 0; }
  int32_t CustomColormapNumForName(std::string_view) override { return -1; }

 private:
  // One counter serves flats and textures, so a returned number also tells the order of asking:
  // the first name gets 1, the second 2.
  int32_t count = 0;
  int32_t Ask(const char* kind, std::string_view name) {
    asked += std::string(kind) + " " + std::string(name) + " ";
    return ++count;
  }
};

// Skill is held to 0..4, episode to 1..3 and map to 1..9. Only the pairs E9M9 and E0M99 pass as
// they are: E9M8 is no test map and becomes E3M8, and E0M0 becomes E1M1.
TEST_F(GameFlow, NewGamesClampOutsideTheTestMaps) {
  struct {
    int32_t skill, episode, map;
    int32_t wantskill, wantepisode, wantmap;
  } cases[] = {
      {9, 0, 0, 4, 1, 1},  {2, 5, 12, 2, 3, 9}, {-3, 2, 4, 0, 2, 4},
      {1, 9, 9, 1, 9, 9},  {1, 0, 99, 1, 0, 99}, {3, 9, 8, 3, 3, 8},
  };
  playeringame[0] = true;
  for (const auto& c : cases) {
    G_StartNewGame(c.skill, c.episode, c.map);
    EXPECT_EQ(gameskill, c.wantskill) << c.skill << " " << c.episode << " " << c.map;
    EXPECT_EQ(gameepisode, c.wantepisode) << c.skill << " " << c.episode << " " << c.map;
    EXPECT_EQ(gamemap, c.wantmap) << c.skill << " " << c.episode << " " << c.map;
    EXPECT_EQ(Calls(), "setup E" + std::to_string(c.wantepisode) + "M" + std::to_string(c.wantmap));
  }
}

TEST_F(GameFlow, ANewGameResetsTheRandomCursorsAndTheGameState) {
  playeringame[0] = true;
  // Taken from the start of the random table; the later draws move both cursors on, so getting
  // this value again proves the reset.
  const uint8_t first = P_Random();
  P_Random();
  M_MiscRandom();
  paused = true;
  demoplayback = true;
  automapmode = 2;
  viewactive = false;
  actionticbase = 77;
  // These names belong to the very map started below, so finding them empty afterwards shows that
  // the new game cleared them.
  levelinfo_t* info = P_GetLevelInfo("E2M3");
  P_SetLevelInfoName(info->musicname, "MUS");
  P_SetLevelInfoName(info->name2, "OTHER");
  G_StartNewGame(sk_medium, 2, 3);
  EXPECT_EQ(M_MiscRandomIndex(), 0);
  EXPECT_EQ(P_Random(), first);
  EXPECT_FALSE(paused);
  EXPECT_FALSE(demoplayback);
  EXPECT_TRUE(usergame);
  EXPECT_EQ(automapmode, 0);
  EXPECT_TRUE(viewactive);
  EXPECT_EQ(actionticbase, 0);
  EXPECT_STREQ(info->musicname, "");
  EXPECT_STREQ(info->name2, "");
  // Player 0 is in the game and comes alive during the load, so the loop starts at 1.
  for (int32_t i = 1; i < MAXPLAYERS; i++) EXPECT_EQ(players[i].playerstate, PST_REBORN);
}

// The seed comes from the machine once a new game; its levels keep it, and
// a starting demo, a loading savegame or a network game (whose seed player 0
// handed over) keeps the one in force.
TEST_F(GameFlow, ANewGameDrawsTheSeedOnce) {
  playeringame[0] = true;
  // The first two draws are read ahead and the generator is seeded again, so the new game meets
  // the same sequence.
  M_SeedSystemRandom(99);
  const uint8_t first = M_SystemRandom(), second = M_SystemRandom();
  M_SeedSystemRandom(99);
  RandomSeed = -1;
  G_StartNewGame(sk_medium, 1, 2);
  EXPECT_EQ(RandomSeed, first);
  G_DoLoadLevel();
  // nextmap counts from 0, so 3 is map 4.
  levelcompletion.nextmap = 3;
  G_DoNextLevel();
  EXPECT_EQ(Calls(), "setup E1M2, setup E1M2, setup E1M4");
  EXPECT_EQ(RandomSeed, first);
  // The second value is still the next one, so the new game took exactly one and the two later
  // loads took none.
  EXPECT_EQ(M_SystemRandom(), second) << "one draw only";
  // One flag at a time is set, so each must keep the seed by itself.
  for (bool* starting : {&demostarting, &loadinggame, &config_netgame}) {
    *starting = true;
    RandomSeed = 9;
    G_StartNewGame(sk_medium, 1, 2);
    *starting = false;
    EXPECT_EQ(RandomSeed, 9);
  }
}

// Respawning is on at nightmare without the switch, and at any other skill only with it, as the
// baby row shows.
TEST_F(GameFlow, MonstersRespawnOnTheHardestSkillOrWithTheSwitch) {
  struct {
    int32_t skill;
    bool parm, want;
  } cases[] = {{sk_nightmare, false, true}, {sk_hard, false, false}, {sk_baby, true, true}};
  playeringame[0] = true;
  for (const auto& c : cases) {
    respawnparm = c.parm;
    G_StartNewGame(c.skill, 1, 1);
    EXPECT_EQ(respawnmonsters, c.want) << c.skill << " " << c.parm;
  }
  respawnparm = false;
}

TEST_F(GameFlow, TheNewGameRequestStartsASinglePlayerGame) {
  // Everything a network game could leave behind is set: more players, deathmatch, the monster
  // switches and another console player. The request has to undo it all.
  playeringame[0] = playeringame[1] = playeringame[3] = true;
  deathmatch = 2;
  respawnparm = fastparm = nomonsters = true;
  consoleplayer = 2;
  ASSERT_TRUE(G_RequestNewGame(sk_hard, 2, 5));
  G_Ticker();
  // Only the first 12 characters, the length of "setup E2M5, ", are compared, because the level's
  // own tickers add their calls after the load.
  EXPECT_EQ(Calls().substr(0, 12), "setup E2M5, ");
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_EQ(gameskill, sk_hard);
  EXPECT_EQ(deathmatch, 0);
  EXPECT_FALSE(respawnparm || fastparm || nomonsters);
  EXPECT_EQ(consoleplayer, 0);
  EXPECT_TRUE(playeringame[0]);
  EXPECT_FALSE(playeringame[1] || playeringame[2] || playeringame[3]);
}

TEST_F(GameFlow, ANetworkGameRefusesNewGameRequestsOutsidePlayback) {
  NetGame(2);
  TCapturePrint out;
  EXPECT_FALSE(G_RequestNewGame(sk_hard, 2, 5));
  EXPECT_EQ(out.Text(), "I_Warning: G_RequestNewGame(): Can not start a new game during a network game.\r\n");
  EXPECT_EQ(gamerequest, ga_nothing);
  // Playback lifts the refusal even though the network game is still set up.
  demoplayback = true;
  EXPECT_TRUE(G_RequestNewGame(sk_hard, 2, 5));
  EXPECT_EQ(gamerequest, ga_newgame);
}

// Fast monsters change the tics of states 477 to 489 and the speeds of the actor types 16, 31 and
// 32 in the shared tables. The tests need real tables, loaded anew for each test.
class FastMonsters : public TGameFlowTest {
 protected:
  void SetUp() override {
    TGameFlowTest::SetUp();
    I_InitInfo(true);
    // The run from 3 to 15 holds odd and even counts, so a restore that only doubled the halved
    // values would show.
    for (int32_t s = 477; s <= 489; s++) states[s].tics = s - 474;  // 3 .. 15
    playeringame[0] = true;
  }
  void TearDown() override {
    // Fast mode is switched off while the tables it changed are still loaded; only then are they
    // released.
    G_SetFastMonsters(false);
    Info_ShutDown();
    TGameFlowTest::TearDown();
  }
  // Samples the first four states of the range and its last one, so a loop that stops one state
  // early is noticed.
  static std::string Tics() {
    std::string text;
    for (int32_t s = 477; s <= 480; s++) text += std::to_string(states[s].tics) + " ";
    return text + std::to_string(states[489].tics);
  }
  // Speeds are fixed point and are divided by FRACUNIT to read as whole map units.
  static std::string Speeds() {
    return std::to_string(mobjinfo[16].Speed / FRACUNIT) + " " + std::to_string(mobjinfo[31].Speed / FRACUNIT) +
           " " + std::to_string(mobjinfo[32].Speed / FRACUNIT);
  }
};

// Halving drops the remainder: 3, 4, 5, 6 and 15 become 1, 2, 2, 3 and 7. Doubling 7 gives 14 and
// not 15, so leaving fast mode must bring back kept values. A second nightmare game that halved
// again would turn 7 into 3.
TEST_F(FastMonsters, HalveOnceOnEnteringAndComeBackExactlyOnLeaving) {
  struct {
    int32_t skill;
    bool fast;
    const char* tics;
    const char* speeds;
  } steps[] = {
      {sk_nightmare, false, "1 2 2 3 7", "20 20 20"},
      {sk_nightmare, false, "1 2 2 3 7", "20 20 20"},  // once only
      {sk_hard, true, "1 2 2 3 7", "20 20 20"},        // -fast keeps it
      {sk_hard, false, "3 4 5 6 15", "15 10 10"},      // odd counts come back
      {sk_hard, false, "3 4 5 6 15", "15 10 10"},
      {sk_medium, true, "1 2 2 3 7", "20 20 20"},
  };
  // The rows build on each other: each starts from the tables the one before left, so their order
  // matters.
  for (const auto& s : steps) {
    fastparm = s.fast;
    G_StartNewGame(s.skill, 1, 1);
    EXPECT_EQ(Tics(), s.tics) << s.skill << " " << s.fast;
    EXPECT_EQ(Speeds(), s.speeds) << s.skill << " " << s.fast;
  }
  fastparm = false;
}

TEST_F(FastMonsters, ReloadedTablesAreTakenAsNormal) {
  G_StartNewGame(sk_nightmare, 1, 1);
  // The tables are replaced while fast mode is still on. The new ones hold normal counts again, so
  // the next game must halve them rather than take them as already fast; otherwise Tics() would
  // give "3 4 5 6 15".
  Info_ShutDown();
  I_InitInfo(true);
  for (int32_t s = 477; s <= 489; s++) states[s].tics = s - 474;
  G_StartNewGame(sk_nightmare, 1, 1);
  EXPECT_EQ(Tics(), "1 2 2 3 7");
}

// The third episode has its own sky, while episodes 4, 9 and 0 fall back to SKY1.
TEST_F(GameFlow, TheSkyFollowsTheEpisode) {
  struct {
    int32_t episode;
    const char* asked;
  } cases[] = {{1, "flat F_SKY1 texture SKY1 "}, {3, "flat F_SKY1 texture SKY3 "},
               {4, "flat F_SKY1 texture SKY1 "}, {9, "flat F_SKY1 texture SKY1 "},
               {0, "flat F_SKY1 texture SKY1 "}};  // a test map's episode
  playeringame[0] = true;
  for (const auto& c : cases) {
    TRecordedNames names;
    // The recorder lives only for this pass, so the previous provider is put back before it goes
    // out of scope.
    TTextureNameProvider* previous = R_SetTextureNameProvider(&names);
    gameepisode = c.episode;
    gamemap = 1;
    G_DoLoadLevel();
    R_SetTextureNameProvider(previous);
    EXPECT_EQ(names.asked, c.asked) << c.episode;
    // The flat is asked for first and the texture second, hence 1 and 2 from the shared counter.
    EXPECT_EQ(skyflatnum, 1);
    EXPECT_EQ(skytexture, 2);
  }
}

// -worldhashes logs the world after each level tic, one line a tic, and
// nothing on other screens: two programs playing one demo compare the files.
TEST_F(GameFlow, TheWorldHashLogHoldsEveryLevelTic) {
  TTempDir dir;
  const std::string file = dir.File("hashes.txt");
  // The arguments are emptied before, so that only these words are read, and again afterwards, so
  // that no later test sees the switch.
  M_ResetArgv();
  for (const char* word : {"mox", "-worldhashes", file.c_str()}) M_AddParam(word);
  D_ReadDemoSwitches();
  M_ResetArgv();
  InLevel();
  G_Calls.WorldTicker = [] { leveltime++; };
  std::string expected;
  for (int32_t tic = 1; tic <= 2; tic++) {
    G_Ticker();
    // The expected line is built right after the tic, from the same state the log should have
    // hashed.
    expected += "tic " + std::to_string(tic) + " " + P_WorldHash() + "\n";
  }
  // This tic runs on the title page and must add no line.
  gamescreen = GS_TITLEPAGE;
  G_Ticker();
  G_OpenWorldHashLog("");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected);
}

// Each of playback, recording, a network game, a starting demo and a loading savegame alone keeps
// the level from opening on its briefing, and so does the setting being off. In a plain game the
// briefing is loaded, but with 0 commands there is nothing to show and the level opens directly.
TEST_F(GameFlow, TheLevelOpensOnItsBriefingOnlyInAPlainGame) {
  struct {
    bool playback, recording, net, demostart, loading, show;
    int32_t commands;
    gamescreen_t want;
    bool asked;
  } cases[] = {
      {false, false, false, false, false, true, 3, GS_BRIEFING, true},
      {false, false, false, false, false, true, 0, GS_LEVEL, true},
      {false, false, false, false, false, false, 3, GS_LEVEL, false},
      {true, false, false, false, false, true, 3, GS_LEVEL, false},
      {false, true, false, false, false, true, 3, GS_LEVEL, false},
      {false, false, true, false, false, true, 3, GS_LEVEL, false},
      {false, false, false, true, false, true, 3, GS_LEVEL, false},
      {false, false, false, false, true, true, 3, GS_LEVEL, false},
  };
  playeringame[0] = true;
  for (const auto& c : cases) {
    // Drops the calls of the row before, as the search for "loadbriefing" below would find them.
    Calls();
    demoplayback = c.playback;
    demorecording = c.recording;
    config_netgame = c.net;
    demostarting = c.demostart;
    loadinggame = c.loading;
    showbriefingscreen = c.show;
    briefingcommands = c.commands;
    G_DoLoadLevel();
    EXPECT_EQ(gamescreen, c.want) << c.playback << c.recording << c.net << c.demostart << c.loading << c.show;
    EXPECT_EQ(Calls().find("loadbriefing") != std::string::npos, c.asked);
  }
  demoplayback = demorecording = config_netgame = demostarting = loadinggame = false;
}

// A level loaded into the screen the last fade went to forgets it, so the
// frame fades again; another remembered screen fades anyway.
TEST_F(GameFlow, ALoadedLevelFadesIn) {
  // Each pair is the remembered screen and what must remain of it; -1 stands for none.
  const std::pair<int32_t, int32_t> cases[] = {{GS_LEVEL, -1}, {GS_TITLEPAGE, GS_TITLEPAGE}, {-1, -1}};
  playeringame[0] = true;
  for (const auto& [remembered, want] : cases) {
    wipegamescreen = remembered;
    G_DoLoadLevel();
    EXPECT_EQ(gamescreen, GS_LEVEL);
    EXPECT_EQ(wipegamescreen, want) << remembered;
  }
}

TEST_F(GameFlow, AMissingPlayerStartWarnsAndStartsTheTitleLoop) {
  playeringame[0] = true;
  // The level setup now places no ship, so player 0 is in the game without an actor.
  spawnships = false;
  gamerequest = ga_loadlevel;
  TCapturePrint out;
  G_DoLoadLevel();
  EXPECT_EQ(out.Text(), "I_Warning: G_DoLoadLevel(): Null player actor, is player start missing?\r\n");
  EXPECT_EQ(gamescreen, GS_TITLEPAGE);
  EXPECT_TRUE(advancetitle);
  EXPECT_EQ(titlestep, -1);
  // The failed load must not stay pending, or the next tic would try it again.
  EXPECT_EQ(gamerequest, ga_nothing);
}

TEST_F(GameFlow, ALoadedLevelStartsWithNothingHeld) {
  playeringame[0] = playeringame[2] = true;
  consoleplayer = 2;
  // The view is on another player before the load and must come back to the console player, here
  // 2.
  displayplayer = 1;
  gamescreen = GS_LEVEL;
  showbriefingscreen = false;
  paused = true;
  gamerequest = ga_loadlevel;
  players[1].playerstate = PST_DEAD;  // not in the game: stays dead
  players[2].playerstate = PST_DEAD;
  players[2].killcount = 5;
  // The key goes down and no release follows, so only the load itself can let go of it.
  G_HandleEvent({ev_keydown, key_up, 0, 0});
  ticcmd_t held;
  G_MakeTicCommand(held);
  // Proves that the key took effect; without this, the zero after the load would prove nothing.
  ASSERT_NE(held.forwardmove, 0);
  saveslot10 = savebutton = true;
  G_DoLoadLevel();
  ticcmd_t cmd;
  G_MakeTicCommand(cmd);
  EXPECT_EQ(cmd.forwardmove, 0);
  EXPECT_EQ(cmd.savegame, 0);
  EXPECT_EQ(cmd.buttons, 0);
  EXPECT_FALSE(saveslot10 || savebutton);
  EXPECT_EQ(displayplayer, 2);
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_FALSE(paused);
  EXPECT_EQ(players[1].playerstate, PST_DEAD);
  EXPECT_EQ(players[2].playerstate, PST_LIVE);  // reborn, then spawned anew
  // G_ResetPlayer keeps the kill count, so it is the level load that clears it.
  EXPECT_EQ(players[2].killcount, 0);
}

// Targets count maps from 1, while nextmap counts from 0, so target 5 gives 4. Target 0 and target
// -2 both lead to the following map: from map 3 that is map 4, stored as 3. A secret exit gives 8,
// which is map 9, and map 9 of episodes 2 and 4 leads back to map 6, stored as 5.
TEST_F(GameFlow, TheNextMapFollowsTheTarget) {
  struct {
    int32_t episode, map, target;
    bool secret;
    int32_t want;
  } cases[] = {
      {1, 3, 0, false, 3},  {1, 2, 5, false, 4}, {1, 2, -2, true, 8}, {2, 9, -2, false, 5},
      {4, 9, -2, false, 5}, {9, 9, -2, false, 7}, {1, 4, -2, false, 4},
  };
  playeringame[0] = true;
  for (const auto& c : cases) {
    // The row for E9M9 expects this same 7: there the completion leaves nextmap alone.
    levelcompletion.nextmap = 7;
    gameepisode = c.episode;
    gamemap = c.map;
    completiontarget = c.target;
    secretexit = c.secret;
    gamerequest = ga_completed;
    G_DoLevelCompleted();
    EXPECT_EQ(levelcompletion.nextmap, c.want) << c.episode << " " << c.map << " " << c.target << " " << c.secret;
  }
}

// A target of -2 means that the exit names no map. Going to map 9 counts as a secret exit even
// when it is asked for by number, and a later exit to an ordinary map clears the mark again.
TEST_F(GameFlow, TheWorldsExitsRequestTheCompletion) {
  G_CompleteLevel();
  EXPECT_EQ(gamerequest, ga_completed);
  EXPECT_EQ(completiontarget, -2);
  EXPECT_FALSE(secretexit);
  G_CompleteLevelSecret();
  EXPECT_EQ(completiontarget, -2);
  EXPECT_TRUE(secretexit);
  G_CompleteLevelTo(4);
  EXPECT_EQ(completiontarget, 4);
  EXPECT_FALSE(secretexit);
  G_CompleteLevelTo(9);
  EXPECT_TRUE(secretexit);
}

TEST_F(GameFlow, TheWorldReachesTheFlowThroughTheInstalledHooks) {
  // The P_ calls below reach the same globals as the G_ calls only once these hooks are in place.
  G_InstallWorldHooks();
  P_CompleteLevelTo(9);
  EXPECT_EQ(gamerequest, ga_completed);
  EXPECT_EQ(completiontarget, 9);
  P_CompleteLevel();
  EXPECT_EQ(completiontarget, -2);
  EXPECT_FALSE(secretexit);
  P_CompleteLevelSecret();
  EXPECT_TRUE(secretexit);
  forcecompatibilitymode = true;
  EXPECT_TRUE(P_InCompatibilityMode());
  forcecompatibilitymode = false;
  EXPECT_FALSE(P_PlayingVanillaDemo());
  // The renderer learns of command-line resource files through its hook.
  ASSERT_NE(R_RenderHooks.ExternalFilesAdded, nullptr);
  // Both values are tried, so the hook must read the flag at the time of the call.
  for (bool added : {true, false}) {
    ExternalFilesAdded = added;
    EXPECT_EQ(R_RenderHooks.ExternalFilesAdded(), added);
  }
  // An action's console command goes to the console's queue.
  EXPECT_EQ(G_FlowHooks.QueueConsoleCommand, &C_QueueCommand);
  // The hooks are global and are emptied so that later tests do not reach the console through
  // them.
  G_FlowHooks = {};
}

TEST_F(GameFlow, ACompletedLevelFillsTheRecordAndShowsTheDebriefing) {
  // With two players in the game, the record must hold the numbers of both and mark the third as
  // absent.
  playeringame[1] = true;
  InLevel(1, 9);
  players[0].killcount = 4;
  players[1].secretcount = 2;
  players[1].frags[0] = 3;
  players[0].powers[pw_strength] = 5;
  // The shadow flag goes with the powers at the end of the level, while an unrelated flag must
  // stay.
  ships[0].flags = MF_SHADOW | MF_SOLID;
  automapmode = 1;
  totalkills = 12;
  leveltime = 400;
  G_CompleteLevel();
  // One tic runs the request, which fills levelcompletion and starts the debriefing.
  G_Ticker();
  EXPECT_EQ(Calls().substr(0, 17), "startdebriefing, ");
  EXPECT_EQ(gamescreen, GS_DEBRIEFING);
  EXPECT_FALSE(viewactive);
  EXPECT_EQ(automapmode, 0);
  EXPECT_EQ(ships[0].flags, MF_SOLID);
  EXPECT_EQ(players[0].powers[pw_strength], 0);
  // Finishing map 9 marks every player slot, including players who are not in the game.
  for (const player_t& p : players) EXPECT_EQ(p.visitedsecret, 1);  // map 9
  const levelcompletion_t& r = levelcompletion;
  // The record counts from 0: E1M9 is episode 0 and map 8, and the 5 in nextmap is map 6.
  EXPECT_EQ(r.episode, 0);
  EXPECT_EQ(r.lastmap, 8);
  EXPECT_EQ(r.nextmap, 5);
  EXPECT_EQ(r.partime, 5845);
  EXPECT_EQ(r.maxkills, 12);
  EXPECT_EQ(r.players[0].kills, 4);
  EXPECT_EQ(r.players[1].secrets, 2);
  EXPECT_EQ(r.players[1].frags[0], 3);
  EXPECT_EQ(r.players[1].leveltime, 400);
  EXPECT_EQ(r.players[1].ingame, 1);
  EXPECT_EQ(r.players[2].ingame, 0);

  gameepisode = 3;
  // Called directly, without a tic, to see the par time follow the episode alone.
  G_DoLevelCompleted();
  EXPECT_EQ(levelcompletion.partime, 7630);
}

// Map 8 ends the episode even without a target, and target -1 asks for the finale from any map,
// here map 3. Both skip the debriefing.
TEST_F(GameFlow, TheEightMapOrTheFinaleTargetLeadToTheFinale) {
  struct {
    int32_t map, target;
  } cases[] = {{8, -2}, {3, -1}};
  for (const auto& c : cases) {
    InLevel(1, c.map);
    completiontarget = c.target;
    gamerequest = ga_completed;
    G_Ticker();
    EXPECT_EQ(Calls().substr(0, 13), "startfinale, ") << c.map;
    EXPECT_NE(gamescreen, GS_DEBRIEFING);
    EXPECT_EQ(players[0].visitedsecret, 0);
  }
}

TEST_F(GameFlow, TheDebriefingsEndLoadsTheNextMap) {
  InLevel(2, 3);
  showbriefingscreen = false;
  // Zero-based, so the level loaded below is map 4.
  levelcompletion.nextmap = 3;
  secretexit = false;
  // The request only notes the change and, for a secret exit, marks the players at once; the level
  // itself is loaded by the next tic.
  G_RequestNextLevel();
  EXPECT_EQ(gamerequest, ga_nextlevel);
  EXPECT_EQ(players[0].visitedsecret, 0);
  G_Ticker();
  EXPECT_EQ(Calls().substr(0, 12), "setup E2M4, ");
  EXPECT_EQ(gamemap, 4);
  EXPECT_EQ(gamescreen, GS_LEVEL);
  EXPECT_TRUE(viewactive);
  secretexit = true;
  G_RequestNextLevel();
  EXPECT_EQ(players[0].visitedsecret, 1);
}

// A reset wipes the player and puts back the scores, the name, the mission history and held1496.
// Cheats survive only if they are to be kept and no demo is starting, so the third row loses them
// although the first flag is set.
TEST_F(GameFlow, AResetPlayerKeepsItsScoresAndStartsFresh) {
  struct {
    bool keepcheats, demostart;
    uint8_t cheats;
  } cases[] = {{false, false, 0}, {true, false, CF_GODMODE}, {true, true, 0}};
  I_InitInfo(true);
  for (const auto& c : cases) {
    player_t& p = players[1];
    // Starts each row from an empty player, so that nothing comes from the reset before.
    p = {};
    p.frags[2] = 6;
    p.killcount = 7;
    p.itemcount = 8;
    p.secretcount = 9;
    std::strcpy(p.playername, "ACE");
    p.missionhistory[2][5].time = 44;
    p.held1496 = 45;
    p.cheats = CF_GODMODE;
    p.health = 3;
    p.ammo[am_tarnomisl] = 12;
    p.plasmabombs = 4;
    p.playerstate = PST_REBORN;
    keepcheatsinplayerreborn = c.keepcheats;
    demostarting = c.demostart;
    G_ResetPlayer(1);
    EXPECT_EQ(p.cheats, c.cheats);
    EXPECT_EQ(p.frags[2], 6);
    EXPECT_EQ(p.killcount, 7);
    EXPECT_EQ(p.itemcount, 8);
    EXPECT_EQ(p.secretcount, 9);
    EXPECT_STREQ(p.playername, "ACE");
    EXPECT_EQ(p.missionhistory[2][5].time, 44);
    EXPECT_EQ(p.held1496, 45);
    EXPECT_EQ(p.health, 100);  // (100 + 100) / 2
    EXPECT_EQ(p.armorpoints, 100);
    EXPECT_EQ(p.armortype, 1);
    EXPECT_EQ(p.energy, 100);
    EXPECT_EQ(p.maxammo[0], 5000);
    EXPECT_EQ(p.maxammo[1], 400);
    EXPECT_EQ(p.maxammo[2], 1500);
    EXPECT_EQ(p.maxammo[3], 50);
    EXPECT_EQ(p.ammo[am_tarnomisl], 0);
    EXPECT_EQ(p.plasmabombs, 0);
    // Fire and use count as already held, so a button still down from before the reset does not
    // act at once.
    EXPECT_EQ(p.attackdown, 1);
    EXPECT_EQ(p.usedown, 1);
    EXPECT_EQ(p.playerstate, PST_LIVE);
    EXPECT_EQ(p.lasttrigger, -1);
  }
  Info_ShutDown();
  // Both flags end the loop as true and would change the resets of later tests.
  keepcheatsinplayerreborn = false;
  demostarting = false;
}

TEST_F(GameFlow, TheResetTakesThePatchedPlayerValues) {
  I_InitInfo(true);
  // Health is the average of this value and 100: (60 + 100) / 2 = 80.
  p_playerspawnshield = 60;
  // 100 points gave armor type 1 in the test above; 250 gives type 2.
  p_playerspawnarmor = 250;
  p_playerspawnenergy = 40;
  maxammo[2] = 9;
  G_ResetPlayer(0);
  const player_t& p = players[0];
  EXPECT_EQ(p.health, 80);
  EXPECT_EQ(p.armorpoints, 250);
  EXPECT_EQ(p.armortype, 2);
  EXPECT_EQ(p.energy, 40);
  EXPECT_EQ(p.maxammo[2], 9);
  Info_ShutDown();
}

TEST_F(GameFlow, ADeadPlayerOutsideANetworkGameReloadsTheLevel) {
  InLevel(1, 2);
  // Outside a network game, a player waiting to be reborn brings back the whole level, not just
  // the ship.
  players[0].playerstate = PST_REBORN;
  G_Ticker();
  EXPECT_EQ(Calls().substr(0, 12), "setup E1M2, ");
}

TEST_F(GameFlow, TheTickerRunsRespawnsRequestsCommandsButtonsThenTheScreen) {
  InLevel(1, 2);
  players[0].playerstate = PST_REBORN;
  // The command lies in slot 0, which the first tic reads.
  netcmds[0][0].forwardmove = 25;
  netcmds[0][0].savegame = 1;
  consolesavename = "quick";
  // Logs the forward move and the pending request as the world sees them, which shows both that
  // the command was copied and that its save was already noted before the world ran.
  G_Calls.WorldTicker = [] {
    calls.push_back("world " + std::to_string(players[0].cmd.forwardmove) + " " + std::to_string(gamerequest));
  };
  G_Ticker();
  // The reload ran before the command copy; the save asked for by the command
  // waits for the next tic.
  EXPECT_EQ(Calls(), "setup E1M2, world 25 4, statusbar, automap, hud");
  G_Ticker();
  // The save now runs ahead of the world. The same command is still in its slot and asks for a
  // save again, so the world sees request 4 once more.
  EXPECT_EQ(Calls(), "save 10 , world 25 4, statusbar, automap, hud");
}

// Only the screen in front is ticked. The exit screen has no ticker, and other tests use it to
// keep the calls free of a screen's own.
TEST_F(GameFlow, EachScreenTicksItsOwnTicker) {
  struct {
    gamescreen_t screen;
    const char* calls;
  } cases[] = {{GS_LEVEL, "world, statusbar, automap, hud"}, {GS_BRIEFING, "briefing"},
               {GS_DEBRIEFING, "debriefing"},                 {GS_FINALE, "finale"},
               {GS_TITLEPAGE, "title"},                       {GS_EXITSCREEN, ""}};
  for (const auto& c : cases) {
    gamescreen = c.screen;
    G_Ticker();
    EXPECT_EQ(Calls(), c.calls) << int(c.screen);
  }
}

TEST_F(GameFlow, EveryPendingRequestRunsAndClears) {
  struct {
    gamerequest_t request;
    const char* calls;
  } cases[] = {
      {ga_loadgame, "loadgame"}, {ga_savegame, "save 0 "}, {ga_playdemo, "playdemo"},
      {ga_finale, "startfinale"}, {ga_screenshot, "screenshot"},
  };
  // The exit screen adds no calls, so each record holds just what the request did.
  gamescreen = GS_EXITSCREEN;
  for (const auto& c : cases) {
    gamerequest = c.request;
    G_Ticker();
    EXPECT_EQ(Calls(), c.calls) << int(c.request);
    EXPECT_EQ(gamerequest, ga_nothing);
  }
}

// With bit 7 set, the low two bits choose the action, 1 for pause and 2 for save, and the four
// bits above them give the slot. 0x96 has 0x16 below bit 7, and 0x16 >> 2 is slot 5; 0xAA gives
// slot 10 and 0xBE slot 15, which are ignored. A console save comes through the savegame byte
// instead, goes to slot 10 and needs a name.
TEST_F(GameFlow, SpecialButtonsPauseAndSave) {
  struct {
    uint8_t buttons, savebyte;
    const char* pending;
    const char* consolename;
    const char* calls;
    bool paused;
  } cases[] = {
      {0x81, 0, "", "", "", true},
      {0x96, 0, "", "", "save 5 NET GAME", false},
      {0x96, 0, "MINE", "", "save 5 MINE", false},
      {0x02, 1, "", "mine", "save 10 ", false},
      // Another node's console save: this one has no name to save under.
      {0x02, 1, "", "", "", false},
      // Slots 10..15 come from no menu.
      {0xAA, 0, "", "mine", "", false},
      {0xBE, 0, "", "", "", false},
      {0x01, 0, "", "", "", false},  // no special bit
  };
  playeringame[0] = true;
  gamescreen = GS_EXITSCREEN;
  {
    // Pausing reaches the music only while some is current.
    TCapturePrint quiet;
    S_ChangeMusic(1, true);
  }
  for (const auto& c : cases) {
    // The game and the music are both set running again, so a pause from an earlier row is not
    // toggled back by this one.
    paused = false;
    S_ResumeMusic();
    savedescription = c.pending;
    consolesavename = c.consolename;
    netcmds[0][0] = {};
    netcmds[0][0].buttons = c.buttons;
    netcmds[0][0].savegame = c.savebyte;
    G_Ticker();
    // The tic that reads the buttons saves nothing yet.
    EXPECT_EQ(Calls(), "") << int(c.buttons);
    // The slot is emptied so that the second tic does not act on the same buttons again; a pause
    // would be undone.
    netcmds[0][0] = {};
    G_Ticker();  // the request runs at the start of the next tic
    const std::string made = Calls();
    EXPECT_EQ(made.substr(0, std::string(c.calls).size()), c.calls) << int(c.buttons);
    EXPECT_EQ(S_MusicPaused(), paused) << int(c.buttons);
  }
  // A second press resumes.
  paused = true;
  // The music is stopped by hand to match the flag, so the press has both to resume.
  S_PauseMusic();
  netcmds[0][0].buttons = 0x81;
  G_Ticker();
  EXPECT_FALSE(paused);
  EXPECT_FALSE(S_MusicPaused());
}

// A forward move above 70 is reported: 71 is, 70 is not. The check runs every 32 tics and takes
// the players in turn, four to a round: tic 32 is player 1, tic 64 is player 2, who is not in the
// game, and tic 160 is 160 / 32 = 5, which is player 1 again.
TEST_F(GameFlow, AFastPlayerIsNamedOnItsTurn) {
  struct {
    int32_t gametic, forward;
    const char* message;
  } cases[] = {
      {32, 80, "Indigo: is turbo!"}, {33, 80, ""}, {32, 70, ""}, {64, 80, ""}, {0, 90, "Green: is turbo!"},
      {160, 71, "Indigo: is turbo!"},
  };
  playeringame[0] = playeringame[1] = true;
  gamescreen = GS_EXITSCREEN;
  for (const auto& c : cases) {
    players[0].message[0] = 0;
    gametic = c.gametic;
    // Both players get the same fast command, so the name in the message can only come from the
    // turn.
    for (int32_t i = 0; i < 2; i++) netcmds[i][(gametic / ticrepeat) % BACKUPTICS].forwardmove = static_cast<int8_t>(c.forward);
    G_Ticker();
    EXPECT_STREQ(players[0].message, c.message) << c.gametic << " " << c.forward;
  }
}

TEST_F(GameFlow, AChangedCommandFailsTheConsistencyCheck) {
  NetGame(2);
  gamescreen = GS_EXITSCREEN;
  ships[0].x = 0x12345678;
  players[0].mo = &ships[0];
  // Tic 13 is the first one that is compared, and it reads slot 1 of the ring.
  gametic = 13;
  consistancy[0][1] = 7;
  consistancy[1][1] = 9;
  // Player 0 agrees with its stored value and passes, so the failure below comes from player 1.
  netcmds[0][1].consistancy = 7;
  netcmds[1][1].consistancy = 5;
  try {
    G_Ticker();
    FAIL() << "no consistency failure";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "G_Ticker(): consistency failure (5 should be 9)");
  }
  // The new check value is the low 16 bits of the ship's x: 0x12345678 gives 0x5678.
  EXPECT_EQ(consistancy[0][1], 0x5678);  // checked and stored before player 1

  // Up to tic 12 nothing is compared; a player without a ship stores the
  // random cursor's place.
  gametic = 12;
  // Moves the cursor off its start, so that a slot left untouched at 0 would not match.
  M_MiscRandom();
  G_Ticker();
  EXPECT_EQ(consistancy[1][0], M_MiscRandomIndex());
}

// Off a group's first tic a wrong value is neither compared nor stored; on
// it the same value fails.
TEST_F(GameFlow, TheConsistencyCheckRunsOnceATicGroup) {
  NetGame(2);
  gamescreen = GS_EXITSCREEN;
  ticrepeat = 2;
  ships[0].x = 0x1234;
  players[0].mo = &ships[0];
  netcmds[0][1].consistancy = 3;
  // Tic 27 / 2 is group 13 and so slot 1, but 27 is odd and thus the second tic of its group. The
  // ship's x would have changed the stored 0 if the check had run.
  gametic = 27;  // tic group 13, its second tic
  EXPECT_NO_THROW(G_Ticker());
  EXPECT_EQ(consistancy[0][1], 0);
  gametic = 26;  // the same group's first tic
  try {
    G_Ticker();
    FAIL() << "no consistency failure";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "G_Ticker(): consistency failure (3 should be 0)");
  }
}

TEST_F(GameFlow, AOneNodeNetworkGamePassesItsOwnCheck) {
  StartClock();
  NetGame(1);
  gamescreen = GS_LEVEL;
  players[0].mo = &ships[0];
  D_TicCalls.DrawFrame = [] {};
  // The check compares the low 16 bits of x, and whole units leave these unchanged; the 17 makes
  // each tic's value new.
  G_Calls.WorldTicker = [] { ships[0].x += 3 * FRACUNIT + 17; };
  for (int32_t pass = 0; pass < 10; pass++) {
    AdvanceTics(3);
    D_RunMultipleTicks();
  }
  // Nothing is compared up to tic 12, so the run has to go well past it to count.
  EXPECT_GT(gametic, 20);
}

TEST_F(GameFlow, PauseTwiceInOneTicGroupTogglesOnce) {
  StartClock();
  // Each command now lasts for two tics.
  M_AddParam("-dup");
  M_AddParam("2");
  {
    TCapturePrint quiet;
    D_CheckNetGame();
  }
  ASSERT_EQ(ticrepeat, 2);
  playeringame[0] = true;
  gamescreen = GS_LEVEL;
  D_TicCalls.DrawFrame = [] {};
  // Runs a first stretch, so the pause below falls into a game already under way.
  AdvanceTics(20);
  D_RunMultipleTicks();
  D_QueueEvent({ev_keydown, 255, 0, 0});
  AdvanceTics(2);
  const int32_t before = gametic;
  D_RunMultipleTicks();
  // Both tics of the group must have run: a pause acted on in each would toggle twice and leave
  // the game running.
  ASSERT_GE(gametic, before + 2);
  EXPECT_TRUE(paused);
}

// The map can be given as one name in either case or as two numbers. The command closes the
// console and leaves a request with the current skill; nothing is loaded yet.
TEST_F(GameFlow, TheLevelCommandsStartTheNamedMap) {
  struct {
    const char* name;
    const char* number;
  } cases[] = {{"E2M3", ""}, {"e2m3", ""}, {"2", "3"}};
  C_ResetCmds();
  // Stands in for the console's own command and notes its argument, so the test sees that the
  // console was told to close.
  C_AddCmd("closeconsole", [](const std::string& a, const std::string&) { calls.push_back("close " + a); });
  C_AddCmd("start, playgame, engage, visit", G_CmdNewGame);
  C_AddCmd("testmap,test", G_CmdTestMap);
  C_AddCmd("screenshot", G_CmdScreenShot);
  Lumps({"E2M3", "E9M9"});
  gameskill = sk_hard;
  // Each row goes through another of the registered names, so a list that is split wrongly would
  // fail.
  const char* commands[] = {"start", "playgame", "engage"};
  int32_t n = 0;
  for (const auto& c : cases) {
    gamerequest = ga_nothing;
    // Cleared so that the numbers found below come from this row.
    requestedepisode = requestedmap = 0;
    players[0].message[0] = 0;
    C_ExecuteCmdParams(commands[n++], c.name, c.number);
    EXPECT_EQ(gamerequest, ga_newgame) << c.name;
    EXPECT_EQ(requestedepisode, 2) << c.name;
    EXPECT_EQ(requestedmap, 3) << c.name;
    EXPECT_EQ(requestedskill, sk_hard);
    EXPECT_STREQ(players[0].message, "Changing Level...");
    EXPECT_EQ(Calls(), "close 1");
  }
  gamerequest = ga_nothing;
  C_ExecuteCmdParams("test", "", "");
  EXPECT_EQ(gamerequest, ga_newgame);
  EXPECT_EQ(requestedepisode, 9);
  EXPECT_EQ(requestedmap, 9);
  EXPECT_EQ(Calls(), "close 1");

  TCapturePrint out;
  gamerequest = ga_nothing;
  // E1M1 is not among the lumps and the next call names no map; each prints its reason, requests
  // nothing and leaves the console open.
  C_ExecuteCmdParams("visit", "E1M1", "");
  C_ExecuteCmdParams("start", "", "");
  EXPECT_EQ(out.Text(), "I_Warning: G_CmdNewGame(): Can not load map.\r\nPlease specify the level to play\r\n");
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_EQ(Calls(), "");

  C_ExecuteCmdParams("screenshot", "", "");
  EXPECT_EQ(gamerequest, ga_screenshot);
  C_ResetCmds();
}

// The map checked is the one the clamp of the new game plays, and the
// clamp is told.
TEST_F(GameFlow, TheLevelCommandsCheckTheMapTheNewGamePlays) {
  // The first row has E4M1 itself, yet is refused: the new game would play E3M1, and that is
  // missing. In the second row E3M1 is there and is played with a warning. A null played means
  // that no request is expected.
  struct {
    std::vector<std::string> lumps;
    const char* name;
    const char* number;
    std::string printed;
    const char* played;
  } cases[] = {
      {{"E4M1"}, "E4M1", "", "I_Warning: G_CmdNewGame(): Can not load map.\r\n", nullptr},
      {{"E3M1"}, "E4M1", "", "I_Warning: G_CmdNewGame(): Episode 4, map 1 is out of range, playing E3M1.\r\n", "E3M1"},
      {{"E2M9", "E2M12"}, "2", "12", "I_Warning: G_CmdNewGame(): Episode 2, map 12 is out of range, playing E2M9.\r\n",
       "E2M9"},
      {{"E1M1"}, "E0M0", "", "I_Warning: G_CmdNewGame(): Episode 0, map 0 is out of range, playing E1M1.\r\n", "E1M1"},
      {{"E2M3"}, "E2M3", "", "", "E2M3"},
  };
  C_ResetCmds();
  C_AddCmd("closeconsole", [](const std::string&, const std::string&) {});
  playeringame[0] = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.number);
    Lumps(c.lumps);
    gamerequest = ga_nothing;
    TCapturePrint out;
    G_CmdNewGame(c.name, c.number);
    EXPECT_EQ(out.Text(), c.printed);
    if (!c.played) {
      EXPECT_EQ(gamerequest, ga_nothing);
      continue;
    }
    EXPECT_EQ(gamerequest, ga_newgame);
    // Runs the request, to see that the map that was checked is also the one that gets loaded.
    G_Ticker();
    EXPECT_EQ(Calls().substr(0, 10), "setup " + std::string(c.played));
  }
  C_ResetCmds();
}

TEST_F(GameFlow, TheConsoleRegistersTheGameCommands) {
  C_ResetCmds();
  // Starting the console changes global hooks, so the print hook is kept here and put back before
  // the console is shut down.
  const auto hook = PrintHook;
  {
    TCapturePrint quiet;
    C_Init();
  }
  PrintHook = hook;
  P_ConsoleActive = nullptr;
  C_ShutDown();
  // The names outlive the console's shutdown and are removed only by C_ResetCmds at the end.
  for (const char* name : {"start", "playgame", "engage", "visit", "testmap", "test", "screenshot", "closeconsole"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
  C_ResetCmds();
}

}  // namespace
