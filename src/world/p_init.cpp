#include "world/p_init.h"

// No switch or animation tables yet.
void P_Init() {}
void P_ShutDown() {}
