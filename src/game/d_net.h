// The network game's start and end as the shut-down sees them.
#pragma once

// Sets up the nodes of a network game; a single node until it exists.
void D_CheckNetGame();
// Sends the exit packets to the other nodes; nothing outside a network game.
void D_QuitNetGame();
// Frees the network communication block.
void I_ShutDownNetwork();
