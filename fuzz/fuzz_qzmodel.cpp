// Script-built and command-list models from any bytes. The first byte picks
// the reader: even, the rest is a model script compiled and run (within
// 100,000 steps) into a loader; odd, it is a ".DMX" command list. Every
// recorded frame (the first 16) is then replayed into a counter, with the
// nesting and command limits of a real draw. Warnings are expected; crashes, hangs and
// sanitizer reports are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "OPENGL/gl_mdlloader.h"
#include "OPENGL/gl_mdlscript.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool quiet = [] {
    PrintHook = fuzzquiet::Discard;
    mdl_steplimit = 100000;
    return true;
  }();
  (void)quiet;
  TQZModelLoader loader;
  if (data[0] % 2 == 0) {
    loader.RunScript(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    loader.LoadFromStream(stream);
  }
  int64_t issued = 0;
  for (int32_t i = 0; i < loader.framelist.Count() && i < 16; i++)
    loader.Replay(loader.framelist.Get(i), [&issued](const modelcommand_t&) { issued++; });
  return 0;
}
