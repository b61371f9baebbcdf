#include "render_soft/r_wallbatches.h"

void R_InitWallsCache8() {}
void R_InitWallsCache32() {}
void R_ShutDownWallsCache8() {}
void R_ShutDownWallsCache32() {}
