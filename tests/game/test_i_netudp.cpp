// The UDP driver: the -net words, the bound socket and what PacketGet and
// PacketSend make of datagrams and socket errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "game/udp_fixture.h"

namespace {

using NetSwitchTest = TUdpTest;
using PacketGetTest = TUdpTest;
using PacketSendTest = TUdpTest;

// Drives the network driver through three stages: reading the -net words and binding, taking
// datagrams in, and sending them out. The start-up tests swap in a socket table that opens
// nothing, so printed text, node addresses and fatal messages can be compared exactly. The receive
// and send tests use loopback sockets as peers, and StartNode must run before a datagram can be
// sent to the node's port. Nodes, tic counters and the socket table are globals, so the steps
// within one test build on each other.
TEST_F(NetSwitchTest, NodesAreNumberedInOrderWithTheirPorts) {
  I_SetNetSocket(NoSockets());
  Args("-port 5030 -net 2 .127.0.0.1 :5031 .127.0.0.1 :5032 .127.0.0.1");
  TCapturePrint out;
  I_InitNetwork();
  EXPECT_EQ(out.Text(),
            "Using Port 5030\r\n"
            "console player number: 1\r\n"
            "Node number 1 address 127.0.0.1\r\n"
            "Node number 1 port 5031\r\n"
            "Node number 2 address 127.0.0.1\r\n"
            "Node number 2 port 5032\r\n"
            "Node number 3 address 127.0.0.1\r\n"
            "Total number of players : 4\r\n");
  EXPECT_TRUE(config_netgame);
  EXPECT_EQ(kurncom->id, KURNCOM_ID);
  EXPECT_EQ(kurncom->consoleplayer, 1);
  EXPECT_EQ(kurncom->numnodes, 4);
  EXPECT_EQ(kurncom->numplayers, 4);
  // Index 0 is a filler because node 0 gets no address here. Node 3 has no port word after its
  // address, so it is expected on 5030, the port given with -port.
  const uint16_t ports[] = {0, 5031, 5032, 5030};
  for (int32_t node = 1; node < 4; node++) {
    EXPECT_EQ(I_NodeAddress(node).host, LOOPBACK) << node;
    EXPECT_EQ(I_NodeAddress(node).port, ports[node]) << node;
  }
}

TEST_F(NetSwitchTest, HostNamesResolveAndTheListEndsAtTheNextSwitch) {
  I_SetNetSocket(NoSockets());
  // A word with a leading dot is a numeric address; the others go through name lookup. The list
  // stops at -nodraw, so .10.0.0.9 is not a node and the count is 3: this machine and two names.
  Args("-net 1 localhost far.example :6000 -nodraw .10.0.0.9");
  TCapturePrint out;
  I_InitNetwork();
  EXPECT_EQ(out.Text(),
            "console player number: 0\r\n"
            "Node number 1 hostname localhost\r\n"
            "Node number 2 hostname far.example\r\n"
            "Node number 2 port 6000\r\n"
            "Total number of players : 3\r\n");
  EXPECT_EQ(I_NodeAddress(1).host, LOOPBACK);
  EXPECT_EQ(I_NodeAddress(1).port, DEFAULTNETPORT);
  EXPECT_EQ(I_NodeAddress(2).host, 0x0A000005u);
  EXPECT_EQ(kurncom->numnodes, 3);
}

// Only loopback nodes: the socket is not reachable from other machines.
TEST_F(NetSwitchTest, TheSocketBindsLoopbackWhenEveryNodeIsOnIt) {
  struct {
    const char* words;
    uint32_t host;
  } cases[] = {
      {"1", LOOPBACK},
      {"1 .127.0.0.5 localhost", LOOPBACK},
      {"2 .127.0.0.1 .192.168.1.21", 0},
      {"1 far.example", 0},
  };
  I_SetNetSocket(NoSockets());
  for (const auto& c : cases) {
    // The argument list is global and Args adds to it, so it is emptied before each case;
    // otherwise the words of the previous case would still be there.
    M_ResetArgv();
    M_AddParam("mox");
    Args(std::string("-port 5040 -net ") + c.words);
    {
      TCapturePrint quiet;
      I_InitNetwork();
    }
    EXPECT_EQ(boundto.host, c.host) << c.words;
    EXPECT_EQ(boundto.port, 5040) << c.words;
  }
}

TEST_F(NetSwitchTest, BadWordsAreFatal) {
  // The player number must lie between 1 and the number of players, which is the listed nodes plus
  // this machine: one address makes 2, so 0 is refused. Ports run from 1 to 65535. A dotted
  // address needs four parts that each fit in a byte, and the message names it without its leading
  // dot.
  struct {
    const char* words;
    const char* message;
  } cases[] = {
      {"0 .127.0.0.1", "I_InitNetwork(): Console player 0 is not one of the 2 players"},
      {"5 .1.2.3.4 .1.2.3.5 .1.2.3.6", "I_InitNetwork(): Console player 5 is not one of the 4 players"},
      {"x", "I_InitNetwork(): Console player x is not one of the 1 players"},
      {"1 .1.1.1.1 .1.1.1.2 .1.1.1.3 .1.1.1.4", "I_InitNetwork(): Too many nodes (5), at most 4 players"},
      {"1 .1.1.1.1 .1.1.1.2 .1.1.1.3 .1.1.1.4 .1.1.1.5 .1.1.1.6 .1.1.1.7 .1.1.1.8 .1.1.1.9",
       "I_InitNetwork(): Too many nodes (10), at most 4 players"},
      {"1 .127.0.0.1 :0", "I_InitNetwork(): Bad port 0"},
      {"1 .127.0.0.1 :65536", "I_InitNetwork(): Bad port 65536"},
      {"1 .127.0.0.1 :x", "I_InitNetwork(): Bad port x"},
      {"1 .127.0.0.1 :", "I_InitNetwork(): Bad port "},
      {"1 nowhere", "gethostbyname(): couldn't find nowhere"},
      {"1 .300.1.1.1", "gethostbyname(): couldn't find 300.1.1.1"},
      {"1 .1.2.3", "gethostbyname(): couldn't find 1.2.3"},
      {"1 .1.2.3.4.5", "gethostbyname(): couldn't find 1.2.3.4.5"},
      {"1 .1..3.4", "gethostbyname(): couldn't find 1..3.4"},
  };
  I_SetNetSocket(NoSockets());
  for (const auto& c : cases) {
    M_ResetArgv();
    M_AddParam("mox");
    Args(std::string("-net ") + c.words);
    EXPECT_EQ(FatalOf(I_InitNetwork), c.message) << c.words;
  }
}

// Covers both ways of failing at start-up: creating the socket, through a forced error code, and
// binding it, through a port that is really in use. The second needs real sockets, hence the
// change of table halfway.
TEST_F(NetSwitchTest, SocketFailuresAreFatal) {
  I_SetNetSocket(NoSockets());
  createerror = EMFILE;
  Args("-net 1");
  EXPECT_EQ(FatalOf(I_InitNetwork), "UDPsocket(): Can't create socket: result = " + std::to_string(EMFILE));

  // A port another socket holds.
  I_SetNetSocket(RealWithFakeNames());
  TPeer holder;
  M_ResetArgv();
  M_AddParam("mox");
  Args("-port " + std::to_string(holder.Port()) + " -net 1");
  EXPECT_EQ(FatalOf(I_InitNetwork), "BindToLocalPort(): Failed.");
}

// The socket is closed by the shut-down: its port can be bound again.
TEST_F(NetSwitchTest, TheShutDownFreesThePort) {
  const uint16_t port = FreePort();
  StartNode(port, "1");
  I_ShutDownNetwork();
  int32_t error = 0;
  // The port is bound again directly through the system table, not through the driver, so the bind
  // succeeds only if the shut-down really let go of the port.
  const int32_t again = TPeer::Posix().create(error);
  EXPECT_TRUE(TPeer::Posix().bind(again, {LOOPBACK, port}));
  TPeer::Posix().close(again);
}

// Three nodes: A and B are listed, C shares A's address from another port.
class PacketGetSenders : public PacketGetTest {
 protected:
  TPeer a, b, c;
  TPeer other{LOOPBACK2};
  uint16_t port = FreePort();

