#include "world/p_init.h"

#include "world/p_musinfo.h"

// No switch or animation tables yet.
void P_Init() { P_InitMusInfo(); }
void P_ShutDown() {}
