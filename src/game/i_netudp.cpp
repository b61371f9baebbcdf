#include "game/i_netudp.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_numtext.h"
#include "game/i_net.h"
#include "resources/m_lebytes.h"
#include "world/g_flowstate.h"

namespace {

constexpr uint32_t LOOPBACKHOST = 0x7F000001;

TNetAddress nodeaddress[MAXNETNODES];
// A datagram came from the node's listed port.
bool heardonport[MAXNETNODES];
TNetAddress localaddress;
int32_t udpsocket = -1;

// A node's words on the command line: its address or name and its port.
struct TNodeWords {
  std::string name;
  bool hasport = false;
  std::string port;  // the port word without its ':'
};

// Dotted decimal a.b.c.d, each part 0..255.
bool ParseIPv4(const std::string& text, uint32_t& host) {
  uint32_t value = 0;
  size_t at = 0;
  for (int32_t part = 0; part < 4; part++) {
    const size_t dot = text.find('.', at);
    if ((part < 3) != (dot != std::string::npos)) return false;
    const std::string digits = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (!IsDigitsText(digits) || digits.size() > 3 || std::stoi(digits) > 255) return false;
    value = value << 8 | static_cast<uint32_t>(std::stoi(digits));
    at = dot + 1;
  }
  host = value;
  return true;
}

bool StartsWith(const std::string& word, char c) { return !word.empty() && word[0] == c; }

// The words from `first` up to the next switch.
std::vector<TNodeWords> NodeWords(int32_t first) {
  std::vector<TNodeWords> nodes;
  for (int32_t i = first; i < ArgCount && !StartsWith(ArgOriginal[i], '-'); i++) {
    // A port word with no node before it belongs to none.
    if (StartsWith(ArgOriginal[i], ':')) continue;
    TNodeWords node{ArgOriginal[i], false, {}};
    if (i + 1 < ArgCount && StartsWith(ArgOriginal[i + 1], ':')) {
      node.hasport = true;
      node.port = ArgOriginal[++i].substr(1);
    }
    nodes.push_back(node);
  }
  return nodes;
}

TNetAddress NodeAddress(int32_t number, const TNodeWords& words) {
  TNetAddress address;
  if (StartsWith(words.name, '.')) {
    const std::string text = words.name.substr(1);
    ConsolePrintf("Node number %d address %s\r\n", number, text);
    if (!ParseIPv4(text, address.host)) I_Error("gethostbyname(): couldn't find %s", text);
  } else {
    ConsolePrintf("Node number %d hostname %s\r\n", number, words.name);
    if (!I_NetSocket().resolve(words.name, address.host))
      I_Error("gethostbyname(): couldn't find %s", words.name);
  }
  address.port = netport;
  if (words.hasport) {
    ConsolePrintf("Node number %d port %s\r\n", number, words.port);
    address.port = I_ParsePort(words.port);
  }
  return address;
}

bool IsLoopback(uint32_t host) { return (host >> 24) == 127; }

void OpenSocket(int32_t numnodes) {
  bool loopback = true;
  for (int32_t node = 1; node < numnodes; node++) loopback = loopback && IsLoopback(nodeaddress[node].host);
  localaddress = {loopback ? LOOPBACKHOST : 0, netport};
  int32_t error = 0;
  udpsocket = I_NetSocket().create(error);
  if (udpsocket < 0) I_Error("UDPsocket(): Can't create socket: result = %d", error);
  if (!I_NetSocket().bind(udpsocket, localaddress)) I_Error("BindToLocalPort(): Failed.");
}

// Would block, interrupted, or the peer's port not open yet: the datagram is
// simply not there.
bool Transient(int32_t error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNREFUSED;
}

// By address and port, then by address alone (a peer sending from another
// port) until the node is heard from its listed port: after that, anyone else
// on its host could speak for it.
int32_t NodeOf(const TNetAddress& from) {
  const int32_t numnodes = kurncom->numnodes;
  for (int32_t node = 1; node < numnodes && node < MAXNETNODES; node++) {
    if (nodeaddress[node].host == from.host && nodeaddress[node].port == from.port) {
      heardonport[node] = true;
      return node;
    }
  }
  for (int32_t node = 1; node < numnodes && node < MAXNETNODES; node++)
    if (nodeaddress[node].host == from.host && !heardonport[node]) return node;
  return -1;
}

// The next datagram of a node into the comm block; false when it was dropped.
bool TakeDatagram(const uint8_t* buffer, int32_t length, const TNetAddress& from) {
  // Cut to the buffer, a long datagram could pass for a shorter packet.
  if (length > NETBUFFERSIZE) return false;
  const int32_t node = NodeOf(from);
  if (node < 0) return false;
  // No node sends the kill flag; one that claims it ends nothing.
  if (length >= 4 && (static_cast<uint32_t>(GetLE32(buffer)) & NCMD_KILL)) return false;
  std::memset(kurncom->data, 0, NETBUFFERSIZE);
  std::memcpy(kurncom->data, buffer, static_cast<size_t>(length));
  kurncom->remotenode = static_cast<int16_t>(node);
  kurncom->datalength = static_cast<uint16_t>(length);
  return true;
}

}  // namespace

