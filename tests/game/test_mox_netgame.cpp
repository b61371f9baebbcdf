// Four `mox` on one machine play one network game over UDP and stay in step:
// each records its demo, player 1 quits by SIGTERM once every node has played
// 70 tics, the others leave when its exit packets come.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/platform/i_netsocket.h"
#include "mox_process_fixture.h"

namespace {

constexpr int32_t NODES = 4;
constexpr size_t DEMOHEADER = 22;
constexpr size_t DEMOTIC = NODES * 11;
constexpr int32_t PLAYEDTICS = 70;
// A thinker in the level prints this line from its level time, which no node
// passes before its demo holds as many tics: how busy the machine is sets how
// long that takes.
constexpr int32_t CLOCKTYPE = 30001;
const std::string CLOCKLINE = "level time passed " + std::to_string(PLAYEDTICS);
const std::string CLOCKDEF = "SCRIPT NetClock\r\nbegin\r\n  if LevelTime >= " + std::to_string(PLAYEDTICS) +
                             " then Writeln('" + CLOCKLINE + "');\r\nend.\r\nENDSCRIPT\r\nTHINKER NetClock " +
                             std::to_string(CLOCKTYPE) + " SCRIPT NetClock INTERVAL 5\r\n";

uint16_t FreePort() {
  const TNetSocket& sockets = *I_PosixNetSocket();
  int32_t error = 0;
  const int32_t probe = sockets.create(error);
  sockets.bind(probe, {0x7F000001, 0});
  const uint16_t port = sockets.boundport(probe);
  sockets.close(probe);
  return port;
}

class MoxNetGameTest : public MoxProcessTest {
 protected:
  std::string Folder(int32_t node) const { return dir_.File("node" + std::to_string(node)); }
  std::string Out(int32_t node) const { return ReadAll(Folder(node) + "/stdout.txt"); }

  pid_t StartNode(int32_t node, const std::string& args) const {
    return StartShell(CommandIn(Folder(node), HEADLESS, "exec", args));
  }
};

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
    std::filesystem::create_directory(Folder(node));
    std::filesystem::copy_file(dir_.File("mox"), Folder(node) + "/mox");
    std::filesystem::copy_file(dir_.File("net.wad"), Folder(node) + "/net.wad");
    std::string args = "-file net.wad -warp 1 1 -nodraw -dontsavedefaults -record net" +
                       std::to_string(node) + " -port " + std::to_string(ports[node]) + " -net " +
                       std::to_string(node + 1);
    for (int32_t other = 0; other < NODES; other++)
      if (other != node) args += " .127.0.0.1 :" + std::to_string(ports[other]);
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
  // Whatever went wrong, nothing is left running.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int32_t node = 0; node < NODES; node++) {
    while (!ended[node] && std::chrono::steady_clock::now() < deadline) {
      ended[node] = waitpid(pids[node], &status[node], WNOHANG) == pids[node];
      if (!ended[node]) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended[node]) {
      kill(-pids[node], SIGKILL);
      waitpid(pids[node], &status[node], 0);
    }
  }
  ASSERT_TRUE(played) << Out(0) << Out(1);

  std::vector<std::string> demos;
  for (int32_t node = 0; node < NODES; node++) {
    EXPECT_TRUE(ended[node]) << node;
    TRun run;
    TakeExitCode(status[node], run);
    const std::string out = Out(node);
    EXPECT_EQ(out.find("consistency failure"), std::string::npos) << out;
    if (node == 0) {
      EXPECT_EQ(run.code, 0) << out;
    } else {
      EXPECT_EQ(run.code, 1) << out;
      EXPECT_NE(out.find("G_CheckDemoStatus(): Demo net" + std::to_string(node) + ".lmp recorded"),
                std::string::npos)
          << out;
    }
    demos.push_back(ReadAll(Folder(node) + "/net" + std::to_string(node) + ".lmp"));
  }
  size_t tics = SIZE_MAX;
  for (const std::string& demo : demos) {
    ASSERT_GT(demo.size(), DEMOHEADER);
    tics = std::min(tics, (demo.size() - DEMOHEADER) / DEMOTIC);
  }
  EXPECT_GE(tics, static_cast<size_t>(PLAYEDTICS));
  for (int32_t node = 1; node < NODES; node++)
    EXPECT_EQ(demos[node].substr(DEMOHEADER, tics * DEMOTIC), demos[0].substr(DEMOHEADER, tics * DEMOTIC))
        << node;
}

}  // namespace
