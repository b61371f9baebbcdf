// Any bytes as a compiled script: header, unit lines and verifier, then the
// main program within 100,000 steps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_units.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TPSKurnRuntimeClassImporter* importer = [] {
    PrintHook = fuzzquiet::Discard;
    PS_InitProcedureLists();
    return new TPSKurnRuntimeClassImporter();
  }();
  TKurnExec exec(*importer);
  exec.Exec.stepLimit = 100000;
  if (exec.LoadData(std::vector<uint8_t>(data, data + size))) exec.Exec.RunMain();
  return 0;
}
