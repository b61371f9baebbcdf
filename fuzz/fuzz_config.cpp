// Feeds arbitrary bytes to the configuration loader as "MOX.ini".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "fuzz_quiet.h"

namespace {

// One folder per process; the loader reads and may rewrite files there.
const std::string& ScratchFolder() {
  static const std::string name = [] {
    const std::string folder = "/tmp/fuzz_config." + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
  }();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 16)) return 0;
  std::ofstream(ScratchFolder() + "/MOX.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  I_SetWritableBaseFolder(ScratchFolder());
  M_ResetArgv();
  M_AddParam("mox");
  M_ResetConfigState();
  M_SetAllDefaults();
  C_ResetCmds();
  M_LoadDefaults();
  M_ResetConfigState();
  return 0;
}
