#include "game/am_map.h"

// No automap yet.
void AM_Init() {}
void AM_ShutDown() {}
bool AM_Responder(const event_t&) { return false; }

int32_t automapmode = 0;
void AM_Tick() {}
void AM_DrawMap() {}
void AM_Close() { automapmode = 0; }
