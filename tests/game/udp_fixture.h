// Real UDP sockets on loopback for the network driver's tests: scripted peer
// sockets, a free port, and a socket layer with a fake resolver whose create
// and bind only note what they were asked.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "game/i_netudp.h"
#include "game/platform/i_netsocket.h"
#include "game/net_fixture.h"

constexpr uint32_t LOOPBACK = 0x7F000001;
constexpr uint32_t LOOPBACK2 = 0x7F000002;

// A socket bound to a free port of the host, as another node sends from.
class TPeer {
 public:
  explicit TPeer(uint32_t host = LOOPBACK) {
    int32_t error = 0;
    socket_ = Posix().create(error);
    Posix().bind(socket_, {host, 0});
    port_ = Posix().boundport(socket_);
  }
  ~TPeer() { Posix().close(socket_); }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  uint16_t Port() const { return port_; }
  void Send(const std::vector<uint8_t>& bytes, uint16_t to) const {
    Posix().sendto(socket_, bytes.data(), static_cast<int32_t>(bytes.size()), {LOOPBACK, to});
  }
  // Every datagram waiting, with the port each came from.
  std::vector<std::vector<uint8_t>> Received(std::vector<uint16_t>* from = nullptr) const {
    std::vector<std::vector<uint8_t>> got;
    uint8_t buffer[512];
    TNetAddress sender;
    int32_t error = 0;
    for (int32_t length; (length = Posix().recvfrom(socket_, buffer, 512, sender, error)) >= 0;) {
      got.emplace_back(buffer, buffer + length);
      if (from) from->push_back(sender.port);
    }
    return got;
  }

  static const TNetSocket& Posix() { return *I_PosixNetSocket(); }

 private:
  int32_t socket_ = -1;
  uint16_t port_ = 0;
};

// The message of the fatal error the call ends in, "" when none.
inline std::string FatalOf(void (*run)()) {
  TCapturePrint quiet;
  try {
    run();
  } catch (const TFatalError& e) {
    return e.what();
  }
  return "";
}

// A port nobody holds a moment ago.
inline uint16_t FreePort() {
  TPeer probe;
  return probe.Port();
}

class TUdpTest : public TNetTest {
 protected:
  static inline TNetAddress boundto;
  static inline int32_t createerror = 0;

  // "localhost" and "far.example" resolve; nothing else does.
  static bool FakeResolve(const std::string& name, uint32_t& host) {
    if (name == "localhost") host = LOOPBACK;
    else if (name == "far.example") host = 0x0A000005;
    else return false;
    return true;
  }
  static int32_t FakeCreate(int32_t& error) {
    error = createerror;
    return createerror ? -1 : 7;
  }
  static bool FakeBind(int32_t, const TNetAddress& local) {
    boundto = local;
    return true;
  }
  static void FakeClose(int32_t) {}

  // The real socket layer with the fake resolver.
  static const TNetSocket* RealWithFakeNames() {
    static TNetSocket body = [] {
      TNetSocket b = *I_PosixNetSocket();
      b.resolve = FakeResolve;
      return b;
    }();
    return &body;
  }
  // No socket at all: create and bind are noted.
  static const TNetSocket* NoSockets() {
    static TNetSocket body = [] {
      TNetSocket b = *I_PosixNetSocket();
      b.resolve = FakeResolve;
      b.create = FakeCreate;
      b.bind = FakeBind;
      b.close = FakeClose;
      return b;
    }();
    return &body;
  }

  void SetUp() override {
    TNetTest::SetUp();
    boundto = {};
    createerror = 0;
    I_SetNetSocket(RealWithFakeNames());
  }

  // The words after "mox" split at blanks.
  static void Args(const std::string& words) {
    size_t at = 0;
    while (at < words.size()) {
      const size_t blank = words.find(' ', at);
      M_AddParam(words.substr(at, blank == std::string::npos ? std::string::npos : blank - at));
      if (blank == std::string::npos) break;
      at = blank + 1;
    }
  }

  // The driver started on the port with the -net words; every node and
  // player in the game, as after the start-up.
  static void StartNode(uint16_t port, const std::string& networds) {
    Args("-port " + std::to_string(port) + " -net " + networds);
    {
      TCapturePrint quiet;
      I_InitNetwork();
    }
    consoleplayer = kurncom->consoleplayer;
    for (int32_t i = 0; i < kurncom->numnodes; i++) nodeingame[i] = playeringame[i] = true;
  }
  static std::string PeerWords(const TPeer& peer) { return ".127.0.0.1 :" + std::to_string(peer.Port()); }
};
