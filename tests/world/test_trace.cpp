#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Base/d_ticcmdbytes.h"
#include "Base/m_defaults.h"
#include "Base/m_argv.h"
#include "Base/m_random.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "harness/wt_script.h"
#include "map_builder.h"
#include "resources/m_lebytes.h"
#include "resources/pak_manager.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "sound/s_worldview.h"
#include "sound/midi_writer.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_namedtypes.h"
#include "world/p_gamelumps.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjspawn.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_soundview.h"
#include "world/p_switch.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_records.h"

namespace {

// ---- the script --------------------------------------------------------

struct goodline_t {
  const char* text;
  int32_t player;
  ticcmd_t cmd;  // of its first tic
};

TEST(TraceScript, EachFieldTakesItsNameAndItsRange) {
  const goodline_t cases[] = {
      {"3 0 forwardmove=50 angleturn=-512", 0, {.forwardmove = 50, .angleturn = -512}},
      {"1 3 sidemove=-128 buttons=0xFF buttons2=2", 3, {.sidemove = -128, .buttons = 0xFF, .buttons2 = 2}},
      {"1 1 lookleftright=7 flyup=1 flydown=0x1", 1, {.lookleftright = 7, .flyup = 1, .flydown = 1}},
      {"1 2 look=-2048", 2, {.look = 63488}},
      {"1 2 look=0xF00", 2, {.look = 3840}},
      {"\t2  0   consistancy=-32768 chatchar=65 savegame=1   # a comment\r", 0,
       {.consistancy = -32768, .chatchar = 65, .savegame = 1}},
      {"4 1", 1, {}},
  };
  for (const goodline_t& c : cases) {
    tracescript_t script;
    std::string error;
    ASSERT_TRUE(WT_ParseScript(c.text, script, error)) << c.text << ": " << error;
    // Field by field through the wire form: every byte is a field.
    uint8_t got[TICCMDBYTES], want[TICCMDBYTES];
    D_WriteTiccmd(script.CommandAt(c.player, 0), got);
    D_WriteTiccmd(c.cmd, want);
    EXPECT_EQ(std::string(got, got + TICCMDBYTES), std::string(want, want + TICCMDBYTES)) << c.text;
    for (int32_t p = 0; p < MAXPLAYERS; p++) EXPECT_EQ(script.present[p], p == c.player) << c.text;
  }
}

TEST(TraceScript, RunsFollowOneAnotherPerPlayer) {
  tracescript_t script;
  std::string error;
  ASSERT_TRUE(WT_ParseScript("# two players\n3 0 forwardmove=1\n4 1 sidemove=2\n\n2 0 forwardmove=3\nplayers 2\nseed 9",
                             script, error))
      << error;
  EXPECT_EQ(script.Length(), 5);
  EXPECT_EQ(script.seed, 9);
  const int32_t forward[] = {1, 1, 1, 3, 3, 0, 0};
  for (int32_t tic = 0; tic < 7; tic++) EXPECT_EQ(script.CommandAt(0, tic).forwardmove, forward[tic]) << tic;
  EXPECT_EQ(script.CommandAt(1, 3).sidemove, 2);
  EXPECT_EQ(script.CommandAt(1, 4).sidemove, 0);
  EXPECT_EQ(script.CommandAt(0, -1).forwardmove, 0);
  EXPECT_EQ(script.CommandAt(4, 0).forwardmove, 0);
  EXPECT_TRUE(script.present[0] && script.present[1] && script.present[2] && !script.present[3]);
}

TEST(TraceScript, BadLinesAreNamedWithTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 0", "WT_ParseScript(): line 1: a run begins with its tics, 1..100000, not \"0\""},
      {"\n100001 0", "WT_ParseScript(): line 2: a run begins with its tics, 1..100000, not \"100001\""},
      {"go 0", "WT_ParseScript(): line 1: a run begins with its tics, 1..100000, not \"go\""},
      {"5", "WT_ParseScript(): line 1: a run names its player after its tics"},
      {"5 4", "WT_ParseScript(): line 1: no player \"4\" (0..3)"},
      {"5 0 forwardmove", "WT_ParseScript(): line 1: \"forwardmove\" is no field=value"},
      {"5 0 forward=3", "WT_ParseScript(): line 1: no tic command field \"forward\""},
      {"5 0 forwardmove=128", "WT_ParseScript(): line 1: forwardmove takes -128..127, not \"128\""},
      {"5 0 buttons=-1", "WT_ParseScript(): line 1: buttons takes 0..255, not \"-1\""},
      {"5 0 look=65536", "WT_ParseScript(): line 1: look takes -32768..65535, not \"65536\""},
      {"5 0 angleturn=1.5", "WT_ParseScript(): line 1: angleturn takes -32768..32767, not \"1.5\""},
      {"5 0 sidemove=", "WT_ParseScript(): line 1: sidemove takes -128..127, not \"\""},
      {"5 0 flyup=0x", "WT_ParseScript(): line 1: flyup takes 0..255, not \"0x\""},
      {"players", "WT_ParseScript(): line 1: players names at least one player"},
      {"players 1 x", "WT_ParseScript(): line 1: no player \"x\" (0..3)"},
      {"seed 256", "WT_ParseScript(): line 1: seed takes one number 0..255"},
      {"seed", "WT_ParseScript(): line 1: seed takes one number 0..255"},
  };
  for (const auto& [text, message] : cases) {
    tracescript_t script;
    std::string error;
    EXPECT_FALSE(WT_ParseScript(text, script, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(TraceScript, APlayersRunsMayNotAddUpPastTheLimit) {
  std::string text;
  for (int32_t i = 0; i < 100; i++) text += "100000 1\n";
  text += "1 1\n";
  tracescript_t script;
  std::string error;
  EXPECT_FALSE(WT_ParseScript(text, script, error));
  EXPECT_EQ(error, "WT_ParseScript(): line 101: player 1 runs past 10000000 tics");
}

// ---- the runs -----------------------------------------------------------

// A data file the build wrote into the program folder.
std::string SampleFile(const char* name) { return std::string(MOX_BIN_DIR) + "/" + name; }

class Trace : public ::testing::Test {
 protected:
  traceresult_t Run(const tracescenario_t& scenario, int32_t workers = 1, bool keepdumps = false) {
    traceresult_t result;
    std::string error;
    EXPECT_TRUE(WT_RunScenario(scenario, dir.Path(), workers, keepdumps, result, error)) << error;
    return result;
  }
  void TearDown() override {
    // The next test starts from a world of its own.
    WT_ResetWorld({});
    for (bool& present : playeringame) present = false;
    gamescreen = GS_TITLEPAGE;
  }

  TTempDir dir;
};

// The runs over every scenario are suites of their own, so that each is a
// test process of its own and they run side by side.
using TraceRepeat = Trace;
using TraceWorkers = Trace;
using TraceSound = Trace;

int32_t LiveMobjs() {
  int32_t n = 0;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker) n++;
  return n;
}

// The first 120 tics of each scenario, hashes alone: a difference is named
// by its tic, and the named dumps, which would name its field, cost more than
// the runs. The whole scenarios repeat across worker counts and processes
// below.
constexpr int32_t REPEATTICS = 120;

TEST_F(TraceRepeat, EveryScenarioRepeatsItsHashesInOneProcess) {
  ASSERT_FALSE(WT_Scenarios().empty());
  for (const tracescenario_t& whole : WT_Scenarios()) {
    tracescenario_t scenario = whole;
    scenario.tics = std::min(whole.tics, REPEATTICS);
    const traceresult_t first = Run(scenario);
    EXPECT_GT(NumSectors, 0) << scenario.name;
    EXPECT_GT(LiveMobjs(), 0) << scenario.name;
    EXPECT_EQ(leveltime, scenario.tics);
    // The commands reached the ships: the first player's holds the script's
    // last one.
    tracescript_t script;
    std::string error;
    ASSERT_TRUE(WT_ParseScript(scenario.script, script, error)) << error;
    uint8_t got[TICCMDBYTES], want[TICCMDBYTES];
    D_WriteTiccmd(players[0].cmd, got);
    D_WriteTiccmd(script.CommandAt(0, scenario.tics - 1), want);
    EXPECT_EQ(std::string(got, got + TICCMDBYTES), std::string(want, want + TICCMDBYTES)) << scenario.name;
    const traceresult_t second = Run(scenario);
    ASSERT_EQ(first.hashes.size(), static_cast<size_t>(scenario.tics)) << scenario.name;
    EXPECT_EQ(WT_CompareTraces(first, second), "") << scenario.name;
    EXPECT_EQ(first.hashes, second.hashes);
    // Every tic leaves a world of its own (the level time alone sees to it).
    EXPECT_NE(first.start, first.hashes[0]);
    for (size_t i = 1; i < first.hashes.size(); i++) EXPECT_NE(first.hashes[i - 1], first.hashes[i]) << i;
  }
}

TEST_F(Trace, TheSpecialsSceneFindsTheSecretScrollsAndTurnsTheButtonBack) {
  const tracescenario_t* scenario = WT_FindScenario("specials");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  EXPECT_EQ(totalsecret, 1);
  EXPECT_EQ(Sectors[1].Special, 0x40) << "the secret is found, the damage stays";
  EXPECT_EQ(players[0].secretcount + players[1].secretcount, 1);
  EXPECT_EQ(Sides[Lines[0].sidenum[0]].TextureOffset, 150 * FRACUNIT);
  EXPECT_EQ(Sides[Lines[2].sidenum[0]].RowOffset, 300 * FRACUNIT);
  EXPECT_EQ(Sides[Lines[4].sidenum[0]].TextureOffset, -150 * FRACUNIT);
  EXPECT_EQ(Sides[Lines[5].sidenum[0]].MiddleTexture, 3);
  EXPECT_EQ(buttonlist[0].btimer, 0);
}

TEST_F(Trace, TheWeaponsSceneFiresAndFallsBack) {
  const tracescenario_t* scenario = WT_FindScenario("weapons");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // The cannons drain energy; the standard cannon's shells run out and the
  // torpedoes take over.
  const player_t& p = players[0];
  EXPECT_LT(p.energy + p.afterburner, 420);
  EXPECT_EQ(p.ammo[am_tarnoshell], 0);
  EXPECT_LT(p.ammo[am_tarnotorp], 40);
}

TEST_F(Trace, TheTriggersSceneFiresTheGridAndTheBrokenWall) {
  const tracescenario_t* scenario = WT_FindScenario("triggers");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // The wall broke and its trigger started action 1; the ship's start cell
  // started action 0.
  EXPECT_EQ(Lines[2].wallflags & 0xC00, 0u);
  EXPECT_EQ(TarnoActions[1].bytes[1], 1);
  EXPECT_EQ(TarnoActions[0].bytes[1], 1);
}

TEST_F(Trace, TheMapActionsSceneMovesTheCeilingAndRaisesTheForceFields) {
  const tracescenario_t* scenario = WT_FindScenario("mapactions");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // The ceiling's round trip is over; the blink and the glow go on.
  EXPECT_EQ(TarnoActions[0].bytes[34], 1);
  EXPECT_EQ(Sectors[0].CeilingHeight, 256 << 16);
  EXPECT_EQ(TarnoActions[1].bytes[34], 0);
  EXPECT_EQ(TarnoActions[2].bytes[34], 0);
  // Particles rise, and the force field kept the ship out.
  int32_t particles = 0;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    particles += t->function == P_MobjThinker && P_ThinkerMobj(t)->type == Info_GetMobjNumForName("MT_FORCEFIELD");
  EXPECT_GT(particles, 0);
  EXPECT_LT(players[0].mo->x, 256 << 16);
}

TEST_F(Trace, TheGameApiSceneSpawnsSteersAndWearsDownItsProbes) {
  const tracescenario_t* scenario = WT_FindScenario("gameapi");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // Four probes came from the warden's script, and the oldest has been worn
  // down since; each has drifted off the warden's line.
  std::vector<const mobj_t*> probes;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker && Info_GetMobjName(P_ThinkerMobj(t)->type) == "Probe")
      probes.push_back(P_ThinkerMobj(t));
  ASSERT_EQ(probes.size(), 4u);
  EXPECT_EQ(probes[0]->health, 10);
  for (const mobj_t* probe : probes) EXPECT_NE(probe->y, 128 * FRACUNIT);
}

TEST_F(Trace, TheLevelApiSceneWorksTheRightFloorAndTheLight) {
  const tracescenario_t* scenario = WT_FindScenario("levelapi");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // 30 script runs: 16 climbs from 24 to 40, a drop to 16, then 13 climbs.
  EXPECT_EQ(Sectors[1].FloorHeight, 29 * FRACUNIT);
  EXPECT_NE(Sectors[0].LightLevel + Sectors[1].LightLevel, 2 * 160);
  EXPECT_GT(Sectors[0].Gravity, FRACUNIT);
}

TEST_F(Trace, TheMonstersSceneWakesChasesAttacksAndKills) {
  const tracescenario_t* scenario = WT_FindScenario("monsters");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  int32_t monsters = 0, awake = 0, dead = 0;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    const mobj_t* mo = P_ThinkerMobj(t);
    if (!(mo->flags & MF_COUNTKILL) && !(mo->flags & MF_CORPSE)) continue;
    if (mo->player) continue;
    monsters++;
    awake += mo->state != mobjinfo[mo->type].SpawnState;
    dead += mo->health <= 0;
  }
  EXPECT_EQ(monsters, 8);
  EXPECT_EQ(awake, 8);
  EXPECT_GT(dead, 0);
  EXPECT_LT(players[0].health, 100) << "the ship was hit";
}

