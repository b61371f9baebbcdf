/*
 * Replays a scripted level tic by tic and hashes the world after the set-up and after each tic, so
 * that two runs can be compared by their hashes. WT_RunScenario turns a scenario into options and
 * passes them to WT_RunTrace, which sets up the worker pools, resets the world, loads the data and
 * the map, and steps the ticker. The world lives in the engine's globals, so runs can not overlap
 * in one process. The reset stands at the start of a run, not at its end: the last world stays
 * readable until the next one. Saving and loading work on the same globals, also in the middle of
 * a run.
 */
#include "harness/wt_run.h"

#include <cstdio>
#include <sstream>

#include "Base/c_print.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "Base/m_randomcursors.h"
#include "Base/m_sha1.h"
#include "Base/m_stringlist.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "Base/z_zone.h"
#include "harness/wt_gamedata.h"
#include "harness/wt_scenarios.h"
#include "map_builder.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_random.h"
#include "world/p_level.h"
#include "world/p_levelinfo.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_saveblocks.h"
#include "world/p_saveg.h"
#include "world/p_setup.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_weapons.h"

namespace {

// WT_SaveWorld writes no version into its bytes, so the block readers are told this one. It has to
// fit the layout P_ArchiveBlock writes.
constexpr int32_t SAVEVERSION = 205;

// Whatever the set-up prints goes here, and into the error of a failed run.
std::string* setupprint = nullptr;
void SetupPrint(const std::string& text) {
  if (setupprint) *setupprint += text;
}

// Takes over PrintHook for its scope and puts the former hook back, also on an early return. The
// text must outlive the object. Do not nest two of them: the inner one's end clears `setupprint`,
// and the outer text would get nothing more.
class TQuietPrint {
 public:
  explicit TQuietPrint(std::string& text) : previous_(PrintHook) {
    setupprint = &text;
    PrintHook = SetupPrint;
  }
  ~TQuietPrint() {
    PrintHook = previous_;
    setupprint = nullptr;
  }

 private:
  TPrintHook previous_;
};

// The pools as a run wants them, and back afterwards.
class TWorkers {
 public:
  // The old pools stop first, and the processor count is set before MT_Init, which starts them
  // anew. With 1 worker no pool is started; with 4 the count is 4 and multithreading is on.
  explicit TWorkers(int32_t workers) : multithread_(usemultithread), wasready_(MT_PoolReady()) {
    if (wasready_) MT_ShutDown();
    I_SetProcessorCountForTests(workers);
    usemultithread = workers > 1;
    if (workers > 1) MT_Init();
  }
  ~TWorkers() {
    MT_ShutDown();
    I_SetProcessorCountForTests(0);
    usemultithread = multithread_;
    // Pools come back only if they ran before, and after the count and the flag are restored, so
    // that they start with the caller's settings.
    if (wasready_) MT_Init();
  }

 private:
  bool multithread_;
  bool wasready_;
};

bool ParseMapName(const std::string& name, int32_t& episode, int32_t& map) {
  char tail = 0;
  // The starred one-letter sets match E and M without being counted, so a good name gives exactly
  // 2. "E1M10" gives 1 and 10; "E1M1x" also fills `tail`, gives 3 and is refused; "MAP01" gives 0.
  return std::sscanf(name.c_str(), "%*1[Ee]%d%*1[Mm]%d%c", &episode, &map, &tail) == 2 && episode >= 0 && map >= 0;
}

void Record(const traceoptions_t& options, traceresult_t& result, std::string& hash) {
  TWorldDump dump(options.keepdumps, options.loaddump);
  P_DumpWorld(dump);
  hash = SHA1HexText(SHA1BufferText(dump.Bytes().data(), static_cast<int64_t>(dump.Bytes().size())));
  // Moved only after the hash is taken from its bytes. The set-up's dump comes first, so dumps[i +
  // 1] belongs to hashes[i].
  if (options.keepdumps) result.dumps.push_back(std::move(dump));
}

}  // namespace

std::vector<uint8_t> WT_SaveWorld() {
  TSaveWriter out;
  // No lengths or marks are put between the blocks here. WT_LoadWorld must read them in the same
  // order, each block starting where the one before it ended.
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) P_ArchiveBlock(static_cast<saveblock_t>(b), out);
  return out.Bytes();
}

