// The UDP network driver: the node address table and one non-blocking socket,
// bound to the local port, that sends and receives every datagram.
#pragma once

#include <cstdint>

#include "game/platform/i_netsocket.h"

// The default network driver start (netdriverstart): reads -net, fills the
// node table, opens the socket and installs PacketSend and PacketGet.
bool I_StartUDPNetwork();
// Closes the socket (I_ShutDownNetwork).
void I_StopUDPNetwork();

// Sends the comm block's data to its remote node; a datagram the system
// could not take now is lost (retransmits recover it).
void PacketSend();
// The next datagram of a node into the comm block; remote node -1 when none
// came. Dropped ones before it (unknown senders, a node's host from another
// port once the node spoke from its own, too long, the kill flag) are passed
// over, MAXDROPSPERGET at the most.
void PacketGet();

// The address of a node (node 0 is this one and has none).
const TNetAddress& I_NodeAddress(int32_t node);
// The bound socket's address: 127.0.0.1 when every node is on loopback.
TNetAddress I_LocalNetAddress();