  void SetUp() override {
    PacketGetTest::SetUp();
    StartNode(port, "1 " + PeerWords(a) + " " + PeerWords(b));
  }
  // Runs one receive command through the driver and returns the node it was credited to. The
  // result is -1 when nothing usable was waiting.
  static int32_t Get() {
    kurncom->command = CMD_GET;
    I_NetCmd();
    return kurncom->remotenode;
  }
};

// Until a node is heard from its listed port, its host's other ports speak
// for it (the first such node on the host); after that, only that port.
TEST_F(PacketGetSenders, SendersAreKnownByAddressAndPortThenAddress) {
  const std::vector<uint8_t> packet = Packet(0, 0, 1, Cmds(1, 2));
  std::vector<uint8_t> killed = Packet(NCMD_KILL, 0, 1, Cmds(1, 2));
  struct {
    const TPeer* from;
    std::vector<uint8_t> bytes;
    int32_t node;
  } cases[] = {
      {&c, packet, 1},  // address alone: the first node on it
      {&a, packet, 1},
      {&c, packet, 2},  // node 1 spoke from its port; node 2 not yet
      {&b, packet, 2},
      {&c, packet, -1},
      {&other, packet, -1},
      {&a, std::vector<uint8_t>(193, 0), -1},
      {&a, std::vector<uint8_t>(1000, 0), -1},
      {&a, killed, -1},
  };
  // The order of the cases matters, because the driver remembers which nodes have spoken. The same
  // datagram from c is credited to node 1, then to node 2, then to nobody, as a and b are heard in
  // between.
  for (const auto& cs : cases) {
    cs.from->Send(cs.bytes, port);
    EXPECT_EQ(Get(), cs.node) << cs.from->Port() << " " << cs.bytes.size();
    if (cs.node > 0) {
      // An accepted datagram must reach the shared data buffer whole and unchanged, with its true
      // length.
      EXPECT_EQ(kurncom->datalength, cs.bytes.size());
      EXPECT_EQ(std::vector<uint8_t>(kurncom->data, kurncom->data + cs.bytes.size()), cs.bytes);
    }
  }
  EXPECT_EQ(Get(), -1) << "nothing waiting";
}

// A long datagram must not pass as the valid 12-command packet it begins with.
TEST_F(PacketGetSenders, ALongDatagramIsNotCutToAValidPacket) {
  std::vector<uint8_t> bytes = Packet(0, 0, 1, Cmds(1, BACKUPTICS));
  ASSERT_EQ(bytes.size(), static_cast<size_t>(NETBUFFERSIZE));
  // Growing the vector leaves the valid packet untouched as the first NETBUFFERSIZE bytes and adds
  // a tail of nines. A receive that silently cut the datagram there would accept 12 commands and
  // move receivedtics.
  bytes.resize(250, 9);
  a.Send(bytes, port);
  GetPackets();
  EXPECT_EQ(receivedtics[1], 0);
}

// The socket table holds plain function pointers, which cannot carry state, so the error to report
// is passed through this variable.
int32_t failure = 0;
int32_t FailingReceive(int32_t, uint8_t*, int32_t, TNetAddress&, int32_t& error) {
  error = failure;
  return -1;
}

TEST_F(PacketGetSenders, SocketErrorsAreNoPacketOrFatal) {
  // A copy of the table is changed, so the shared one keeps its own receive. It is static because
  // the driver is handed its address, which must stay valid after the test body returns.
  static TNetSocket body = *RealWithFakeNames();
  body.recvfrom = FailingReceive;
  I_SetNetSocket(&body);
  // These errors mean that nothing is waiting, that a signal cut the call short, or that an
  // earlier datagram met a closed port. None of them says that the socket itself is broken, unlike
  // EBADF below.
  for (int32_t error : {EAGAIN, EWOULDBLOCK, EINTR, ECONNREFUSED}) {
    failure = error;
    EXPECT_EQ(Get(), -1) << error;
  }
  failure = EBADF;
  EXPECT_EQ(FatalOf([] { Get(); }), "PacketGet(): Network error.");
}

// Broken and hostile datagrams through the socket: none ends a node, fills a
// ring or moves a counter; a good one afterwards still gets in.
TEST_F(PacketGetSenders, BrokenAndHostileDatagramsAreDropped) {
  // Takes the bytes by value, so the good packet stays intact for the later cases and for the
  // final check.
  auto with = [](std::vector<uint8_t> bytes, int32_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const std::vector<uint8_t> good = Packet(0, 0, 1, Cmds(5, 2));
  // Built with BACKUPTICS commands, then its count byte at offset 7 is raised to 13, so the packet
  // claims more commands than it carries.
  std::vector<uint8_t> numtics13 = Packet(0, 0, 1, Cmds(5, BACKUPTICS));
  numtics13[7] = 13;
  // The cases cover lengths that do not fit the command count, counts that are too large, a wrong
  // checksum, and player numbers past the last index of 3, once with bit 7 set as well. The last
  // two are well formed but come from an unlisted sender or carry the kill flag.
  struct {
    const char* what;
    const TPeer* from;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", &a, {}},
      {"4 bytes", &a, std::vector<uint8_t>(good.begin(), good.begin() + 4)},
      {"11 bytes", &a, std::vector<uint8_t>(good.begin(), good.begin() + 11)},
      {"length of 1 command", &a, std::vector<uint8_t>(good.begin(), good.begin() + 27)},
      {"numtics 13", &a, numtics13},
      {"numtics 255", &a, with(Packet(0, 0, 1, {}), 7, 255)},
      {"checksum", &a, with(good, 0, static_cast<uint8_t>(good[0] + 1))},
      {"player 4", &a, Packet(0, 0, 4, Cmds(5, 2))},
      {"player 127", &a, Packet(0, 0, 127, Cmds(5, 2))},
      {"player 4 with bit 7", &a, Packet(0, 0, 0x84, Cmds(5, 2))},
      {"unknown sender", &other, good},
      {"kill", &a, Packet(NCMD_KILL, 0, 1, Cmds(5, 2))},
  };
  for (const auto& c : cases) {
    c.from->Send(c.bytes, port);
    GetPackets();
    EXPECT_EQ(receivedtics[1], 0) << c.what;
    EXPECT_EQ(netcmds[1][0].forwardmove, 0) << c.what;
    for (int32_t node = 0; node < 3; node++) EXPECT_TRUE(nodeingame[node]) << c.what;
  }
  // A retransmit request from past maketic is held to maketic.
  maketic = 40;
  // The request asks for tic 90 while maketic is 40. Taken as it stands, it would set sendfrom to
  // a tic that has not been made yet.
  a.Send(Packet(NCMD_RETRANSMIT, 40, 1, {}, 90), port);
  GetPackets();
  EXPECT_EQ(sendfrom[1], 40);
  maketic = 0;
  a.Send(good, port);
  GetPackets();
  EXPECT_EQ(receivedtics[1], 2);
  // Cmds(5, 2) numbers its commands 5 and 6, so the second tic holds 6.
  EXPECT_EQ(netcmds[1][1].forwardmove, 6);
}

// Once node 1 spoke from its port, a forger on its host (another port) can
// neither play for player 1 nor make it leave; junk and forgeries before a
// good datagram do not end the read that reaches it.
TEST_F(PacketGetSenders, AForgerOnAPeersHostIsRefusedOnceThePeerSpoke) {
  // Both listed peers speak first, which ties each node to its listed port. Without this, c could
  // still be taken for one of them by address alone.
  a.Send(Packet(0, 0, 1, Cmds(5, 2)), port);
  b.Send(Packet(0, 0, 2, Cmds(7, 1)), port);
  GetPackets();
  ASSERT_EQ(receivedtics[1], 2);
  ASSERT_EQ(receivedtics[2], 1);
  c.Send(Packet(0, 2, 1, Cmds(90, 3)), port);
  c.Send(Packet(NCMD_EXIT, 2, 1, {}), port);
  c.Send(Packet(NCMD_EXIT, 1, 2, {}), port);
  c.Send(std::vector<uint8_t>(40, 0xEE), port);
  other.Send(Packet(NCMD_EXIT, 2, 1, {}), port);
  a.Send(std::vector<uint8_t>(5, 1), port);
  // This comes after six datagrams that must be refused, and a single GetPackets has to read past
  // them all. It starts at tic 2, where the first packet ended, so receivedtics goes from 2 to 3
  // and the forged value 90 never appears.
  a.Send(Packet(0, 2, 1, Cmds(8, 1)), port);
  GetPackets();
  EXPECT_EQ(receivedtics[1], 3);
  EXPECT_EQ(netcmds[1][2].forwardmove, 8);
  EXPECT_TRUE(nodeingame[1] && playeringame[1] && nodeingame[2] && playeringame[2]);
}

TEST_F(PacketSendTest, APacketGoesFromTheBoundPortToTheNode) {
  TPeer a, b;
  const uint16_t port = FreePort();
  StartNode(port, "1 " + PeerWords(a) + " " + PeerWords(b));
  netbuffer = {};
  netbuffer.player = 0;
  netbuffer.numtics = 2;
  netbuffer.cmds[1].forwardmove = 7;
  HSendPacket(2, 0);
  std::vector<uint16_t> from;
  const auto got = b.Received(&from);
  ASSERT_EQ(got.size(), 1u);
  // Only the bytes needed for two commands are sent, not the whole buffer.
  EXPECT_EQ(got[0], std::vector<uint8_t>(kurncom->data, kurncom->data + NetPacketLength(2)));
  // The peer knows this node by the port it listens on.
  EXPECT_EQ(from[0], port);
  EXPECT_TRUE(a.Received().empty());
}

int32_t sendfailure = 0;
// Hands the error back as its result, with no separate error argument as in the receive call.
int32_t FailingSend(int32_t, const uint8_t*, int32_t, const TNetAddress&) { return sendfailure; }

TEST_F(PacketSendTest, ADatagramTheSystemCannotTakeIsLostOtherErrorsAreFatal) {
  TPeer a;
  StartNode(FreePort(), "1 " + PeerWords(a));
  static TNetSocket body = *RealWithFakeNames();
  body.sendto = FailingSend;
  I_SetNetSocket(&body);
  netbuffer = {};
  for (int32_t error : {EAGAIN, ENOBUFS, EINTR, ECONNREFUSED}) {
    sendfailure = error;
    // FatalOf gives an empty string when no fatal error was raised, so these four errors just lose
    // the datagram and the game goes on.
    EXPECT_EQ(FatalOf([] { HSendPacket(1, 0); }), "") << error;
  }
  sendfailure = EPERM;
  EXPECT_EQ(FatalOf([] { HSendPacket(1, 0); }), "PacketSend(): sendto() failed.");
}

}  // namespace