void WT_LoadWorld(const std::vector<uint8_t>& bytes, bool restore) {
  // Taken before P_SetupLevel, which sets the level up afresh and may draw random numbers and hand
  // out keys.
  const randomcursors_t cursors = M_RandomCursors();
  const int32_t seed = RandomSeed, time = leveltime;
  const uint32_t keys = P_MobjKeyCounter();
  {
    std::string printed;
    TQuietPrint quiet(printed);
    P_SetupLevel(gameepisode, gamemap);
  }
  TSaveReader in(bytes.data(), bytes.size());
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) P_UnArchiveBlock(static_cast<saveblock_t>(b), in, SAVEVERSION);
  // The header's part.
  leveltime = time;
  if (!restore) return;
  M_SetRandomCursors(cursors);
  RandomSeed = seed;
  P_SetMobjKeyCounter(keys);
}

void WT_ResetWorld(const tracescript_t& script) {
  // The level and the tables go first: the zone starts empty.
  WT_ShutDownGameData();
  W_ShutDown();
  // The tables do not exist yet on the first run of a process, so there is nothing to shut down
  // then.
  if (states) {
    Info_ShutDownRandom();
    Info_ShutDown();
  }
  MObj_ShutDown();
  // Static zone records the reset of the zone would leave dangling.
  P_ClearLevelInfos();
  // Freed by tag first, so that the level's owner variables are cleared.
  Z_FreeTags(ZONE_LEVEL, 99);
  Z_Init();
  P_ClearLevelArrays();
  I_InitInfo(true);
  TZ_InitWeaponStates();
  MObj_Init();
  P_InitThinkers();
  P_ClearItemRespawnQueue();
  P_ResetMobjKeys();
  P_InitSaveGame();
  M_ResetRandom();
  // Comes after M_ResetRandom, so that the script's seed is the one that stands.
  RandomSeed = script.seed;
  P_TickerSteps = P_DefaultTickerSteps();
  P_MapThingSpawner = P_SpawnMapThing;
  CheckTouchedLine = nullptr;
  P_ConsoleActive = nullptr;

  // The globals are grouped by type, because one braced list can only hold pointers of one type. A
  // new global that a run can change belongs in the loop for its type, or its value leaks into the
  // next run.
  for (int32_t* value : {&leveltime, &consoleplayer, &deathmatch, &deathmatchstartcount, &totalkills, &totalitems,
                          &totalgamekills, &totalsecret, &PlayerBreathCursor})
    *value = 0;
  for (uint8_t* flag : {&gamefreezed, &tickerpaused}) *flag = 0;
  for (bool* flag : {&paused, &menuactive, &demoplayback, &demorecording, &config_netgame, &respawnmonsters})
    *flag = false;
  gameskill = sk_medium;
  gamescreen = GS_LEVEL;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    players[i] = {};
    playeringame[i] = script.present[i];
    playerstarts[i] = {};
  }
  for (mapthing_t& start : deathmatchstarts) start = {};
}

bool WT_RunTrace(const traceoptions_t& options, traceresult_t& result, std::string& error) {
  result = {};
  error.clear();
  int32_t episode, map;
  // Checked before the pools and the world are touched, so a bad name leaves the last world as it
  // was.
  if (!ParseMapName(options.map, episode, map)) {
    error = "WT_RunTrace(): \"" + options.map + "\" is no map name ExMy";
    return false;
  }
  TWorkers workers(options.workers);
  WT_ResetWorld(options.script);
  // A demo started in begin records the trace's level in its header.
  gameepisode = episode;
  gamemap = map;
  if (options.begin) options.begin();
  {
    std::string& printed = result.setup;
    TQuietPrint quiet(printed);
    const std::string& source = options.dat.empty() ? options.wad : options.dat;
    if (!options.dat.empty()) {
      if (!WT_LoadGameData(options.archive, options.dat, error)) {
        error += "\n" + printed;
        return false;
      }
    } else {
      TDStringList files;
      files.Add(options.wad);
      W_InitMultipleFiles(files);
    }
    // Also catches a WAD that gave no lumps, since the result of W_InitMultipleFiles is not looked
    // at in that branch.
    if (W_CheckNumForName(P_GetMapName(episode, map)) < 0) {
      error = "WT_RunTrace(): no map " + P_GetMapName(episode, map) + " in " + source + "\n" + printed;
      return false;
    }
    P_SetupLevel(episode, map);
    if (options.populate) options.populate();
  }
  Record(options, result, result.start);
  for (int32_t tic = 0; tic < options.tics; tic++) {
    // With `saveat` 10, tics 0 to 9 have run and tic 10 goes on from the loaded world. The -1
    // matches no tic, and neither does a value equal to `tics`, as the loop has ended by then.
    if (tic == options.saveat) WT_LoadWorld(WT_SaveWorld());
    for (int32_t i = 0; i < MAXPLAYERS; i++)
      if (playeringame[i]) {
        // Copied afresh from the script each tic, so what the command hook changed in one tic does
        // not carry over to the next.
        players[i].cmd = options.script.CommandAt(i, tic);
        if (options.command) options.command(players[i].cmd);
      }
    P_Ticker();
    if (options.frame) options.frame();
    // The new string is filled in place through a reference. Record must therefore not add to
    // `hashes` itself, which could move the strings.
    Record(options, result, result.hashes.emplace_back());
  }
  return true;
}

