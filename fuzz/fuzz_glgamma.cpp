// Arbitrary bytes as the GLGAMMA lump (the second lump, as the table reads
// only a lump after the first) loaded into the light table; every entry must
// come out a finite number. It stays below 100 inputs a second: for a lump
// shorter than the table's 1,280 numbers the tokenizer warns of each missing
// number with a listing of the lines around it, as the reader asks of it.
#include <cmath>
#include <cstdlib>

#include "OPENGL/gl_lights.h"
#include "fuzz_lumps.h"

namespace {

// The target's own check, not code under test: it counts no coverage.
__attribute__((no_sanitize("coverage"))) bool EveryEntryFinite() {
  for (const auto& row : glx_LightTable)
    for (float entry : row)
      if (!std::isfinite(entry)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzzlumps::SetOneLump("FIRST", data, 0);
  fuzzlumps::AddLump("GLGAMMA", data, size);
  glx_ResetLightTable();
  glx_InitGamma();
  if (!EveryEntryFinite()) std::abort();
  return 0;
}
