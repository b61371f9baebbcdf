// Block operations with a vector fast path; each declines (false) when its
// path is off, so that the caller runs its own loop.
//
// The saturating add of one packed colour to a block of 32-bit texels, on the
// processor's byte-saturating vector add. It declines (false) when the vector
// path is switched off (usemmx) or the count is odd, so that the caller runs
// its own loop; the vector add touches every byte, zero texels and the top
// byte included.
#pragma once

#include <cstdint>

bool R_MMXAddColor32(uint32_t* texels, uint32_t colour, int32_t count);

// Halves count bytes in place where the processor reports 3DNow!
// (AMD3DNowEnabled): whole groups of 8 rounded up ((b + 1) >> 1), the
// remaining bytes rounded down.
bool R_MMXHalveBytes(uint8_t* buffer, int32_t count);
