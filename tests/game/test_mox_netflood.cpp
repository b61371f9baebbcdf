// Two `mox` on one machine play on while other ports of their host flood
// them with forged tic, exit, set-up and retransmit packets and with junk:
// no node leaves, fails its consistency check or stops, and both record the
// same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/d_net.h"
#include "game/i_net.h"
#include "netgame_fixture.h"

namespace {

constexpr int32_t NODES = 2;
// The flood starts once both nodes have heard each other (their level time
// has moved) and lasts until both played this many tics.
constexpr int32_t STARTTICS = 10;
constexpr int32_t PLAYEDTICS = 80;
constexpr int32_t CLOCKTYPE = 30001;

std::string ClockLine(int32_t tics) { return "level time passed " + std::to_string(tics); }

std::string ClockDef() {
  auto line = [](int32_t tics) {
    return "  if LevelTime >= " + std::to_string(tics) + " then Writeln('" + ClockLine(tics) + "');\r\n";
  };
  return "SCRIPT NetClock\r\nbegin\r\n" + line(STARTTICS) + line(PLAYEDTICS) +
         "end.\r\nENDSCRIPT\r\nTHINKER NetClock " + std::to_string(CLOCKTYPE) + " SCRIPT NetClock INTERVAL 5\r\n";
}

const TNetSocket& Sockets() { return *I_PosixNetSocket(); }

// A forger: a socket on a free port of 127.0.0.1.
struct TSocket {
  TSocket() {
    int32_t error = 0;
    handle = Sockets().create(error);
    Sockets().bind(handle, {0x7F000001, 0});
  }
  ~TSocket() { Sockets().close(handle); }
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;
  void Send(const std::vector<uint8_t>& bytes, uint16_t to) const {
    Sockets().sendto(handle, bytes.data(), static_cast<int32_t>(bytes.size()), {0x7F000001, to});
  }
  int32_t handle = -1;
};

// A packet with the checksum a node would give it.
std::vector<uint8_t> Forged(uint32_t flags, int32_t retransmit, int32_t starttic, int32_t player,
                            int32_t numtics) {
  netpacket_t packet{};
  packet.retransmitfrom = static_cast<uint8_t>(retransmit);
  packet.starttic = static_cast<uint8_t>(starttic);
  packet.player = static_cast<uint8_t>(player);
  packet.numtics = static_cast<uint8_t>(numtics);
  for (int32_t i = 0; i < numtics; i++) {
    packet.cmds[i].forwardmove = 50;
    packet.cmds[i].angleturn = 0x800;
    packet.cmds[i].buttons = 1;
  }
  const int32_t length = NetPacketLength(numtics);
  uint8_t bytes[NETBUFFERSIZE];
  NetPacketToBytes(packet, bytes);
  packet.checksum = NetbufferChecksum(bytes, length) | flags;
  NetPacketToBytes(packet, bytes);
  return {bytes, bytes + length};
}

// The round'th datagram of the flood to the node that plays `victim`: it
// speaks for the other player.
std::vector<uint8_t> Hostile(int32_t round, int32_t victim) {
  const int32_t other = 1 - victim;
  const int32_t tic = round / 7 % 256;
  switch (round % 7) {
    case 0: return Forged(0, 0, tic, other, 1 + round % BACKUPTICS);
    case 1: return Forged(NCMD_EXIT, 0, tic, other, 0);
    case 2: return Forged(NCMD_RETRANSMIT, tic, tic, other, 1);
    case 3: return Forged(NCMD_SETUP, 0x0F | 0xC0, 0, NETGAMEVERSION, 0);
    case 4: return Forged(NCMD_KILL, 0, tic, other, 0);
    case 5: return std::vector<uint8_t>(static_cast<size_t>(1 + round % 250), static_cast<uint8_t>(round));
    default: {
      std::vector<uint8_t> damaged = Forged(0, 0, tic, other, 2);
      damaged[12] ^= 0x5A;
      return damaged;
    }
  }
}

class MoxNetFloodTest : public TMoxNetGameTest {
 protected:
  bool AllPassed(int32_t tics) const {
    for (int32_t node = 0; node < NODES; node++)
      if (Out(node).find(ClockLine(tics)) == std::string::npos) return false;
    return true;
  }
};

TEST_F(MoxNetFloodTest, TwoNodesPlayOnUnderAFloodFromOtherPorts) {
  TWadWriter wad;
  TMapBuilder map = TwoRoomsWithNode();
  map.things = {{64, 64, 0, 1, 7}, {192, 192, 0, 2, 7}, {128, 128, 0, CLOCKTYPE, 7}};
  map.Write(wad);
  wad.AddString("ACTORDEF", ClockDef());
  PaletteWad("net.wad", &wad);

  uint16_t ports[NODES];
  for (uint16_t& port : ports) port = FreePort();
  pid_t pids[NODES];
  for (int32_t node = 0; node < NODES; node++) {
    const std::string args = "-file net.wad -warp 1 1 -nodraw -dontsavedefaults -record net" +
                             std::to_string(node) + " -port " + std::to_string(ports[node]) + " -net " +
                             std::to_string(node + 1) + " .127.0.0.1 :" + std::to_string(ports[1 - node]) + " " +
                             HASHLOG;
    pids[node] = StartNode(node, args);
  }

  bool ended[NODES] = {};
  int status[NODES] = {};
  const bool started = WaitUntil(pids[0], [&] { return AllPassed(STARTTICS); }, 60, ended[0], status[0]);
  bool played = false;
  if (started) {
    TSocket forgers[3];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int32_t round = 0; !played && std::chrono::steady_clock::now() < deadline; round++) {
      for (int32_t node = 0; node < NODES; node++) forgers[round % 3].Send(Hostile(round, node), ports[node]);
      // A burst, then a look at the nodes' logs.
      if (round % 16 == 15) {
        played = AllPassed(PLAYEDTICS);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  if (played) kill(pids[0], SIGTERM);
  EndAll(NODES, pids, ended, status);
  ASSERT_TRUE(started) << Out(0) << Out(1);
  ASSERT_TRUE(played) << Out(0) << Out(1);

  ExpectNodeZeroQuitFirst(NODES, ended, status);
  // The only fatal error is the end of node 1's recording.
  for (int32_t node = 0; node < NODES; node++) {
    const std::string errors = ReadAll(Folder(node) + "/stderr.txt");
    EXPECT_EQ(errors.find("I_Error:"), errors.find("I_Error: G_CheckDemoStatus()")) << errors;
  }
  const std::vector<std::string> demos = CommonDemoTics(NODES);
  EXPECT_GE(demos[0].size() / (NODES * DEMOPLAYERBYTES), static_cast<size_t>(PLAYEDTICS));
  EXPECT_EQ(demos[1], demos[0]);
  ExpectTheSameWorldOnEveryNode(NODES, PLAYEDTICS);
}

}  // namespace