TEST_F(Trace, ThePlayerActionsSceneTeleportsFiresAndExplodes) {
  const tracescenario_t* scenario = WT_FindScenario("playeractions");
  ASSERT_NE(scenario, nullptr);
  Run(*scenario);
  // The teleport and both chains are done; the wall keeps firing.
  EXPECT_NE(TZ_ActionFinished(TarnoActions[0]), 0);
  EXPECT_EQ(TZ_ActionFinished(TarnoActions[1]), 0);
  EXPECT_NE(TZ_ActionFinished(TarnoActions[2]), 0);
  EXPECT_NE(TZ_ActionFinished(TarnoActions[3]), 0);
  EXPECT_EQ(GetLE32(TarnoActions[2].bytes + 40), 0) << "no bursts left";
  EXPECT_LT(players[0].health, 1000) << "the damaging chain hurt the ship";
}

// The capture device, the channels and the world's view of them.
void BeginSound(bool on) {
  M_ResetArgv();
  if (!on) M_AddParam("-nosound");
  I_SetAudioBackend(I_CaptureAudioBackend());
  I_InitSound();
  TCapturePrint quiet;
  S_Init(14, 8);
  P_InstallSoundView();
}

// Sound follows the world and never steers it: a run whose sounds are mixed
// after every tic hashes as one without sound.
TEST_F(TraceSound, SoundOnOrOffGivesTheSameHashes) {
  const auto run = [&](const tracescenario_t& scenario, void (*begin)()) {
    traceoptions_t options;
    std::string error;
    EXPECT_TRUE(WT_ScenarioOptions(scenario, dir.Path(), options, error)) << error;
    options.begin = begin;
    options.command = [](ticcmd_t&) {
      S_UpdateSounds(players[consoleplayer].mo);
      int16_t frames[2 * 1372];
      I_CaptureAudioFrames(frames, 1372);
    };
    traceresult_t result;
    EXPECT_TRUE(WT_RunTrace(options, result, error)) << error;
    I_ShutDownSound();
    return result;
  };
  for (const tracescenario_t& scenario : WT_Scenarios()) {
    const traceresult_t silent = run(scenario, [] { BeginSound(false); });
    const traceresult_t heard = run(scenario, [] { BeginSound(true); });
    EXPECT_EQ(WT_CompareTraces(silent, heard), "") << scenario.name;
  }
  I_SetAudioBackend(nullptr);
  S_WorldView = nullptr;
  M_ResetArgv();
}

