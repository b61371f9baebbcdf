#include "game/st_stuff.h"

// No status bar pictures yet.
void ST_Init() {}
bool ST_Responder(const event_t&) { return false; }

void ST_Tick() {}
void ST_StartLevel() {}
void ST_UpdatePalette() {}
