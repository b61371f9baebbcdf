// Any bytes as the colour translation lumps after "CR_START": the input
// starts with a byte giving how many lumps follow the marker (at most one
// more than the tables) and their little-endian 16-bit lengths but the
// last's, which takes the rest. The tables are built, and every extension
// must be what its lump begins with, or identity for a missing or short one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "render_soft/core/r_translations.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrintHook = fuzzlumps::Discard;
  Z_Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  const int32_t count = data[0] % (NUMTRANSLATIONEXTENSIONS + 2);
  size_t at = 1 + 2 * static_cast<size_t>(count > 0 ? count - 1 : 0);
  if (size < at) return 0;
  W_ShutDown();
  fuzzlumps::AddLump("PLAYPAL", data, 0);
  fuzzlumps::AddLump("CR_START", data, 0);
  for (int32_t i = 0; i < count; i++) {
    const size_t want = i + 1 < count ? size_t{data[1 + 2 * i]} | size_t{data[2 + 2 * i]} << 8 : size - at;
    const size_t take = want < size - at ? want : size - at;
    fuzzlumps::AddLump("CR" + std::to_string(i), data + at, take);
    at += take;
  }
  W_InitLumpHash();
  R_InitTranslationsTables();
  for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS; i++) {
    const uint8_t* table = translationextensions + i * 256;
    const int32_t lump = 2 + i;
    if (lump < numlumps && W_LumpLength(lump) >= 256) {
      if (std::memcmp(table, W_CacheLumpNum(lump, ZONE_CACHE), 256) != 0) __builtin_trap();
    } else {
      for (int32_t c = 0; c < 256; c++)
        if (table[c] != c) __builtin_trap();
    }
  }
  Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
  W_ShutDown();
  return 0;
}
