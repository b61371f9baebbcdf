/*
 * Turns elapsed clock tics into local commands, exchanges them with the other nodes and files what
 * arrives into one ring per player. NetUpdate drives this: it fills localcmds, sends every node in
 * the game the span from sendfrom to maketic, then lets GetPackets drain HReceivePacket into
 * netcmds. The local player's commands take the same path, looped back in memory through node 0.
 * Sending and receiving share netbuffer, so its contents last only until the next packet call.
 * D_CheckNetGame has to run first, since it resets the state and marks the nodes in the game.
 */
#include "game/d_net.h"

#include <algorithm>
#include <cstring>

#include "Base/c_print.h"
#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_fileprint.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_ticks.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/i_main.h"
#include "resources/m_lebytes.h"

int32_t gametic = 0;
int32_t maketic = 0;
int32_t ticrepeat = 1;

ticcmd_t localcmds[BACKUPTICS];
ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];

bool nodeingame[MAXNETNODES];
bool remoteresend[MAXNETNODES];
// The next tic expected from each node: the ones below it are already stored, so it doubles as the
// retransmit point NetUpdate asks for.
int32_t receivedtics[MAXNETNODES];
int32_t sendfrom[MAXNETNODES];
int32_t resendwait[MAXNETNODES];
int32_t nodeforplayer[MAXPLAYERS];
// Starts as zeros, which would read as player 0 for every node; D_ResetNetState sets the -1
// entries and must run before packets are taken.
int32_t playerofnode[MAXNETNODES];

int32_t lastclock = 0;
int32_t slowdown = 0;

netpacket_t netbuffer;

