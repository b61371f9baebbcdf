#include "render_soft/core/r_storedspans32.h"

void R_DrawStoredSpans32() {}