// The program's output (without its error output when told), and its exit code.
std::string RunProgram(const std::string& arguments, int& status, bool errors = true) {
  const std::string command = std::string(MOX_BIN_DIR) + "/world_trace " + arguments + (errors ? " 2>&1" : " 2>/dev/null");
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

// One worker and eight give the same run, and another process with four
// prints its trace.
TEST_F(TraceWorkers, WorkerCountsAndProcessesGiveTheSameTrace) {
  for (const tracescenario_t& scenario : WT_Scenarios()) {
    const traceresult_t one = Run(scenario, 1);
    EXPECT_EQ(WT_CompareTraces(one, Run(scenario, 8)), "") << scenario.name;
    EXPECT_FALSE(usemultithread);
    int status = -1;
    // The world's warnings (sounds without data) go to the error output.
    const std::string other = RunProgram(std::string("-scenario ") + scenario.name + " -workers 4", status, false);
    EXPECT_EQ(status, 0) << other;
    EXPECT_EQ(WT_CompareTraceTexts(WT_TraceText(one), other), "") << scenario.name;
  }
}

// Saved into memory and loaded over the level set up again, at the start and
// at tic 140, the savegame scene goes on as the straight run, in the dump a
// load can give back; two loaded runs agree in the whole dump, also in
// another process with 8 workers.
TEST_F(Trace, ALoadedRunGoesOnAsTheStraightRun) {
  const tracescenario_t& scenario = *WT_FindScenario("savegame");
  traceoptions_t options;
  std::string error;
  ASSERT_TRUE(WT_ScenarioOptions(scenario, dir.Path(), options, error)) << error;
  options.loaddump = true;
  traceresult_t straight;
  ASSERT_TRUE(WT_RunTrace(options, straight, error)) << error;
  for (int32_t saveat : {0, 140}) {
    options.saveat = saveat;
    traceresult_t loaded;
    ASSERT_TRUE(WT_RunTrace(options, loaded, error)) << error;
    EXPECT_EQ(WT_CompareTraces(straight, loaded), "") << "saved at " << saveat;
  }
  // In the whole dump the loaded run has forgotten the ship's noise, and only
  // that: the sectors' sound reach and target, which a savegame does not hold.
  options.loaddump = false;
  options.keepdumps = true;
  options.saveat = -1;
  traceresult_t whole, wholeloaded;
  ASSERT_TRUE(WT_RunTrace(options, whole, error)) << error;
  options.saveat = 140;
  ASSERT_TRUE(WT_RunTrace(options, wholeloaded, error)) << error;
  const std::string parted = WT_CompareTraces(whole, wholeloaded);
  EXPECT_TRUE(parted.starts_with("tic 140: sector ") && parted.ends_with(".soundtraversed")) << parted;
  options.keepdumps = false;
  traceresult_t first;
  ASSERT_TRUE(WT_RunTrace(options, first, error)) << error;
  int status = -1;
  const std::string other = RunProgram("-scenario savegame -saveat 140 -workers 8", status, false);
  EXPECT_EQ(status, 0) << other;
  EXPECT_EQ(WT_CompareTraceTexts(WT_TraceText(first), other), "");
}

TEST_F(Trace, TheProgramTakesAWadAScriptAndATicCount) {
  const tracescenario_t& scenario = WT_Scenarios()[0];
  traceoptions_t options;
  std::string error;
  ASSERT_TRUE(WT_ScenarioOptions(scenario, dir.Path(), options, error)) << error;
  const std::string script = dir.File("moves.txt");
  std::ofstream(script) << "5 0 forwardmove=20\n3 2 angleturn=100\n";
  int status = -1;
  const std::string text =
      RunProgram("-wad " + options.wad + " -map " + options.map + " -tics 12 -script " + script, status);
  EXPECT_EQ(status, 0) << text;

  ASSERT_TRUE(WT_ParseScript("5 0 forwardmove=20\n3 2 angleturn=100\n", options.script, error));
  options.populate = nullptr;
  options.tics = 12;
  traceresult_t result;
  ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
  EXPECT_TRUE(playeringame[0] && playeringame[2] && !playeringame[1]);
  EXPECT_EQ(players[2].cmd.angleturn, 0);  // its run ended after tic 2
  EXPECT_EQ(WT_CompareTraceTexts(WT_TraceText(result), text), "");
}

// The level's music, a MUS score or a MIDI file on the synthesizer, still
// plays when the run ends: it goes before the synthesizer and the mixer, and
// the program ends with 0 after every tic.
TEST_F(Trace, TheProgramEndsWithTheLevelsMusicPlaying) {
  const TMapBuilder map = WT_Scenarios()[0].map();
  const std::vector<uint8_t> midi = midifix::MidiFile({{0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0}});
  const std::pair<const char*, std::vector<uint8_t>> songs[] = {{"mus", midifix::OneNoteScore()}, {"midi", midi}};
  for (const auto& [kind, song] : songs) {
    TWadWriter wad;
    map.Write(wad);
    wad.AddData("D_" + map.name, song.data(), static_cast<int32_t>(song.size()));
    const std::string path = dir.File(std::string(kind) + ".wad");
    ASSERT_TRUE(wad.SaveToFile(path));
    int status = -1;
    const std::string text = RunProgram("-wad " + path + " -map " + map.name + " -tics 5", status, false);
    EXPECT_EQ(status, 0) << kind;
    EXPECT_NE(text.find("\ntic 4 "), std::string::npos) << kind << ": " << text;
  }
}

TEST_F(Trace, TheProgramEndsWithFreedoomsMusicPlaying) {
  const std::string wad = "/usr/share/games/doom/freedoom1.wad";
  if (!std::ifstream(wad)) GTEST_SKIP() << wad << " is not installed";
  int status = -1;
  const std::string text = RunProgram("-wad " + wad + " -map E1M1 -tics 5", status, false);
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("\ntic 4 "), std::string::npos) << text;
}

