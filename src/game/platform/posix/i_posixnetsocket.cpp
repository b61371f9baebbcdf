/*
 * Implements the datagram interface with POSIX sockets. The functions fill one constant table,
 * posixbody, which I_NetSocket returns unless another body has been set. Host and port are swapped
 * to network order on the way into the system calls and back on the way out, so callers see host
 * order alone.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "game/platform/i_netsocket.h"

namespace {

const TNetSocket* current = nullptr;

sockaddr_in SocketAddress(const TNetAddress& address) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(address.host);
  in.sin_port = htons(address.port);
  return in;
}

bool Resolve(const std::string& name, uint32_t& host) {
  addrinfo hints{};
  // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  host = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

int32_t Create(int32_t& error) {
  const int s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s < 0) {
    error = errno;
    return -1;
  }
  const int flags = fcntl(s, F_GETFL, 0);
  // Adds the non-blocking bit to the flags already set rather than replacing them.
  if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) {
    // Saved before the close, which may overwrite errno.
    error = errno;
    ::close(s);
    return -1;
  }
  return s;
}

bool Bind(int32_t socket, const TNetAddress& local) {
  const sockaddr_in in = SocketAddress(local);
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0;
}

uint16_t BoundPort(int32_t socket) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  // A socket not yet bound reports port 0.
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&in), &size) != 0) return 0;
  return ntohs(in.sin_port);
}

void Close(int32_t socket) { ::close(socket); }

int32_t SendTo(int32_t socket, const uint8_t* bytes, int32_t length, const TNetAddress& to) {
  const sockaddr_in in = SocketAddress(to);
  if (::sendto(socket, bytes, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&in),
               sizeof in) < 0)
    return errno;
  return 0;
}

// With nothing waiting this returns -1 at once, with EAGAIN or EWOULDBLOCK in error. A result of 0
// is an empty datagram, not a closed connection. The sender is written only on success.
int32_t RecvFrom(int32_t socket, uint8_t* buffer, int32_t capacity, TNetAddress& from, int32_t& error) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  // MSG_TRUNC gives the datagram's real length, so a long one cannot pass as
  // a shorter valid packet.
  const ssize_t got = ::recvfrom(socket, buffer, static_cast<size_t>(capacity), MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&in), &size);
  if (got < 0) {
    error = errno;
    return -1;
  }
  from.host = ntohl(in.sin_addr.s_addr);
  from.port = ntohs(in.sin_port);
  return static_cast<int32_t>(got);
}

// The initialisers are positional and must keep the order of TNetSocket's fields.
const TNetSocket posixbody = {Resolve, Create, Bind, BoundPort, Close, SendTo, RecvFrom};

}  // namespace

const TNetSocket* I_PosixNetSocket() { return &posixbody; }

const TNetSocket& I_NetSocket() { return current ? *current : posixbody; }

// Keeps the pointer, not a copy, so the body must outlive its use.
void I_SetNetSocket(const TNetSocket* body) { current = body; }