bool WT_ScenarioOptions(const tracescenario_t& scenario, const std::string& folder, traceoptions_t& options,
                        std::string& error) {
  if (!WT_ParseScript(scenario.script, options.script, error)) return false;
  options.tics = scenario.tics;
  options.populate = scenario.populate;
  // A sample level needs no `map` function and writes no file. The non-empty `dat` is what makes
  // WT_RunTrace take the game data path.
  if (scenario.samplelevel) {
    options.archive = std::string(MOX_SAMPLE_DIR) + "/MOX.pk3";
    options.dat = std::string(MOX_SAMPLE_DIR) + "/MOXSAMPLE.DAT";
    options.map = scenario.samplelevel;
    return true;
  }
  const TMapBuilder map = scenario.map();
  TWadWriter wad;
  map.Write(wad);
  // The file stays in the folder, because WT_RunTrace opens it later. Scenarios sharing a folder
  // need different names.
  options.wad = folder + "/" + scenario.name + ".wad";
  if (!wad.SaveToFile(options.wad)) {
    error = "WT_ScenarioOptions(): can not write " + options.wad;
    return false;
  }
  options.map = map.name;
  return true;
}

bool WT_RunScenario(const tracescenario_t& scenario, const std::string& folder, int32_t workers, bool keepdumps,
                    traceresult_t& result, std::string& error) {
  traceoptions_t options;
  if (!WT_ScenarioOptions(scenario, folder, options, error)) return false;
  options.workers = workers;
  options.keepdumps = keepdumps;
  return WT_RunTrace(options, result, error);
}

std::string WT_TraceText(const traceresult_t& result) {
  std::string text = "start " + result.start + "\n";
  for (size_t i = 0; i < result.hashes.size(); i++) text += "tic " + std::to_string(i) + " " + result.hashes[i] + "\n";
  return text;
}

std::string WT_CompareTraces(const traceresult_t& a, const traceresult_t& b) {
  // Fields can be named only if both runs kept all their dumps, one more than the hashes for the
  // set-up's.
  const bool dumps = a.dumps.size() == a.hashes.size() + 1 && b.dumps.size() == b.hashes.size() + 1;
  const size_t common = std::min(a.hashes.size(), b.hashes.size());
  // Index 0 is the set-up and i stands for tic i - 1. If hashes[4] is the first to differ, i is 5,
  // the text says "tic 4" and dumps[5] of both sides are compared.
  for (size_t i = 0; i <= common; i++) {
    const std::string& x = i == 0 ? a.start : a.hashes[i - 1];
    const std::string& y = i == 0 ? b.start : b.hashes[i - 1];
    if (x == y) continue;
    std::string where = i == 0 ? "set-up" : "tic " + std::to_string(i - 1);
    if (dumps) where += ": " + P_WorldDifference(a.dumps[i], b.dumps[i]);
    return where;
  }
  // Reached only when the common part agrees, so a real difference is reported before a difference
  // in length.
  if (a.hashes.size() != b.hashes.size())
    return "the traces end apart: " + std::to_string(a.hashes.size()) + " and " + std::to_string(b.hashes.size()) +
           " tics";
  return "";
}

std::string WT_CompareTraceTexts(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (int32_t line = 1;; line++) {
    const bool hx = static_cast<bool>(std::getline(x, lx));
    const bool hy = static_cast<bool>(std::getline(y, ly));
    if (!hx && !hy) return "";
    if (hx != hy || lx != ly)
      return "line " + std::to_string(line) + ": \"" + (hx ? lx : "(end)") + "\" against \"" + (hy ? ly : "(end)") + "\"";
  }
}