TEST_F(Trace, TheProgramRefusesBadArguments) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "world_trace: give -scenario NAME, -wad FILE or -dat FILE\n"},
      {"-wad a.wad -dat b.dat", "world_trace: give -scenario NAME, -wad FILE or -dat FILE\n"},
      {"-scenario tworooms -archive MOX.pk3", "world_trace: -archive goes with -dat\n"},
      {"-scenario nosuch", "world_trace: no scenario nosuch\n"},
      {"-scenario tworooms -workers 0", "world_trace: -workers takes 1..64\n"},
      {"-scenario tworooms -tics", "world_trace: -tics needs a value\n"},
      {"-scenario tworooms -fast 1", "world_trace: unknown switch -fast\n"},
      {"-scenario tworooms -script /nonexistent/x.txt", "world_trace: can not read /nonexistent/x.txt\n"},
  };
  for (const auto& [arguments, message] : cases) {
    int status = -1;
    EXPECT_EQ(RunProgram(arguments, status), message) << arguments;
    EXPECT_EQ(status, 2) << arguments;
  }
}

TEST_F(Trace, ARunWithoutItsMapSaysSo) {
  traceoptions_t options;
  std::string error;
  ASSERT_TRUE(WT_ScenarioOptions(WT_Scenarios()[0], dir.Path(), options, error)) << error;
  traceresult_t result;
  options.map = "MAP01";
  EXPECT_FALSE(WT_RunTrace(options, result, error));
  EXPECT_EQ(error, "WT_RunTrace(): \"MAP01\" is no map name ExMy");
  options.map = "E2M3";
  EXPECT_FALSE(WT_RunTrace(options, result, error));
  EXPECT_EQ(error.substr(0, error.find('\n')), "WT_RunTrace(): no map E2M3 in " + options.wad);
  // The sample holds two levels of the first episode.
  options.dat = SampleFile("MOXSAMPLE.DAT");
  EXPECT_FALSE(WT_RunTrace(options, result, error));
  EXPECT_EQ(error.substr(0, error.find('\n')), "WT_RunTrace(): no map E2M3 in " + options.dat);
}

