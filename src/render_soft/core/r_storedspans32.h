// The stored 32-bit spans as the flat cache sees them: drawn before a flat
// slot they may point into is refilled. Nothing while spans are not stored.
#pragma once

void R_DrawStoredSpans32();
