// world_trace: runs one trace and prints the world hash after the set-up and
// after each tic, so that two runs (two processes, two machines, two worker
// counts) can be compared line by line.
//
//   world_trace -scenario tworooms [-workers N]
//   world_trace -wad FILE [-map E1M1] [-tics N] [-script FILE] [-workers N]
//   world_trace -dat FILE [-archive FILE] [-map E1M1] ...: a level of a game
//     data file with the engine archive's definitions, read as the game reads
//     them at start-up
//   ... [-saveat N]: the world is saved and loaded again after N tics
//   ... [-record FILE]: the game's demo recorder writes the commands played
//
// A recorded demo plays in both programs (-playdemo, -timedemo) on the same
// WAD; its playback starts the game's own way, so their world hashes
// (-worldhashes) are each other's, not this trace's.
//
// A scenario brings its map, objects, script and tic count; -tics and -script
// replace the last two. Exit code 0 after the trace, 2 for bad arguments or a
// run that could not start.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/g_demo.h"
#include "harness/wt_gamedata.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "resources/w_wad.h"
#include "sound/i_sound.h"
#include "sound/s_music.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 2;
}

bool ReadText(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return true;
}

bool ParseCount(const char* text, int32_t low, int32_t high, int32_t& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!end || *end || end == text || value < low || value > high) return false;
  out = static_cast<int32_t>(value);
  return true;
}

std::string recordname;

void StartRecording() {
  G_StartDemoRecording(recordname);
  G_BeginDemoRecording();
}

// The scenario's WAD folder goes whichever way the program ends.
struct TScratchFolder {
  std::string path;
  ~TScratchFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

// The level's music goes in order, as the game's shut-down takes it, while
// its synthesizer and the mixer are still there; then the game data and the
// lumps, as the in-process runs leave them.
struct TShutDown {
  ~TShutDown() {
    S_StopMusic();
    I_ShutDownMusic();
    WT_ShutDownGameData();
    W_ShutDown();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioname, wad, dat, archive, map = "E1M1", scriptpath;
  int32_t tics = -1, workers = 1, saveat = -1;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Fail("world_trace: " + arg + " needs a value");
    const char* value = argv[++i];
    if (arg == "-scenario") scenarioname = value;
    else if (arg == "-wad") wad = value;
    else if (arg == "-dat") dat = value;
    else if (arg == "-archive") archive = value;
    else if (arg == "-map") map = value;
    else if (arg == "-script") scriptpath = value;
    else if (arg == "-record") recordname = value;
    else if (arg == "-tics") {
      if (!ParseCount(value, 0, 10000000, tics)) return Fail("world_trace: -tics takes 0..10000000");
    } else if (arg == "-saveat") {
      if (!ParseCount(value, 0, 10000000, saveat)) return Fail("world_trace: -saveat takes 0..10000000");
    } else if (arg == "-workers") {
      if (!ParseCount(value, 1, 64, workers)) return Fail("world_trace: -workers takes 1..64");
    } else {
      return Fail("world_trace: unknown switch " + arg);
    }
  }
  if (!scenarioname.empty() + !wad.empty() + !dat.empty() != 1)
    return Fail("world_trace: give -scenario NAME, -wad FILE or -dat FILE");
  if (!archive.empty() && dat.empty()) return Fail("world_trace: -archive goes with -dat");

  traceoptions_t options;
  std::string error;
  TScratchFolder folder;
  if (!scenarioname.empty()) {
    const tracescenario_t* scenario = WT_FindScenario(scenarioname);
    if (!scenario) return Fail("world_trace: no scenario " + scenarioname);
    char pattern[] = "/tmp/world_trace.XXXXXX";
    if (!mkdtemp(pattern)) return Fail("world_trace: no temporary folder");
    folder.path = pattern;
    if (!WT_ScenarioOptions(*scenario, folder.path, options, error)) return Fail(error);
  } else {
    options.wad = wad;
    options.dat = dat;
    options.archive = archive;
    options.map = map;
  }
  if (!scriptpath.empty()) {
    std::string text;
    if (!ReadText(scriptpath, text)) return Fail("world_trace: can not read " + scriptpath);
    if (!WT_ParseScript(text, options.script, error)) return Fail(error);
  }
  if (tics >= 0) options.tics = tics;
  options.workers = workers;
  options.saveat = saveat;
  if (!recordname.empty()) {
    options.begin = StartRecording;
    options.command = G_WriteDemoTicCommand;
  }

  // Only the trace goes to the standard output; whatever the world prints
  // meanwhile goes to the error output.
  std::fflush(stdout);
  std::FILE* trace = fdopen(dup(STDOUT_FILENO), "w");
  if (!trace || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return Fail("world_trace: can not set the outputs apart");
  TShutDown shutdown;
  traceresult_t result;
  if (!WT_RunTrace(options, result, error)) return Fail(error);
  if (!recordname.empty() && !G_FinishDemoRecording()) return Fail("world_trace: can not write " + recordname);
  std::fputs(WT_TraceText(result).c_str(), trace);
  std::fclose(trace);
  return 0;
}
