// Feeds arbitrary bytes to the whole level set-up as the cached GWA file of a
// fixed small map (one square room with its own nodes and the first player's
// start): the reader, the loaders, the rebuild of a cache that does not load
// (no node builder here, so the map's own nodes then serve), the rest of the
// set-up and the player's spawn.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/i_tmpfiles.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/nd_glnodes.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "fuzz_mapwad.h"
#include "fuzz_quiet.h"

namespace {

using fuzzmap::TFuzzFatal;
using fuzzmap::ThrowFatal;

void WriteMap(const std::string& path) {
  TWadWriter wad;
  fuzzmap::WriteSquareMap(wad);
  if (!wad.SaveToFile(path)) std::abort();
}

std::string scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

// A folder of its own for the map, and as the writable folder for the node
// cache and the temporary files (the working folder stays, so a relative
// corpus folder still names the corpus), gone at exit; the tables and the map
// made once.
const std::string& MapFile() {
  static std::string path;
  if (!path.empty()) return path;
  char folder[] = "/tmp/fuzz_gwafile.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  scratch = folder;
  I_SetWritableBaseFolder(scratch);
  std::atexit(RemoveScratch);
  Z_Init();
  I_InitInfo(true);
  MObj_Init();
  ND_GLBSPProgram = "mox-fuzz-has-no-node-builder";
  path = std::string(folder) + "/E1M1.wad";
  WriteMap(path);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 20)) return 0;
  TDStringList files;
  files.Add(MapFile());
  W_InitMultipleFiles(files);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    players[i] = {};
    playeringame[i] = i == 0;
  }
  try {
    const std::string gwa = ND_GWAFilePath("E1M1");
    std::ofstream(gwa, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    P_SetupLevel(1, 1);
  } catch (const TFuzzFatal&) {
  }
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  I_ShutDownTempFiles();
  return 0;
}