namespace {

// Counted in packets from the node, not in tics: after one resend, GetPackets ignores the node's
// further requests until ten more packets have come.
constexpr int32_t RESENDWAIT = 10;

// The loop-back store of node 0.
uint8_t reboundstore[NETBUFFERSIZE];
// The store has one slot, so a second send to node 0 before a receive replaces the first packet.
bool reboundpacket = false;
// The node the last received packet came from.
int32_t receivednode = -1;

// The second remainder keeps the index in range for negative tics, where % yields a negative
// result: -1 gives -1 + 12 = 11.
int32_t Ring(int32_t tic) { return ((tic % BACKUPTICS) + BACKUPTICS) % BACKUPTICS; }

bool DebugLog() { return devparm && debugfile; }

void LogBytes(const uint8_t* bytes, int32_t length) {
  std::string text;
  for (int32_t i = 0; i < length; i++) text += FormatText("%d ", bytes[i]);
  FilePrint(debugfile, text + "\r\n");
}

int32_t RealRetransmit() {
  return (netbuffer.checksum & NCMD_RETRANSMIT) ? ExpandTics(netbuffer.retransmitfrom) : -1;
}

// The first tic a send to a node can carry: the local ring holds the last 12
// built, and nothing past maketic exists. A retransmit-from byte names a tic
// up to 191 either side of maketic, and the ring moves on between the request
// and the send.
int32_t SendableFrom(int32_t tic) {
  // With maketic 30 the range is 18..30, so a request for tic 10 starts at 18. This keeps the
  // numtics of NetUpdate within 0..12, the most TakeDatagram accepts.
  return std::clamp(tic, std::max(maketic - BACKUPTICS, 0), maketic);
}

// D_QuitNetGame repeats its exit packets, so the nodeingame test lets only the first one act and
// the message appears once.
void PlayerLeft(int32_t netnode, int32_t netconsole) {
  if (!nodeingame[netnode]) return;
  nodeingame[netnode] = false;
  playeringame[netconsole] = false;
  G_SetConsoleMessage(FormatText("Player %d left the game", netconsole + 1));
  if (demorecording) G_CheckDemoStatus();
}

// A node speaks for the player of its first tic packet only, and no player
// has two nodes: nothing fills another player's ring.
bool OwnsPlayer(int32_t netnode, int32_t netconsole) {
  bool refused = playerofnode[netnode] >= 0 && playerofnode[netnode] != netconsole;
  for (int32_t node = 0; node < MAXNETNODES; node++)
    refused = refused || (node != netnode && playerofnode[node] == netconsole);
  if (refused && DebugLog())
    FilePrintf(debugfile, "player %d from node %d dropped\r\n", netconsole, netnode);
  return !refused;
}

// Stores only the part of a packet that is new, in tic order. With receivedtics at 20, a packet
// starting at 18 with 5 tics ends at 23: from is 2, and cmds[2..4] become tics 20 to 22.
void TakeCommands(int32_t netnode, int32_t netconsole, int32_t realstart, int32_t realend) {
  if (realend == receivedtics[netnode]) return;
  if (realend < receivedtics[netnode]) {
    if (DebugLog())
      FilePrintf(debugfile, "out of order packet (%d + %d)\r\n", realstart, netbuffer.numtics);
    return;
  }
  // A gap: nothing is stored, because the ring has to be filled without holes. The flag makes
  // NetUpdate ask for everything from receivedtics on.
  if (realstart > receivedtics[netnode]) {
    if (DebugLog())
      FilePrintf(debugfile, "missed tics from %d (%d - %d)\r\n", netnode, realstart,
                 receivedtics[netnode]);
    remoteresend[netnode] = true;
    return;
  }
  remoteresend[netnode] = false;
  int32_t from = receivedtics[netnode] - realstart;
  while (receivedtics[netnode] < realend) {
    netcmds[netconsole][Ring(receivedtics[netnode])] = netbuffer.cmds[from++];
    receivedtics[netnode]++;
  }
}

// The driver's datagram into netbuffer when it is a whole packet of a node.
bool TakeDatagram() {
  // A driver names only the nodes of its table.
  if (kurncom->remotenode < 0 || kurncom->remotenode >= MAXNETNODES) return false;
  const uint8_t* bytes = kurncom->data;
  // The length test comes before bytes[7] is read, so a datagram too short for a header is dropped
  // without looking at its tic count.
  const int32_t length = kurncom->datalength;
  // numtics above 12 is dropped before the commands are read.
  if (length < NETHEADERSIZE || length > NETBUFFERSIZE || bytes[7] > BACKUPTICS ||
      length != NetPacketLength(bytes[7])) {
    if (DebugLog()) FilePrintf(debugfile, "bad packet length %d\r\n", length);
    return false;
  }
  const netpacket_t packet = NetPacketFromBytes(bytes);
  // The flags share the checksum's word, so they are masked off before comparing. netbuffer is
  // overwritten only after this test, and a damaged datagram leaves it as it was.
  if (NetbufferChecksum(bytes, length) != (packet.checksum & NCMD_CHECKSUM)) {
    if (DebugLog()) FilePrint(debugfile, "bad packet checksum\r\n");
    return false;
  }
  netbuffer = packet;
  receivednode = kurncom->remotenode;
  if (DebugLog()) {
    if (netbuffer.checksum & NCMD_SETUP) {
      FilePrint(debugfile, "setup packet\r\n");
    } else {
      FilePrintf(debugfile, "get %d = (%d + %d, R %d)[%d] ", kurncom->remotenode,
                 ExpandTics(netbuffer.starttic), netbuffer.numtics, RealRetransmit(), length);
      LogBytes(bytes, length);
    }
  }
  return true;
}

}  // namespace

// Takes the high bits from maketic and corrects for a low byte that wrapped. At maketic 260, low
// 250 differs by 246 and becomes 250; at maketic 250, low 3 differs by -247 and becomes 259.
int32_t ExpandTics(int32_t low) {
  const int32_t delta = low - (maketic & 0xFF);
  const int32_t tic = low + (maketic & ~0xFF);
  if (delta > 64) return tic - 256;
  if (delta < -64) return tic + 256;
  return tic;
}

