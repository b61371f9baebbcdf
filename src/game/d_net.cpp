// Single-player only until the network layer exists: nothing to send or free.
#include "game/d_net.h"

void D_CheckNetGame() {}
void D_QuitNetGame() {}
void I_ShutDownNetwork() {}
