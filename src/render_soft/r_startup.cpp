#include "render_soft/r_startup.h"

// No renderer tables yet.
void R_Init() {}
void R_ShutDown() {}
void R_Ticker() {}
