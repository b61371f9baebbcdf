// Four `mox` on one machine play one network game over UDP and stay in step:
// each records its demo, player 1 quits by SIGTERM once every node has played
// 70 tics, the others leave when its exit packets come.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "netgame_fixture.h"

namespace {

constexpr int32_t NODES = 4;
constexpr int32_t PLAYEDTICS = 70;
// A thinker in the level prints this line from its level time, which no node
// passes before its demo holds as many tics: how busy the machine is sets how
// long that takes.
constexpr int32_t CLOCKTYPE = 30001;
const std::string CLOCKLINE = "level time passed " + std::to_string(PLAYEDTICS);
const std::string CLOCKDEF = "SCRIPT NetClock\r\nbegin\r\n  if LevelTime >= " + std::to_string(PLAYEDTICS) +
                             " then Writeln('" + CLOCKLINE + "');\r\nend.\r\nENDSCRIPT\r\nTHINKER NetClock " +
                             std::to_string(CLOCKTYPE) + " SCRIPT NetClock INTERVAL 5\r\n";

using MoxNetGameTest = TMoxNetGameTest;

TEST_F(MoxNetGameTest, FourNodesOnOneMachineStayInStep) {
  TWadWriter wad;
  TMapBuilder map = TwoRoomsWithNode();
  map.things = {{64, 64, 0, 1, 7}, {64, 192, 0, 2, 7}, {192, 64, 0, 3, 7}, {192, 192, 0, 4, 7},
                {128, 128, 0, CLOCKTYPE, 7}};
  map.Write(wad);
  wad.AddString("ACTORDEF", CLOCKDEF);
  PaletteWad("net.wad", &wad);

  uint16_t ports[NODES];
  for (uint16_t& port : ports) port = FreePort();
  pid_t pids[NODES];
  for (int32_t node = 0; node < NODES; node++) {
    std::string args = "-file net.wad -warp 1 1 -nodraw -dontsavedefaults " + std::string(HASHLOG) +
                       " -record net" + std::to_string(node) + " -port " + std::to_string(ports[node]) +
                       " -net " + std::to_string(node + 1);
    for (int32_t other = 0; other < NODES; other++)
      if (other != node) args += " .127.0.0.1 :" + std::to_string(ports[other]);
    // One player names the pilot and sets every rule of his own: no node's
    // world may show it.
    if (node == 2) {
      std::filesystem::create_directory(Folder(node));
      std::ofstream(Folder(node) + "/own.ini", std::ios::binary)
          << ("[MOX ver 2.05]\r\npilotname=Maverick\r\ng_fastweaponrefire=1\r\ng_vanillalevel1neutroncannon=1\r\n"
              "g_vanillalevel1plasmaspreader=1\r\ng_vanillaplayerweapondamage=1\r\ng_bigbarrelexplosion=1\r\n"
              "g_bigdroneexplosion=1\r\ncontinueafterplayerdeath=0\r\n");
      args += " -config own.ini";
    }
    pids[node] = StartNode(node, args);
  }

  bool ended[NODES] = {};
  int status[NODES] = {};
  auto allplayed = [&] {
    for (int32_t node = 0; node < NODES; node++)
      if (Out(node).find(CLOCKLINE) == std::string::npos) return false;
    return true;
  };
  const bool played = WaitUntil(pids[0], allplayed, 60, ended[0], status[0]);
  if (played) kill(pids[0], SIGTERM);
  EndAll(NODES, pids, ended, status);
  ASSERT_TRUE(played) << Out(0) << Out(1) << Out(2) << Out(3);

  ExpectNodeZeroQuitFirst(NODES, ended, status);
  const std::vector<std::string> demos = CommonDemoTics(NODES);
  EXPECT_GE(demos[0].size() / (NODES * DEMOPLAYERBYTES), static_cast<size_t>(PLAYEDTICS));
  for (int32_t node = 1; node < NODES; node++) EXPECT_EQ(demos[node], demos[0]) << node;
  ExpectTheSameWorldOnEveryNode(NODES, PLAYEDTICS);
}

}  // namespace
