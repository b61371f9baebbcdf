// Bytes as bytecode: through the verifier, then run within 100,000 steps.
#include <cstddef>
#include <cstdint>

#include "scripting/lang/pl_exec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPLExec exec;
  exec.RegisterNative("WRITELN", "s:v", [](TPLNativeCall&) { return true; });
  exec.stepLimit = 100000;
  if (exec.Load(data, size)) {
    exec.RunMain();
    for (size_t i = 0; i < exec.GlobalCount(); ++i) exec.Global(i);
  }
  return 0;
}