bool I_StartUDPNetwork() {
  netsend = PacketSend;
  netget = PacketGet;
  netdriverstop = I_StopUDPNetwork;
  config_netgame = true;

  const int32_t p = M_FindParam("-net");
  const bool hasplayer = M_HasParamValue(p);
  const std::string playerword = hasplayer ? ArgOriginal[p + 1] : "";
  const int32_t console = playerword.empty() ? -1 : playerword[0] - '1';
  ConsolePrintf("console player number: %d\r\n", console);

  const std::vector<TNodeWords> words = NodeWords(hasplayer ? p + 2 : p + 1);
  const int32_t numnodes = static_cast<int32_t>(words.size()) + 1;
  // Every node is a player, and there are four player records.
  if (numnodes > MAXPLAYERS) I_Error("I_InitNetwork(): Too many nodes (%d), at most 4 players", numnodes);
  if (console < 0 || console >= numnodes)
    I_Error("I_InitNetwork(): Console player %s is not one of the %d players", playerword, numnodes);

  for (TNetAddress& address : nodeaddress) address = {};
  for (bool& heard : heardonport) heard = false;
  for (int32_t node = 1; node < numnodes; node++) nodeaddress[node] = NodeAddress(node, words[node - 1]);
  ConsolePrintf("Total number of players : %d\r\n", numnodes);
  kurncom->id = KURNCOM_ID;
  kurncom->numnodes = static_cast<uint16_t>(numnodes);
  kurncom->numplayers = static_cast<uint16_t>(numnodes);
  kurncom->consoleplayer = static_cast<uint16_t>(console);
  OpenSocket(numnodes);
  return true;
}

void I_StopUDPNetwork() {
  if (udpsocket >= 0) I_NetSocket().close(udpsocket);
  udpsocket = -1;
}

void PacketSend() {
  const int32_t node = kurncom->remotenode;
  if (udpsocket < 0 || node < 1 || node >= kurncom->numnodes || node >= MAXNETNODES) return;
  const int32_t length = kurncom->datalength < NETBUFFERSIZE ? kurncom->datalength : NETBUFFERSIZE;
  const int32_t error = I_NetSocket().sendto(udpsocket, kurncom->data, length, nodeaddress[node]);
  if (error == 0 || error == ENOBUFS || Transient(error)) return;
  I_Error("PacketSend(): sendto() failed.");
}

void PacketGet() {
  kurncom->remotenode = -1;
  if (udpsocket < 0) return;
  uint8_t buffer[NETBUFFERSIZE];
  // A dropped datagram is passed over, not taken for the end of what waits.
  for (int32_t read = 0; read < MAXDROPSPERGET; read++) {
    TNetAddress from;
    int32_t error = 0;
    const int32_t length = I_NetSocket().recvfrom(udpsocket, buffer, NETBUFFERSIZE, from, error);
    if (length < 0) {
      if (Transient(error)) return;
      I_Error("PacketGet(): Network error.");
    }
    if (TakeDatagram(buffer, length, from)) return;
  }
}

const TNetAddress& I_NodeAddress(int32_t node) { return nodeaddress[node]; }

TNetAddress I_LocalNetAddress() { return localaddress; }
