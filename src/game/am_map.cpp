#include "game/am_map.h"

// No automap yet.
void AM_Init() {}
void AM_ShutDown() {}
bool AM_Responder(const event_t&) { return false; }
