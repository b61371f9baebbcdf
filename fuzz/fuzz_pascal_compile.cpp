// Bytes as a script text: what compiles is verified, loaded and run within
// 100,000 steps, and its globals read as the host reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPLCompiler compiler;
  compiler.Declare("procedure Writeln(const s: string);");
  compiler.options.include = [](const std::string& name) { return name == "a" ? std::string("begin end;") : std::string(); };
  std::vector<uint8_t> code;
  if (!compiler.Compile(std::string(reinterpret_cast<const char*>(data), size), code)) return 0;
  TPLExec exec;
  exec.RegisterNative("WRITELN", "s:v", [](TPLNativeCall&) { return true; });
  exec.stepLimit = 100000;
  if (exec.Load(code)) {
    exec.RunMain();
    for (size_t i = 0; i < exec.GlobalCount(); ++i) exec.Global(i);
  }
  return 0;
}
