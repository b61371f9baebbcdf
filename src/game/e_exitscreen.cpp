#include "game/e_exitscreen.h"

// No exit screen yet.
void E_ShutDown() {}
