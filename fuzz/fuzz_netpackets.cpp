// Feeds arbitrary datagrams to the packet path. The first byte picks the road
// (bits 0..1) and a maketic away from 0 (the rest), so that tics expand both
// ways; roads 0, 1 and 3 read them a tic at a time through NetUpdate, whose
// sends follow the retransmit requests that came:
// - road 0: a fake network driver hands records of a node byte, a length
//   byte and that many bytes (at most the 192 of the buffer).
//   Bit 6 of the node byte stamps a right checksum, so that packets get past
//   the check.
// - road 1: the UDP driver's own PacketGet reads the records through a fake
//   socket layer: a sender byte (bits 0..1: a known node, a known address on
//   another port, an unknown address; bits 2..3 the node; bit 6 the stamp), a
//   length byte (the datagram's length, up to 255) and the bytes.
// - road 2: road 1's records feed the listening start arbitration, ended by a
//   queued Escape once the records are used up.
// - road 3: road 1 as player 2.
// A packet that passes the checks must never index past the node or player
// tables.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/c_print.h"
#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "game/d_event.h"
#include "game/d_net.h"
#include "game/i_net.h"
#include "game/platform/i_netsocket.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal {};

[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const uint8_t* input = nullptr;
size_t left = 0;

void Stamp(uint8_t* bytes, size_t length) {
  if (length < 4) return;
  const uint32_t word = NetbufferChecksum(bytes, static_cast<int32_t>(length)) | (bytes[3] & 0xF0u) << 24;
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

void Send() {}

void Get() {
  if (left < 2) return;
  const int32_t node = static_cast<int8_t>(input[0] & 0xBF);
  const size_t length = std::min<size_t>(input[1], left - 2);
  const size_t copied = std::min<size_t>(length, NETBUFFERSIZE);
  std::memset(kurncom->data, 0, NETBUFFERSIZE);
  std::memcpy(kurncom->data, input + 2, copied);
  if (input[0] & 0x40) Stamp(kurncom->data, copied);
  kurncom->remotenode = static_cast<int16_t>(node);
  kurncom->datalength = static_cast<uint16_t>(copied);
  input += 2 + length;
  left -= 2 + length;
}

// The nodes of the driver's command line: two on loopback, one elsewhere.
constexpr uint32_t LOOPBACK = 0x7F000001;
const TNetAddress nodes[3] = {{LOOPBACK, 6001}, {LOOPBACK, 6002}, {0x0A000003, 5029}};

bool NoName(const std::string&, uint32_t&) { return false; }
int32_t Create(int32_t&) { return 3; }
bool Bind(int32_t, const TNetAddress&) { return true; }
uint16_t BoundPort(int32_t) { return 5029; }
void Close(int32_t) {}
int32_t SendTo(int32_t, const uint8_t*, int32_t, const TNetAddress&) { return 0; }

int32_t RecvFrom(int32_t, uint8_t* buffer, int32_t capacity, TNetAddress& from, int32_t& error) {
  if (left < 2) {
    // Nothing more will come: a person gives up waiting.
    D_QueueEvent({ev_keydown, 27, 0, 0});
    error = EAGAIN;
    return -1;
  }
  const uint8_t sender = input[0];
  from = nodes[(sender >> 2 & 3) % 3];
  if ((sender & 3) == 1) from.port = static_cast<uint16_t>(from.port + 1);
  if ((sender & 3) >= 2) from.host = 0x0A0000FE;
  const size_t length = input[1];
  const size_t present = std::min<size_t>(length, left - 2);
  const size_t copied = std::min<size_t>(present, static_cast<size_t>(capacity));
  std::memset(buffer, 0, static_cast<size_t>(capacity));
  std::memcpy(buffer, input + 2, copied);
  if (sender & 0x40) Stamp(buffer, copied);
  input += 2 + present;
  left -= 2 + present;
  return static_cast<int32_t>(length);
}

const TNetSocket fakesockets = {NoName, Create, Bind, BoundPort, Close, SendTo, RecvFrom};

void FakeDriver() {
  D_CheckNetGame();
  config_netgame = true;
  netsend = Send;
  netget = Get;
  kurncom->numnodes = MAXNETNODES;
  kurncom->numplayers = MAXPLAYERS;
  for (bool& in : nodeingame) in = true;
  for (bool& in : playeringame) in = true;
}

// The UDP driver on the fake sockets, as player `player` (1 or 2).
void UdpDriver(const char* player) {
  for (const char* word : {"-net", player, ".127.0.0.1", ":6001", ".127.0.0.1", ":6002", ".10.0.0.3"})
    M_AddParam(word);
  I_InitNetwork();
  consoleplayer = kurncom->consoleplayer;
  for (int32_t i = 0; i < kurncom->numnodes; i++) nodeingame[i] = playeringame[i] = true;
}

// One tic of the clock. Commands are never built (maketic stays ahead of
// gametic), so only the sends and reads run.
void Tic() {
  I_AdvanceFakeClock(1'000'000'000 / TICRATE + 1);
  NetUpdate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 16) || size == 0) return 0;
  setenv("MOX_HEADLESS", "1", 0);
  I_SetNetSocket(&fakesockets);
  I_SetFakeClockForTests(1'000'000'000);
  M_ResetArgv();
  M_AddParam("mox");
  D_ResetNetState();
  D_ResetEvents();
  const int32_t road = data[0] & 3;
  input = data + 1;
  left = size - 1;
  try {
    if (road == 0) FakeDriver();
    else UdpDriver(road == 1 ? "1" : "2");
    maketic = (data[0] >> 2) * 12 + MAXTICSAHEAD;
    if (road == 2) D_ArbitrateNetStart();
    else while (left >= 2) Tic();
  } catch (const TFuzzFatal&) {
  }
  config_netgame = false;
  I_ShutDownNetwork();
  D_ResetEvents();
  I_ResetClock();
  return 0;
}
