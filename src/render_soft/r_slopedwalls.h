// Wall ranges of lines beside sloped floors or ceilings: the edges run from
// the planes' heights at one end of the range to the other.
#pragma once

#include <cstdint>

// The range start..stop (inclusive) of the current line.
void R_StoreSlopedWallRange(int32_t start, int32_t stop);
