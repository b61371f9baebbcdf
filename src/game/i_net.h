// The network driver's side: the comm block shared with the game, the
// datagram's byte form and the routines that move it.
#pragma once

#include <cstdint>
#include <string>

#include "Base/d_ticcmd.h"

constexpr uint32_t KURNCOM_ID = 0x12345678;
constexpr int32_t MAXNETNODES = 8;
constexpr int32_t BACKUPTICS = 12;
constexpr int32_t NETBUFFERSIZE = 192;
constexpr int32_t NETHEADERSIZE = 12;
constexpr uint16_t DEFAULTNETPORT = 5029;

// Flags in the top four bits of the checksum word.
constexpr uint32_t NCMD_EXIT = 0x80000000;
constexpr uint32_t NCMD_RETRANSMIT = 0x40000000;
constexpr uint32_t NCMD_SETUP = 0x20000000;
constexpr uint32_t NCMD_KILL = 0x10000000;
constexpr uint32_t NCMD_CHECKSUM = 0x0FFFFFFF;

// Commands of the comm block.
constexpr uint16_t CMD_SEND = 1;
constexpr uint16_t CMD_GET = 2;

// Shared by the game and the driver; lives from I_InitNetwork to
// I_ShutDownNetwork.
struct kurncom_t {
  uint32_t id;
  uint16_t command;
  int16_t remotenode;  // -1 when no packet came
  uint16_t datalength;
  uint16_t numnodes;  // with the local node 0
  uint16_t ticrepeat;  // 1..9
  uint16_t extratic;   // 0 or 1
  uint16_t consoleplayer;
  uint16_t numplayers;
  uint8_t data[NETBUFFERSIZE];  // one datagram
};

// A datagram taken apart. Its byte form: checksum word, retransmit-from,
// start tic, player, numtics, options, then numtics commands of 15 bytes.
struct netpacket_t {
  uint32_t checksum;  // checksum in bits 0..27, NCMD_* flags above
  uint8_t retransmitfrom;
  uint8_t starttic;
  uint8_t player;
  uint8_t numtics;
  uint32_t options;
  ticcmd_t cmds[BACKUPTICS];
};

// numtics x 15 + 12.
int32_t NetPacketLength(int32_t numtics);
// The byte form of the packet, its checksum word included, into `out` (192
// bytes; what follows the packet is zeroed).
void NetPacketToBytes(const netpacket_t& packet, uint8_t* out);
// The packet of the bytes; numtics must be 0..12 and the commands present.
netpacket_t NetPacketFromBytes(const uint8_t* in);
// 0x01234567 plus the little-endian words from byte 4, length div 4 of them,
// low 28 bits; bytes at and past `length` count as 0.
uint32_t NetbufferChecksum(const uint8_t* bytes, int32_t length);

extern kurncom_t* kurncom;

// The driver's send and get routines; I_NetCmd runs them. Without a network
// driver none are installed.
using TNetRoutine = void (*)();
extern TNetRoutine netsend;
extern TNetRoutine netget;

// Allocates the comm block and reads -dup, -extratic and -port; without a
// network game one node and one player.
void I_InitNetwork();
// Stops the driver and frees the comm block.
void I_ShutDownNetwork();
// Command 1 sends, 2 gets; anything else is fatal.
void I_NetCmd();
// The view of this node turned for -left, -right or -back (or flags 2, 4, 8).
void I_SetViewAngleOffset(int32_t flags);

// The local port (-port).
extern uint16_t netport;
// A port word of the command line, 1..65535; anything else is fatal.
uint16_t I_ParsePort(const std::string& text);

// One read passes over at most this many dropped datagrams, so that a flood
// of them can not hold the game inside it.
constexpr int32_t MAXDROPSPERGET = 64;

// Starts the driver of a network game (-net): true when it set up the comm
// block; the UDP driver unless a test puts another in (null: one node).
using TNetDriverStart = bool (*)();
extern TNetDriverStart netdriverstart;
// Set by the driver's start: closes what it opened (I_ShutDownNetwork).
extern TNetRoutine netdriverstop;
