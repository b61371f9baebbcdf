// The start of a network game (player 0 hands the options over, the others
// take them), its abort, and the exit packets at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_startup.h"
#include "Base/m_random.h"
#include "Base/platform/i_startupwindow.h"
#include "game/d_main.h"
#include "game/i_main.h"
#include "game/udp_fixture.h"
#include "patchtexts_fixture.h"
#include "resources/m_lebytes.h"

namespace {

using QuitNetGameTest = TNetTest;

void StartValues() {
  startskill = 2;
  respawnparm = true;
  nomonsters = false;
  deathmatch = 1;
  startepisode = 1;
  startmap = 3;
  allowplayerjumps = allowterrainsplashes = true;
  spawnrandommonsters = majorbossdeathendskurn1level = false;
}

class NetStartTest : public TUdpTest {
 protected:
  // Player 0's setup packet as it leaves for node 1.
  static std::vector<uint8_t> SetupBytes() {
    netbuffer = D_SetupPacket();
    HSendPacket(1, NCMD_SETUP);
    return sent.back().bytes;
  }
};

TEST_F(NetStartTest, TheSetupPacketCarriesStartValuesOptionsAndSeed) {
  NetGame(2);
  StartValues();
  RandomSeed = 42;
  EXPECT_EQ(SetupBytes(), (std::vector<uint8_t>{0xbe, 0xb2, 0xf0, 0x21, 0x52, 0x43, 0xcd, 0x00, 0x05,
                                                0x2a, 0x00, 0x00}));
  RandomSeed = 0;
  EXPECT_EQ(static_cast<uint32_t>(GetLE32(SetupBytes().data())), 0x1F088BEu | NCMD_SETUP);

  // Taken back by another node, every field comes out as it went in.
  struct {
    uint8_t skill;
    bool nomonsters, respawn;
    int32_t deathmatch, episode, map, seed;
    bool options[4];
  } cases[] = {
      {0, true, false, 0, 3, 63, 255, {false, true, false, true}},
      {4, false, true, 2, 2, 7, 1, {true, false, true, false}},
  };
  for (const auto& c : cases) {
    startskill = c.skill;
    nomonsters = c.nomonsters;
    respawnparm = c.respawn;
    deathmatch = c.deathmatch;
    startepisode = c.episode;
    startmap = c.map;
    RandomSeed = c.seed;
    bool* options[] = {&allowplayerjumps, &spawnrandommonsters, &allowterrainsplashes,
                       &majorbossdeathendskurn1level};
    for (int32_t i = 0; i < 4; i++) *options[i] = c.options[i];
    const netpacket_t packet = D_SetupPacket();
    StartValues();
    RandomSeed = 0;
    for (bool* option : options) *option = !*option;
    EXPECT_TRUE(D_TakeSetupPacket(packet));
    EXPECT_EQ(startskill, c.skill);
    EXPECT_EQ(nomonsters, c.nomonsters);
    EXPECT_EQ(respawnparm, c.respawn);
    EXPECT_EQ(deathmatch, c.deathmatch);
    EXPECT_EQ(startepisode, c.episode);
    EXPECT_EQ(startmap, c.map);
    EXPECT_EQ(RandomSeed, c.seed);
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(*options[i], c.options[i]) << i;
  }
}

// The level byte holds E1..E3 and maps up to 63: anything else would start
// another level on the other nodes.
TEST_F(NetStartTest, PlayerZeroRefusesALevelTheSetupPacketCannotCarry) {
  struct {
    int32_t episode, map;
    const char* message;
  } cases[] = {
      {9, 9, "D_ArbitrateNetStart(): E9M9 can not be played in a network game"},
      {4, 1, "D_ArbitrateNetStart(): E4M1 can not be played in a network game"},
      {1, 64, "D_ArbitrateNetStart(): E1M64 can not be played in a network game"},
  };
  NetGame(2);
  for (const auto& c : cases) {
    startepisode = c.episode;
    startmap = c.map;
    EXPECT_EQ(FatalOf(D_ArbitrateNetStart), c.message);
    EXPECT_TRUE(sent.empty());
  }
}

// Players 1 and 2 answer on the second and fourth pass: each pass sends one
// setup packet to each other node.
TEST_F(NetStartTest, PlayerZeroSendsUntilEveryPlayerAnswered) {
  StartClock();
  NetGame(3);
  StartValues();
  static int32_t passes;
  passes = 0;
  netsend = [] {
    FakeSend();
    if (kurncom->remotenode != 1) return;
    passes++;
    if (passes == 2) incoming.push_back({1, Packet(0, 0, 1, Cmds(1, 1))});
    if (passes == 4) incoming.push_back({2, Packet(0, 0, 2, Cmds(1, 1))});
  };
  autostart = false;
  TCapturePrint out;
  D_ArbitrateNetStart();
  EXPECT_TRUE(autostart);
  EXPECT_EQ(out.Text(), "sending network start info...\r\n");
  EXPECT_FALSE(I_StartUpConsoleView().netvisible);
  ASSERT_EQ(sent.size(), 8u);
  for (size_t i = 0; i < sent.size(); i++) {
    EXPECT_EQ(sent[i].node, static_cast<int32_t>(i % 2 + 1));
    EXPECT_EQ(sent[i].bytes[6], NETGAMEVERSION);
    // Player 0's seed goes out with the options.
    EXPECT_EQ(sent[i].bytes[9], RandomSeed);
  }
}

// A pass reads at most ten packets: the answer behind ten others waits for
// the next pass.
TEST_F(NetStartTest, PlayerZeroReadsTenPacketsAPass) {
  StartClock();
  NetGame(2);
  StartValues();
  for (int32_t i = 0; i < 10; i++) incoming.push_back({1, Packet(NCMD_SETUP, 0, 77, {})});
  incoming.push_back({1, Packet(0, 0, 1, Cmds(1, 1))});
  TCapturePrint quiet;
  D_ArbitrateNetStart();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(NetStartTest, PlayerZeroAloneStartsAtOnce) {
  NetGame(1);
  TCapturePrint quiet;
  D_ArbitrateNetStart();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(autostart);
}

// Tic packets that come first are dropped; the setup packet's values become
// this node's, but the configuration file keeps the user's own.
TEST_F(NetStartTest, AnotherPlayerTakesTheOptionsOfTheSetupPacket) {
  TTempDir dir;
  defaultfile = dir.File("mox.ini");
  StartClock();
  NetGame(2, 1);
  StartValues();
  RandomSeed = 42;
  const std::vector<uint8_t> setup = SetupBytes();
  sent.clear();
  startskill = 0;
  startmap = 1;
  respawnparm = false;
  RandomSeed = 7;
  allowplayerjumps = false;
  allowterrainsplashes = false;
  spawnrandommonsters = true;
  incoming.push_back({1, Packet(0, 0, 0, Cmds(3, 1))});
  incoming.push_back({1, setup});
  TCapturePrint out;
  D_ArbitrateNetStart();
  EXPECT_EQ(out.Text(), "listening for network start info...\r\n");
  EXPECT_TRUE(autostart);
  EXPECT_EQ(startskill, 2);
  EXPECT_EQ(startmap, 3);
  EXPECT_EQ(startepisode, 1);
  EXPECT_TRUE(respawnparm);
  EXPECT_EQ(deathmatch, 1);
  EXPECT_EQ(RandomSeed, 42);
  EXPECT_TRUE(allowplayerjumps && allowterrainsplashes && !spawnrandommonsters);
  EXPECT_EQ(netcmds[0][0].forwardmove, 0) << "the early tic packet";
  EXPECT_TRUE(sent.empty());

  M_SaveDefaults();
  std::ifstream file(defaultfile);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("allowplayerjumps=0"), std::string::npos);
  EXPECT_NE(text.str().find("spawnrandommonsters=1"), std::string::npos);
  EXPECT_NE(text.str().find("allowterrainsplashes=0"), std::string::npos);
  M_ResetConfigState();
}

// A setup packet out of the ranges (skill 0..4, deathmatch 0..2) is refused
// with a warning and the node waits on for a good one.
TEST_F(NetStartTest, ASetupPacketOutOfRangeIsRefused) {
  StartClock();
  NetGame(2, 1);
  StartValues();
  const std::vector<uint8_t> good = SetupBytes();
  struct {
    uint8_t byte4;
    const char* warning;
  } cases[] = {
      {0x0F, "I_Warning: D_ArbitrateNetStart(): Setup packet with skill 15 and deathmatch 0 refused\r\n"},
      {0x05, "I_Warning: D_ArbitrateNetStart(): Setup packet with skill 5 and deathmatch 0 refused\r\n"},
      {0xC4, "I_Warning: D_ArbitrateNetStart(): Setup packet with skill 4 and deathmatch 3 refused\r\n"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> hostile = good;
    hostile[4] = c.byte4;
    PutLE32(hostile.data(), static_cast<int32_t>(NetbufferChecksum(hostile.data(), 12) | NCMD_SETUP));
    incoming.push_back({1, hostile});
    incoming.push_back({1, good});
    startskill = 0;
    deathmatch = 0;
    TCapturePrint out;
    D_ArbitrateNetStart();
    EXPECT_EQ(out.Text(), std::string("listening for network start info...\r\n") + c.warning);
    EXPECT_EQ(startskill, 2) << c.warning;
    EXPECT_EQ(deathmatch, 1) << c.warning;
  }
}

TEST_F(NetStartTest, AnotherVersionIsFatal) {
  StartClock();
  NetGame(2, 1);
  std::vector<uint8_t> setup = Packet(NCMD_SETUP, 0, 204, {});
  incoming.push_back({1, setup});
  EXPECT_EQ(FatalOf(D_ArbitrateNetStart),
            "D_ArbitrateNetStart(): Different Tarno versions cannot play a net game!");
}

TEST_F(NetStartTest, AnotherVersionIsRefusedInThePatchsWords) {
  TPatchTexts texts;
  texts.Patch("S_ERR_DIF_NET = Your friend flies another release\n");
  StartClock();
  NetGame(2, 1);
  incoming.push_back({1, Packet(NCMD_SETUP, 0, 204, {})});
  EXPECT_EQ(FatalOf(D_ArbitrateNetStart), "D_ArbitrateNetStart(): YOUR FRIEND FLIES ANOTHER RELEASE");
}

// The scripted peer sends its datagrams as soon as this node's socket is bound.
const TPeer* scriptedpeer = nullptr;
std::vector<std::vector<uint8_t>> scripted;
bool BindThenPeerSends(int32_t socket, const TNetAddress& local) {
  if (!TPeer::Posix().bind(socket, local)) return false;
  for (const auto& bytes : scripted) scriptedpeer->Send(bytes, local.port);
  return true;
}

// Through the real socket: first the peer is player 1 and answers at once; it
// gets the setup packet from this node's port. Then this node is player 2 and
// the peer's tic packet and setup packet wait for it.
TEST_F(NetStartTest, BothRolesThroughTheSocket) {
  static TNetSocket body = *RealWithFakeNames();
  body.bind = BindThenPeerSends;
  I_SetNetSocket(&body);
  StartClock();
  StartValues();
  TPeer peer;
  scriptedpeer = &peer;
  scripted = {Packet(0, 0, 1, Cmds(1, 1))};
  const uint16_t port = FreePort();
  Args("-port " + std::to_string(port) + " -net 1 " + PeerWords(peer));
  TCapturePrint out;
  D_CheckNetGame();
  EXPECT_NE(out.Text().find("sending network start info...\r\n"), std::string::npos);
  EXPECT_NE(out.Text().find(" player 1 of 2 (2 nodes)\r\n"), std::string::npos);
  std::vector<uint16_t> from;
  const auto got = peer.Received(&from);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 12u);
  EXPECT_EQ(got[0][4], 0x52);
  EXPECT_EQ(got[0][5], 0x43);
  EXPECT_EQ(from[0], port);
  I_ShutDownNetwork();

  M_ResetArgv();
  M_AddParam("mox");
  std::vector<uint8_t> setup = got[0];
  setup[5] = 0x45;  // E1M5
  PutLE32(setup.data(), static_cast<int32_t>(NetbufferChecksum(setup.data(), 12) | NCMD_SETUP));
  scripted = {Packet(0, 0, 0, Cmds(1, 1)), setup};
  const uint16_t port2 = FreePort();
  Args("-port " + std::to_string(port2) + " -net 2 " + PeerWords(peer));
  out.Clear();
  D_CheckNetGame();
  EXPECT_NE(out.Text().find("listening for network start info...\r\n"), std::string::npos);
  EXPECT_NE(out.Text().find(" player 2 of 2 (2 nodes)\r\n"), std::string::npos);
  EXPECT_EQ(startmap, 5);
  scripted.clear();
}

TEST_F(NetStartTest, CheckAbortEndsOnEscapeOnly) {
  StartClock();
  const int32_t before = I_GetTics();
  D_CheckAbort();
  EXPECT_GE(I_GetTics() - before, 2) << "two tics of waiting";

  D_QueueEvent({ev_keydown, 'a', 0, 0});
  D_QueueEvent({ev_keyup, 27, 0, 0});
  D_QueueEvent({ev_mouse, 27, 0, 0});
  D_CheckAbort();
  event_t ev;
  EXPECT_FALSE(D_TakeEvent(ev)) << "the ring is emptied";

  D_QueueEvent({ev_keydown, 'a', 0, 0});
  D_QueueEvent({ev_keydown, 27, 0, 0});
  EXPECT_EQ(FatalOf(D_CheckAbort), "D_CheckAbort(): Network game synchronization aborted.");
}

TEST_F(NetStartTest, SigtermEndsTheWait) {
  StartClock();
  I_InstallQuitSignals();
  std::raise(SIGTERM);
  EXPECT_EQ(FatalOf(D_CheckAbort), "D_CheckAbort(): Network game synchronization aborted.");
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  // The listening node waits for nothing else: the signal ends it too.
  NetGame(2, 1);
  I_InstallQuitSignals();
  netget = [] {
    FakeGet();
    std::raise(SIGTERM);
  };
  EXPECT_EQ(FatalOf(D_ArbitrateNetStart), "D_CheckAbort(): Network game synchronization aborted.");
  EXPECT_FALSE(I_StartUpConsoleView().netvisible);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

// The whole program ends through the fatal-error road, with code 1, when the
// wait is aborted by Ctrl-C on the start-up console's terminal or by SIGTERM.
TEST_F(NetStartTest, AnAbortedWaitEndsTheProgramWithCodeOne) {
  TTempDir dir;
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  I_SetSystemHooks();
  M_AddParam("-dontsavedefaults");
  StartClock();
  NetGame(2, 1);
  for (int signal : {SIGINT, SIGTERM}) {
    static int raised;
    raised = signal;
    EXPECT_EXIT(
        {
          I_FatalHandler = nullptr;
          I_OpenStartUpConsole();
          PrintHook = I_StartUpConsoleOutput;
          if (raised == SIGTERM) I_InstallQuitSignals();
          netget = [] { std::raise(raised); };
          D_ArbitrateNetStart();
          std::exit(5);  // not reached
        },
        ::testing::ExitedWithCode(1), "D_CheckAbort\\(\\): Network game synchronization aborted\\.")
        << signal;
  }
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
}

TEST_F(QuitNetGameTest, ExitPacketsGoFourTimesToEveryNodeInTheGame) {
  StartClock();
  NetGame(4, 1);
  usergame = true;
  D_QuitNetGame();
  ASSERT_EQ(sent.size(), 12u);
  for (size_t i = 0; i < sent.size(); i++) {
    EXPECT_EQ(sent[i].node, static_cast<int32_t>(i % 3 + 1));
    ASSERT_EQ(sent[i].bytes.size(), 12u);
    EXPECT_EQ(static_cast<uint32_t>(GetLE32(sent[i].bytes.data())), 0x81244567u);
  }
  sent.clear();
  nodeingame[2] = false;
  D_QuitNetGame();
  EXPECT_EQ(sent.size(), 8u) << "a node that left gets none";

  struct {
    const char* what;
    bool usergame, playback, netgame;
  } none[] = {
      {"no game running", false, false, true},
      {"demo playback", true, true, true},
      {"one player", true, false, false},
  };
  for (const auto& c : none) {
    sent.clear();
    usergame = c.usergame;
    demoplayback = c.playback;
    config_netgame = c.netgame;
    D_QuitNetGame();
    EXPECT_TRUE(sent.empty()) << c.what;
  }
  usergame = false;
  demoplayback = false;
}

// A node speaks for one player only, and a player has one node.
TEST_F(QuitNetGameTest, ANodeCannotFillAnotherPlayersRing) {
  NetGame(3);
  incoming.push_back({1, Packet(0, 0, 1, Cmds(10, 2))});
  incoming.push_back({1, Packet(0, 2, 2, Cmds(20, 2))});  // node 1 names player 2
  incoming.push_back({2, Packet(0, 0, 1, Cmds(30, 2))});  // node 2 names player 1
  incoming.push_back({2, Packet(0, 0, 2, Cmds(40, 2))});
  incoming.push_back({2, Packet(NCMD_EXIT, 0, 1, {})});   // nor leave for it
  TDebugLog log;
  GetPackets();
  EXPECT_EQ(log.Text().find("player 2 from node 1 dropped\r\n") != std::string::npos &&
                log.Text().find("player 1 from node 2 dropped\r\n") != std::string::npos,
            true)
      << log.Text();
  EXPECT_EQ(receivedtics[1], 2);
  EXPECT_EQ(receivedtics[2], 2);
  EXPECT_EQ(netcmds[1][0].forwardmove, 10);
  EXPECT_EQ(netcmds[1][1].forwardmove, 11);
  EXPECT_EQ(netcmds[2][0].forwardmove, 40);
  EXPECT_EQ(netcmds[2][2].forwardmove, 0);
  EXPECT_TRUE(nodeingame[2] && playeringame[1]);
}

}  // namespace
