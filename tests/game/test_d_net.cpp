/*
 * Tests the network layer from the bytes of a datagram up to the exchange of tics, without a real
 * connection. A recording driver stands below it: datagrams queued in incoming are what
 * HReceivePacket reads, and those handed over by HSendPacket collect in sent. GetPackets sorts
 * received commands into rings for each player, and NetUpdate builds new local commands, sends
 * them to the other nodes and then reads. Both work on global counters such as maketic,
 * receivedtics, sendfrom and resendwait, which the tests set directly and check afterwards. The
 * last tests cover the command line switches and the setup of a game.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base/c_print.h"
#include "Base/i_io.h"
#include "Base/m_stream.h"
#include "game/net_fixture.h"
#include "render_soft/core/r_view.h"
#include "world/p_player.h"

namespace {

using NetPacketTest = TNetTest;

TEST_F(NetPacketTest, LengthAndChecksumOfTheDatagram) {
  // A packet is a 12 byte header and 15 bytes for each command, so twelve commands make 192, the
  // whole buffer.
  EXPECT_EQ(NetPacketLength(0), 12);
  EXPECT_EQ(NetPacketLength(12), NETBUFFERSIZE);
  uint8_t bytes[NETBUFFERSIZE] = {};
  bytes[5] = 5;
  // Byte 5 is the second byte of word 1, so the 5 counts as 0x500, and 0x1234567 + 0x500 =
  // 0x1234A67.
  EXPECT_EQ(NetbufferChecksum(bytes, 12), 0x1234A67u);
  // Bytes past the packet count as 0, and word 0 is never summed.
  for (int i = 12; i < NETBUFFERSIZE; i++) bytes[i] = 0xEE;
  bytes[0] = bytes[1] = 0x77;
  EXPECT_EQ(NetbufferChecksum(bytes, 12), 0x1234A67u);
  // The sum wraps and keeps 28 bits; the words are little-endian.
  bytes[4] = 0xFF;
  bytes[7] = 0xFF;
  // Word 1 is now 0xFF0005FF. The sum 0x100234B66 loses its top bit in 32 bits and leaves
  // 0x0234B66.
  EXPECT_EQ(NetbufferChecksum(bytes, 12), (0x01234567u + 0xFF0005FFu) & 0x0FFFFFFFu);
}

TEST_F(NetPacketTest, BytesOfAPacketAndBack) {
  netpacket_t packet{};
  // The command flags share this word with the checksum: flags in the top four bits, sum in the
  // lower 28. Byte 3 is therefore 0x40 here.
  packet.checksum = NCMD_RETRANSMIT | 0x0ABCDEF;
  packet.retransmitfrom = 9;
  packet.starttic = 200;
  packet.player = 0x83;
  packet.numtics = 2;
  packet.options = 0x0A0B0C0D;
  // -640 is 0xFD80 in 16 bits, so a negative value shows both the byte order and that the sign
  // survives the way back.
  packet.cmds[1].angleturn = -640;
  uint8_t bytes[NETBUFFERSIZE];
  NetPacketToBytes(packet, bytes);
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(bytes[3], 0x40);
  EXPECT_EQ(bytes[4], 9);
  EXPECT_EQ(bytes[5], 200);
  EXPECT_EQ(bytes[6], 0x83);
  EXPECT_EQ(bytes[7], 2);
  EXPECT_EQ(bytes[8], 0x0D);
  EXPECT_EQ(bytes[11], 0x0A);
  EXPECT_EQ(bytes[12 + 15 + 2], 0x80);  // the second command's turn, low byte
  EXPECT_EQ(bytes[12 + 15 + 3], 0xFD);
  const netpacket_t back = NetPacketFromBytes(bytes);
  EXPECT_EQ(back.checksum, packet.checksum);
  EXPECT_EQ(back.options, packet.options);
  EXPECT_EQ(back.cmds[1].angleturn, -640);
}

TEST_F(NetPacketTest, ExpandTicsTakesTheTicNearestMaketic) {
  // Only the low byte of a tic is sent, and maketic supplies the rest. For maketic 300 the low
  // byte is 44: 108 lies 64 ahead and gives 364, while 109 lies 65 ahead and is taken as 109, one
  // block earlier. With maketic 250 a low byte of 16 has wrapped and gives 272.
  struct {
    int32_t maketic, low, expected;
  } cases[] = {{300, 40, 296}, {300, 250, 250}, {250, 16, 272}, {300, 108, 364}, {300, 109, 109}};
  for (const auto& c : cases) {
    maketic = c.maketic;
    EXPECT_EQ(ExpandTics(c.low), c.expected) << c.maketic << " " << c.low;
  }
}

TEST_F(NetPacketTest, NodeZeroLoopsBackInMemory) {
  D_CheckNetGame();
  netbuffer.starttic = 3;
  netbuffer.numtics = 1;
  netbuffer.cmds[0].forwardmove = 36;
  HSendPacket(0, 0);
  // Wiped, so that the values checked below can only come from the packet that was kept.
  netbuffer = {};
  ASSERT_TRUE(HReceivePacket());
  EXPECT_EQ(kurncom->remotenode, 0);
  EXPECT_EQ(netbuffer.starttic, 3);
  EXPECT_EQ(netbuffer.cmds[0].forwardmove, 36);
  EXPECT_EQ(netbuffer.checksum, NetbufferChecksum(kurncom->data, NetPacketLength(1)));
  EXPECT_FALSE(HReceivePacket());  // one packet, and no driver outside a network game
}

TEST_F(NetPacketTest, AnotherNodeOutsideANetworkGameIsFatalButNotDuringPlayback) {
  D_CheckNetGame();
  try {
    HSendPacket(1, 0);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "HSendPacket(): Tried to transmit to another node");
  }
  demoplayback = true;
  // The same call threw just before, so the playback test must come ahead of the test for other
  // nodes.
  HSendPacket(1, 0);  // nothing happens
  demoplayback = false;
}

TEST_F(NetPacketTest, TheDriverSeesTheCommandNodeAndLength) {
  NetGame(2);
  netbuffer.numtics = 2;
  HSendPacket(1, NCMD_RETRANSMIT);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].node, 1);
  // 12 bytes of header and two commands of 15.
  EXPECT_EQ(sent[0].bytes.size(), 42u);
  EXPECT_EQ(kurncom->command, CMD_SEND);
  EXPECT_EQ(sent[0].bytes[3] & 0xF0, 0x40);
  // During playback the driver is never asked.
  demoplayback = true;
  HSendPacket(1, 0);
  incoming.push_back({1, Packet(0, 0, 1, Cmds(1, 1))});
  EXPECT_FALSE(HReceivePacket());
  EXPECT_EQ(sent.size(), 1u);
  // The datagram is still queued: playback leaves it unread and does not drop it.
  EXPECT_EQ(incoming.size(), 1u);
}

TEST_F(NetPacketTest, ABadCommandIsFatal) {
  D_CheckNetGame();
  // Neither the send nor the get command.
  kurncom->command = 3;
  try {
    I_NetCmd();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "I_NetCmd(): Bad net cmd: 3");
  }
}

TEST_F(NetPacketTest, DamagedPacketsAreDroppedAndLogged) {
  NetGame(2);
  TDebugLog log;
  std::vector<uint8_t> good = Packet(0, 0, 1, Cmds(1, 1));
  // One byte less than the 27 that its single command calls for.
  std::vector<uint8_t> shortened(good.begin(), good.end() - 1);
  std::vector<uint8_t> corrupt = good;
  corrupt[12] ^= 1;
  std::vector<uint8_t> toomany = Packet(0, 0, 1, Cmds(1, 12));
  // The checksum was made before this change and is now wrong too, yet the log names the length,
  // so the length is tested first.
  toomany[7] = 13;  // numtics past the rings
  // Read on past the damaged ones: they do not end what waits.
  for (const auto& bytes : {shortened, corrupt, toomany, std::vector<uint8_t>(3, 0), good})
    incoming.push_back({1, bytes});
  // One call reads past four damaged datagrams and returns the fifth. A false result therefore
  // means that nothing usable was found, not that the first one was bad.
  EXPECT_TRUE(HReceivePacket());
  EXPECT_TRUE(incoming.empty());
  EXPECT_EQ(log.Text(),
            "bad packet length 26\r\n"
            "bad packet checksum\r\n"
            "bad packet length 192\r\n"
            "bad packet length 3\r\n"
            "get 1 = (0 + 1, R -1)[27] " +
                [&] {
                  // The log ends with all bytes of the packet in decimal, each followed by a
                  // space.
                  std::string bytes;
                  for (uint8_t b : good) bytes += std::to_string(b) + " ";
                  return bytes;
                }() +
                "\r\n");
}

// A flood of damaged datagrams ends one read after MAXDROPSPERGET of them;
// the next read goes on where it stopped.
TEST_F(NetPacketTest, AFloodOfDamagedPacketsHoldsOneReadOnly) {
  NetGame(2);
  std::vector<uint8_t> corrupt = Packet(0, 0, 1, Cmds(1, 1));
  corrupt[12] ^= 1;
  for (int32_t i = 0; i < MAXDROPSPERGET + 1; i++) incoming.push_back({1, corrupt});
  incoming.push_back({1, Packet(0, 0, 1, Cmds(1, 1))});
  EXPECT_FALSE(HReceivePacket());
  // MAXDROPSPERGET + 2 were queued and the first read used up its allowance, which leaves one
  // damaged and one good datagram. The second read drops the one and returns the other.
  EXPECT_EQ(incoming.size(), 2u);
  EXPECT_TRUE(HReceivePacket());
}

TEST_F(NetPacketTest, WithDevparmEachSentAndAcceptedPacketIsLogged) {
  NetGame(2);
  maketic = 4;
  netbuffer.starttic = 3;
  netbuffer.numtics = 0;
  netbuffer.retransmitfrom = 2;
  {
    TDebugLog log;
    HSendPacket(1, NCMD_RETRANSMIT);
    incoming.push_back({1, Packet(NCMD_SETUP, 0, 1, {})});
    EXPECT_TRUE(HReceivePacket());
    std::string bytes;
    for (uint8_t b : sent[0].bytes) bytes += std::to_string(b) + " ";
    std::string setup;
    for (uint8_t b : Packet(NCMD_SETUP, 0, 1, {})) setup += std::to_string(b) + " ";
    EXPECT_EQ(log.Text(), "send (3(starttic) + 0(numtics), R 2(realretrans)) [12(datalength)] " +
                              bytes + "\r\nsetup packet\r\n");
  }
  // Without -devparm nothing is written.
  TTempDir dir;
  debugfile = new TFile(dir.File("quiet.txt"), 0);
  HSendPacket(1, 0);
  delete debugfile;
  debugfile = nullptr;
  std::ifstream in(dir.File("quiet.txt"));
  EXPECT_EQ(in.peek(), EOF);
}

// GetPackets with node 1 as player 1.
class GetPacketsTest : public TNetTest {
 protected:
  void SetUp() override {
    TNetTest::SetUp();
    NetGame(2);
  }
  // Queues one datagram and lets GetPackets read it at once, so the checks after each call see the
  // effect of that packet alone.
  static void Deliver(const std::vector<uint8_t>& bytes, int32_t node = 1) {
    incoming.push_back({node, bytes});
    GetPackets();
  }
};

TEST_F(GetPacketsTest, CommandsGoIntoThePlayersRingInOrder) {
  // Three commands with the moves 10, 11 and 12 for tics 0 to 2. receivedtics is the next tic
  // awaited, hence 3.
  Deliver(Packet(0, 0, 1, Cmds(10, 3)));
  EXPECT_EQ(receivedtics[1], 3);
  EXPECT_EQ(netcmds[1][2].forwardmove, 12);
  EXPECT_EQ(nodeforplayer[1], 1);
  EXPECT_FALSE(remoteresend[1]);

  Deliver(Packet(0, 0, 1, Cmds(20, 3)));  // a duplicate adds nothing
  EXPECT_EQ(netcmds[1][0].forwardmove, 10);
  // Ends at tic 2, before the 3 already reached.
  Deliver(Packet(0, 0, 1, Cmds(20, 2)));  // out of order: dropped
  EXPECT_EQ(receivedtics[1], 3);
  EXPECT_EQ(netcmds[1][0].forwardmove, 10);

  // Covers tics 2 to 4 while tic 3 is awaited: the first command is skipped, so slot 2 keeps its
  // 12, and 31 and 32 go into slots 3 and 4.
  Deliver(Packet(0, 2, 1, Cmds(30, 3)));  // overlapping: only the new ones
  EXPECT_EQ(receivedtics[1], 5);
  EXPECT_EQ(netcmds[1][2].forwardmove, 12);
  EXPECT_EQ(netcmds[1][3].forwardmove, 31);
  EXPECT_EQ(netcmds[1][4].forwardmove, 32);

  // Bit 7 of the player byte is ignored.
  Deliver(Packet(0, 5, 0x81, Cmds(40, 1)));
  EXPECT_EQ(netcmds[1][5].forwardmove, 40);
}

TEST_F(GetPacketsTest, AGapAsksForTheMissedTicsAgain) {
  maketic = 1;
  // Starts at tic 4 when tic 0 is awaited. Nothing is stored, since a ring with a hole in it could
  // not be played; the node is only marked for a request.
  Deliver(Packet(0, 4, 1, Cmds(1, 2)));
  EXPECT_EQ(receivedtics[1], 0);
  EXPECT_TRUE(remoteresend[1]);

  StartClock();
  // A send needs a newly built tic, so the clock has to move before NetUpdate can carry the
  // request out.
  AdvanceTics(1);
  sendfrom[1] = 1;
  NetUpdate();
  ASSERT_FALSE(sent.empty());
  const TDatagram& ask = sent.back();
  EXPECT_EQ(ask.node, 1);
  EXPECT_EQ(ask.bytes[3] & 0xF0, 0x40);
  EXPECT_EQ(ask.bytes[4], 0);  // receivedtics of node 1

  // Starting at the awaited tic closes the gap, takes all six commands and withdraws the request.
  Deliver(Packet(0, 0, 1, Cmds(1, 6)));
  EXPECT_FALSE(remoteresend[1]);
  EXPECT_EQ(receivedtics[1], 6);
}

TEST_F(GetPacketsTest, ARetransmitRequestIsHonouredOnceInTen) {
  maketic = 8;
  resendwait[1] = 0;
  Deliver(Packet(NCMD_RETRANSMIT, 0, 1, Cmds(1, 1), 3));
  EXPECT_EQ(sendfrom[1], 3);
  // An honoured request starts a count of ten. Each later packet lowers it by one, and a request
  // that arrives meanwhile is passed over, so repeated requests do not keep setting sendfrom back.
  EXPECT_EQ(resendwait[1], 10);
  sendfrom[1] = 8;
  Deliver(Packet(NCMD_RETRANSMIT, 1, 1, Cmds(2, 1), 2));
  EXPECT_EQ(sendfrom[1], 8);  // waits
  EXPECT_EQ(resendwait[1], 9);
  Deliver(Packet(0, 2, 1, Cmds(3, 1)));  // any packet counts the wait down
  EXPECT_EQ(resendwait[1], 8);
}

// A request names a tic up to 191 either side of maketic; it is held to the
// twelve the local ring still has, and to nothing past maketic.
TEST_F(GetPacketsTest, ARetransmitRequestIsClampedToWhatTheRingHolds) {
  // With maketic at 100 the ring reaches back to 88, so 87 is raised to 88, and 101 and 150 are
  // lowered to 100. The last case sends 176, which lies 76 ahead, expands to -80 and is raised to
  // 88.
  struct {
    int32_t from;
    int32_t expected;
  } cases[] = {{100, 100}, {88, 88}, {87, 88}, {101, 100}, {150, 100}, {-80 & 0xFF, 88}};
  for (const auto& c : cases) {
    // Without the reset the wait of ten from the case before would make this request be ignored.
    D_ResetNetState();
    NetGame(2);
    maketic = 100;
    // A start value that no case expects, so a request that was not handled would show.
    sendfrom[1] = 77;
    Deliver(Packet(NCMD_RETRANSMIT, 100, 1, {}, c.from & 0xFF));
    EXPECT_EQ(sendfrom[1], c.expected) << c.from;
    EXPECT_EQ(resendwait[1], 10);
  }
}

// A request twelve tics back, then a new tic built before the send: the send
// carries the twelve the ring holds, and the node goes on.
TEST_F(GetPacketsTest, ARequestTheRingMovedPastSendsTheOldestItHolds) {
  StartClock();
  gametic = maketic = 40;
  // Each command carries its own tic number as its move, so the packet shows which tics were
  // really sent.
  for (int32_t tic = 28; tic < 40; tic++) localcmds[tic % BACKUPTICS].forwardmove = static_cast<int8_t>(tic);
  Deliver(Packet(NCMD_RETRANSMIT, 40, 1, {}, 28));
  ASSERT_EQ(sendfrom[1], 28);
  sent.clear();
  AdvanceTics(1);
  NetUpdate();
  // The new tic 40 goes into slot 40 % 12 = 4, where tic 28 was. The oldest one left is 29, so the
  // send starts there and not at the 28 asked for, and carries 29 to 40.
  ASSERT_EQ(maketic, 41);
  ASSERT_EQ(sent.size(), 1u);
  const netpacket_t packet = NetPacketFromBytes(sent[0].bytes.data());
  EXPECT_EQ(packet.starttic, 29);
  EXPECT_EQ(packet.numtics, BACKUPTICS);
  EXPECT_EQ(packet.cmds[0].forwardmove, 29);
  EXPECT_EQ(sendfrom[1], 41);
}

TEST_F(GetPacketsTest, SetupPacketsAndPlayersPastTheFourAreSkipped) {
  Deliver(Packet(NCMD_SETUP, 0, 1, Cmds(1, 2)));
  // Players are numbered 0 to 3, so 4 is the first number past the tables. An exit packet with
  // such a number must not remove the node either.
  Deliver(Packet(0, 0, 4, Cmds(1, 2)));
  Deliver(Packet(NCMD_EXIT, 0, 127, {}));
  EXPECT_EQ(receivedtics[1], 0);
  EXPECT_TRUE(nodeingame[1]);
  for (int32_t p = 0; p < MAXPLAYERS; p++) EXPECT_EQ(nodeforplayer[p], 0);
}

TEST_F(GetPacketsTest, ANodeOutsideTheTableIsNoPacket) {
  // MAXNETNODES is one past the last valid node, and a negative number would index before the
  // tables.
  incoming.push_back({MAXNETNODES, Packet(0, 0, 1, Cmds(1, 1))});
  incoming.push_back({-5, Packet(0, 0, 1, Cmds(1, 1))});
  EXPECT_FALSE(HReceivePacket());
  EXPECT_FALSE(HReceivePacket());
}

TEST_F(GetPacketsTest, TheKillFlagIsFatal) {
  try {
    Deliver(Packet(NCMD_KILL, 0, 1, {}));
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "GetPackets(): Killed by network driver");
  }
}

TEST_F(GetPacketsTest, AnExitPacketRemovesNodeAndPlayerAndEndsARecording) {
  TTempDir dir;
  G_StartDemoRecording(dir.File("left"));
  G_BeginDemoRecording();
  players[0].message[0] = 0;
  // The end of a recording ends the program.
  try {
    Deliver(Packet(NCMD_EXIT, 0, 1, {}));
    ADD_FAILURE() << "the recording did not end";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "G_CheckDemoStatus(): Demo " + dir.File("left.lmp") + " recorded");
  }
  // These changes are there although the call threw, so node, player and message are dealt with
  // before the recording is ended.
  EXPECT_STREQ(players[0].message, "Player 2 left the game");
  EXPECT_FALSE(nodeingame[1]);
  EXPECT_FALSE(playeringame[1]);
  EXPECT_FALSE(demorecording);
  EXPECT_TRUE(std::filesystem::exists(dir.File("left.lmp")));
  // Once gone, a second one changes nothing.
  demorecording = true;
  // The flag was set by hand: if a packet from a node already gone were still handled, it would
  // end a recording again.
  Deliver(Packet(NCMD_EXIT, 0, 1, {}));
  EXPECT_TRUE(demorecording);
  demorecording = false;
}

TEST_F(NetPacketTest, NetUpdateSendsWhatWasBuiltToEveryNodeInTheGame) {
  NetGame(3);
  // Marks node 2 as gone after the setup, so the send has to skip it by this flag and not by the
  // number of nodes.
  nodeingame[2] = false;
  StartClock();
  AdvanceTics(2);
  NetUpdate();
  EXPECT_EQ(maketic, 2);
  ASSERT_EQ(sent.size(), 1u);  // node 0 loops back, node 2 left
  EXPECT_EQ(sent[0].node, 1);
  EXPECT_EQ(sent[0].bytes[7], 2);
  EXPECT_EQ(sent[0].bytes[6], 0);
  EXPECT_EQ(receivedtics[0], 2);  // the loop-back packet was read
  EXPECT_EQ(sendfrom[1], 2);

  // No new tic: only reading.
  NetUpdate();
  EXPECT_EQ(sent.size(), 1u);
  // Far behind: the send carries what the ring holds.
  AdvanceTics(1);
  // sendfrom is 20 tics back, more than the ring holds. The new tic makes maketic 31, so the
  // packet starts at 31 - 12 = 19 and is full.
  maketic = 30;
  gametic = 28;
  sendfrom[1] = 10;
  sent.clear();
  NetUpdate();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[5], 31 - BACKUPTICS);
  EXPECT_EQ(sent[0].bytes[7], BACKUPTICS);
}

TEST_F(NetPacketTest, ExtraticSendsTheLastCommandAgain) {
  // Has to be there before the game is set up, which is when the switch is read.
  M_AddParam("-extratic");
  NetGame(2);
  EXPECT_EQ(kurncom->extratic, 1);
  StartClock();
  AdvanceTics(2);
  NetUpdate();
  AdvanceTics(1);
  NetUpdate();
  ASSERT_EQ(sent.size(), 2u);
  // The first send went up to tic 2 but left sendfrom one lower, at 1. If that packet is lost, the
  // next one still brings its last command.
  EXPECT_EQ(sent[1].bytes[5], 1);  // from tic 1: tic 2 and the one sent before
  EXPECT_EQ(sent[1].bytes[7], 2);
  EXPECT_EQ(receivedtics[0], 3);
}

TEST_F(NetPacketTest, BuildingStopsFiveCommandsAhead) {
  D_CheckNetGame();
  StartClock();
  AdvanceTics(100);
  // No game tic runs here, so gametic stays at 0 and building ends at 5 even though 100 tics have
  // passed.
  NetUpdate();
  EXPECT_EQ(maketic, 5);
  EXPECT_EQ(receivedtics[0], 5);
}

TEST_F(NetPacketTest, DupExtraticAndPortSwitches) {
  // The value is the first character less '0', held to 1 to 9: "x" is 72 too high a digit and
  // becomes 9, "!" falls below 0 and becomes 1.
  struct {
    const char* value;
    int32_t ticrepeat;
  } cases[] = {{"0", 1}, {"1", 1}, {"3", 3}, {"9", 9}, {"x", 9}, {"!", 1}};
  for (const auto& c : cases) {
    M_ResetArgv();
    M_AddParam("mox");
    M_AddParam("-dup");
    M_AddParam(c.value);
    I_InitNetwork();
    EXPECT_EQ(kurncom->ticrepeat, c.ticrepeat) << c.value;
  }
  M_ResetArgv();
  M_AddParam("mox");
  I_InitNetwork();
  EXPECT_EQ(kurncom->ticrepeat, 1);
  EXPECT_EQ(kurncom->extratic, 0);
  M_AddParam("-port");
  M_AddParam("6000");
  TCapturePrint out;
  I_InitNetwork();
  EXPECT_EQ(out.Text(), "Using Port 6000\r\n");
  EXPECT_EQ(netport, 6000);
  // The port is a global that other tests use too.
  netport = DEFAULTNETPORT;
}

// -port is a node's port: 1..65535 or the fatal error, never a port cut to 16
// bits.
TEST_F(NetPacketTest, APortOutOfRangeIsFatal) {
  // The whole word has to be a plain number: "5029x" and "000005029" are refused although both
  // begin with or amount to a port in range.
  for (const char* word : {"70000", "65536", "0", "x", "5029x", "000005029"}) {
    M_ResetArgv();
    M_AddParam("mox");
    M_AddParam("-port");
    M_AddParam(word);
    TCapturePrint quiet;
    try {
      I_InitNetwork();
      ADD_FAILURE() << word;
    } catch (const TFatalError& e) {
      EXPECT_EQ(e.what(), std::string("I_InitNetwork(): Bad port ") + word);
    }
  }
  M_ResetArgv();
  M_AddParam("mox");
  M_AddParam("-port");
  M_AddParam("65535");
  TCapturePrint quiet;
  I_InitNetwork();
  EXPECT_EQ(netport, 65535);
  netport = DEFAULTNETPORT;
}

TEST_F(NetPacketTest, SideViewSwitches) {
  // An angle covers the full circle in 32 bits, so 0x40000000 is a quarter turn and 0x80000000 a
  // half. The switches and the flags 2, 4 and 8 lead to the same three offsets.
  struct {
    const char* word;
    int32_t flags;
    angle_t offset;
  } cases[] = {{"-left", 0, 0x40000000}, {"-right", 0, 0xC0000000}, {"-back", 0, 0x80000000},
               {nullptr, 2, 0x40000000}, {nullptr, 4, 0xC0000000}, {nullptr, 8, 0x80000000}};
  for (const auto& c : cases) {
    M_ResetArgv();
    M_AddParam("mox");
    if (c.word) M_AddParam(c.word);
    // Back to 0 first, or a case that sets nothing could pass on the offset left by an earlier
    // one.
    R_SetViewAngleOffset(0);
    I_SetViewAngleOffset(c.flags);
    EXPECT_EQ(viewangleoffset, c.offset) << c.flags;
  }
  R_SetViewAngleOffset(0);
}

TEST_F(NetPacketTest, CheckNetGameSetsUpOnePlayerOnOneNode) {
  gametic = 7;
  // A leftover for a node that is not in the game, which the setup must clear.
  receivedtics[3] = 9;
  TCapturePrint out;
  D_CheckNetGame();
  EXPECT_EQ(out.Text(),
            " startskill 1  deathmatch: 0  startmap: 1  startepisode: 1\r\n"
            " player 1 of 1 (1 nodes)\r\n");
  EXPECT_EQ(receivedtics[3], 0);
  EXPECT_TRUE(nodeingame[0]);
  EXPECT_FALSE(nodeingame[1]);
  EXPECT_TRUE(playeringame[0]);
  EXPECT_FALSE(playeringame[1]);
  EXPECT_EQ(ticrepeat, 1);
  EXPECT_EQ(consoleplayer, 0);
  EXPECT_EQ(displayplayer, 0);
  EXPECT_FALSE(config_netgame);
  ASSERT_NE(kurncom, nullptr);
  EXPECT_EQ(kurncom->id, KURNCOM_ID);
  I_ShutDownNetwork();
  // The pointer is cleared by the shutdown, so the comm block may not be read after it.
  EXPECT_EQ(kurncom, nullptr);
}

TEST_F(NetPacketTest, CheckNetGameTakesTicRepeatFromTheCommBlock) {
  M_AddParam("-dup");
  M_AddParam("2");
  TCapturePrint quiet;
  D_CheckNetGame();
  EXPECT_EQ(ticrepeat, 2);
}

TEST_F(NetPacketTest, AnUnsetCommBlockIsFatal) {
  M_AddParam("-net");
  M_AddParam("1");
  // Reports success, so the setup goes on to the test of the block's id, and that test must catch
  // the block that was not filled in.
  netdriverstart = [] { return true; };  // a driver that set nothing up
  TCapturePrint quiet;
  try {
    D_CheckNetGame();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "D_CheckNetGame(): Kurncom buffer invalid!");
  }
  netdriverstart = nullptr;
  // With no driver -net leaves the game on one node.
  D_CheckNetGame();
  EXPECT_EQ(kurncom->numnodes, 1);
}

}  // namespace
