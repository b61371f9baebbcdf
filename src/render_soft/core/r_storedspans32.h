// The stored 32-bit spans as the flat cache sees them: drawn in order and the
// list emptied before a flat slot they may point into is refilled.
#pragma once

void R_DrawStoredSpans32();