// The length follows from netbuffer.numtics, so the caller sets that and the commands first. The
// flags are added after the checksum is computed and are not covered by it.
void HSendPacket(int32_t node, uint32_t flags) {
  const int32_t length = NetPacketLength(netbuffer.numtics);
  uint8_t bytes[NETBUFFERSIZE];
  NetPacketToBytes(netbuffer, bytes);
  // The checksum covers what follows its own four bytes.
  netbuffer.checksum = NetbufferChecksum(bytes, length) | flags;
  PutLE32(bytes, static_cast<int32_t>(netbuffer.checksum));
  if (node == 0) {
    std::memcpy(reboundstore, bytes, NETBUFFERSIZE);
    reboundpacket = true;
    return;
  }
  // Placed after the node 0 branch, so the loop-back still works while a demo plays and only real
  // transmission is skipped.
  if (demoplayback) return;
  if (!config_netgame || !kurncom) I_Error("HSendPacket(): Tried to transmit to another node");
  if (node >= MAXNETNODES) return;
  std::memcpy(kurncom->data, bytes, NETBUFFERSIZE);
  kurncom->command = CMD_SEND;
  kurncom->remotenode = static_cast<int16_t>(node);
  kurncom->datalength = static_cast<uint16_t>(length);
  if (DebugLog()) {
    FilePrintf(debugfile, "send (%d(starttic) + %d(numtics), R %d(realretrans)) [%d(datalength)] ",
               ExpandTics(netbuffer.starttic), netbuffer.numtics, RealRetransmit(), length);
    LogBytes(bytes, length);
  }
  I_NetCmd();
}

bool HReceivePacket() {
  // The looped-back packet is delivered before the driver is asked, and it is copied into the comm
  // block as if node 0 had sent it.
  if (reboundpacket) {
    netbuffer = NetPacketFromBytes(reboundstore);
    if (kurncom) {
      std::memcpy(kurncom->data, reboundstore, NETBUFFERSIZE);
      kurncom->remotenode = 0;
      kurncom->datalength = static_cast<uint16_t>(NetPacketLength(netbuffer.numtics));
    }
    reboundpacket = false;
    receivednode = 0;
    return true;
  }
  if (!config_netgame || demoplayback || !kurncom) return false;
  // A damaged datagram is passed over, not taken for the end of what waits.
  for (int32_t read = 0; read < MAXDROPSPERGET; read++) {
    kurncom->command = CMD_GET;
    I_NetCmd();
    // A remotenode of -1 after CMD_GET means that nothing is waiting.
    if (kurncom->remotenode == -1) return false;
    if (TakeDatagram()) return true;
  }
  return false;
}

void GetPackets() {
  while (HReceivePacket()) {
    if (netbuffer.checksum & NCMD_SETUP) continue;
    const int32_t netconsole = netbuffer.player & 0x7F;
    const int32_t netnode = receivednode;
    // The player byte can name 128 players; the rings hold four.
    if (netconsole >= MAXPLAYERS) continue;
    if (!OwnsPlayer(netnode, netconsole)) continue;
    const int32_t realstart = ExpandTics(netbuffer.starttic);
    const int32_t realend = realstart + netbuffer.numtics;

    // An exit is handled before the node is tied to a player below, so it never claims one.
    if (netbuffer.checksum & NCMD_EXIT) {
      PlayerLeft(netnode, netconsole);
      continue;
    }
    if (netbuffer.checksum & NCMD_KILL) I_Error("GetPackets(): Killed by network driver");
    nodeforplayer[netconsole] = netnode;
    playerofnode[netnode] = netconsole;

    // The counter also falls on packets without a request and can drop below zero; any value up to
    // 0 means that a new request is honoured.
    if (resendwait[netnode] <= 0 && (netbuffer.checksum & NCMD_RETRANSMIT)) {
      const int32_t from = ExpandTics(netbuffer.retransmitfrom);
      if (DebugLog()) FilePrintf(debugfile, "retransmit from %d\r\n", from);
      sendfrom[netnode] = SendableFrom(from);
      resendwait[netnode] = RESENDWAIT;
    } else {
      resendwait[netnode]--;
    }
    TakeCommands(netnode, netconsole, realstart, realend);
  }
}

