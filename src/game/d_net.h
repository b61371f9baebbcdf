// The network game's start and end as the shut-down sees them.
#pragma once

// Sends the exit packets to the other nodes; nothing outside a network game.
void D_QuitNetGame();
// Frees the network communication block.
void I_ShutDownNetwork();
