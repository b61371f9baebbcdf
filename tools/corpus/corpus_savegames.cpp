// Savegame blocks of the savegame target's scene, each behind the four bytes
// that place it over the scene's own blocks (top bit: nothing after them):
// the scene as set up and after a while, stopped movers and a ceiling of a
// sector the map lacks, and a whole savegame file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_out.h"
#include "game/d_main.h"
#include "game/g_save.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "harness/wt_stoppedmovers.h"
#include "world/p_player.h"
#include "world/p_saveblocks.h"

namespace {

const std::string kWhole("\0\0\0\0", 4), kCut("\0\0\0\x80", 4);

// The scene run for the tics; false with a message when it could not.
bool RunScene(const std::string& folder, int32_t tics, void (*populate)() = nullptr) {
  traceoptions_t options;
  std::string error;
  if (WT_ScenarioOptions(*WT_FindScenario("savegame"), folder, options, error)) {
    options.tics = tics;
    if (populate) options.populate = populate;
    traceresult_t result;
    if (WT_RunTrace(options, result, error)) {
      // A load clears the messages: the seeds hold none.
      for (player_t& p : players) p.message[0] = '\0';
      return true;
    }
  }
  std::fprintf(stderr, "mox_corpus: savegame scene: %s\n", error.c_str());
  return false;
}

std::string Blocks() { return CO_Text(WT_SaveWorld()); }

// Where the first special's sector number lies in the blocks: after the
// blocks before the specials and the special's class byte, 16 bytes into a
// ceiling's record.
size_t FirstSpecialSector() {
  size_t at = 0;
  for (int32_t b = 0; b < SB_SPECIALS; b++) {
    TSaveWriter block;
    P_ArchiveBlock(static_cast<saveblock_t>(b), block);
    at += block.Bytes().size();
  }
  return at + 1 + 16;
}

}  // namespace

void CO_AddSavegames(TCorpusOut& out) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mox_corpus_savegame";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string dir = folder.string();
  std::string setup, whole, later, stopped, nosector;
  if (RunScene(dir, 0)) {
    setup = kWhole + Blocks();
    // The description's first bytes are the place of the blocks: none.
    savedescription = kWhole + "seed";
    const std::string file = (folder / "seed.sav").string();
    // A save asks the build's renderer to rebuild the view border.
    D_InstallBuild(D_SoftwareBuild);
    if (G_DoSaveGame(file)) whole = CO_ReadFile(file);
  }
  if (RunScene(dir, 140)) later = kCut + Blocks();
  if (RunScene(dir, 2, WT_StoppedMovers)) {
    stopped = nosector = kCut + Blocks();
    nosector[kCut.size() + FirstSpecialSector()] = 9;
  }
  out.Put("fuzz_savegame", "scene_setup", setup);
  out.Put("fuzz_savegame", "whole_file", whole);
  out.Put("fuzz_savegame", "scene_after_140_tics", later);
  out.Put("fuzz_savegame", "stopped_movers", stopped);
  out.Put("fuzz_savegame", "ceiling_of_no_sector", nosector);
  std::filesystem::remove_all(folder, error);
}