// A level of the sample data with the engine archive: the program reads them
// as a run in this process does, and the tic commands reach the ship.
TEST_F(Trace, TheProgramTakesAGameDataFileAndTheArchive) {
  traceoptions_t options;
  options.dat = SampleFile("MOXSAMPLE.DAT");
  options.archive = SampleFile("MOX.pk3");
  options.tics = 12;
  std::string error;
  ASSERT_TRUE(WT_ParseScript("12 0 forwardmove=40 angleturn=200\n", options.script, error));
  const std::string script = dir.File("fly.txt");
  std::ofstream(script) << "12 0 forwardmove=40 angleturn=200\n";
  int status = -1;
  const std::string text = RunProgram("-dat " + options.dat + " -archive " + options.archive +
                                          " -map E1M1 -tics 12 -script " + script,
                                      status, false);
  EXPECT_EQ(status, 0) << text;
  traceresult_t result;
  ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
  EXPECT_EQ(WT_CompareTraceTexts(WT_TraceText(result), text), "");
  EXPECT_NE(pakmanager, nullptr);
  EXPECT_GE(W_CheckNumForName("SNDINFO"), 0) << "the converted data's lumps";
  EXPECT_GE(W_CheckNumForName("STKEYS0"), 0) << "the archive's WAD";
  EXPECT_NE(players[0].mo->momx | players[0].mo->momy, 0);
}

