#include "world/info.h"

// The tables come with their own unit; until then each step only exists.
void I_InitInfo(bool) {}
void Info_InitStateOwners() {}
void Info_CheckStates() {}
void Info_SaveActions() {}
void Info_InitRandom() {}
void Info_ShutDownRandom() {}
void Info_ShutDown() {}
