// No devices until the input layer exists: nothing is read or posted.
#include "game/i_input.h"

void I_InitInput() {}
void I_ShutDownInput() {}
void I_PollInput() {}
void I_ActivateInput(bool) {}
bool I_GetCapsLock() { return false; }
