// The game palette lump.
#pragma once

#include <cstdint>

// The lump "PALETTE", looked up once (its absence is fatal); that number is
// kept even when a later load adds another "PALETTE".
int32_t V_PaletteLumpNum();
// The zone copy of that lump, cached with `tag`.
uint8_t* V_CachePaletteLump(int32_t tag);
