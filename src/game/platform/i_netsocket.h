// UDP datagrams over IPv4 behind one interface: a POSIX body, and whatever a
// test or fuzz target puts in its place. Addresses and ports are in host
// order (127.0.0.1 is 0x7F000001).
#pragma once

#include <cstdint>
#include <string>

struct TNetAddress {
  uint32_t host = 0;
  uint16_t port = 0;
};

struct TNetSocket {
  // The first IPv4 address of a host name; false when there is none.
  bool (*resolve)(const std::string& name, uint32_t& host);
  // A non-blocking UDP socket; -1 with the system's error code in `error`.
  int32_t (*create)(int32_t& error);
  // Binds to the host and port (port 0: any free one); false on failure.
  bool (*bind)(int32_t socket, const TNetAddress& local);
  // The port the socket is bound to, 0 when unbound.
  uint16_t (*boundport)(int32_t socket);
  void (*close)(int32_t socket);
  // 0 when sent, else the system's error code.
  int32_t (*sendto)(int32_t socket, const uint8_t* bytes, int32_t length, const TNetAddress& to);
  // The full length of the next datagram (more than `capacity` when it did
  // not fit; only `capacity` bytes are stored) and its sender; -1 with the
  // system's error code in `error` when none was read.
  int32_t (*recvfrom)(int32_t socket, uint8_t* buffer, int32_t capacity, TNetAddress& from,
                      int32_t& error);
};

const TNetSocket& I_NetSocket();
const TNetSocket* I_PosixNetSocket();
// Tests only: another body (null: the POSIX body again).
void I_SetNetSocket(const TNetSocket* body);
