#include "game/e_exitscreen.h"

// No exit screen yet.
void E_ShutDown() {}
bool E_Responder(const event_t&) { return false; }
void E_Ticker() {}

void E_DrawEndScreen() {}
