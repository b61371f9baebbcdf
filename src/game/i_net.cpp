/*
 * Converts packets to and from their byte form and runs the comm block through which the game and
 * a network driver exchange them. I_InitNetwork must come first: it allocates kurncom, then lets
 * the driver's start routine fill in nodes and players or sets up one local node. After that
 * I_NetCmd hands the command stored in kurncom to netsend or netget, until I_ShutDownNetwork frees
 * the block.
 */
#include "game/i_net.h"

#include <cstring>

#include "Base/c_print.h"
#include "Base/d_ticcmdbytes.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_numtext.h"
#include "game/i_netudp.h"
#include "render_soft/core/r_view.h"
#include "resources/m_lebytes.h"

kurncom_t* kurncom = nullptr;
TNetRoutine netsend = nullptr;
TNetRoutine netget = nullptr;
uint16_t netport = DEFAULTNETPORT;
TNetDriverStart netdriverstart = I_StartUDPNetwork;
TNetRoutine netdriverstop = nullptr;

namespace {

// The first character of the switch's value, 0 when absent or last.
char FirstCharOf(const char* name) {
  const int i = M_FindParam(name);
  if (!M_HasParamValue(i) || ArgList[i + 1].empty()) return 0;
  return ArgList[i + 1][0];
}

// Works on a single character: "-dup 3" gives 3, "-dup 12" gives 1, a letter gives 9, and an
// absent switch (0) gives 1.
int32_t TicRepeatOf(char c) {
  if (c > '9') return 9;
  if (c < '1') return 1;
  return c - '0';
}

}  // namespace

int32_t NetPacketLength(int32_t numtics) { return numtics * TICCMDBYTES + NETHEADERSIZE; }

void NetPacketToBytes(const netpacket_t& packet, uint8_t* out) {
  std::memset(out, 0, NETBUFFERSIZE);
  PutLE32(out, static_cast<int32_t>(packet.checksum));
  out[4] = packet.retransmitfrom;
  out[5] = packet.starttic;
  out[6] = packet.player;
  out[7] = packet.numtics;
  PutLE32(out + 8, static_cast<int32_t>(packet.options));
  // The count byte can say up to 255, but cmds holds 12, and 12 commands fill the 192 bytes
  // exactly (12 x 15 + 12).
  const int32_t numtics = packet.numtics <= BACKUPTICS ? packet.numtics : BACKUPTICS;
  for (int32_t i = 0; i < numtics; i++)
    D_WriteTiccmd(packet.cmds[i], out + NETHEADERSIZE + i * TICCMDBYTES);
}

netpacket_t NetPacketFromBytes(const uint8_t* in) {
  netpacket_t packet{};
  packet.checksum = static_cast<uint32_t>(GetLE32(in));
  packet.retransmitfrom = in[4];
  packet.starttic = in[5];
  packet.player = in[6];
  packet.numtics = in[7];
  packet.options = static_cast<uint32_t>(GetLE32(in + 8));
  const int32_t numtics = packet.numtics <= BACKUPTICS ? packet.numtics : BACKUPTICS;
  for (int32_t i = 0; i < numtics; i++)
    packet.cmds[i] = D_ReadTiccmd(in + NETHEADERSIZE + i * TICCMDBYTES);
  return packet;
}

uint32_t NetbufferChecksum(const uint8_t* bytes, int32_t length) {
  uint32_t c = 0x01234567;
  // The sum skips the checksum word, so its words end past the packet: 27 bytes give 6 words,
  // bytes 4 to 27, and byte 27 counts as 0.
  const int32_t words = length / 4;
  for (int32_t w = 0; w < words; w++) {
    uint8_t word[4] = {};
    for (int32_t b = 0; b < 4; b++) {
      const int32_t at = 4 + w * 4 + b;
      if (at < length && at < NETBUFFERSIZE) word[b] = bytes[at];
    }
    c += static_cast<uint32_t>(GetLE32(word));
  }
  return c & NCMD_CHECKSUM;
}

uint16_t I_ParsePort(const std::string& text) {
  // The length test runs before the conversions, keeping the number small; 65536 passes it and
  // fails the range.
  if (!IsDigitsText(text) || text.size() > 5 || TextToInt(text) < 1 || TextToInt(text) > 65535)
    I_Error("I_InitNetwork(): Bad port %s", text);
  return static_cast<uint16_t>(TextToInt(text));
}

void I_InitNetwork() {
  delete kurncom;
  kurncom = new kurncom_t{};
  kurncom->ticrepeat = static_cast<uint16_t>(TicRepeatOf(FirstCharOf("-dup")));
  if (M_FindParam("-extratic") > 0) kurncom->extratic = 1;
  netport = DEFAULTNETPORT;
  if (const int i = M_FindParam("-port"); M_HasParamValue(i)) {
    netport = I_ParsePort(ArgOriginal[i + 1]);
    ConsolePrintf("Using Port %d\r\n", netport);
  }
  I_SetViewAngleOffset(0);

  // A driver that returns true has already filled in the block; false falls back to one node.
  if (M_FindParam("-net") > 0 && netdriverstart && netdriverstart()) return;
  config_netgame = false;
  kurncom->id = KURNCOM_ID;
  kurncom->numplayers = 1;
  kurncom->numnodes = 1;
  kurncom->consoleplayer = 0;
}

void I_ShutDownNetwork() {
  if (netdriverstop) netdriverstop();
  netdriverstop = nullptr;
  delete kurncom;
  kurncom = nullptr;
}

void I_NetCmd() {
  if (kurncom->command == CMD_SEND) {
    if (netsend) netsend();
  } else if (kurncom->command == CMD_GET) {
    // Set before the call, so that with no driver installed the caller still sees that no packet
    // came.
    kurncom->remotenode = -1;
    if (netget) netget();
  } else {
    I_Error("I_NetCmd(): Bad net cmd: %d", kurncom->command);
  }
}

// The first match wins, left before right before back; with none the offset stays unchanged.
void I_SetViewAngleOffset(int32_t flags) {
  if (M_FindParam("-left") > 0 || (flags & 2)) R_SetViewAngleOffset(0x40000000);
  else if (M_FindParam("-right") > 0 || (flags & 4)) R_SetViewAngleOffset(0xC0000000);
  else if (M_FindParam("-back") > 0 || (flags & 8)) R_SetViewAngleOffset(0x80000000);
}
