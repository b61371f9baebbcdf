// The 32-bit flat cache. Only the size code so far: the 32-bit drawers come
// later.
#pragma once

#include <cstdint>

// The size code of a flat lump: 0..5 for lengths 4096, 16384, 65536, 262144,
// 1048576 and 4194304; 0 for any other length.
uint8_t R_FlatSizeCode(int32_t length);
// Selects the flat for the 32-bit span drawers. Nothing yet.
void R_SelectFlat32(int32_t flat);
