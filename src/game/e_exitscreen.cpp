#include "game/e_exitscreen.h"

#include "Base/i_system.h"

// No exit screen yet.
void E_ShutDown() {}
bool E_Responder(const event_t&) { return false; }
void E_Ticker() {}

void E_DrawEndScreen() {}

void G_StartEndScreen() { I_PostQuit(); }