void NetUpdate() {
  // Counts in commands rather than clock tics: with ticrepeat 2, clock 21 gives 10.
  const int32_t now = I_GetTics() / ticrepeat;
  int32_t newtics = now - lastclock;
  lastclock = now;
  if (newtics <= 0) {
    GetPackets();
    return;
  }
  // Works off the debt in slowdown: 3 new tics with a debt of 1 build 2 commands, while 1 new tic
  // with a debt of 4 builds none and leaves 3.
  if (newtics >= slowdown) {
    newtics -= slowdown;
    slowdown = 0;
  } else {
    slowdown -= newtics;
    newtics = 0;
  }

  netbuffer.player = static_cast<uint8_t>(consoleplayer);
  for (int32_t i = 0; i < newtics; i++) {
    I_StartTick();
    D_DispatchEvents();
    if (I_IsShuttingDown) return;
    // gametic counts tics and maketic counts commands, hence the division: with ticrepeat 2 and
    // gametic 20, building stops at maketic 15. The tics left over are lost, as lastclock has
    // already moved on.
    if (maketic - gametic / ticrepeat >= MAXTICSAHEAD) break;
    G_MakeTicCommand(localcmds[Ring(maketic)]);
    maketic++;
  }
  if (singletics) return;

  const int32_t numnodes = kurncom ? kurncom->numnodes : 1;
  for (int32_t node = 0; node < numnodes && node < MAXNETNODES; node++) {
    if (!nodeingame[node]) continue;
    const int32_t starttic = SendableFrom(sendfrom[node]);
    const int32_t numtics = maketic - starttic;
    // Starting extratic commands back makes the next packet repeat the latest ones, so a single
    // lost packet can be made good without a retransmit request.
    sendfrom[node] = maketic - (kurncom ? kurncom->extratic : 0);
    netbuffer.starttic = static_cast<uint8_t>(starttic);
    netbuffer.numtics = static_cast<uint8_t>(numtics);
    netbuffer.options = 0;
    for (int32_t j = 0; j < numtics; j++) netbuffer.cmds[j] = localcmds[Ring(starttic + j)];
    if (remoteresend[node]) {
      netbuffer.retransmitfrom = static_cast<uint8_t>(receivedtics[node]);
      HSendPacket(node, NCMD_RETRANSMIT);
    } else {
      netbuffer.retransmitfrom = 0;
      HSendPacket(node, 0);
    }
  }
  GetPackets();
}

// The reset comes first because it would wipe what the later steps set. Arbitration precedes the
// printout, since it can replace the start values shown there.
void D_CheckNetGame() {
  D_ResetNetState();
  I_InitNetwork();
  if (kurncom->id != KURNCOM_ID) I_Error("D_CheckNetGame(): Kurncom buffer invalid!");
  consoleplayer = kurncom->consoleplayer;
  displayplayer = consoleplayer;
  if (config_netgame) D_ArbitrateNetStart();
  ConsolePrintf(" startskill %d  deathmatch: %d  startmap: %d  startepisode: %d\r\n", startskill,
                deathmatch, startmap, startepisode);
  ticrepeat = kurncom->ticrepeat;
  for (int32_t i = 0; i < kurncom->numplayers && i < MAXPLAYERS; i++) playeringame[i] = true;
  for (int32_t i = 0; i < kurncom->numnodes && i < MAXNETNODES; i++) nodeingame[i] = true;
  ConsolePrintf(" player %d of %d (%d nodes)\r\n", consoleplayer + 1, kurncom->numplayers,
                kurncom->numnodes);
}

// Node 0 is this machine and gets no exit packet. With numtics 0 each packet is a bare header.
void D_QuitNetGame() {
  if (!config_netgame || !usergame || demoplayback || !kurncom) return;
  if (consoleplayer < 0 || consoleplayer >= MAXPLAYERS) return;
  netbuffer.player = static_cast<uint8_t>(consoleplayer);
  netbuffer.numtics = 0;
  // Four rounds: an exit packet lost on the way leaves a node waiting.
  for (int32_t round = 0; round < 4; round++) {
    if (round > 0) I_WaitMs(1);
    for (int32_t node = 1; node < kurncom->numnodes && node < MAXNETNODES; node++)
      if (nodeingame[node]) HSendPacket(node, NCMD_EXIT);
  }
}

void D_ResetNetState() {
  gametic = maketic = 0;
  ticrepeat = 1;
  std::memset(localcmds, 0, sizeof localcmds);
  std::memset(netcmds, 0, sizeof netcmds);
  for (int32_t i = 0; i < MAXNETNODES; i++) {
    nodeingame[i] = remoteresend[i] = false;
    receivedtics[i] = sendfrom[i] = resendwait[i] = 0;
  }
  for (int32_t& node : nodeforplayer) node = 0;
  // 0 is a valid player, so -1 marks a node that has not spoken yet.
  for (int32_t& player : playerofnode) player = -1;
  lastclock = slowdown = 0;
  netbuffer = {};
  reboundpacket = false;
  receivednode = -1;
}
