// Arbitrary bytes as the GLGAMMA lump (the second lump, as the table reads
// only a lump after the first) loaded into the light table; every entry must
// come out a finite number.
#include <cmath>
#include <cstdlib>

#include "OPENGL/gl_lights.h"
#include "fuzz_lumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzzlumps::SetOneLump("FIRST", data, 0);
  fuzzlumps::AddLump("GLGAMMA", data, size);
  glx_ResetLightTable();
  glx_InitGamma();
  for (const auto& row : glx_LightTable)
    for (float entry : row)
      if (!std::isfinite(entry)) std::abort();
  return 0;
}
