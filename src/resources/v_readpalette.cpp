#include "resources/v_readpalette.h"

#include "resources/w_wad.h"

namespace {

int32_t palettelump = -1;

}  // namespace

int32_t V_PaletteLumpNum() {
  // A rebuilt directory no longer holds the remembered number.
  if (palettelump < 0 || palettelump >= numlumps || W_GetNameForNum(palettelump) != UpperName8("PALETTE"))
    palettelump = W_GetNumForName("PALETTE");
  return palettelump;
}

uint8_t* V_CachePaletteLump(int32_t tag) {
  return static_cast<uint8_t*>(W_CacheLumpNum(V_PaletteLumpNum(), tag));
}
