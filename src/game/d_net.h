// The exchange of tic commands: counters, command rings, the per-node state,
// the packet path through the comm block, and the network game's start and
// end as the start-up and the shut-down see them.
#pragma once

#include <cstdint>

#include "Base/d_ticcmd.h"
#include "game/i_net.h"
#include "world/g_flowstate.h"

// Tics run since start-up.
extern int32_t gametic;
// Local commands built.
extern int32_t maketic;
// One command covers this many tics (1..9).
extern int32_t ticrepeat;
// At most this many commands are built beyond the last run tic.
constexpr int32_t MAXTICSAHEAD = 5;

// Indexed by maketic mod 12.
extern ticcmd_t localcmds[BACKUPTICS];
// Indexed by tic mod 12; the game reads a player's command from here.
extern ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];

extern bool nodeingame[MAXNETNODES];
// The node asked for commands again: the next packet to it sends the
// retransmit flag.
extern bool remoteresend[MAXNETNODES];
extern int32_t receivedtics[MAXNETNODES];
extern int32_t sendfrom[MAXNETNODES];
extern int32_t resendwait[MAXNETNODES];
extern int32_t nodeforplayer[MAXPLAYERS];

// The clock in tics div ticrepeat at the last NetUpdate.
extern int32_t lastclock;
// Tics to drop from the next count of new tics.
extern int32_t slowdown;

// The outgoing or last received packet.
extern netpacket_t netbuffer;

// The full tic nearest maketic whose low byte is `low`.
int32_t ExpandTics(int32_t low);

// Sends netbuffer to the node with the flags: node 0 loops back in memory.
void HSendPacket(int32_t node, uint32_t flags);
// The next packet into netbuffer; false when none came. Damaged datagrams
// before it are passed over, MAXDROPSPERGET at the most.
bool HReceivePacket();
// Takes every waiting packet into the player rings.
void GetPackets();
// Builds the commands of the tics that passed, sends them to every node in
// the game and reads what came.
void NetUpdate();

// The player each node's tic packets carry, learnt from its first one; -1
// until then.
extern int32_t playerofnode[MAXNETNODES];

// Sets up the nodes and players through the network driver (I_InitNetwork).
void D_CheckNetGame();
// Player 0 hands the game's options to the other nodes, which wait for them.
void D_ArbitrateNetStart();
// Two tics of waiting on the start-up console, the window and input; Escape,
// an abort in the start-up console or SIGTERM ends the program.
void D_CheckAbort();
// Sends the exit packets to the other nodes; nothing outside a network game.
void D_QuitNetGame();

// The version byte of the setup packet.
constexpr uint8_t NETGAMEVERSION = 205;
// Player 0's setup packet from the game's start values and options.
netpacket_t D_SetupPacket();
// A setup packet's start values and options become this node's; one with a
// skill or deathmatch mode out of range is refused with a warning (false).
bool D_TakeSetupPacket(const netpacket_t& packet);

// Tests only: every counter, ring and node back to the start; no loop-back
// packet waiting.
void D_ResetNetState();