// A run on the game data leaves nothing behind: the reset takes down the
// archive, the aliases, the state names and the patch values, and a scenario
// on its own map gives the hashes it gave before.
TEST_F(Trace, AGameDataRunLeavesTheNextRunAsItWas) {
  tracescenario_t tworooms = WT_Scenarios()[0];
  tworooms.tics = 40;
  const traceresult_t before = Run(tworooms);
  traceoptions_t sample;
  sample.dat = SampleFile("MOXSAMPLE.DAT");
  sample.archive = SampleFile("MOX.pk3");
  sample.tics = 2;
  traceresult_t result;
  std::string error;
  ASSERT_TRUE(WT_RunTrace(sample, result, error)) << error;
  ASSERT_NE(pakmanager, nullptr);
  EXPECT_GE(Info_NamedType(NT_PLASMA), 0);
  const int32_t sounds = S_SfxCount;
  EXPECT_NE(W_LumpAliasHook, nullptr);
  p_gravitywaveenergy = 7;  // as a patch would set it
  WT_ResetWorld({});
  EXPECT_EQ(pakmanager, nullptr);
  EXPECT_EQ(Info_NamedType(NT_PLASMA), -1);
  EXPECT_LT(S_SfxCount, sounds);
  EXPECT_EQ(W_LumpAliasHook, nullptr);
  EXPECT_EQ(p_gravitywaveenergy, 30);
  EXPECT_EQ(numlumps, 0);
  EXPECT_EQ(WT_CompareTraces(before, Run(tworooms)), "");
}

