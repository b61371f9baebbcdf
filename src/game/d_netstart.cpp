// The start of a network game: player 0 hands the options over, the other
// nodes wait for them; both can be aborted while they wait.
#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/g_texts.h"
#include "game/i_main.h"
#include "world/p_setup.h"

namespace {

// Bounds the reading in one pass, so that steady traffic cannot keep SendStartInfo from its abort
// check and from sending the setup again.
constexpr int32_t MAXANSWERSPERPASS = 10;
constexpr int32_t KEY_ESCAPE = 27;
// -altdeath.
constexpr int32_t MAXDEATHMATCH = 2;

// Options bits 0..3; the new-game seed rides in bits 8..15.
struct TNetOption {
  // The name under which M_KeepSavedValue is told about the option before a setup packet
  // overwrites it.
  const char* name;
  bool* value;
};
// The position in this table is the option's bit in the packet, so reordering the entries changes
// what other nodes read.
const TNetOption netoptions[] = {
    {"allowplayerjumps", &allowplayerjumps},
    {"spawnrandommonsters", &spawnrandommonsters},
    {"allowterrainsplashes", &allowterrainsplashes},
    {"majorbossdeathendskurn1level", &majorbossdeathendskurn1level},
};

// I_Error does not come back here, so the waiting message has to be hidden first.
[[noreturn]] void Abort() {
  I_HideNetWaitMessage();
  I_Error("D_CheckAbort(): Network game synchronization aborted.");
}

// Repeats the setup packet on every pass until each other node has answered, so a lost one needs
// no special handling. Listeners send no reply of their own: the first tic packets they send once
// started count as the answer. Those packets are consumed here without being stored.
void SendStartInfo() {
  // The level byte holds episodes 0..3 and maps 0..63.
  if (startepisode > 3 || startmap > 63)
    I_Error("D_ArbitrateNetStart(): E%dM%d can not be played in a network game", startepisode,
            startmap);
  // Every node plays with the seed player 0 draws.
  P_NewGameSeed();
  I_ShowNetWaitMessage("sending network start info...");
  bool answered[MAXNETNODES] = {};
  const int32_t numnodes = kurncom->numnodes < MAXNETNODES ? kurncom->numnodes : MAXNETNODES;
  auto waiting = [&] {
    for (int32_t player = 1; player < numnodes; player++)
      if (!answered[player]) return true;
    return false;
  };
  while (waiting()) {
    D_CheckAbort();
    for (int32_t node = 0; node < numnodes; node++) {
      netbuffer = D_SetupPacket();
      HSendPacket(node, NCMD_SETUP);
    }
    for (int32_t i = 0; i < MAXANSWERSPERPASS && HReceivePacket(); i++) {
      // The setup packet looped back through node 0 also arrives here; its player byte is the
      // version 205, which masks to 77 rather than to this player's number.
      const int32_t player = netbuffer.player & 0x7F;
      if (player < MAXNETNODES) answered[player] = true;
    }
  }
}

// A setup packet of another version ends the program, while one with refused values only keeps the
// node listening for the next.
void ListenForStartInfo() {
  I_ShowNetWaitMessage("listening for network start info...");
  for (;;) {
    D_CheckAbort();
    bool setup = false;
    // Tic packets of nodes already past their start are of no use yet.
    while (!setup && HReceivePacket()) setup = (netbuffer.checksum & NCMD_SETUP) != 0;
    if (!setup) continue;
    if (netbuffer.player != NETGAMEVERSION)
      I_Error("D_ArbitrateNetStart(): %s", G_Text(GT_S_ERR_DIF_NET));
    if (D_TakeSetupPacket(netbuffer)) return;
  }
}

}  // namespace

// Packs the start values into the fields of an ordinary packet. Skill 3 with nomonsters and
// deathmatch 1 gives 3 + 0x20 + 0x40 = 0x63 in retransmitfrom; episode 1, map 5 gives 0x45 in
// starttic. Only the seed's low byte travels. D_TakeSetupPacket unpacks the same layout, so both
// must change together.
netpacket_t D_SetupPacket() {
  netpacket_t packet{};
  packet.retransmitfrom = static_cast<uint8_t>((startskill & 15) | (nomonsters ? 0x20 : 0) |
                                               (respawnparm ? 0x10 : 0) | (deathmatch & 3) << 6);
  packet.starttic = static_cast<uint8_t>((startepisode & 3) << 6 | (startmap & 63));
  packet.player = NETGAMEVERSION;
  packet.numtics = 0;
  for (uint32_t bit = 0; bit < 4; bit++)
    if (*netoptions[bit].value) packet.options |= 1u << bit;
  packet.options |= static_cast<uint32_t>(RandomSeed & 0xFF) << 8;
  return packet;
}

// Both range checks come before the first assignment, so a refused packet changes nothing. The two
// mode bits can hold 3, which is refused.
bool D_TakeSetupPacket(const netpacket_t& packet) {
  const int32_t skill = packet.retransmitfrom & 15;
  const int32_t mode = packet.retransmitfrom >> 6;
  if (skill > sk_nightmare || mode > MAXDEATHMATCH) {
    I_Warning("D_ArbitrateNetStart(): Setup packet with skill %d and deathmatch %d refused\r\n",
              skill, mode);
    return false;
  }
  startskill = static_cast<uint8_t>(packet.retransmitfrom & 15);
  nomonsters = (packet.retransmitfrom & 0x20) != 0;
  respawnparm = (packet.retransmitfrom & 0x10) != 0;
  deathmatch = packet.retransmitfrom >> 6;
  startmap = packet.starttic & 63;
  startepisode = packet.starttic >> 6;
  for (uint32_t bit = 0; bit < 4; bit++) {
    // Called while the option still holds this node's own value; after the next line it holds
    // player 0's.
    M_KeepSavedValue(netoptions[bit].name);
    *netoptions[bit].value = (packet.options >> bit & 1) != 0;
  }
  RandomSeed = static_cast<int32_t>(packet.options >> 8 & 0xFF);
  return true;
}

void D_ArbitrateNetStart() {
  autostart = true;
  if (consoleplayer == 0) SendStartInfo();
  else ListenForStartInfo();
  I_HideNetWaitMessage();
}

// Also paces both waiting loops, as each call lasts about two tics. The quit signal is checked
// during the wait, but key events only after it, and the events taken from the queue here are
// discarded.
void D_CheckAbort() {
  const int32_t stop = I_GetTics() + 2;
  while (I_GetTics() < stop) {
    I_WaitMs(1);
    I_StartTick();
    I_ProcessWindowsMessages();
    I_PollStartUpConsole();
    if (I_TakeQuitSignal()) Abort();
  }
  I_StartTick();
  event_t ev;
  while (D_TakeEvent(ev))
    if (ev.type == ev_keydown && ev.data1 == KEY_ESCAPE) Abort();
}
