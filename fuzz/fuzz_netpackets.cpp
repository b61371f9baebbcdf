// Feeds arbitrary datagrams through a fake network driver into GetPackets:
// each record is a node byte, a length byte and that many bytes (at most
// the 192 of the buffer). Bit 6 of the node byte stamps a right checksum, so
// that packets get past the check. A packet that passes the checks must never index
// past the node or player tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "game/d_net.h"
#include "game/i_net.h"

namespace {

struct TFuzzFatal {};

void Discard(const std::string&) {}
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const uint8_t* input = nullptr;
size_t left = 0;

void Send() {}

void Get() {
  if (left < 2) return;
  const int32_t node = static_cast<int8_t>(input[0] & 0xBF);
  const bool stamp = input[0] & 0x40;
  const size_t length = std::min<size_t>(input[1], left - 2);
  const size_t copied = std::min<size_t>(length, NETBUFFERSIZE);
  std::memset(kurncom->data, 0, NETBUFFERSIZE);
  std::memcpy(kurncom->data, input + 2, copied);
  if (stamp && copied >= 4) {
    const uint32_t word = NetbufferChecksum(kurncom->data, static_cast<int32_t>(copied)) |
                          (kurncom->data[3] & 0xF0u) << 24;
    for (int i = 0; i < 4; i++) kurncom->data[i] = static_cast<uint8_t>(word >> (8 * i));
  }
  kurncom->remotenode = static_cast<int16_t>(node);
  kurncom->datalength = static_cast<uint16_t>(copied);
  input += 2 + length;
  left -= 2 + length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 16)) return 0;
  M_ResetArgv();
  M_AddParam("mox");
  D_ResetNetState();
  D_CheckNetGame();
  config_netgame = true;
  netsend = Send;
  netget = Get;
  kurncom->numnodes = MAXNETNODES;
  kurncom->numplayers = MAXPLAYERS;
  for (bool& in : nodeingame) in = true;
  for (bool& in : playeringame) in = true;
  // A maketic away from 0 so that tics expand both ways.
  maketic = size > 0 ? data[0] * 3 : 0;
  input = data;
  left = size;
  try {
    while (left >= 2) GetPackets();
  } catch (const TFuzzFatal&) {
  }
  config_netgame = false;
  I_ShutDownNetwork();
  return 0;
}
