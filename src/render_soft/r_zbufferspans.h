// The range z-buffer's record of drawn plane spans; nothing is recorded
// until the range z-buffer exists.
#pragma once

#include <cstdint>

void R_AddZBufferSpan(int32_t y, int32_t x1, int32_t x2);
