#include "render_soft/r_storedspans.h"

void R_InitFlatsCache8() {}
void R_InitFlatsCache32() {}
void R_ShutDownFlatsCache8() {}
void R_ShutDownFlatsCache32() {}