// A run that parts from the first at tic 7: the comparison names the tic and
// the field.
void PushFirstMobjAtTic7() {
  if (leveltime != 7) return;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker) {
      P_ThinkerMobj(t)->momx += 1;
      return;
    }
}
void PopulateAndDisturb() {
  WT_Scenarios()[0].populate();
  P_TickerSteps.RespawnQueuedItems = PushFirstMobjAtTic7;
}

TEST_F(Trace, AMismatchNamesTheFirstTicAndField) {
  tracescenario_t disturbed = WT_Scenarios()[0];
  disturbed.populate = PopulateAndDisturb;
  const traceresult_t plain = Run(WT_Scenarios()[0], 1, true);
  const traceresult_t other = Run(disturbed, 1, true);
  uint32_t key = 0;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing && !key; t = t->next)
    if (t->function == P_MobjThinker) key = P_ThinkerMobj(t)->key;
  EXPECT_EQ(WT_CompareTraces(plain, other), "tic 7: mobj 0 (key " + std::to_string(key) + ").momx");
  EXPECT_EQ(WT_CompareTraceTexts(WT_TraceText(plain), WT_TraceText(other)).substr(0, 8), "line 9: ");

  traceresult_t shorter = plain;
  shorter.hashes.pop_back();
  EXPECT_EQ(WT_CompareTraces(plain, shorter), "the traces end apart: 200 and 199 tics");
}

// Whatever a run left behind, the reset brings back the start of a run.
TEST_F(Trace, TheResetPutsTheWorldGlobalsBack) {
  Run(WT_Scenarios()[0]);
  P_Random();
  P_ExtRandom();
  P_SeededRandom();
  paused = menuactive = demoplayback = true;
  gamefreezed = 1;
  deathmatch = 2;
  P_TickerSteps.RunPlayer = nullptr;
  tracescript_t script;
  script.present[1] = true;
  script.seed = 42;
  WT_ResetWorld(script);
  EXPECT_EQ(leveltime, 0);
  EXPECT_EQ(P_RandomIndex(), 0);
  EXPECT_EQ(P_ExtRandomIndex(), 0);
  EXPECT_EQ(P_SeededRandomIndex(), 0);
  EXPECT_EQ(RandomSeed, 42);
  EXPECT_EQ(P_NewMobjKey(), 1u);
  EXPECT_EQ(ThinkerRing.next, &ThinkerRing);
  EXPECT_EQ(NumSectors, 0);
  EXPECT_FALSE(paused || menuactive || demoplayback);
  EXPECT_EQ(gamefreezed, 0);
  EXPECT_EQ(deathmatch, 0);
  EXPECT_EQ(gamescreen, GS_LEVEL);
  EXPECT_EQ(P_TickerSteps.RunPlayer, P_RunPlayer);
  EXPECT_TRUE(playeringame[1] && !playeringame[0]);
}

}  // namespace
