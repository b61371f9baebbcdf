// Any bytes as a response file named by "@" among the parameters and as the
// default-parameter file "Tarno32.cmd": the response file's words take its
// place, the default file's words follow a marker, and the list stays whole:
// at most MAXARGS + 1 entries, each the upper case of what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_strings.h"
#include "fuzz_folder.h"
#include "fuzz_quiet.h"
#include "game/d_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzquiet::Discard;
  fuzzfolder::Make("fuzz_argfiles");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzfolder::Write("response.txt", bytes);
  fuzzfolder::Write("Tarno32.cmd", bytes);
  const std::string response = (fuzzfolder::Folder() / "response.txt").string();
  const std::string defaults = (fuzzfolder::Folder() / "Tarno32.cmd").string();
  M_ResetArgv();
  for (const std::string& word : {std::string("mox"), std::string("-file"), "@" + response, std::string("@missing"),
                                  std::string("-warp")})
    M_AddParam(word);
  D_ExpandResponseFiles();
  if (ArgCount < 1 || ArgCount > MAXARGS + 1) __builtin_trap();
  M_AddDefaultParams(false, defaults);
  if (ArgCount < 1 || ArgCount > MAXARGS + 1) __builtin_trap();
  for (int i = 0; i < ArgCount; i++)
    if (ArgList[i] != UpperCaseAscii(ArgOriginal[i])) __builtin_trap();
  const int file = M_FindParam("-file");
  if (file > 0 && M_HasParamValue(file) && ArgOriginal[file + 1].empty()) __builtin_trap();
  return 0;
}
