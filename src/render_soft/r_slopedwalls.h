// Wall ranges of lines next to sloped planes; none drawn yet.
#pragma once

#include <cstdint>

void R_StoreSlopedWallRange(int32_t start, int32_t stop);
