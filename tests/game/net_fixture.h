// The network state reset around a test, a fake network driver with scripted
// packets, and a fake clock standing at a whole tic.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/d_ticcmdbytes.h"
#include "Base/i_clock.h"
#include "Base/i_io.h"
#include "Base/m_stream.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/d_event.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "game/g_save.h"
#include "game/i_net.h"
#include "game/i_netudp.h"
#include "support/test_support.h"

// The debug log of one test: opened on a file of the temporary folder.
class TDebugLog {
 public:
  TDebugLog() : path_(dir_.File("debug.txt")) {
    devparm = true;
    debugfile = new TFile(path_, 0);
  }
  ~TDebugLog() {
    Close();
    devparm = false;
  }
  std::string Text() {
    Close();
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Close() {
    delete debugfile;
    debugfile = nullptr;
  }
  TTempDir dir_;
  std::string path_;
};

// One datagram as the fake driver hands it over or took it.
struct TDatagram {
  int32_t node;
  std::vector<uint8_t> bytes;
};

class TNetTest : public ::testing::Test {
 protected:
  static inline std::deque<TDatagram> incoming;
  static inline std::vector<TDatagram> sent;

  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    M_ResetArgv();
    M_AddParam("mox");
    M_SetAllDefaults();
    config_netgame = false;
    demoplayback = demorecording = false;
    consoleplayer = 0;
    for (bool& in : playeringame) in = false;
    I_ShutDownNetwork();
    netsend = netget = nullptr;
    netdriverstart = I_StartUDPNetwork;
    I_SetNetSocket(nullptr);
    D_ResetNetState();
    D_ResetTicRunners();
    D_ResetEvents();
    G_ResetInput();
    G_ResetGame();
    G_ResetDemo();
    savebutton = saveslot10 = false;
    savebuttonslot = 0;
    singletics = false;
    I_IsShuttingDown = false;  // a start-up test's shut-down run before
    incoming.clear();
    sent.clear();
    I_ResetClock();
  }

  // The fake clock at a whole tic (plus a little), read once as base.
  static void StartClock() {
    I_SetFakeClockForTests(1'000'000'000);
    I_GetSeconds();
    I_AdvanceFakeClock(1'000'000);
  }
  static void AdvanceTics(int32_t tics) {
    I_AdvanceFakeClock(static_cast<int64_t>(tics) * 1'000'000'000 / TICRATE);
  }

  static void FakeSend() {
    sent.push_back({kurncom->remotenode,
                    std::vector<uint8_t>(kurncom->data, kurncom->data + kurncom->datalength)});
  }
  static void FakeGet() {
    if (incoming.empty()) return;
    const TDatagram packet = incoming.front();
    incoming.pop_front();
    kurncom->remotenode = static_cast<int16_t>(packet.node);
    kurncom->datalength = static_cast<uint16_t>(packet.bytes.size());
    std::memcpy(kurncom->data, packet.bytes.data(), std::min<size_t>(packet.bytes.size(), NETBUFFERSIZE));
  }

  // A network game of `nodes` nodes and players through the fake driver.
  static void NetGame(int32_t nodes, int32_t console = 0) {
    {
      TCapturePrint quiet;
      D_CheckNetGame();
    }
    config_netgame = true;
    netsend = FakeSend;
    netget = FakeGet;
    kurncom->numnodes = static_cast<uint16_t>(nodes);
    kurncom->numplayers = static_cast<uint16_t>(nodes);
    kurncom->consoleplayer = static_cast<uint16_t>(console);
    consoleplayer = console;
    for (int32_t i = 0; i < nodes; i++) nodeingame[i] = playeringame[i] = true;
  }

  // The bytes of a packet with its checksum made as a sender makes it.
  static std::vector<uint8_t> Packet(uint32_t flags, int32_t starttic, int32_t player,
                                     const std::vector<ticcmd_t>& cmds, int32_t retransmit = 0) {
    netpacket_t packet{};
    packet.retransmitfrom = static_cast<uint8_t>(retransmit);
    packet.starttic = static_cast<uint8_t>(starttic);
    packet.player = static_cast<uint8_t>(player);
    packet.numtics = static_cast<uint8_t>(cmds.size());
    for (size_t i = 0; i < cmds.size(); i++) packet.cmds[i] = cmds[i];
    const int32_t length = NetPacketLength(packet.numtics);
    uint8_t bytes[NETBUFFERSIZE];
    NetPacketToBytes(packet, bytes);
    packet.checksum = NetbufferChecksum(bytes, length) | flags;
    NetPacketToBytes(packet, bytes);
    return std::vector<uint8_t>(bytes, bytes + length);
  }
  // Commands told apart by their forward move.
  static std::vector<ticcmd_t> Cmds(int32_t first, int32_t count) {
    std::vector<ticcmd_t> cmds(count);
    for (int32_t i = 0; i < count; i++) cmds[i].forwardmove = static_cast<int8_t>(first + i);
    return cmds;
  }
};
