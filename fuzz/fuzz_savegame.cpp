// Arbitrary bytes as a savegame: the header through the game flow's parser,
// and the blocks after a header through the world's real checkers and
// readers over a fixed level (the savegame scene, set up): the level's own
// blocks with the input's bytes written over them at the offset its first
// four bytes give (the top bit cuts the blocks after them). The checkers
// take the level's counts from its map's lumps, as a load does, and never
// read outside the blocks; blocks they pass load whole: a reader that still
// stops through I_Error (which throws here) or strays from their walk ends
// the run.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "game/g_save.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "world/g_flowstate.h"
#include "world/p_saveblocks.h"
#include "world/p_player.h"
#include "world/p_saveg.h"
#include "world/p_setup.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Throw(const std::string& message) { throw TFuzzFatal(message); }

// The level's blocks as saved right after its set-up, and the players then:
// what a reader that changed the world is undone with. The level's set-up
// keeps much of a player, so a record a reader left behind would reach the
// next input's set-up.
std::vector<uint8_t> pristine;
std::vector<player_t> pristineplayers;

bool SetUp() {
  char folder[] = "/tmp/fuzz_savegame.XXXXXX";
  if (!mkdtemp(folder)) return false;
  traceoptions_t options;
  std::string error;
  if (!WT_ScenarioOptions(*WT_FindScenario("savegame"), folder, options, error)) return false;
  options.tics = 0;
  traceresult_t result;
  if (!WT_RunTrace(options, result, error)) {
    std::fprintf(stderr, "fuzz_savegame: %s\n", error.c_str());
    return false;
  }
  pristine = WT_SaveWorld();
  pristineplayers.assign(std::begin(players), std::end(players));
  return true;
}

// Every block's checker in order, as a load runs them; true when the bytes
// are whole.
bool CheckBlocks(TSaveReader& in) {
  const std::string map = P_GetMapName(gameepisode, gamemap);
  P_SetSaveGamePlayers(playeringame);
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++)
    if (!P_CheckBlock(static_cast<saveblock_t>(b), in, 205, map)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  static const bool ready = SetUp();
  if (!ready || size > (1 << 18)) return 0;

  savegameheader_t header;
  std::string version;
  if (G_ParseSaveGameHeader(data, size, header, version) == SAVE_OK) {
    if (header.description.size() > SAVESTRINGSIZE || header.leveltime >= (1 << 24)) __builtin_trap();
    if (header.version != 204 && header.version != 205) __builtin_trap();
  }

  if (size < 4) return 0;
  const uint32_t where = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | uint32_t{data[3]} << 24;
  const size_t offset = (where & 0x7FFFFFFF) % (pristine.size() + 1);
  std::vector<uint8_t> blocks = pristine;
  if (blocks.size() < offset + size - 4) blocks.resize(offset + size - 4);
  std::copy(data + 4, data + size, blocks.begin() + static_cast<std::ptrdiff_t>(offset));
  if (where & 0x80000000u) blocks.resize(offset + size - 4);
  // The bytes exactly: the sanitizer sees any read past them.
  const std::vector<uint8_t> bytes(blocks);
  TSaveReader check(bytes.data(), bytes.size());
  const bool whole = CheckBlocks(check);
  if (check.Pos() > bytes.size()) __builtin_trap();
  if (!whole) return 0;

  I_FatalHandler = Throw;
  TSaveReader in(bytes.data(), bytes.size());
  try {
    for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) P_UnArchiveBlock(static_cast<saveblock_t>(b), in, 205);
    // The readers walk what the checkers walked.
    if (in.Pos() != check.Pos() || in.Overrun()) __builtin_trap();
  } catch (const TFuzzFatal& fatal) {
    std::fprintf(stderr, "fuzz_savegame: checked blocks stopped the load: %s\n", fatal.what());
    __builtin_trap();
  }
  I_FatalHandler = nullptr;
  std::copy(pristineplayers.begin(), pristineplayers.end(), players);
  WT_LoadWorld(pristine);
  return 0;
}
